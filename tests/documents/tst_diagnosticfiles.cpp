/*
 * Writes diagnostic files through a fresh Run per test and checks the bytes that land in its data
 * folder, then calls the print preview with the desktop's URL opener replaced. Return codes are
 * compared as well: 0 when a file was written, 1 when its folder is gone. The preview tests change
 * a process-wide handler for file URLs, so each one unsets it after the call.
 */
#include "DocumentTestSupport.h"
#include "UrlCatcher.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QTimer>

using namespace wzdoc;

namespace {

QString debugPath(const Run &run) {
    return run.dataFolder() + "WZDebugEreg.html";
}

} // namespace

class TestDiagnosticFiles : public QObject {
    Q_OBJECT
private slots:
    void navigationErrorGolden() {
        Run run;
        // The cast makes the code a signed int, so the dump shows it in decimal as -2146697211.
        const QString text =
            QStringLiteral("Error %1 in CPortalWnd::OnBrowserNavigateError() from\n")
                .arg(int(0x800C0005)) +
            "https://ereg.example.test/a?b=1";
        QCOMPARE(run.context->writeDebugFile(text), 0);
        WZ_COMPARE_GOLDEN(debugPath(run), "WZDebugEreg-navigation-error.html",
                          Encoding::Utf16WithMark, {});
    }

    void eachWriteReplacesTheLastDump() {
        Run run;
        const QString page = QString::fromUtf8("<html><body>Seite ü \U0001F600</body></html>\r\n");
        // The first dump is longer than the page that follows, so a file overwritten without being
        // cut would keep a tail of x's.
        QCOMPARE(run.context->writeDebugFile(QString(1000, 'x')), 0);
        QCOMPARE(run.context->writeDebugFile(page), 0);
        QCOMPARE(readBytes(debugPath(run)), encode(page, Encoding::Utf16WithMark));
        QCOMPARE(run.context->writeDebugFile(QString()), 0);
        // Empty text still produces a file, holding nothing but the two-byte mark.
        QCOMPARE(readBytes(debugPath(run)), QByteArray("\xFF\xFE"));
    }

    void benchmarkGolden() {
        Run run;
        const QDateTime when(QDate(2027, 2, 3), QTime(14, 5, 6));
        // The largest 32-bit unsigned value; passing through a signed int would turn it into -1.
        QCOMPARE(run.context->writeBenchmarkFile(4294967295u, when), 0);
        const QLocale system = QLocale::system();
        WZ_COMPARE_GOLDEN(run.dataFolder() + "WZEregBenchmark.txt", "WZEregBenchmark.txt",
                          Encoding::Utf16WithMark,
                          {{"{{DATE}}", system.toString(when.date(), QLocale::ShortFormat)},
                           {"{{TIME}}", system.toString(when.time(), QLocale::ShortFormat)}});
    }

    void missingFolderGivesOne() {
        Run run;
        QVERIFY(QDir(run.dataFolder()).removeRecursively());
        QCOMPARE(run.context->writeDebugFile("x"), 1);
        QCOMPARE(run.context->writeBenchmarkFile(1, QDateTime::currentDateTime()), 1);
        QVERIFY(!QFileInfo::exists(run.dataFolder()));
    }

    void previewOpensThePrintablePage() {
        Run run;
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        QCOMPARE(run.context->previewRegInfo(), 0);
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(run.dataFolder() +
                                                               run.context->getRegInfoFileName())});
    }

    void previewReportsABrowserThatDoesNotStart() {
        Run run;
        UrlCatcher catcher;
        // A handler without such a slot makes the opener fail.
        QDesktopServices::setUrlHandler("file", &catcher, "noSuchSlot");
        QString title, text;
        // Queued before the call because the message box blocks it: the box's own event loop runs
        // this lambda, which reads the texts and closes the box so that previewRegInfo() can
        // return.
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                text = box->text();
                box->accept();
            }
        });
        QCOMPARE(run.context->previewRegInfo(), 0);
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(title, QStringLiteral("Pellomar"));
        QCOMPARE(text, QStringLiteral("Failed to activate the default browser for printing "
                                      "preview! Please check your system setting."));
    }
};

QTEST_MAIN(TestDiagnosticFiles)
#include "tst_diagnosticfiles.moc"
