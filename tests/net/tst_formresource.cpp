// The credentials form travels inside the library as a resource: loading the
// library registers it, unloading removes it again.
#include <QLibrary>
#include <QResource>
#include <QtTest>

namespace {
const QString FormPath = QStringLiteral(":/src/forms/ProxyUserCrendential.ui");
}

class TestFormResource : public QObject {
    Q_OBJECT

private slots:
    void registeredWhileTheLibraryIsLoaded() {
        // This process holds no copy of its own.
        QVERIFY(!QResource(FormPath).isValid());

        QLibrary library(QStringLiteral(WZ_LIBRARY_FILE));
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        QResource resource(FormPath);
        QVERIFY(resource.isValid());
        QCOMPARE(resource.compressionAlgorithm(), QResource::ZlibCompression);
        QVERIFY(resource.uncompressedData().contains("<class>ProxyUserCrendential</class>"));

        QVERIFY(library.unload());
        QVERIFY(!QResource(FormPath).isValid());
    }
};

QTEST_MAIN(TestFormResource)
#include "tst_formresource.moc"
