#pragma once

#include <QString>

// The page file names every part of the wizard compares against. Pages are
// named by their file; the window and the handlers compare them without
// regard to case, the factory exactly.
namespace PageNames {
inline const QString RegVolPage = QStringLiteral("WZRegVol.html");
inline const QString CountryPage = QStringLiteral("WZCountryPage.html");
inline const QString UserInfoPage = QStringLiteral("WZUserInfo.html");
inline const QString ConfirmPage = QStringLiteral("WZConfirm.html");
inline const QString ContactPage = QStringLiteral("WZContactMorvane.html");
inline const QString RegConfirmedPage = QStringLiteral("WZRegConfirmed.html");
inline const QString SavedRegPage = QStringLiteral("WZSavedReg.html");
inline const QString ConnectPage = QStringLiteral("WZConnect.html");
inline const QString ConnectLivePage = QStringLiteral("WZConnectLive.html");
inline const QString PlaceHolderPage = QStringLiteral("WZPlaceHolder.html");
inline const QString QuitPage = QStringLiteral("WZQuit.html");
inline const QString PrintPage = QStringLiteral("WZPrint.html");
inline const QString RunNowPage = QStringLiteral("WZRunNow.html");
inline const QString CancelPage = QStringLiteral("WZcancel.html");
inline const QString CancelWithoutAskingPage = QStringLiteral("WZcancelWithoutAsking.html");
inline const QString FailurePage = QStringLiteral("WZFailure.html");
inline const QString BackPage = QStringLiteral("WZBack.html");
inline const QString SendEmailPage = QStringLiteral("WZSendEmail.html");
inline const QString PrintRequestFormPage = QStringLiteral("WZPrintRequestForm.html");
inline const QString ProcessingErrorPage = QStringLiteral("WZProcessingError.html");
inline const QString TimeoutPage = QStringLiteral("WZTimeout.html");

// Folder of the pages inside a language folder.
inline const QString WebDepot = QStringLiteral("Webdepot/");

inline bool same(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace PageNames
