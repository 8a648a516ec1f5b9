#include "pages/ServerPages.h"

#include "core/ContentController.h"
#include "core/PageNames.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "pages/OutcomePages.h"
#include "pages/StartPages.h"

namespace {
const QString ReplyForm = QStringLiteral("eRegForm");

// Page types of the exchange, as the record and the page script hold them.
enum PageType {
    StartOrUnderWay = 0,
    FinalAnswer = 1,
    Passive = 2,
    Close = 4,
    Failure = 5,
    Timeout = 6,
    Resend = 7,
};

constexpr unsigned int NoAnswer = 901;
constexpr unsigned int FailedWithoutNumber = 15;

bool isJapan(const CInternalData *data) {
    return data->getCountry() == QLatin1String("JP");
}

// The service's error number: decimal digits that fit 32 bits unsigned,
// blanks around them allowed. A sign, letters or a larger number is no
// number the wizard can hold.
bool readErrorNumber(const QString &text, unsigned int &number) {
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return false;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    number = digits.toUInt(&ok, 10);
    return ok;
}
} // namespace

unsigned int CDynamicPage::readServerForm(IContentController *controller) {
    CInternalData *data = mpCPortalWnd->mpInternalData;
    unsigned int errorNumber = NoAnswer;
    if (!controller) {
        data->setOwnErrorNum(NoAnswer, false);
        return NoAnswer;
    }
    if (data->getDebugEreg())
        mpCPortalWnd->mpContext->writeDebugFile(controller->getDocumentHtml());

    const auto field = [controller](const QString &form, const char *name) {
        return controller->getValue(form, QLatin1String(name), 0);
    };
    QString error;
    QString subError;
    QString message;
    if (controller->hasElement(ReplyForm)) {
        const QString dynamic = field(ReplyForm, "dynamic");
        const bool finalPage = mpCPortalWnd->mpContext->isNoDynamic() ||
                               dynamic.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0;
        if (!finalPage) {
            data->setPageTypeFromText(field(ReplyForm, "pagetype"));
            data->setSessionID(field(ReplyForm, "session_ID"));
            errorNumber = 0;
        } else {
            error = field(ReplyForm, "error");
            subError = field(ReplyForm, "suberror");
            message = field(ReplyForm, "errormsg");
            data->setPageType(FinalAnswer);
            data->setAssetId(field(ReplyForm, "assetid"));
            data->setUserId(field(ReplyForm, "userid"));
            data->setSurveyText(field(ReplyForm, "surveytext"));
            data->setSurveyUrl(field(ReplyForm, "surveyurl"));
            if (field(ReplyForm, "custinfosent")
                    .compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
                readCustomerRecord(controller);
        }
    } else {
        // A page without the form in the middle of an exchange means the service failed.
        const int pageType = data->getPageType();
        if (pageType != StartOrUnderWay && pageType != FinalAnswer)
            data->setPageType(Failure);
        const QString anywhere;
        error = field(anywhere, "error");
        subError = field(anywhere, "suberror");
        const QString custId = field(anywhere, "custid");
        if (data->getPageType() == FinalAnswer) {
            if (isJapan(data) && !custId.isEmpty())
                data->setCustId(custId);
        } else if (!custId.isEmpty()) {
            data->setCustId(custId);
            data->setCountry(QStringLiteral("JP"));
        }
    }

    const int pageType = data->getPageType();
    bool servicesNumber = false;
    if (!error.isEmpty()) {
        servicesNumber = readErrorNumber(error, errorNumber);
        if (!servicesNumber)
            errorNumber = NoAnswer;
    } else if (pageType == Failure || pageType == Timeout) {
        errorNumber = FailedWithoutNumber;
    }

    // Our own numbers drop what the service said about an earlier error;
    // what this reply says stays.
    if (servicesNumber || errorNumber == 0)
        data->setErrorNum(errorNumber);
    else
        data->setOwnErrorNum(errorNumber, false);
    data->setErrorMsg(message);
    if (!subError.isEmpty())
        data->setSubError(subError);
    return errorNumber;
}

void CDynamicPage::readCustomerRecord(IContentController *controller) {
    CInternalData *data = mpCPortalWnd->mpInternalData;
    const auto field = [controller](const char *name) {
        return controller->getValue(ReplyForm, QLatin1String(name), 0);
    };
    data->setCustomerType(field("customertype"));
    data->setDept(field("dept"));
    data->setComp(field("comp"));
    data->setCompKat(field("compkat"));
    data->setAdd1(field("add1"));
    data->setAdd2(field("add2"));
    data->setAdd3(field("add3"));
    data->setCity(field("city"));
    data->setState(field("state"));
    data->setZip(field("zip"));
    data->setCountry(field("country"));
    data->setSal(field("sal"));
    const QString blank = QStringLiteral(" ");
    if (isJapan(data)) {
        // Family name first: Kanji in the first-name field, kana in the last-name field.
        data->setFName(field("lname") + blank + field("fname"));
        data->setLName(field("lnamekat") + blank + field("fnamekat"));
    } else {
        data->setFName(field("fname"));
        data->setLName(field("lname"));
    }
    data->setPhoneParts(field("phone"), field("phone1"), field("phone2"));
    data->setFaxParts(field("fax"), field("fax1"), field("fax2"));
    data->setEmail(field("email"));
}

void CDynamicPage::processDocComplete(QString url) {
    mLoadedUrl = url;
    CWizardContext *context = mpCPortalWnd->mpContext;
    CInternalData *data = mpCPortalWnd->mpInternalData;
    // Local pages that load while this handler is current are not replies.
    if (!PageNames::same(url, data->getEregURL()) && !isOnlineUrl(url))
        return;

    const unsigned int errorNumber = readServerForm(mpContentController);
    context->createVarInputFile();
    context->createRegInfoFile();
    context->createRegEmailFile();

    QString next;
    switch (data->getPageType()) {
    case Passive:
    case Timeout:
        return; // stay on the service's pages
    case Close:
        next = PageNames::CancelWithoutAskingPage;
        break;
    case Failure:
        next = PageNames::TimeoutPage;
        break;
    case Resend:
        restartExchange();
        next = data->getStartPage();
        break;
    default:
        if (errorNumber == 0) {
            data->saveRegData();
            next = PageNames::RegConfirmedPage;
        } else {
            data->setPageType(FinalAnswer);
            context->createVarInputFile();
            next = PageNames::ProcessingErrorPage;
        }
        break;
    }
    // The window may delete this handler inside the load: nothing after it.
    context->loadPageWithPlaceHolder(next, mpCPortalWnd);
}

void CDynamicPage::processBeforeNavigate(QString url, bool &cancel) {
    using namespace PageNames;
    CInternalData *data = mpCPortalWnd->mpInternalData;
    const QString page = getPageName(url);

    if (same(page, BackPage)) {
        cancel = true;
        mpCPortalWnd->done(CPortalWnd::Back);
    } else if (same(page, RegVolPage)) {
        mpNextPage = new CBeginVoluntaryPage;
    } else if (same(page, RegConfirmedPage)) {
        mpNextPage = new CWZRegConfirmedPage;
    } else if (same(page, ProcessingErrorPage)) {
        mpNextPage = new CWZProcessingErrorPage;
    } else if (same(page, TimeoutPage)) {
        mpNextPage = new CWZTimeoutPage;
    } else if (same(page, CountryPage)) {
        mpNextPage = new CCountryPage;
    } else if (isOnlineUrl(url) || same(mLoadedUrl, data->getEregURL())) {
        if (data->getPageType() == Close) {
            cancel = true;
            mpCPortalWnd->done(CPortalWnd::Finished);
        } else if (data->getPageType() == Timeout) {
            restartExchange();
            // The load's own before-navigate event appoints the start page's
            // handler and may delete this one: nothing after it.
            mpCPortalWnd->mpContext->loadPage(data->getStartPage(), mpCPortalWnd);
        }
    }
}

void CDynamicPage::restartExchange() {
    CInternalData *data = mpCPortalWnd->mpInternalData;
    CWizardContext *context = mpCPortalWnd->mpContext;
    data->setPageType(StartOrUnderWay);
    data->setEmailStatus(0);
    data->setValidationStatus(0);
    context->createVarInputFile();
    context->createThinPackageFile();
}
