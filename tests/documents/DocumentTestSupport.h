#pragma once

// Shared by the suites of the generated documents: a run with a context and
// a record over a data folder of its own, and byte-exact golden comparison.

#include <QtTest>

#include "BuildSettings.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "platform/LocalTimeInfo.h"
#include "platform/PlatformSystemInfo.h"

#include <QMap>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <utility>

namespace wzdoc {

// A made-up machine whose three system texts differ from one another, so a
// document that swapped two of them would not match its golden file; the
// processor's name holds a double quote for the escaping.
class KnownMachine : public CPlatformSystemInfo {
public:
    bool queryVersion(WZOsVersionInfo &info) const override {
        info.majorVersion = 5;
        info.minorVersion = 1;
        info.buildNumber = 2600;
        info.servicePack = QStringLiteral("Service Pack 3");
        info.productType = WZ_VER_NT_WORKSTATION;
        return true;
    }
    int nativeArchitecture() const override { return WZ_PROCESSOR_ARCHITECTURE_AMD64; }
    WZCpuId cpuId() const override {
        WZCpuId cpu;
        cpu.available = true;
        cpu.maxExtendedLeaf = 0x80000004u;
        cpu.brand = QByteArray("Example \"Q9\" CPU @ 2.40GHz").leftJustified(48, '\0');
        return cpu;
    }
};

inline const KnownMachine &knownMachine() {
    static const KnownMachine instance;
    return instance;
}

struct Run {
    Run() {
        CPlatformSystemInfo::setInstance(&knownMachine());
        context = std::make_unique<CWizardContext>();
        CPlatformSystemInfo::setInstance(nullptr);
        context->setInternalData(&data);
        data.setContext(context.get());
        context->reset();
        data.reset();
        context->setProductInfo(QStringLiteral("PEL"), QStringLiteral("2027"), QStringLiteral("1"),
                                QStringLiteral("0"));
        data.setDataFolder(dir.path());
    }
    QString dataFolder() const { return data.getDataFolder(); }

    QTemporaryDir dir;
    std::unique_ptr<CWizardContext> context;
    CInternalData data;
};

inline QByteArray readBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The element texts below an XML document's root, read by a real XML
// parser. *error is empty when the document is well-formed and its root is
// named root; otherwise it holds the parser's message (and the map is empty)
// or "root is <name>".
inline QMap<QString, QString> xmlElements(const QByteArray &document, const QString &root,
                                          QString *error) {
    QXmlStreamReader xml(document);
    QMap<QString, QString> elements;
    QString rootSeen;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (rootSeen.isEmpty()) {
            rootSeen = xml.name().toString();
            continue;
        }
        const QString name = xml.name().toString();
        elements.insert(name, xml.readElementText());
    }
    if (xml.hasError()) {
        *error = xml.errorString();
        return {};
    }
    *error = rootSeen == root ? QString() : QStringLiteral("root is ") + rootSeen;
    return elements;
}

// The text of a file that starts with FF FE and is UTF-16LE after it.
inline QString utf16Text(const QByteArray &bytes) {
    if (!bytes.startsWith("\xFF\xFE"))
        return QStringLiteral("<no FF FE>");
    return QTextCodec::codecForName("UTF-16LE")->toUnicode(bytes.mid(2));
}

enum class Encoding { Utf16WithMark, Utf8 };

inline QString decode(const QByteArray &bytes, Encoding encoding) {
    return encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : utf16Text(bytes);
}

inline QByteArray encode(const QString &text, Encoding encoding) {
    if (encoding == Encoding::Utf8)
        return text.toUtf8();
    QTextCodec::ConverterState noMark(QTextCodec::IgnoreHeader);
    QTextCodec *codec = QTextCodec::codecForName("UTF-16LE");
    return QByteArray("\xFF\xFE", 2) + codec->fromUnicode(text.constData(), text.size(), &noMark);
}

using Substitutions = QList<std::pair<QString, QString>>;

// Build-dependent parts of a golden file are written as {{NAME}}.
inline Substitutions buildSubstitutions() {
    return {{QStringLiteral("{{EREGURL}}"), CInternalData::defaultEregURL()},
            {QStringLiteral("{{MAKERWEB}}"), QString::fromUtf8(BuildSettings::MakerWebAddress)}};
}

// Compares the file with the golden one byte for byte; on a difference the
// message names the first line that differs.
inline bool matchesGolden(const QString &actualPath, const QString &goldenName, Encoding encoding,
                          Substitutions substitutions, QString *message) {
    const QByteArray golden =
        readBytes(QStringLiteral(WZ_TEST_FIXTURES_DIR "/documents/") + goldenName);
    if (golden.isEmpty()) {
        *message = QStringLiteral("golden file missing: ") + goldenName;
        return false;
    }
    QString expectedText = decode(golden, encoding);
    substitutions += buildSubstitutions();
    for (const auto &s : substitutions)
        expectedText.replace(s.first, s.second);
    const QByteArray expected = encode(expectedText, encoding);
    const QByteArray actual = readBytes(actualPath);
    if (actual == expected)
        return true;
    const QStringList want = expectedText.split(QStringLiteral("\r\n"));
    const QStringList got = decode(actual, encoding).split(QStringLiteral("\r\n"));
    for (int i = 0; i < qMax(want.size(), got.size()); ++i) {
        const QString w = want.value(i, QStringLiteral("<none>"));
        const QString g = got.value(i, QStringLiteral("<none>"));
        if (w != g) {
            *message = QStringLiteral("%1: line %2 differs\n  expected: %3\n  actual:   %4")
                           .arg(goldenName)
                           .arg(i + 1)
                           .arg(w, g);
            return false;
        }
    }
    *message = goldenName + QStringLiteral(": same lines, different bytes: expected ") +
               QString::fromLatin1(expected.left(12).toHex(' ')) + QStringLiteral(", actual ") +
               QString::fromLatin1(actual.left(12).toHex(' '));
    return false;
}

} // namespace wzdoc

#define WZ_COMPARE_GOLDEN(actualPath, goldenName, encoding, ...)                                   \
    do {                                                                                           \
        QString wzGoldenMessage;                                                                   \
        QVERIFY2(                                                                                  \
            wzdoc::matchesGolden(actualPath, goldenName, encoding, __VA_ARGS__, &wzGoldenMessage), \
            qPrintable(wzGoldenMessage));                                                          \
    } while (false)
