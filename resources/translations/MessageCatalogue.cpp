// Every translated text of the component, for lupdate (scripts/update-translations).
// Not compiled: lupdate reads it beside src/, so that texts which the code
// passes to tr() through a variable (the printable page's labels), or which
// a part of the code not written yet will show, keep their translations.
// Each entry is (translation context, English source text, message key).

#include <QtGlobal>

static const char *const kMessages[][3] = {
    // The wizard window
    QT_TRANSLATE_NOOP3("CPortalWnd", "Pellomar", "IDS_CAPTION"),
    QT_TRANSLATE_NOOP3("CPortalWnd",
                       "Registration has not been completed. Are you sure you wish to cancel?",
                       "IDS_VERIFYCANCEL"),

    // Runner and page loading
    QT_TRANSLATE_NOOP3("QObject", "Morvane Pellomar", "IDS_AUTHWIZ"),
    QT_TRANSLATE_NOOP3("QObject", "File not found:", "IDS_FILENOTFOUND"),
    QT_TRANSLATE_NOOP3("QObject", "File not found:%1", "IDS_FILENOTFOUND"),

    // Connectivity probe and proxy credentials
    QT_TRANSLATE_NOOP3("QObject", "Please wait...", "IDS_WaitForConnectToHost"),

    // Fault messages of the country and customer-information pages
    QT_TRANSLATE_NOOP3("QObject", "Please enter information in the required fields:\n",
                       "IDS_REQUIRED_MISSING_TEXT"),
    QT_TRANSLATE_NOOP3("QObject", "Select country", "IDS_SELCOUNTRY"),
    QT_TRANSLATE_NOOP3("QObject",
                       "Field contains invalid character(s) or is not formatted correctly:\n",
                       "IDS_INVALID_TEXT"),
    QT_TRANSLATE_NOOP3("QObject",
                       "Invalid Email address - do not include spaces or commas.  "
                       "Example: john.smith@company.com",
                       "IDS_INVALID_EMAIL"),
    QT_TRANSLATE_NOOP3("QObject",
                       "You must enter at least one of the following:\n\tEmail\n\tTelephone\n\tFax\n",
                       "IDS_REQCONTACT"),
    QT_TRANSLATE_NOOP3("QObject", "Company name (Kanji)", "IDS_COMPJ"),
    QT_TRANSLATE_NOOP3("QObject", "Company name", "IDS_COMP"),
    QT_TRANSLATE_NOOP3("QObject", "Company name (Zenkaku Kana)", "IDS_COMPK"),
    QT_TRANSLATE_NOOP3("QObject", "Last name (Kanji)", "IDS_LNAMEJ"),
    QT_TRANSLATE_NOOP3("QObject", "First name (Kanji)", "IDS_FNAMEJ"),
    QT_TRANSLATE_NOOP3("QObject", "Last name (Zenkaku Kana)", "IDS_LNAMEK"),
    QT_TRANSLATE_NOOP3("QObject", "First name (Zenkaku Kana)", "IDS_FNAMEK"),
    QT_TRANSLATE_NOOP3("QObject", "First name", "IDS_FNAME"),
    QT_TRANSLATE_NOOP3("QObject", "Last name", "IDS_LNAME"),
    QT_TRANSLATE_NOOP3("QObject", "ZIP/Postal code", "IDS_ZIP"),
    QT_TRANSLATE_NOOP3("QObject", "City", "IDS_CITY"),
    QT_TRANSLATE_NOOP3("QObject", "Town", "IDS_JPADDR1"),
    QT_TRANSLATE_NOOP3("QObject", "Street address", "IDS_JPADDR2"),
    QT_TRANSLATE_NOOP3("QObject", "Building name (and Suite number)", "IDS_JPADDR3"),
    QT_TRANSLATE_NOOP3("QObject", "Street address", "IDS_ADDR"),
    QT_TRANSLATE_NOOP3("QObject", "Department", "IDS_DEPT"),
    QT_TRANSLATE_NOOP3("QObject", "Telephone", "IDS_PHONE"),
    QT_TRANSLATE_NOOP3("QObject", "Fax", "IDS_FAX"),

    // Subject of the registration e-mail
    QT_TRANSLATE_NOOP3("QObject", "Registration", "IDS_REGEMAILSUBJECT"),

    // Printable registration page
    QT_TRANSLATE_NOOP3("QObject", "Registration Information", "IDS_REGINFOTITLE"),
    QT_TRANSLATE_NOOP3("QObject", "Click the Print button in your browser to print this page.",
                       "IDS_PRINTMSG"),
    QT_TRANSLATE_NOOP3("QObject", "This registration information file is saved in ",
                       "IDS_REGINFOLOCATION"),
    QT_TRANSLATE_NOOP3("QObject", "Software Information", "IDS_PRODUCTTITLE"),
    QT_TRANSLATE_NOOP3("QObject", "Product", "IDS_PRODUCT"),
    QT_TRANSLATE_NOOP3("QObject", "Company Information", "IDS_USERTITLE"),
    QT_TRANSLATE_NOOP3("QObject", "Contact Information", "IDS_ADDRESSTITLE"),
    QT_TRANSLATE_NOOP3("QObject", "Name", "IDS_NAME"),
    QT_TRANSLATE_NOOP3("QObject", "Customer ID", "IDS_CUSTID"),
    QT_TRANSLATE_NOOP3("QObject", "Country or region", "IDS_COUNTRY"),
    QT_TRANSLATE_NOOP3("QObject", "Email", "IDS_EMAIL"),
    QT_TRANSLATE_NOOP3("QObject", "Morvane Authorized Reseller name", "IDS_DEALER"),
    QT_TRANSLATE_NOOP3("QObject", "Market solution", "IDS_APPUS"),
    QT_TRANSLATE_NOOP3("QObject", "Morvane Information", "IDS_CONTACTINFOTITLE"),
    QT_TRANSLATE_NOOP3("QObject", "Internet", "IDS_INTERNET"),
    QT_TRANSLATE_NOOP3("QObject", "Internet registration", "IDS_INTERNETREGISTER"),
    QT_TRANSLATE_NOOP3("QObject", "Mail registration to", "IDS_MAIL"),
    QT_TRANSLATE_NOOP3("QObject", "Mail local office", "IDS_LOCALMAIL"),
    QT_TRANSLATE_NOOP3("QObject", "Version", "IDS_VERSION"),
};
