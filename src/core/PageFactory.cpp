#include "core/PageHandler.h"

#include "core/PageNames.h"
#include "pages/ConfirmPages.h"
#include "pages/OutcomePages.h"
#include "pages/StartPages.h"
#include "pages/UserInfoPage.h"

CPageHandler *createPageHandler(const QString &pageName) {
    using namespace PageNames;
    // Exact comparison, in this order; a start page forced by the data file
    // comes through here.
    if (pageName == UserInfoPage)
        return new CUserInfoPage;
    if (pageName == TimeoutPage)
        return new CWZTimeoutPage;
    if (pageName == RegVolPage)
        return new CBeginVoluntaryPage;
    if (pageName == RegConfirmedPage)
        return new CWZRegConfirmedPage;
    if (pageName == ProcessingErrorPage)
        return new CWZProcessingErrorPage;
    if (pageName == CountryPage)
        return new CCountryPage;
    if (pageName == ConnectPage)
        return new CConnectPage;
    if (pageName == ContactPage)
        return new CContactMorvanePage;
    if (pageName == ConfirmPage)
        return new CConfirmInfoPage;
    // No handler: the window runs such a page on its own.
    return nullptr;
}
