#pragma once

#include <QCoreApplication>
#include <QTranslator>

// Answers every lookup with "[context|source|disambiguation]", so a test can
// see which translation keys a text was asked for. Installed while it lives.
class MarkingTranslator : public QTranslator {
public:
    MarkingTranslator() { QCoreApplication::installTranslator(this); }
    ~MarkingTranslator() override { QCoreApplication::removeTranslator(this); }

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int) const override {
        return QStringLiteral("[%1|%2|%3]")
            .arg(QString::fromUtf8(context), QString::fromUtf8(sourceText),
                 QString::fromUtf8(disambiguation));
    }
};
