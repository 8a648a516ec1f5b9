#pragma once

#include "core/ContentController.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QStringList>

// The form state of one fake page, shared by every controller made for it so
// that a test can read what a handler wrote after the handler (and its
// controller) are gone. Keys are "form/field"; an empty form matches a field
// of any form, as the real controller's whole-document lookup does.
//
//   auto page = QSharedPointer<FakePage>::create();
//   page->values["WZForm/prodlang"] = "en";
//   page->addSelect("WZForm", "country", {{"select", "Select"}, {"US", "United States"}});
//   page->addGroup("WZForm", "customertype", {"i", "b"}, /*radio*/ true);
class FakePage {
public:
    struct Option {
        QString value;
        QString text;
        bool selected = false;
    };
    struct Select {
        QList<Option> options;
        bool multiple = false;
    };
    struct Button {
        QString value;
        bool checked = false;
    };
    struct Group {
        QList<Button> buttons;
        bool radio = true;
    };

    QHash<QString, QString> values;         // "form/field" -> value
    QHash<QString, Select> selects;         // "form/field"
    QHash<QString, Group> groups;           // "form/group"
    QHash<QString, QString> innerHtml;      // element name or id -> html
    QStringList elements;                   // extra names hasElement knows
    QString documentHtml;
    QHash<QString, QSharedPointer<FakePage>> frames;
    QStringList log;                        // "setValue WZForm/fname=John", ...

    void addSelect(const QString &form, const QString &field,
                   const QList<QPair<QString, QString>> &options, bool multiple = false);
    void addGroup(const QString &form, const QString &group, const QStringList &values,
                  bool radio = true);
    // The selected option's value of a select, "" when none.
    QString selected(const QString &form, const QString &field) const;
    // Checks exactly the buttons of a group with the listed values.
    void check(const QString &form, const QString &group, const QStringList &values);

    // Finds the key of a field: exact "form/field", or any form's field when form is empty.
    template <typename T>
    QString keyOf(const QHash<QString, T> &table, const QString &form, const QString &field) const {
        const QString exact = form + QLatin1Char('/') + field;
        if (table.contains(exact) || !form.isEmpty())
            return exact;
        for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
            if (it.key().section(QLatin1Char('/'), 1) == field)
                return it.key();
        }
        return exact;
    }
};

class FakeContentController : public IContentController {
public:
    explicit FakeContentController(QSharedPointer<FakePage> page);
    ~FakeContentController() override;

    QString getValue(const QString &form, const QString &field, int index = 0) override;
    void setValue(const QString &form, const QString &field, const QString &value,
                  int index = 0) override;
    QString getSelect(const QString &form, const QString &field, QString *optionTexts,
                      int *selectedIndex) override;
    void setSelect(const QString &form, const QString &field, const QString &values) override;
    QString getChecked(const QString &form, const QString &group) override;
    void setChecked(const QString &form, const QString &group, const QString &values) override;
    QString getInnerHTML(const QString &element, int index = 0) override;
    void setInnerHTML(const QString &element, const QString &html, int index = 0) override;
    bool hasElement(const QString &element) override;
    bool submitForm(const QString &form) override;
    IContentController *getFrameController(const QString &frameName) override;
    QString getDocumentHtml() override;

    // Counts live controllers, so a test can see a handler deleted its own.
    static int liveCount();

private:
    QSharedPointer<FakePage> mPage;
};
