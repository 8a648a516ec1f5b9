// The translated texts that lupdate cannot find in src/ (scripts/update-translations).
// Not compiled: lupdate reads it beside src/, so that the texts which the
// code passes to tr() through a variable (the printable page's labels) keep
// their translations.
// Each entry is (translation context, English source text, message key).

#include <QtGlobal>

static const char *const kMessages[][3] = {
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
    QT_TRANSLATE_NOOP3("QObject", "Address line 2", "IDS_ADDR2"),
    QT_TRANSLATE_NOOP3("QObject", "Address line 3", "IDS_ADDR3"),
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
