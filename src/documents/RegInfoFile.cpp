#include "BuildSettings.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "documents/DocumentFile.h"
#include "platform/LocalTimeInfo.h"

#include <QCoreApplication>
#include <QObject>

namespace {

const QLatin1String R("\t\t<tr><td align=left id=1 width=15%>");
const QLatin1String C("\t\t<td align=left id=1 width=15%>");
const QLatin1String T("\t<table width=\"100%\" cellspacing=0 cellpadding=0>\r\n");
const QLatin1String E("\t</table>\r\n");

QString label(const char *english, const char *key) {
    return QObject::tr(english, key);
}

// Local date and time with the zone's whole-hour offset from UTC; the
// offset ignores daylight saving and drops any half hour.
QString timeStamp() {
    const wzplatform::LocalTimeInfo info = wzplatform::currentLocalTimeInfo();
    const int offsetHours = -info.standardBiasMinutes / 60;
    const QDate d = info.localNow.date();
    const QTime t = info.localNow.time();
    return QString::asprintf("%4d-%02d-%02dT%02d:%02d%s%02d:00", d.year(), d.month(), d.day(),
                             t.hour(), t.minute(), offsetHours >= 0 ? "+" : "-",
                             offsetHours >= 0 ? offsetHours : -offsetHours);
}

QString joinBreaks(QString text) {
    return text.replace(QLatin1String("<br>"), QLatin1String(", "));
}

bool hasScheme(const QString &address) {
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

int CWizardContext::createRegInfoFile() {
    const CInternalData *data = mpInternalData;
    if (!data)
        return 1;
    const QString path = data->getDataFolder() + getRegInfoFileName();
    wzdocuments::CDocumentFile document(path);
    if (!document.openUtf16())
        return 1;
    QTextStream &out = document.stream();

    auto esc = &CWizardContext::escapeXmlText;
    QString code, rel1, rel2, rel3;
    getProductInfo(code, rel1, rel2, rel3);
    const QString product = esc(getProductName());
    const QString customerType = data->getCustomerType();
    const bool company = customerType == QLatin1String("c");
    const bool individual = customerType == QLatin1String("i");
    const bool japan = data->getCountry() == QLatin1String("JP");
    const QString select = QStringLiteral("select");
    const QString sal = data->getSal();
    const QString stateLabel = data->getFormStPrRegData();
    const bool stateCells =
        data->getState() != select && !data->getStateLong().isEmpty() && !stateLabel.isEmpty();
    auto writeStateCells = [&] {
        if (stateCells)
            out << "\r\n\t\t<td align=left id=1 width=15%>" << esc(stateLabel)
                << "</td><td align=left id=2 width=35%>" << esc(data->getStateLong()) << "</td>";
    };
    auto writeName = [&](bool withEmptySalutation) {
        if (!japan && sal != select && (withEmptySalutation || !sal.isEmpty()))
            out << esc(data->getSalLong()) << "&nbsp;";
        out << esc(data->getFName()) << "&nbsp;" << esc(data->getLName()) << "</td></tr>\r\n";
    };
    auto writeAddressLines = [&](const QString &l1, const QString &l2, const QString &l3,
                                 const char *colon1, const char *colon2, const char *colon3) {
        out << R << l1 << colon1 << "</td><td align=left id=3>" << esc(data->getAdd1())
            << "</td></tr>";
        if (!data->getAdd2().isEmpty())
            out << "\r\n\t\t<tr><td align=left id=1 width=15%>" << l2 << colon2
                << "</td><td align=left id=3>" << esc(data->getAdd2()) << "</td></tr>";
        if (!data->getAdd3().isEmpty())
            out << "\r\n\t\t<tr><td align=left id=1 width=15%>" << l3 << colon3
                << "</td><td align=left id=3>" << esc(data->getAdd3()) << "</td></tr>";
    };

    // 1. Head.
    out << "<html>\r\n<head>\r\n\t<title>Registration Information</title>\r\n";
    out << "\t<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset="
        << esc(getTextCodecName()) << "\">\r\n";
    out << "\t<STYLE TYPE=\"text/css\">\r\n"
           "\t\tHR { color : \"#0066cc\";}\r\n"
           "\t\tTD#1{ width : \"20%\"; vertical-align=\"top\";}\r\n"
           "\t\tTD#2{ width : \"30%\"; vertical-align=\"top\";}\r\n"
           "\t\tTD#3{ width : \"80%\"; vertical-align=\"top\";}\r\n"
           "\t</STYLE>\r\n";
    out << "</head>\r\n\r\n<body>\r\n";

    // 2-3. Title, print note and where the file lives.
    out << "\t<H2>" << product << "&nbsp;" << label("Registration Information", "IDS_REGINFOTITLE")
        << "</H2><hr>\r\n";
    out << "\t"
        << label("Click the Print button in your browser to print this page.", "IDS_PRINTMSG")
        << "&nbsp;"
        << label("This registration information file is saved in ", "IDS_REGINFOLOCATION")
        << "&nbsp;" << esc(path) << "\r\n";

    // 4. Software.
    out << "\t<hr><b>" << label("Software Information", "IDS_PRODUCTTITLE") << "</b>\r\n" << T;
    out << R << label("Product", "IDS_PRODUCT") << ":</td><td align=left id=2 width=35%>" << product
        << "</td>"
        << "<td align=left id=1>&nbsp;</td><td align=left id=2>&nbsp;</td>"
        << "</tr>\r\n"
        << E;

    // 5-7. Customer heading, name or company.
    const QString addressTitle = label("Contact Information", "IDS_ADDRESSTITLE");
    const QString nameLabel = label("Name", "IDS_NAME");
    out << "\t\t<hr><b>" << (company ? label("Company Information", "IDS_USERTITLE") : addressTitle)
        << "</b>\r\n"
        << T;
    if (individual) {
        out << R << nameLabel << ":</td><td align=left id=3>";
        writeName(true);
    }
    if (company) {
        out << R << nameLabel << ":</td><td align=left id=3>" << esc(data->getComp())
            << "</td></tr>\r\n";
        if (japan) {
            out << E << T;
            out << R << label("Customer ID", "IDS_CUSTID") << ":</td><td align=left id=2 width=35%>"
                << esc(data->getCustId()) << "</td>\r\n";
            out << C << label("Department", "IDS_DEPT") << ":</td><td align=left id=2 width=35%>"
                << esc(data->getDept()) << "</td></tr>\r\n";
            out << R << label("Company name (Zenkaku Kana)", "IDS_COMPK")
                << ":</td><td align=left id=2 valign=\"top\">" << esc(data->getCompKat())
                << "</td></tr>\r\n";
            out << E << T;
        }
    }

    const QString cityLabel = label("City", "IDS_CITY");
    const QString zipLabel = label("ZIP/Postal code", "IDS_ZIP");
    const QString countryLabel = label("Country or region", "IDS_COUNTRY");
    if (japan) {
        // 8. Japanese address order.
        out << R << zipLabel << ":</td><td align=left id=2 width=35%>" << esc(data->getZip())
            << "</td>\r\n";
        writeStateCells();
        out << "</tr>\r\n";
        out << R << cityLabel << ":</td><td align=left id=2>" << esc(data->getCity()) << "</td>";
        out << E << T;
        writeAddressLines(label("Town", "IDS_JPADDR1"), label("Street address", "IDS_JPADDR2"),
                          label("Building name (and Suite number)", "IDS_JPADDR3"), "", "", "");
        out << "</tr>\r\n" << E << T;
        out << R << countryLabel << ":</td><td align=left id=2 width=35%>"
            << esc(data->getCountryLong()) << "</td>\r\n"
            << "\t\t<td align=left id=1>&nbsp;</td><td align=left id=2>&nbsp;</td></tr>\r\n";
    } else {
        // 9. Western address order.
        // The lines under the customer page's own labels: a number after
        // the street's label would read as a house number.
        writeAddressLines(label("Street address", "IDS_ADDR"), label("Address line 2", "IDS_ADDR2"),
                          label("Address line 3", "IDS_ADDR3"), ":", ":", ":");
        out << "</tr>\r\n";
        const bool zipField = data->getFormHasZipPostalField();
        if (zipField)
            out << E << T;
        out << R << cityLabel << ":</td><td align=left id=2 width=35%>" << esc(data->getCity())
            << "</td>";
        writeStateCells();
        out << "</tr>\r\n\t\t<tr>";
        if (zipField)
            out << "<td align=left id=1 width=15%>" << zipLabel
                << ":</td><td align=left id=2 width=35%>" << esc(data->getZip()) << "</td>\r\n";
        out << C << countryLabel << ":</td><td align=left id=2 width=35%>"
            << esc(data->getCountryLong()) << "</td></tr>\r\n";
    }

    // 10. A company's contact person.
    if (company) {
        out << E << "\t\t<hr><b>" << addressTitle << "</b>\r\n" << T;
        out << R << nameLabel << ":</td><td align=left id=3>";
        writeName(false);
        out << E << T;
    }

    // 11-16. Telephone, fax, e-mail, reseller, department, usage.
    const QString phoneLabel = label("Telephone", "IDS_PHONE");
    const QString faxLabel = label("Fax", "IDS_FAX");
    const QString emailLabel = label("Email", "IDS_EMAIL");
    out << R << phoneLabel << ":</td><td align=left id=2 width=35%>"
        << esc(data->getFormattedPhone()) << "</td>";
    const QString fax = data->getFormattedFax();
    if (!fax.isEmpty())
        out << "\r\n\t\t<td align=left id=1 width=15%>" << faxLabel
            << ":</td><td align=left id=2 width=35%>" << esc(fax) << "</td>";
    else
        out << "<td align=left id=1 width=15%></td><td align=left id=2 width=35%></td>";
    out << "</tr>\r\n";
    if (!data->getEmail().isEmpty())
        out << R << emailLabel << ":</td><td align=left colspan=3>" << esc(data->getEmail())
            << "</td></tr>\r\n";
    if (!data->getDealer().isEmpty())
        out << R << label("Morvane Authorized Reseller name", "IDS_DEALER")
            << ":</td><td align=left colspan=3 valign=\"top\">" << esc(data->getDealer())
            << "</td></tr>\r\n";
    if (!japan && !data->getDept().isEmpty())
        out << R << label("Department", "IDS_DEPT") << ":</td><td align=left colspan=3>"
            << esc(data->getDept()) << "</td></tr>\r\n";
    out << E;
    if (!data->getAppUsageLong().isEmpty())
        out << T << R << label("Market solution", "IDS_APPUS") << ":</td><td align=left id=3>"
            << esc(data->getAppUsageLong()) << "</td></tr>\r\n"
            << E;

    // 17. The maker's contact channels, as the country page gave them.
    const QString makerWeb = esc(QString::fromUtf8(BuildSettings::MakerWebAddress));
    out << "\t<hr><b>" << label("Morvane Information", "IDS_CONTACTINFOTITLE") << "</b>\r\n" << T;
    out << R << label("Internet", "IDS_INTERNET")
        << ":</td><td align=left id=2 width=35%><a href=\"" << makerWeb << "\">" << makerWeb
        << "</a></td>\r\n";
    if (data->hasFormWebData()) {
        const QString web = data->getFormWebData();
        out << C << label("Internet registration", "IDS_INTERNETREGISTER")
            << ":</td><td align=left id=2 width=35%><A HREF=\"" << (hasScheme(web) ? "" : "http://")
            << esc(web) << "\">" << esc(web) << "</A></td>";
    }
    out << "</tr>\r\n";
    bool rowOpen = false;
    if (data->hasFormEmailData()) {
        const QString mail = esc(data->getFormEmailData());
        out << R << emailLabel << ":</td><td align=left id=2 width=35%>"
            << "<a href=\"mailto:" << mail << "\">" << mail << "</a></td>";
        rowOpen = true;
    }
    if (data->hasFormFaxData()) {
        out << (rowOpen ? "\r\n\t\t" : "\t\t<tr>");
        rowOpen = true;
        out << "<td align=left id=1 width=15%>" << faxLabel
            << ":</td><td align=left id=2 width=35%>" << esc(data->getFormFaxData()) << "</td>";
    }
    if (rowOpen)
        out << "</tr>";
    out << E << T;
    const QString mailLabel = label("Mail registration to", "IDS_MAIL");
    QString localLabel = mailLabel;
    if (data->hasFormMailDataRegister()) {
        out << R << mailLabel << ":</td>"
            << "<td align=left id=3>" << esc(joinBreaks(data->getFormMailDataRegister()))
            << "</td></tr>\r\n";
        localLabel = label("Mail local office", "IDS_LOCALMAIL");
    }
    out << R << localLabel << ":</td>"
        << "<td align=left id=3 width=85%>" << esc(joinBreaks(data->getFormMailData()))
        << "</td></tr>\r\n";
    if (data->hasFormCallData())
        out << R << phoneLabel << ":</td><td align=left id=2 width=85%>"
            << esc(data->getFormCallData()) << "</td></tr>\r\n";
    out << "\t</table>\r\n\t<hr>\r\n";

    // 18-21. Footer, data block, end.
    out << "\t<center><I><font color=\""
        << "#7f7f7f"
        << "\">" << timeStamp();
    for (int i = 0; i < 15; ++i)
        out << "&nbsp;";
    out << label("Version", "IDS_VERSION") << "&nbsp;" << esc(data->getComponentVersion())
        << "</font></I></center>\r\n";
    out << "</body>\r\n";
    out << "<!-- Data -->\r\n";
    out << "<!-- product = " << product << " -->\r\n";
    out << "<!-- rel = " << esc(rel1 + QLatin1Char('.') + rel2 + QLatin1Char('.') + rel3)
        << " -->\r\n";
    out << "<!-- reqtype = " << getReqType() << " -->\r\n";
    out << "<!-- customertype = " << esc(customerType) << " -->\r\n";
    out << "<!-- assetid = " << esc(data->getAssetId()) << " -->\r\n";
    out << "<!-- End Data -->\r\n";
    out << "</html>\r\n";

    return document.finish() ? 0 : 1;
}
