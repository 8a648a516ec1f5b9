#include "browser/WinContentController.h"

namespace {
const QString kSeparator = QStringLiteral(",");

// The list rule of the setters: a substring test of value + "," in the
// values + ",", so "ab" also matches "b" and an empty value matches any list.
bool listHas(const QString &list, const QString &value) {
    return list.contains(value + kSeparator, Qt::CaseSensitive);
}

void appendItem(QString &joined, const QString &item) {
    if (!joined.isEmpty())
        joined += kSeparator;
    joined += item;
}
} // namespace

CWinContentController::CWinContentController(const CHtmlDocument &document)
    : mpDocument(document) {}

CWinContentController::~CWinContentController() = default;

CHtmlElementCollection CWinContentController::getAll() const {
    if (mpDocument.isNull())
        return CHtmlElementCollection();
    return mpDocument.all();
}

CHtmlElement CWinContentController::findElement(const QString &formName, const QString &field,
                                                int index) const {
    if (mpDocument.isNull())
        return CHtmlElement();
    // A field given as a number (or none) addresses by position.
    QVariant position;
    bool isNumber = false;
    const int number = field.toInt(&isNumber, 10);
    if (field.isEmpty())
        position = QVariant(index);
    else if (isNumber)
        position = QVariant(number);

    // Names are looked up by the engine: taking every element of the page in
    // hand for each field made a page's handler cost milliseconds.
    if (!formName.isEmpty()) {
        const CHtmlForm form = CHtmlForm::from(mpDocument.namedItem(formName, 0));
        if (form.isNull())
            return CHtmlElement();
        return position.isValid() ? form.elements().item(position, index)
                                  : form.namedItem(field, index);
    }
    return position.isValid() ? getAll().item(position, index) : mpDocument.namedItem(field, index);
}

CHtmlElement CWinContentController::getHtmlElement(const QString &formName, const QString &field,
                                                   int index) const {
    return findElement(formName, field, index);
}

CHtmlOptionButton CWinContentController::getOptionButton(const QString &formName,
                                                         const QString &field, int index) const {
    return CHtmlOptionButton::from(findElement(formName, field, index));
}

CHtmlSelect CWinContentController::getSelectElement(const QString &formName, const QString &field,
                                                    int index) const {
    return CHtmlSelect::from(findElement(formName, field, index));
}

QString CWinContentController::getValue(const QString &form, const QString &field, int index) {
    const CHtmlElement element = getHtmlElement(form, field, index);
    if (element.isNull())
        return QString();
    if (element.tagName().toLower() == QLatin1String("textarea"))
        return element.innerText();
    const QVariant value = element.getAttribute("value");
    return value.type() == QVariant::String ? value.toString() : QString();
}

void CWinContentController::setValue(const QString &form, const QString &field,
                                     const QString &value, int index) {
    CHtmlElement element = getHtmlElement(form, field, index);
    if (element.isNull())
        return;
    if (element.tagName().toLower() == QLatin1String("textarea"))
        element.setInnerText(value);
    else
        element.setAttribute("value", QVariant(value));
}

QString CWinContentController::getSelect(const QString &form, const QString &field,
                                         QString *optionTexts, int *selectedIndex) {
    const CHtmlSelect select = getSelectElement(form, field, 0);
    if (select.isNull())
        return QString();
    const int length = select.length();
    QString result;
    if (select.multiple()) {
        for (int i = 0; i < length; ++i) {
            const CHtmlOption option = select.option(i);
            if (option.isNull() || !option.selected())
                continue;
            appendItem(result, option.value().toString());
            if (optionTexts)
                appendItem(*optionTexts, option.text());
        }
        return result;
    }
    const int selected = select.selectedIndex();
    if (selectedIndex)
        *selectedIndex = selected;
    const CHtmlOption option = select.option(selected);
    if (option.isNull())
        return QString();
    if (optionTexts)
        *optionTexts = option.text();
    return option.value().toString();
}

void CWinContentController::setSelect(const QString &form, const QString &field,
                                      const QString &values) {
    CHtmlSelect select = getSelectElement(form, field, 0);
    if (select.isNull())
        return;
    const QString list = values + kSeparator;
    const bool single = !select.multiple();
    // One run of the page's script instead of two for every option: a
    // country list holds hundreds.
    if (select.selectWhereListHas(list, single))
        return;
    const int length = select.length();
    for (int i = 0; i < length; ++i) {
        CHtmlOption option = select.option(i);
        const QVariant value = option.value();
        if (option.isNull() || !value.isValid())
            continue;
        if (listHas(list, value.toString())) {
            option.setSelected(true);
            if (single)
                break;
        } else {
            option.setSelected(false);
        }
    }
}

QString CWinContentController::getChecked(const QString &form, const QString &group) {
    const CHtmlOptionButton first = getOptionButton(form, group, 0);
    if (first.isNull())
        return QString();
    const bool radio = first.type().toLower() == QLatin1String("radio");
    QString result;
    QWebElement previous;
    for (int i = 0;; ++i) {
        const CHtmlOptionButton button = getOptionButton(form, group, i);
        // A group given as a number is one position, whatever the index.
        if (button.isNull() || button.webElement() == previous)
            break;
        previous = button.webElement();
        if (!button.checked())
            continue;
        appendItem(result, button.value().toString());
        if (radio)
            break;
    }
    return result;
}

void CWinContentController::setChecked(const QString &form, const QString &group,
                                       const QString &values) {
    const CHtmlOptionButton first = getOptionButton(form, group, 0);
    if (first.isNull())
        return;
    const bool radio = first.type().toLower() == QLatin1String("radio");
    const QString list = values + kSeparator;
    QWebElement previous;
    for (int i = 0;; ++i) {
        CHtmlOptionButton button = getOptionButton(form, group, i);
        if (button.isNull() || button.webElement() == previous)
            break;
        previous = button.webElement();
        const QVariant value = button.value();
        if (!value.isValid())
            continue;
        if (listHas(list, value.toString())) {
            button.setChecked(true);
            if (radio)
                break;
        } else {
            button.setChecked(false);
        }
    }
}

QString CWinContentController::getInnerHTML(const QString &element, int index) {
    const CHtmlElement found = getHtmlElement(QString(), element, index);
    return found.isNull() ? QString() : found.innerHTML();
}

void CWinContentController::setInnerHTML(const QString &element, const QString &html, int index) {
    CHtmlElement found = getHtmlElement(QString(), element, index);
    if (!found.isNull())
        found.setInnerHTML(html);
}

bool CWinContentController::hasElement(const QString &element) {
    return !getHtmlElement(QString(), element, 0).isNull();
}

bool CWinContentController::submitForm(const QString &form) {
    if (mpDocument.isNull())
        return false;
    CHtmlForm found = CHtmlForm::from(mpDocument.namedItem(form, 0));
    if (found.isNull())
        return false;
    return found.submit();
}

IContentController *CWinContentController::getFrameController(const QString &frameName) {
    if (mpDocument.isNull())
        return nullptr;
    for (const CHtmlFrame &frame : mpDocument.frames()) {
        if (!frame.owner.isNull() && frame.owner.id() == frameName)
            return new CWinContentController(frame.document);
    }
    return nullptr;
}

QString CWinContentController::getDocumentHtml() {
    if (mpDocument.isNull())
        return QString();
    const CHtmlElement root = mpDocument.body().parentElement();
    return root.isNull() ? QString() : root.outerHTML();
}
