// Arbitrary texts in the record (as a customer types them or the service
// returns them), saved to the data file and loaded by the next run: every
// text must come back as it was. The input's texts are separated by U+001F;
// they fill the fields in the order of the data file's keys.

#include "FuzzSupport.h"
#include "RecordRun.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    wzfuzz::startApplication(argc, argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QStringList texts = wzfuzz::text(data, size).split(QChar(0x1F));
    const auto t = [&texts](int i) { return texts.value(i); };

    QTemporaryDir dir;
    const QString folder = QDir::toNativeSeparators(dir.path()) + QDir::separator();
    QString saved;
    {
        wzfuzz::RecordRun run(folder);
        CInternalData &d = run.data;
        d.setCustomerType(t(0));
        d.setComp(t(1));
        d.setCompKat(t(2));
        d.setDept(t(3));
        d.setAdd1(t(4));
        d.setAdd2(t(5));
        d.setAdd3(t(6));
        d.setCity(t(7));
        d.setState(t(8));
        d.setStateLong(t(9));
        d.setZip(t(10));
        d.setCountry(t(11));
        d.setCountryLong(t(12));
        d.setSal(t(13));
        d.setSalLong(t(14));
        d.setFName(t(15));
        d.setLName(t(16));
        d.setEmail(t(17));
        d.setAppUsage(t(18));
        d.setAppUsageLong(t(19));
        d.setPhoneParts(t(20), t(21), t(22));
        d.setFaxParts(t(23), t(24), t(25));
        d.setCustId(t(26));
        d.setAssetId(t(27));
        d.setUserId(t(28));
        d.setEregURL(t(29));
        d.setTimeOutSeconds(t(30));
        saved = wzfuzz::snapshot(d);
        d.saveRegData();
    }
    {
        QSettings settings(folder + wzfuzz::RecordRun(folder, false).context.getRegDataFileName(),
                           QSettings::IniFormat);
        if (settings.status() != QSettings::NoError)
            wzfuzz::fail("the saved file does not read back");
    }
    wzfuzz::RecordRun next(folder);
    const QString loaded = wzfuzz::snapshot(next.data);
    if (loaded != saved)
        wzfuzz::fail("a saved text loads otherwise", wzfuzz::difference(saved, loaded));
    return 0;
}
