/*
 * Builds a context and record wired to each other with fixed product values, so separate runs over
 * one folder work under the same settings. A target takes a snapshot of one run, saves, builds a
 * second run on that folder and compares the two snapshots as plain strings. Only when they differ
 * does it call difference, whose line numbers follow the field order in snapshot.
 */
#pragma once

// Shared by the data-file targets: one run's context and record over a data
// folder, and the record's file-fed state as one comparable text.

#include "core/WizardContext.h"
#include "data/InternalData.h"

#include <QString>
#include <QStringList>

namespace wzfuzz {

// Context and record are handed each other's address, so an object must stay where it was built
// and not be copied.
struct RecordRun {
    // Loads the data file of the folder as the runner does, unless told not to.
    explicit RecordRun(const QString &folder, bool load = true) {
        context.setInternalData(&data);
        data.setContext(&context);
        context.setProductInfo(QStringLiteral("PEL"), QStringLiteral("2027"), QStringLiteral("1"),
                               QStringLiteral("0"));
        context.setLocale(QStringLiteral("en_US"));
        context.setRelTypeFlag(QLatin1Char('B'));
        // The folder goes in before the path is initialised. It must end in a separator, since
        // filePath joins folder and file name without adding one.
        data.setDataFolder(folder);
        data.initDataFilePath();
        // Without the load, a caller can ask for the path before the file exists, or read single
        // settings through the record.
        if (load)
            data.loadSavedRegData();
    }
    QString filePath() const { return data.getDataFolder() + context.getRegDataFileName(); }

    // Declared before data, so it is destroyed after it and the pointer data was given outlives
    // data.
    CWizardContext context;
    CInternalData data;
};

// Everything of the record that the data file feeds, one percent-encoded
// field a line.
inline QString snapshot(const CInternalData &d) {
    QString phoneArea, phoneNumber, phoneExt, faxArea, faxNumber, faxExt;
    d.getPhoneParts(phoneArea, phoneNumber, phoneExt);
    d.getFaxParts(faxArea, faxNumber, faxExt);
    // The position here is the line number in difference, counted from 0: city is 7, phoneArea 20.
    // Numbers are turned into text to join the list.
    const QStringList fields = {d.getCustomerType(),
                                d.getComp(),
                                d.getCompKat(),
                                d.getDept(),
                                d.getAdd1(),
                                d.getAdd2(),
                                d.getAdd3(),
                                d.getCity(),
                                d.getState(),
                                d.getStateLong(),
                                d.getZip(),
                                d.getCountry(),
                                d.getCountryLong(),
                                d.getSal(),
                                d.getSalLong(),
                                d.getFName(),
                                d.getLName(),
                                d.getEmail(),
                                d.getAppUsage(),
                                d.getAppUsageLong(),
                                phoneArea,
                                phoneNumber,
                                phoneExt,
                                faxArea,
                                faxNumber,
                                faxExt,
                                d.getDealer(),
                                d.getCustId(),
                                QString::number(d.getEmailCheck()),
                                d.getAssetId(),
                                d.getUserId(),
                                QString::number(d.getBetaMode()),
                                QString::number(d.getDebugEreg()),
                                QString::number(d.getBenchmark()),
                                d.getDisplayThisPageOnly(),
                                d.getEregURL(),
                                QString::number(d.getTimeOut()),
                                QString::number(d.getErrorNum()),
                                d.getErrorMsg()};
    // Encoding keeps a line break inside a field from starting a new line: "a\nb" becomes "a%0Ab".
    QString out;
    for (const QString &f : fields)
        out += QString::fromLatin1(f.toUtf8().toPercentEncoding()) + QLatin1Char('\n');
    return out;
}

// The lines in which two snapshots differ, as "line: before | after".
inline QString difference(const QString &a, const QString &b) {
    const QStringList left = a.split(QLatin1Char('\n'));
    const QStringList right = b.split(QLatin1Char('\n'));
    QString out;
    for (int i = 0; i < qMax(left.size(), right.size()); ++i) {
        // value gives an empty string past the end, so a shorter snapshot is compared as if padded
        // with empty lines. A changed city reads "7: Rome | Oslo".
        if (left.value(i) != right.value(i))
            out += QString::number(i) + QStringLiteral(": ") + left.value(i) +
                   QStringLiteral(" | ") + right.value(i) + QLatin1Char('\n');
    }
    return out;
}

} // namespace wzfuzz
