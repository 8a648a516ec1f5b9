#pragma once

#include "FaultBox.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"

#include <QVariantMap>

// A customer-information page of valid entries for the four kinds of
// customer, and the record set up to match.

inline const QString ConfirmUrl = QStringLiteral("file:///res/en-US/Webdepot/WZConfirm.html?p=x");

inline void setSelected(FakePage &page, const QString &field, int index) {
    auto &options = page.selects["WZForm/" + field].options;
    for (int i = 0; i < options.size(); ++i)
        options[i].selected = i == index;
}

// A page of valid entries; in Japan the name pairs are kanji and katakana.
inline void fillValidPage(FakePage &page, bool japan) {
    const QList<QPair<QString, QString>> states =
        japan ? QList<QPair<QString, QString>>{{"select", "都道府県"}, {"13", "東京都"}}
              : QList<QPair<QString, QString>>{{"select", "Choose a state"}, {"IL", "Illinois"}};
    page.addSelect("WZForm", "state", states);
    setSelected(page, "state", 1);
    page.addSelect("WZForm", "sal", {{"select", "Select"}, {"Mr", "Mr."}, {"Ms", "Ms."}});
    setSelected(page, "sal", 1);
    page.addSelect("WZForm", "appusage", {{"00", "Choose"}, {"01", "Design"}});
    setSelected(page, "appusage", 1);
    page.addGroup("WZForm", "mq1", {"0", "1"});
    page.check("WZForm", "mq1", {"1"});

    const QVariantMap values =
        japan ? QVariantMap{{"comp", "山田商事"},
                            {"compkat", "ヤマダショウジ"},
                            {"dept", "営業部"},
                            {"add1", "千代田区"},
                            {"add2", "1-2-3"},
                            {"add3", "山田ビル"},
                            {"city", "東京都"},
                            {"zip", "100-0001"},
                            {"fname", "山田"},
                            {"fname1", "太郎"},
                            {"lname", "ヤマダ"},
                            {"lname1", "タロウ"},
                            {"email", "taro.yamada@example.co.jp"},
                            {"phonearea", "03"},
                            {"phonenumber", "12345678"}}
              : QVariantMap{{"comp", "Acme Corp"},     {"dept", "Sales"},
                            {"add1", "1 Main Street"}, {"add2", "Suite 5"},
                            {"add3", "Building B"},    {"city", "Springfield"},
                            {"zip", "62701"},          {"fname", "John"},
                            {"lname", "Smith"},        {"email", "john.smith@acme.com"},
                            {"phonearea", "217"},      {"phonenumber", "5551234"}};
    for (const char *field : {"phoneext", "faxarea", "faxnumber", "faxext"})
        page.values[QStringLiteral("WZForm/") + field] = QString();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        page.values["WZForm/" + it.key()] = it.value().toString();
}

// Field values to replace; "@field" picks the option index of a select, "-"
// takes the select off the page, "blank" leaves it one entry without text.
inline void applyOverrides(FakePage &page, const QVariantMap &overrides) {
    for (auto it = overrides.constBegin(); it != overrides.constEnd(); ++it) {
        const QString value = it.value().toString();
        if (!it.key().startsWith('@')) {
            page.values["WZForm/" + it.key()] = value;
        } else if (value == "-") {
            page.selects.remove("WZForm/" + it.key().mid(1));
        } else if (value == "blank") {
            page.addSelect("WZForm", it.key().mid(1), {{"", ""}});
        } else {
            setSelected(page, it.key().mid(1), value.toInt());
        }
    }
}

// A harness with the record's country and type set and the page filled.
inline void prepare(HandlerHarness &h, const QString &country, bool business,
                    const QVariantMap &overrides) {
    h.data()->setCountry(country);
    h.data()->setCustomerType(business ? "c" : "i");
    h.data()->setFormStPrRegData("State:");
    fillValidPage(*h.page, country.compare("jp", Qt::CaseInsensitive) == 0);
    applyOverrides(*h.page, overrides);
}
