#include "FakeContentController.h"

namespace {
int gLive = 0;

bool listed(const QString &list, const QString &value) {
    // The real controller's rule: value + "," inside list + ",".
    return (list + QLatin1Char(',')).contains(value + QLatin1Char(','));
}
} // namespace

void FakePage::addSelect(const QString &form, const QString &field,
                         const QList<QPair<QString, QString>> &options, bool multiple) {
    Select select;
    select.multiple = multiple;
    for (const auto &option : options)
        select.options.append(Option{option.first, option.second, false});
    if (!multiple && !select.options.isEmpty())
        select.options.first().selected = true;
    selects.insert(form + QLatin1Char('/') + field, select);
}

void FakePage::addGroup(const QString &form, const QString &group, const QStringList &buttonValues,
                        bool radio) {
    Group g;
    g.radio = radio;
    for (const QString &value : buttonValues)
        g.buttons.append(Button{value, false});
    groups.insert(form + QLatin1Char('/') + group, g);
}

QString FakePage::selected(const QString &form, const QString &field) const {
    const auto it = selects.constFind(form + QLatin1Char('/') + field);
    if (it == selects.constEnd())
        return QString();
    QStringList chosen;
    for (const Option &option : it->options) {
        if (option.selected)
            chosen.append(option.value);
    }
    return chosen.join(QLatin1Char(','));
}

void FakePage::check(const QString &form, const QString &group, const QStringList &checkedValues) {
    auto it = groups.find(form + QLatin1Char('/') + group);
    if (it == groups.end())
        return;
    for (Button &button : it->buttons)
        button.checked = checkedValues.contains(button.value);
}

FakeContentController::FakeContentController(QSharedPointer<FakePage> page)
    : mPage(std::move(page)) {
    ++gLive;
}

FakeContentController::~FakeContentController() { --gLive; }

int FakeContentController::liveCount() { return gLive; }

QString FakeContentController::getValue(const QString &form, const QString &field, int index) {
    Q_UNUSED(index);
    return mPage->values.value(mPage->keyOf(mPage->values, form, field));
}

void FakeContentController::setValue(const QString &form, const QString &field,
                                     const QString &value, int index) {
    Q_UNUSED(index);
    const QString key = mPage->keyOf(mPage->values, form, field);
    mPage->log.append(QStringLiteral("setValue %1=%2").arg(key, value));
    mPage->values.insert(key, value);
}

QString FakeContentController::getSelect(const QString &form, const QString &field,
                                         QString *optionTexts, int *selectedIndex) {
    const QString key = mPage->keyOf(mPage->selects, form, field);
    const auto it = mPage->selects.constFind(key);
    if (it == mPage->selects.constEnd())
        return QString();
    QStringList values;
    QStringList texts;
    for (int i = 0; i < it->options.size(); ++i) {
        const FakePage::Option &option = it->options.at(i);
        if (!option.selected)
            continue;
        values.append(option.value);
        texts.append(option.text);
        if (selectedIndex && !it->multiple)
            *selectedIndex = i;
    }
    if (optionTexts)
        *optionTexts = texts.join(QLatin1Char(','));
    return values.join(QLatin1Char(','));
}

void FakeContentController::setSelect(const QString &form, const QString &field,
                                      const QString &values) {
    const QString key = mPage->keyOf(mPage->selects, form, field);
    mPage->log.append(QStringLiteral("setSelect %1=%2").arg(key, values));
    auto it = mPage->selects.find(key);
    if (it == mPage->selects.end())
        return;
    bool done = false;
    for (FakePage::Option &option : it->options) {
        const bool match = !done && listed(values, option.value);
        option.selected = match;
        if (match && !it->multiple)
            done = true;
    }
}

QString FakeContentController::getChecked(const QString &form, const QString &group) {
    const auto it = mPage->groups.constFind(mPage->keyOf(mPage->groups, form, group));
    if (it == mPage->groups.constEnd())
        return QString();
    QStringList checked;
    for (const FakePage::Button &button : it->buttons) {
        if (button.checked)
            checked.append(button.value);
        if (it->radio && !checked.isEmpty())
            break;
    }
    return checked.join(QLatin1Char(','));
}

void FakeContentController::setChecked(const QString &form, const QString &group,
                                       const QString &values) {
    const QString key = mPage->keyOf(mPage->groups, form, group);
    mPage->log.append(QStringLiteral("setChecked %1=%2").arg(key, values));
    auto it = mPage->groups.find(key);
    if (it == mPage->groups.end())
        return;
    bool done = false;
    for (FakePage::Button &button : it->buttons) {
        const bool match = !done && listed(values, button.value);
        button.checked = match;
        if (match && it->radio)
            done = true;
    }
}

QString FakeContentController::getInnerHTML(const QString &element, int index) {
    Q_UNUSED(index);
    return mPage->innerHtml.value(element);
}

void FakeContentController::setInnerHTML(const QString &element, const QString &html, int index) {
    Q_UNUSED(index);
    mPage->log.append(QStringLiteral("setInnerHTML %1=%2").arg(element, html));
    mPage->innerHtml.insert(element, html);
}

bool FakeContentController::hasElement(const QString &element) {
    if (mPage->elements.contains(element) || mPage->innerHtml.contains(element))
        return true;
    const auto named = [&](const auto &table) {
        for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
            if (it.key().section(QLatin1Char('/'), 1) == element ||
                it.key().section(QLatin1Char('/'), 0, 0) == element)
                return true;
        }
        return false;
    };
    return named(mPage->values) || named(mPage->selects) || named(mPage->groups);
}

bool FakeContentController::submitForm(const QString &form) {
    return hasElement(form);
}

IContentController *FakeContentController::getFrameController(const QString &frameName) {
    const auto it = mPage->frames.constFind(frameName);
    if (it == mPage->frames.constEnd())
        return nullptr;
    return new FakeContentController(*it);
}

QString FakeContentController::getDocumentHtml() { return mPage->documentHtml; }
