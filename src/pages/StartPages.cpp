/*
 * Handles the voluntary start page and the country page, the two local steps ahead of the customer
 * form. Each handler fills its page or resets record values when the page has loaded, then decides
 * in processBeforeNavigate which handler takes over, judging by the name of the page being opened.
 * The choice travels through mpNextPage, while a refused navigation sets cancel instead. Both
 * handlers share the window's CInternalData record, so the country and customer type stored here
 * steer the checks of the customer form later.
 */
#include "pages/StartPages.h"

#include "core/PageNames.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "pages/FaultMessage.h"
#include "pages/OutcomePages.h"
#include "pages/PageForm.h"
#include "pages/ServerPages.h"
#include "pages/UserInfoPage.h"

#include <QObject>

using PageNames::same;

// Clearing the fail page drops a return target that an earlier pass through the wizard may have
// left, such as the confirmation page.
void CBeginVoluntaryPage::processDocComplete(QString) {
    CInternalData *data = mpCPortalWnd->mpInternalData;
    data->setProdLang(CPageForm(mpContentController).value(QStringLiteral("prodlang")));
    data->setConnectFailPage(QString());
    mpCPortalWnd->mpContext->createVarInputFile();
    // Leaving the start page any other way than to the country page keeps it shown next time.
    data->setVolNoShow(QStringLiteral("0"));
}

void CBeginVoluntaryPage::processBeforeNavigate(QString url, bool &cancel) {
    const QString redirectPage = getPageName(url);
    CPortalWnd *window = mpCPortalWnd;
    if (same(redirectPage, PageNames::BackPage)) {
        cancel = true;
        window->done(CPortalWnd::Closed);
        return;
    }
    // The "noshow" choice is stored inverted: "0" gives "1", and "1" gives "0". An empty or
    // non-numeric choice counts as 0 and so also gives "1".
    if (same(redirectPage, PageNames::CountryPage)) {
        bool isNumber = false;
        int noShow =
            CPageForm(mpContentController).select(QStringLiteral("noshow")).toInt(&isNumber, 10);
        if (!isNumber)
            noShow = 0;
        window->mpInternalData->setVolNoShow(noShow == 0 ? QStringLiteral("1")
                                                         : QStringLiteral("0"));
        mpNextPage = new CCountryPage;
        return;
    }
    // Only the page's own post to the service's start address goes online.
    if (isOnlineUrl(url) &&
        url.compare(window->mpInternalData->getEregURL(), Qt::CaseInsensitive) == 0) {
        // With a connection the post itself goes on, as cancel stays untouched, and the next
        // handler reads the service's reply.
        if (window->mpContext->testConnectivity()) {
            mpNextPage = new CDynamicPage;
            return;
        }
        // The handler is appointed before the load starts; after loadPage no member may be read or
        // written.
        mpNextPage = new CConnectPage;
        // The window may delete this handler inside the load.
        window->mpContext->loadPage(PageNames::ConnectPage, window);
    }
}

void CCountryPage::processDocComplete(QString) {
    const CPageForm form(mpContentController);
    const CInternalData *data = mpCPortalWnd->mpInternalData;
    form.setSelect(QStringLiteral("country"), data->getCountry());
    form.setSelect(QStringLiteral("customertype"), data->getCustomerType() == QLatin1String("i")
                                                       ? QStringLiteral("1")
                                                       : QStringLiteral("0"));
}

// Copies the contact fields of the page into the record through a table of setters. A further
// field needs one row, and its setter must take a const QString reference.
void CCountryPage::storeContactData() {
    using Setter = void (CInternalData::*)(const QString &);
    static const struct {
        const char *field;
        Setter store;
    } fields[] = {
        {"formWebData", &CInternalData::setFormWebData},
        {"formEmailData", &CInternalData::setFormEmailData},
        {"formFaxData", &CInternalData::setFormFaxData},
        {"formMailData", &CInternalData::setFormMailData},
        {"formMailDataRegister", &CInternalData::setFormMailDataRegister},
        {"formCallData", &CInternalData::setFormCallData},
        {"formStPrRegData", &CInternalData::setFormStPrRegData},
        {"formHasZipPostalField", &CInternalData::setFormHasZipPostalField},
    };
    const CPageForm form(mpContentController);
    CInternalData *data = mpCPortalWnd->mpInternalData;
    for (const auto &f : fields)
        (data->*f.store)(form.value(QLatin1String(f.field)));
}

void CCountryPage::processBeforeNavigate(QString url, bool &cancel) {
    const QString redirectPage = getPageName(url);
    if (same(redirectPage, PageNames::UserInfoPage)) {
        // Contact data is stored before the country is judged, so it reaches the record even when
        // the navigation is cancelled below.
        storeContactData();
        const CPageForm form(mpContentController);
        CInternalData *data = mpCPortalWnd->mpInternalData;
        QString countryName;
        data->setCountry(form.select(QStringLiteral("country"), &countryName));
        // "select" is the list's own entry for no country chosen.
        const bool countryMissing = data->getCountry() == QLatin1String("select");
        // Without a choice the record holds "select" as its country, while the long name keeps its
        // former text.
        if (!countryMissing)
            data->setCountryLong(countryName);
        // Lower case matters because later tests compare with "i" exactly; "I" would otherwise
        // count as a business customer.
        data->setCustomerType(form.checked(QStringLiteral("customertype")).toLower());
        if (countryMissing) {
            cancel = true;
            QString message;
            FaultMessage::appendSection(
                message, QObject::tr("Please enter information in the required fields:\n",
                                     "IDS_REQUIRED_MISSING_TEXT"));
            FaultMessage::appendLabel(message, QObject::tr("Select country", "IDS_SELCOUNTRY"));
            FaultMessage::show(message);
            return;
        }
        mpNextPage = new CUserInfoPage;
    } else if (same(redirectPage, PageNames::RegVolPage)) {
        mpNextPage = new CBeginVoluntaryPage;
    } else if (same(redirectPage, PageNames::ProcessingErrorPage)) {
        mpNextPage = new CWZProcessingErrorPage;
    } else if (same(redirectPage, PageNames::ConnectPage)) {
        mpNextPage = new CConnectPage;
    }
}
