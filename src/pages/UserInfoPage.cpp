/*
 * Fills the customer form from the record and, on the way to the confirmation page, reads it back,
 * checks it and either lets the customer go on or explains what is wrong. The check methods store
 * each value first and collect faults as bits in a Faults value, without stopping at the first
 * one. faultMessage then turns these bits into one text, with a section for missing fields and
 * another for invalid ones. Country and customer type must already be in the record, since they
 * decide which fields are required and which rules apply. The output files are written only after
 * a check without faults.
 */
#include "pages/UserInfoPage.h"

#include "core/PageNames.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "pages/ConfirmPages.h"
#include "pages/FaultMessage.h"
#include "pages/PageForm.h"
#include "pages/StartPages.h"
#include "pages/Validators.h"

#include <QObject>

namespace {

// Flags of the first fault word. In Japan the name pairs shift: the first
// name flags stand for the kanji first name ("fname1"), the last name flags
// for the kanji last name ("fname").
enum : quint32 {
    // The fixed quint32 type gives room for bit 31. Each flag needs its own bit within this word,
    // because checks combine them with "or" and labels test them one by one.
    CompanyMissing = 1u << 0,
    Address1Missing = 1u << 1,
    CityMissing = 1u << 2,
    PhoneIncomplete = 1u << 3,
    FirstNameMissing = 1u << 4,
    LastNameMissing = 1u << 5,
    StateMissing = 1u << 6,
    KanaLastNameMissing = 1u << 7,
    KanaCompanyMissing = 1u << 8,
    KanaFirstNameMissing = 1u << 9,
    ZipMissing = 1u << 10,
    Address2Missing = 1u << 11,
    CompanyInvalid = 1u << 12,
    AddressInvalid = 1u << 13,
    CityInvalid = 1u << 14,
    FirstNameInvalid = 1u << 15,
    LastNameInvalid = 1u << 16,
    KanaCompanyInvalid = 1u << 17,
    KanaLastNameInvalid = 1u << 18,
    Address3Missing = 1u << 20,
    ZipInvalid = 1u << 24,
    PhoneInvalid = 1u << 25,
    FaxInvalid = 1u << 26,
    FaxIncomplete = 1u << 27,
    EmailInvalid = 1u << 28,
    KanaFirstNameInvalid = 1u << 30,
    ContactMissing = 1u << 31,

    // This mask decides whether the section for required fields appears. A new missing flag must
    // be added here and to a label method, or it would block the navigation without being named.
    // ContactMissing stays out because it has a section of its own.
    MissingFlags = CompanyMissing | Address1Missing | CityMissing | PhoneIncomplete |
                   FirstNameMissing | LastNameMissing | StateMissing | KanaLastNameMissing |
                   KanaCompanyMissing | KanaFirstNameMissing | ZipMissing | Address2Missing |
                   Address3Missing | FaxIncomplete,
    // The counterpart for the section on badly formatted fields. EmailInvalid is left out, since
    // faultMessage gives it a separate text with an example address.
    InvalidFlags = CompanyInvalid | AddressInvalid | CityInvalid | FirstNameInvalid |
                   LastNameInvalid | KanaCompanyInvalid | KanaLastNameInvalid | ZipInvalid |
                   PhoneInvalid | FaxInvalid | KanaFirstNameInvalid,
};

// Flags of the second fault word.
enum : quint32 {
    // These bits overlap those of the first word: bit 0 is CompanyMissing there and
    // DepartmentInvalid here. The two words must therefore never be mixed or passed in each
    // other's place.
    DepartmentInvalid = 1u << 0,
    DepartmentMissing = 1u << 4,
};

// Flags of the address-line word, set together with AddressInvalid.
enum : quint32 {
    // AddressInvalid alone does not tell which line failed. These bits do, and the Japanese labels
    // need them because each line has its own name there.
    Line1Invalid = 1u << 0,
    Line2Invalid = 1u << 1,
    Line3Invalid = 1u << 2,
};

// NotGiven is kept apart from Incomplete because an absent phone or fax number is no fault by
// itself, whereas a half-typed one is.
enum class NumberState { NotGiven, Incomplete, Invalid, Valid };

// A telephone or fax number as typed (area, number, extension) and as the
// record formats it.
NumberState judgeNumber(const QString &area, const QString &number, const QString &extension,
                        const QString &formatted, const QString &country,
                        bool (*isValid)(const QString &)) {
    // All three parts must be empty to count as not given. An extension alone passes this test and
    // is then reported as incomplete.
    if (area.isEmpty() && number.isEmpty() && extension.isEmpty())
        return NumberState::NotGiven;
    // An area code of six or more characters is also classed as incomplete, so "12345" gets past
    // this line and "123456" does not.
    if (area.isEmpty() || number.isEmpty() || area.size() >= 6)
        return NumberState::Incomplete;
    if (!isValid(formatted))
        return NumberState::Invalid;
    // North American numbers need a full area code and a full local number;
    // a plain substring test, so an empty country counts as one of them.
    const int requiredLength = number.contains(QLatin1Char('-')) ? 8 : 7;
    // A hyphen raises the required length by one: "5551234" needs 7 characters and "555-1234"
    // needs 8, while "555-123" has only 7 and is invalid. An area such as "42" fails for its
    // length too.
    if (QStringLiteral("US,CA,PM").contains(country, Qt::CaseInsensitive) &&
        (area.size() < 3 || number.size() < requiredLength))
        return NumberState::Invalid;
    return NumberState::Valid;
}

// Callers pass the result of a bit test as shown; any non-zero value converts to true, whichever
// bit it is.
void appendLabelIf(QString &message, bool shown, const QString &label) {
    if (shown)
        FaultMessage::appendLabel(message, label);
}

// The flag a label answers to in the mode asked for.
quint32 flagFor(bool missing, quint32 missingFlag, quint32 invalidFlag) {
    // Lets one label line serve both message sections: the same call tests CompanyMissing in the
    // first pass and CompanyInvalid in the second.
    return missing ? missingFlag : invalidFlag;
}

} // namespace

CInternalData *CUserInfoPage::data() const {
    return mpCPortalWnd->mpInternalData;
}

CWizardContext *CUserInfoPage::context() const {
    return mpCPortalWnd->mpContext;
}

void CUserInfoPage::processDocComplete(QString) {
    const CPageForm form(mpContentController);
    CInternalData *record = data();
    const CWizardContext *host = context();
    // Filling the form follows the country exactly as stored; the check
    // itself takes "jp" in any case.
    const bool japan = record->getCountry() == QLatin1String("JP");

    // Values from the host are only defaults. They fill the company and name fields while the
    // record has none, so an entry made earlier is not replaced when the customer returns to the
    // page.
    const QString comp = record->getComp();
    form.setValue(QStringLiteral("comp"), comp.isEmpty() ? host->getUserCompany() : comp);
    if (japan)
        form.setValue(QStringLiteral("compkat"), record->getCompKat());
    form.setValue(QStringLiteral("add1"), record->getAdd1());
    form.setValue(QStringLiteral("add2"), record->getAdd2());
    form.setValue(QStringLiteral("add3"), record->getAdd3());
    form.setValue(QStringLiteral("city"), record->getCity());
    form.setSelect(QStringLiteral("state"), record->getState());
    form.setValue(QStringLiteral("zip"), record->getZip());
    form.setSelect(QStringLiteral("sal"), record->getSal());

    QString firstName = record->getFName();
    if (firstName.isEmpty())
        firstName = host->getUserFirstName();
    // In Japan the record's first-name entry holds the whole kanji name and its last-name entry
    // the whole katakana name, so each is spread over two fields.
    if (japan)
        splitNameToFields(QStringLiteral("fname"), QStringLiteral("fname1"), firstName);
    else
        form.setValue(QStringLiteral("fname"), firstName);
    QString lastName = record->getLName();
    if (lastName.isEmpty())
        lastName = host->getUserLastName();
    if (japan)
        splitNameToFields(QStringLiteral("lname"), QStringLiteral("lname1"), lastName);
    else
        form.setValue(QStringLiteral("lname"), lastName);

    form.setValue(QStringLiteral("email"), record->getEmail());
    QString area, number, extension;
    record->getPhoneParts(area, number, extension);
    form.setValue(QStringLiteral("phonearea"), area);
    form.setValue(QStringLiteral("phonenumber"), number);
    form.setValue(QStringLiteral("phoneext"), extension);
    // The three strings are reused for the fax number, so the phone fields have to be filled
    // before this call.
    record->getFaxParts(area, number, extension);
    form.setValue(QStringLiteral("faxarea"), area);
    form.setValue(QStringLiteral("faxnumber"), number);
    form.setValue(QStringLiteral("faxext"), extension);
    // An answer given earlier in this run; none checks no button.
    form.setChecked(QStringLiteral("mq1"), record->getNoMail());

    record->setConnectFailPage(QString());
}

// Splits at the first blank only: "Yamada Taro" gives "Yamada" and "Taro", and "A B C" gives "A"
// and "B C". A name without a blank goes into the first field, and an empty one leaves both fields
// as they are.
void CUserInfoPage::splitNameToFields(const QString &firstField, const QString &secondField,
                                      const QString &name) {
    if (name.isEmpty())
        return;
    const CPageForm form(mpContentController);
    const int blank = name.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        form.setValue(firstField, name);
        return;
    }
    form.setValue(firstField, name.left(blank));
    form.setValue(secondField, name.mid(blank + 1));
}

// Reads a field and its partner, whose name has "1" added, as in "fname" and "fname1". The
// findings are reported by position, first or second, and checkNames translates them into flags.
// The joined name is returned even when a part is bad, so that the record keeps what was typed.
QString CUserInfoPage::readNamePair(const QString &field, NamePairFindings &findings,
                                    NameRule rule) {
    const CPageForm page(mpContentController);
    const QString first = page.value(field);
    const QString second = page.value(field + QLatin1Char('1'));
    // The caller picks the script: KanaRule applies the katakana test, any other rule the general
    // Japanese one.
    const auto passes = [rule](const QString &text) {
        return rule == KanaRule ? isValidKanaName(text) : isValidJapaneseName(text);
    };
    // Empty and invalid exclude each other for a part, so a field is never listed under both
    // headings.
    findings.firstEmpty = first.isEmpty();
    findings.firstInvalid = !first.isEmpty() && !passes(first);
    findings.secondEmpty = second.isEmpty();
    findings.secondInvalid = !second.isEmpty() && !passes(second);
    // The joining blank is what splitNameToFields looks for. With an empty first part, "Taro"
    // becomes " Taro", which splits back into an empty first field and "Taro" in the second.
    return second.isEmpty() ? first : first + QLatin1Char(' ') + second;
}

// Going back to the country page skips the check, so edits made in the form since it was filled
// are not stored. Pages other than the country and confirmation pages get no handler here.
void CUserInfoPage::processBeforeNavigate(QString url, bool &cancel) {
    const QString redirectPage = getPageName(url);
    if (PageNames::same(redirectPage, PageNames::CountryPage)) {
        mpNextPage = new CCountryPage;
        return;
    }
    if (!PageNames::same(redirectPage, PageNames::ConfirmPage))
        return;

    // The check has to run before the files are created, because it is what moves the form's
    // values into the record.
    const Faults faults = checkFields();
    // Testing two words is enough: a bit in addressLines is always set together with
    // AddressInvalid in the first word.
    if (faults.first != 0 || faults.second != 0) {
        cancel = true;
        FaultMessage::show(faultMessage(faults));
        return;
    }
    CWizardContext *run = context();
    // Offline the customer still goes on; the confirmation page is where a
    // later connection leads back to.
    data()->setConnectFailPage(run->testConnectivity() ? QString() : PageNames::ConfirmPage);
    run->createVarInputFile();
    run->createRegEmailFile();
    run->createRegInfoFile();
    mpNextPage = new CConfirmInfoPage;
}

// Runs all checks and gathers their faults, so the customer sees every problem in one message.
// Values are stored whether or not they pass.
CUserInfoPage::Faults CUserInfoPage::checkFields() {
    const CInternalData *record = data();
    const bool japan = record->getCountry().compare(QLatin1String("jp"), Qt::CaseInsensitive) == 0;
    const bool business = record->getCustomerType() != QLatin1String("i");
    Faults faults;

    // The news question: "1" no, "0" yes. The host's no-marketing flag stays
    // the host's: it leaves the question out, and the answer never hides it.
    const QString answer = context()->isNoMarketingQuestion()
                               ? QString()
                               : CPageForm(mpContentController).checked(QStringLiteral("mq1"));
    // Only "0" and "1" are kept. Any other answer, or a question that was left out, clears the
    // stored one, and then no button is checked when the form is filled again.
    data()->setNoMail(answer == QLatin1String("0") || answer == QLatin1String("1") ? answer
                                                                                   : QString());

    // The order of these calls does not shape the message; faultMessage sets the order of the
    // labels itself.
    checkCompany(faults, japan, business);
    checkAddress(faults, japan, business);
    storeSelections();
    checkNames(faults, japan);
    checkContact(faults);
    return faults;
}

// Business customers must name their company, and in Japan also its kana form. For private
// customers both fields are skipped, so the record keeps the values it had.
void CUserInfoPage::checkCompany(Faults &faults, bool japan, bool business) {
    const CPageForm form(mpContentController);
    CInternalData *record = data();
    if (business) {
        const QString comp = form.value(QStringLiteral("comp"));
        record->setComp(comp);
        if (comp.isEmpty())
            faults.first |= CompanyMissing;
        else if (!isValidCompany(comp) || (japan && !isValidJapaneseCompany(comp)))
            faults.first |= CompanyInvalid;
    }
    if (business && japan) {
        const QString compKat = form.value(QStringLiteral("compkat"));
        record->setCompKat(compKat);
        if (compKat.isEmpty())
            faults.first |= KanaCompanyMissing;
        else if (!isValidKanaName(compKat))
            faults.first |= KanaCompanyInvalid;
    }
    // The department is read for every customer but required only of a Japanese business.
    // Elsewhere an empty one is accepted, and one that is filled in must still pass the rules.
    const QString dept = form.value(QStringLiteral("dept"));
    record->setDept(dept);
    if (dept.isEmpty()) {
        if (japan && business)
            faults.second |= DepartmentMissing;
    } else if (!isValidDepartment(dept) || (japan && !isValidJapaneseDepartment(dept))) {
        faults.second |= DepartmentInvalid;
    }
}

// Checks the address lines, city, state and postal code, mostly with a general rule plus a
// stricter one for Japan. The first line and the city are always required, the second line only in
// Japan, and the third only for a Japanese business.
void CUserInfoPage::checkAddress(Faults &faults, bool japan, bool business) {
    const CPageForm form(mpContentController);
    CInternalData *record = data();
    // Sets both marks at once, so that the general address flag and the line flag cannot drift
    // apart.
    const auto markLine = [&faults](quint32 line) {
        faults.first |= AddressInvalid;
        faults.addressLines |= line;
    };

    const QString add1 = form.value(QStringLiteral("add1"));
    record->setAdd1(add1);
    if (add1.isEmpty())
        faults.first |= Address1Missing;
    else if (!isValidAddress(add1) || (japan && !isValidJapaneseAddress(add1, false)))
        markLine(Line1Invalid);

    // In Japan the second line holds the street number.
    const QString add2 = form.value(QStringLiteral("add2"));
    record->setAdd2(add2);
    // In Japan this line is judged by the Japanese rule alone, with its second argument true; the
    // other two lines must pass the general rule as well.
    if (add2.isEmpty()) {
        if (japan)
            faults.first |= Address2Missing;
    } else if (japan ? !isValidJapaneseAddress(add2, true) : !isValidAddress(add2)) {
        markLine(Line2Invalid);
    }

    const QString add3 = form.value(QStringLiteral("add3"));
    record->setAdd3(add3);
    if (add3.isEmpty()) {
        if (japan && business)
            faults.first |= Address3Missing;
    } else if (!isValidAddress(add3) || (japan && !isValidJapaneseAddress(add3, false))) {
        markLine(Line3Invalid);
    }

    const QString city = form.value(QStringLiteral("city"));
    record->setCity(city);
    if (city.isEmpty())
        faults.first |= CityMissing;
    else if (!isValidCity(city) || (japan && !isValidJapaneseCity(city)))
        faults.first |= CityInvalid;

    // A state list that shows a text is one the country requires; its first
    // entry is the prompt to choose.
    QString stateText;
    int stateIndex = -1;
    // The call delivers the value, the shown text and the position together. If the text stays
    // empty, neither state nor postal code is required.
    const QString state = form.select(QStringLiteral("state"), &stateText, &stateIndex);
    record->setState(state);
    record->setStateLong(stateText);
    if (!stateText.isEmpty() && stateIndex == 0)
        faults.first |= StateMissing;

    const QString zip = form.value(QStringLiteral("zip"));
    record->setZip(zip);
    // The state list also decides whether a postal code is needed. With a state text shown, an
    // empty code is a fault; without one it passes. A code that was typed is checked in either
    // case, with extra rules for the United States and Japan.
    if (zip.isEmpty()) {
        if (!stateText.isEmpty())
            faults.first |= ZipMissing;
    } else {
        const QString country = record->getCountry();
        const bool us = country.compare(QLatin1String("us"), Qt::CaseInsensitive) == 0;
        if (!isValidPostalCode(zip) || (us && !isValidUsZipCode(zip)) ||
            (japan && !isValidJapanesePostalCode(zip)))
            faults.first |= ZipInvalid;
    }
}

// Stores the salutation and the usage, each as a code and a readable text. Nothing here can raise
// a fault; a prompt entry just leaves the text empty.
void CUserInfoPage::storeSelections() {
    const CPageForm form(mpContentController);
    CInternalData *record = data();

    QString salText;
    int salIndex = -1;
    const QString sal = form.select(QStringLiteral("sal"), &salText, &salIndex);
    // The first entry only asks to choose; it is no salutation.
    if (!salText.isEmpty() && salIndex == 0)
        salText.clear();
    record->setSal(sal);
    record->setSalLong(salText);

    QString usageText;
    // For "00" the code is still stored as it is and only the text is cleared, so readers of the
    // text see no usage.
    const QString usage = form.select(QStringLiteral("appusage"), &usageText);
    // "00" is the list's entry for no usage chosen.
    if (usage.isEmpty() || usage == QLatin1String("00"))
        usageText.clear();
    record->setAppUsageLong(usageText);
    record->setAppUsage(usage);
}

// Outside Japan each name is one required field. In Japan four fields are required, and each pair
// is stored as one joined name.
void CUserInfoPage::checkNames(Faults &faults, bool japan) {
    const CPageForm form(mpContentController);
    CInternalData *record = data();
    // Takes the finding as a condition, which keeps every flag below on a line of its own. Flags
    // are only ever added here, never cleared.
    const auto flag = [&faults](bool found, quint32 fault) {
        if (found)
            faults.first |= fault;
    };
    if (!japan) {
        const QString fname = form.value(QStringLiteral("fname"));
        record->setFName(fname);
        flag(fname.isEmpty(), FirstNameMissing);
        flag(!fname.isEmpty() && !isValidName(fname), FirstNameInvalid);
        const QString lname = form.value(QStringLiteral("lname"));
        record->setLName(lname);
        flag(lname.isEmpty(), LastNameMissing);
        flag(!lname.isEmpty() && !isValidName(lname), LastNameInvalid);
    } else {
        // "fname" and "fname1": last and first name in kanji; "lname" and
        // "lname1": the same in katakana.
        NamePairFindings kanji;
        // In the kanji pair the first field is the last name, so firstEmpty leads to
        // LastNameMissing. Swapping these flags would make the message name the wrong field.
        record->setFName(readNamePair(QStringLiteral("fname"), kanji, KanjiRule));
        flag(kanji.firstEmpty, LastNameMissing);
        flag(kanji.secondEmpty, FirstNameMissing);
        flag(kanji.firstInvalid, LastNameInvalid);
        flag(kanji.secondInvalid, FirstNameInvalid);
        NamePairFindings kana;
        record->setLName(readNamePair(QStringLiteral("lname"), kana, KanaRule));
        flag(kana.firstEmpty, KanaLastNameMissing);
        flag(kana.secondEmpty, KanaFirstNameMissing);
        flag(kana.firstInvalid, KanaLastNameInvalid);
        flag(kana.secondInvalid, KanaFirstNameInvalid);
    }
}

// Checks email, phone and fax, none of which is required alone. The closing test reads flags set
// earlier in this method, so it must stay last. A wrong fax number raises ContactMissing next to
// FaxInvalid even when the email address is good, and the message then has both sections.
void CUserInfoPage::checkContact(Faults &faults) {
    const CPageForm form(mpContentController);
    CInternalData *record = data();
    const QString country = record->getCountry();

    const QString email = form.value(QStringLiteral("email"));
    record->setEmail(email);
    if (!email.isEmpty() && !isValidEmail(email))
        faults.first |= EmailInvalid;

    QString area = form.value(QStringLiteral("phonearea"));
    QString number = form.value(QStringLiteral("phonenumber"));
    QString extension = form.value(QStringLiteral("phoneext"));
    // The parts must be stored first, because the formatted number judged in the next statement
    // comes from the record.
    record->setPhoneParts(area, number, extension);
    switch (
        judgeNumber(area, number, extension, record->getFormattedPhone(), country, &isValidPhone)) {
    case NumberState::Incomplete:
        faults.first |= PhoneIncomplete;
        break;
    case NumberState::Invalid:
        faults.first |= PhoneInvalid;
        break;
    // Covers both a valid number and one not given; the latter matters only to the closing test on
    // contact.
    default:
        break;
    }

    area = form.value(QStringLiteral("faxarea"));
    number = form.value(QStringLiteral("faxnumber"));
    extension = form.value(QStringLiteral("faxext"));
    // As with the phone, storing comes before judging, so that getFormattedFax reflects the number
    // just typed.
    record->setFaxParts(area, number, extension);
    switch (judgeNumber(area, number, extension, record->getFormattedFax(), country, &isValidFax)) {
    case NumberState::Incomplete:
        faults.first |= FaxIncomplete;
        break;
    case NumberState::Invalid:
        faults.first |= FaxInvalid;
        break;
    default:
        break;
    }

    // One way to reach the customer must be given, and none given wrongly.
    if ((faults.first & (EmailInvalid | PhoneInvalid | FaxInvalid)) ||
        (record->getEmail().isEmpty() && record->getFormattedPhone().isEmpty() &&
         record->getFormattedFax().isEmpty()))
        faults.first |= ContactMissing;
}

// Builds the text from up to four sections, each tested on its own. For example, a missing city
// and a wrong email address give the section for required fields with "City", followed by the
// email text.
QString CUserInfoPage::faultMessage(const Faults &faults) {
    const bool business = data()->getCustomerType() != QLatin1String("i");
    // Used once for each of the two label sections, with missing choosing the flags. Business
    // customers see the company and address ahead of the name, private customers the name ahead of
    // the address.
    const auto appendLabels = [&](QString &message, bool missing) {
        if (business) {
            appendCompanyLabels(message, faults.first, missing);
            appendAddressLabels(message, faults.first, faults.addressLines, missing);
            appendNameLabels(message, faults.first, missing);
            appendDepartmentLabel(message, faults.second, missing);
        } else {
            appendNameLabels(message, faults.first, missing);
            appendAddressLabels(message, faults.first, faults.addressLines, missing);
        }
        appendContactLabels(message, faults.first, missing);
    };

    QString message;
    if ((faults.first & MissingFlags) || (faults.second & DepartmentMissing)) {
        FaultMessage::appendSection(
            message, QObject::tr("Please enter information in the required fields:\n",
                                 "IDS_REQUIRED_MISSING_TEXT"));
        appendLabels(message, true);
    }
    if ((faults.first & InvalidFlags) || (faults.second & DepartmentInvalid)) {
        FaultMessage::appendSection(
            message,
            QObject::tr("Field contains invalid character(s) or is not formatted correctly:\n",
                        "IDS_INVALID_TEXT"));
        appendLabels(message, false);
    }
    // The email text and the contact text carry their whole message and take no labels.
    if (faults.first & EmailInvalid)
        FaultMessage::appendSection(
            message, QObject::tr("Invalid Email address - do not include spaces or commas.  "
                                 "Example: john.smith@company.com",
                                 "IDS_INVALID_EMAIL"));
    if (faults.first & ContactMissing)
        FaultMessage::appendSection(
            message, QObject::tr("You must enter at least one of the following:\n\tEmail\n\t"
                                 "Telephone\n\tFax\n",
                                 "IDS_REQCONTACT"));
    return message;
}

void CUserInfoPage::appendCompanyLabels(QString &message, quint32 faults, bool missing) {
    const bool japan = data()->getCountry() == QLatin1String("JP");
    appendLabelIf(message, faults & flagFor(missing, CompanyMissing, CompanyInvalid),
                  japan ? QObject::tr("Company name (Kanji)", "IDS_COMPJ")
                        : QObject::tr("Company name", "IDS_COMP"));
    // No test for Japan is needed, since checkCompany raises the kana flags only for a Japanese
    // business.
    appendLabelIf(message, faults & flagFor(missing, KanaCompanyMissing, KanaCompanyInvalid),
                  QObject::tr("Company name (Zenkaku Kana)", "IDS_COMPK"));
}

// The Japanese labels follow the order of the fields, last name before first name, and list kanji
// ahead of kana. Elsewhere the first name leads and the kana flags are not looked at.
void CUserInfoPage::appendNameLabels(QString &message, quint32 faults, bool missing) {
    if (data()->getCountry() == QLatin1String("JP")) {
        appendLabelIf(message, faults & flagFor(missing, LastNameMissing, LastNameInvalid),
                      QObject::tr("Last name (Kanji)", "IDS_LNAMEJ"));
        appendLabelIf(message, faults & flagFor(missing, FirstNameMissing, FirstNameInvalid),
                      QObject::tr("First name (Kanji)", "IDS_FNAMEJ"));
        appendLabelIf(message, faults & flagFor(missing, KanaLastNameMissing, KanaLastNameInvalid),
                      QObject::tr("Last name (Zenkaku Kana)", "IDS_LNAMEK"));
        appendLabelIf(message,
                      faults & flagFor(missing, KanaFirstNameMissing, KanaFirstNameInvalid),
                      QObject::tr("First name (Zenkaku Kana)", "IDS_FNAMEK"));
        return;
    }
    appendLabelIf(message, faults & flagFor(missing, FirstNameMissing, FirstNameInvalid),
                  QObject::tr("First name", "IDS_FNAME"));
    appendLabelIf(message, faults & flagFor(missing, LastNameMissing, LastNameInvalid),
                  QObject::tr("Last name", "IDS_LNAME"));
}

// Prepares the labels shared by both layouts, then appends them in the order of the country's
// address form. The state's label comes from the record, where the country page stored it, so it
// can differ by country.
void CUserInfoPage::appendAddressLabels(QString &message, quint32 faults, quint32 addressLines,
                                        bool missing) {
    // The state has no rule of its own; it can only be missing.
    const QString stateLabel = data()->getFormStPrRegData();
    const bool stateShown = missing && (faults & StateMissing);
    const QString zip = QObject::tr("ZIP/Postal code", "IDS_ZIP");
    const bool zipShown = faults & flagFor(missing, ZipMissing, ZipInvalid);
    const QString city = QObject::tr("City", "IDS_CITY");
    const bool cityShown = faults & flagFor(missing, CityMissing, CityInvalid);

    // A Japanese address runs from the postal code down to the building, so the postal code leads
    // and the three lines come last, each with its own label.
    if (data()->getCountry() == QLatin1String("JP")) {
        appendLabelIf(message, zipShown, zip);
        appendLabelIf(message, stateShown, stateLabel);
        appendLabelIf(message, cityShown, city);
        // A missing line has its own flag in the fault word, but an invalid one is told apart only
        // by addressLines, hence the two sources.
        appendLabelIf(message, missing ? (faults & Address1Missing) : (addressLines & Line1Invalid),
                      QObject::tr("Town", "IDS_JPADDR1"));
        appendLabelIf(message, missing ? (faults & Address2Missing) : (addressLines & Line2Invalid),
                      QObject::tr("Street address", "IDS_JPADDR2"));
        appendLabelIf(message, missing ? (faults & Address3Missing) : (addressLines & Line3Invalid),
                      QObject::tr("Building name (and Suite number)", "IDS_JPADDR3"));
        return;
    }
    // Outside Japan the three lines share one label. AddressInvalid therefore shows "Street
    // address" once, even if two lines are wrong, and only the first line can be reported as
    // missing.
    appendLabelIf(message, faults & flagFor(missing, Address1Missing, AddressInvalid),
                  QObject::tr("Street address", "IDS_ADDR"));
    appendLabelIf(message, cityShown, city);
    appendLabelIf(message, stateShown, stateLabel);
    appendLabelIf(message, zipShown, zip);
}

// Must be given the second fault word; in the first word the same bits belong to the company and
// the first name.
void CUserInfoPage::appendDepartmentLabel(QString &message, quint32 secondFaults, bool missing) {
    appendLabelIf(message, secondFaults & flagFor(missing, DepartmentMissing, DepartmentInvalid),
                  QObject::tr("Department", "IDS_DEPT"));
}

// For phone and fax the section on required fields answers to the incomplete flags, so "Telephone"
// appears there when, say, the number was typed without an area code.
void CUserInfoPage::appendContactLabels(QString &message, quint32 faults, bool missing) {
    appendLabelIf(message, faults & flagFor(missing, PhoneIncomplete, PhoneInvalid),
                  QObject::tr("Telephone", "IDS_PHONE"));
    appendLabelIf(message, faults & flagFor(missing, FaxIncomplete, FaxInvalid),
                  QObject::tr("Fax", "IDS_FAX"));
}
