#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

// The samples of one row of a figure and what they add up to.
struct Series {
    QString name;
    QString unit; // "ms", "us", "MB", "sockets"
    QVector<double> samples;

    double median() const;
    // Nearest rank: the smallest sample that at least 95 % of the samples do
    // not exceed.
    double p95() const;
    int runs() const { return samples.size(); }
};

// A figure's goal: the measured value against the limit it must not exceed.
struct Goal {
    QString what; // "wizard / bare engine, medians"
    double value = 0;
    double limit = 0;
    QString unit; // "x", "ms", "us", "sockets"
    bool met() const { return value <= limit; }
};

struct Figure {
    QString id;
    QString title;
    QList<Series> rows;
    QList<Goal> goals;
    QStringList notes;
};

// Every figure of one run of the bench, printed as a table and written as JSON.
class Report {
public:
    void add(const Figure &figure) { mFigures.append(figure); }
    void addProblem(const QString &problem) { mProblems.append(problem); }
    QStringList problems() const { return mProblems; }

    QString table() const;
    QJsonObject json(const QJsonObject &machine) const;

private:
    QList<Figure> mFigures;
    QStringList mProblems;
};
