#include "Report.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

QVector<double> sorted(QVector<double> values) {
    std::sort(values.begin(), values.end());
    return values;
}

// Three significant figures at most, so the table reads at a glance.
QString number(double value) {
    if (std::isnan(value))
        return QStringLiteral("-");
    const double magnitude = std::fabs(value);
    const int decimals = magnitude >= 100 ? 0 : magnitude >= 10 ? 1 : magnitude >= 1 ? 2 : 3;
    return QString::number(value, 'f', decimals);
}

QString cell(double value, const QString &unit) {
    return number(value) + QLatin1Char(' ') + unit;
}

} // namespace

double Series::median() const {
    if (samples.isEmpty())
        return NAN;
    const QVector<double> s = sorted(samples);
    const int n = s.size();
    return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
}

double Series::p95() const {
    if (samples.isEmpty())
        return NAN;
    const QVector<double> s = sorted(samples);
    const int rank = int(std::ceil(0.95 * s.size()));
    return s[std::max(rank, 1) - 1];
}

QString Report::table() const {
    QString out;
    const int nameWidth = 52;
    out += QStringLiteral("%1 %2 %3 %4\n")
               .arg(QStringLiteral("figure / row"), -nameWidth)
               .arg(QStringLiteral("median"), 12)
               .arg(QStringLiteral("p95"), 12)
               .arg(QStringLiteral("runs"), 7);
    for (const Figure &f : mFigures) {
        out += QLatin1Char('\n') + f.title + QLatin1Char('\n');
        for (const Series &s : f.rows)
            out += QStringLiteral("  %1 %2 %3 %4\n")
                       .arg(s.name, -(nameWidth - 2))
                       .arg(cell(s.median(), s.unit), 12)
                       .arg(cell(s.p95(), s.unit), 12)
                       .arg(s.runs(), 7);
        for (const Goal &g : f.goals)
            out += QStringLiteral("  goal: %1 = %2, at most %3: %4\n")
                       .arg(g.what, cell(g.value, g.unit), cell(g.limit, g.unit),
                            g.met() ? QStringLiteral("met") : QStringLiteral("MISSED"));
        for (const QString &note : f.notes)
            out += QStringLiteral("  note: ") + note + QLatin1Char('\n');
    }
    for (const QString &problem : mProblems)
        out += QStringLiteral("\nPROBLEM: ") + problem + QLatin1Char('\n');
    return out;
}

QJsonObject Report::json(const QJsonObject &machine) const {
    QJsonArray figures;
    for (const Figure &f : mFigures) {
        QJsonArray rows;
        for (const Series &s : f.rows) {
            QJsonArray samples;
            for (double v : s.samples)
                samples.append(v);
            rows.append(QJsonObject{{"name", s.name},
                                    {"unit", s.unit},
                                    {"median", s.median()},
                                    {"p95", s.p95()},
                                    {"runs", s.runs()},
                                    {"samples", samples}});
        }
        QJsonArray goals;
        for (const Goal &g : f.goals)
            goals.append(QJsonObject{{"what", g.what},
                                     {"value", g.value},
                                     {"limit", g.limit},
                                     {"unit", g.unit},
                                     {"met", g.met()}});
        figures.append(QJsonObject{{"id", f.id},
                                   {"title", f.title},
                                   {"rows", rows},
                                   {"goals", goals},
                                   {"notes", QJsonArray::fromStringList(f.notes)}});
    }
    return QJsonObject{{"machine", machine},
                       {"figures", figures},
                       {"problems", QJsonArray::fromStringList(mProblems)}};
}
