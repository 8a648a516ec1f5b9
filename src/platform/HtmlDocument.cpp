#include "platform/HtmlDocument.h"

#include <QWebFrame>

QString wzScriptStringLiteral(const QString &text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            u == ' ' || u == '.' || u == ',' || u == '-' || u == '_') {
            out += c;
        } else {
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        }
    }
    out += QLatin1Char('"');
    return out;
}

namespace {

// A CSS string holding text, for an attribute selector.
QString cssString(const QString &text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '"' || u == '\\')
            out += QLatin1Char('\\');
        if (u < 0x20 || u == 0x7f)
            out += QStringLiteral("\\%1 ").arg(u, 0, 16);
        else
            out += c;
    }
    out += QLatin1Char('"');
    return out;
}

// The elements below the root whose name or id attribute is name, in
// document order: the same elements, in the same order, as a walk through
// findAll("*") comparing both attributes would give.
QString namedSelector(const QString &name) {
    const QString value = cssString(name);
    return QStringLiteral("[name=") + value + QStringLiteral("], [id=") + value + QLatin1Char(']');
}

} // namespace

// --- CHtmlElement ---

bool CHtmlElement::isLive() const {
    return !mElement.isNull() && mElement.webFrame() != nullptr;
}

QVariant CHtmlElement::evaluate(const QString &script) const {
    if (!isLive())
        return QVariant();
    QWebElement element = mElement;
    return element.evaluateJavaScript(script);
}

CHtmlControlState *CHtmlElement::kept() const {
    if (!mState || isLive())
        return nullptr;
    return mState->find(mElement);
}

bool CHtmlElement::isInputOfType(const QWebElement &element, const char *type) {
    if (element.isNull() || element.localName().compare("input", Qt::CaseInsensitive) != 0)
        return false;
    return element.attribute("type").trimmed().compare(QLatin1String(type), Qt::CaseInsensitive) ==
           0;
}

QVariant CHtmlElement::getAttribute(const QString &name) const {
    if (mElement.isNull())
        return QVariant();
    if (name.compare("value", Qt::CaseInsensitive) == 0 && isLive()) {
        const QVariant v = evaluate("typeof this.value == 'string' ? [this.value] : null");
        const QVariantList list = v.toList();
        if (!list.isEmpty())
            return list.first().toString();
    }
    if (name.compare("value", Qt::CaseInsensitive) == 0) {
        const CHtmlControlState *state = kept();
        if (state && state->hasValue)
            return state->value;
    }
    // Attribute names of HTML elements are not case-sensitive.
    if (!mElement.hasAttribute(name.toLower()))
        return QVariant();
    return mElement.attribute(name.toLower());
}

void CHtmlElement::setAttribute(const QString &name, const QVariant &value) {
    if (mElement.isNull())
        return;
    const QString text = value.toString();
    if (name == QLatin1String("value") && isLive()) {
        const QVariant done = evaluate("if (typeof this.value == 'string') { this.value = " +
                                       wzScriptStringLiteral(text) + "; true } else false");
        if (done.toBool())
            return;
    }
    if (name == QLatin1String("value")) {
        CHtmlControlState *state = kept();
        if (state && state->hasValue) {
            state->value = text;
            return;
        }
    }
    mElement.setAttribute(name, text);
}

QString CHtmlElement::innerText() const {
    // A text area's text is its live value.
    if (mElement.localName().compare("textarea", Qt::CaseInsensitive) == 0) {
        if (isLive())
            return evaluate("this.value").toString();
        if (const CHtmlControlState *state = kept())
            return state->value;
    }
    return mElement.toPlainText();
}

void CHtmlElement::setInnerText(const QString &text) {
    if (mElement.isNull())
        return;
    if (mElement.localName().compare("textarea", Qt::CaseInsensitive) == 0) {
        if (isLive()) {
            evaluate("this.value = " + wzScriptStringLiteral(text));
            return;
        }
        if (CHtmlControlState *state = kept()) {
            state->value = text;
            return;
        }
    }
    mElement.setPlainText(text);
}

// --- CHtmlElementCollection ---

CHtmlElement CHtmlElementCollection::item(const QVariant &nameOrPosition, int index) const {
    if (nameOrPosition.type() == QVariant::Int) {
        const int position = nameOrPosition.toInt();
        return position >= 0 && position < mElements.size() ? mElements.at(position)
                                                            : CHtmlElement();
    }
    const QString name = nameOrPosition.toString();
    if (name.isEmpty() || index < 0)
        return CHtmlElement();
    int seen = 0;
    for (const CHtmlElement &e : mElements) {
        if (e.name() == name || e.id() == name) {
            if (seen == index)
                return e;
            ++seen;
        }
    }
    return CHtmlElement();
}

// --- CHtmlOptionButton ---

CHtmlOptionButton CHtmlOptionButton::from(const CHtmlElement &element) {
    CHtmlOptionButton button;
    const QWebElement &e = element.webElement();
    if (isInputOfType(e, "radio") || isInputOfType(e, "checkbox"))
        button.assign(element);
    return button;
}

QString CHtmlOptionButton::type() const {
    return isInputOfType(mElement, "radio") ? QStringLiteral("radio") : QStringLiteral("checkbox");
}

QVariant CHtmlOptionButton::value() const {
    const QVariant v = getAttribute("value");
    // A button without a value attribute reports "on", as browsers do.
    return v.isValid() ? v : QVariant(QStringLiteral("on"));
}

bool CHtmlOptionButton::checked() const {
    if (isLive())
        return evaluate("this.checked").toBool();
    if (const CHtmlControlState *state = kept())
        return state->checked;
    return mElement.hasAttribute("checked");
}

void CHtmlOptionButton::setChecked(bool checked) {
    CHtmlControlState *state = kept();
    if (isLive()) {
        evaluate(checked ? "this.checked = true" : "this.checked = false");
    } else if (state) {
        state->checked = checked;
    } else if (checked) {
        mElement.setAttribute("checked", "checked");
    } else {
        mElement.removeAttribute("checked");
    }
}

// --- CHtmlOption, CHtmlSelect ---

QVariant CHtmlOption::value() const {
    if (isLive())
        return evaluate("this.value").toString();
    const CHtmlControlState *state = kept();
    if (state && state->hasValue)
        return state->value;
    if (mElement.hasAttribute("value"))
        return mElement.attribute("value");
    return mElement.toPlainText().simplified();
}

QString CHtmlOption::text() const {
    if (isLive())
        return evaluate("this.text").toString();
    return mElement.toPlainText().simplified();
}

bool CHtmlOption::selected() const {
    if (isLive())
        return evaluate("this.selected").toBool();
    if (const CHtmlControlState *state = kept())
        return state->selected;
    return mElement.hasAttribute("selected");
}

void CHtmlOption::setSelected(bool selected) {
    CHtmlControlState *state = kept();
    if (isLive()) {
        evaluate(selected ? "this.selected = true" : "this.selected = false");
    } else if (state) {
        state->selected = selected;
    } else if (selected) {
        mElement.setAttribute("selected", "selected");
    } else {
        mElement.removeAttribute("selected");
    }
}

CHtmlSelect CHtmlSelect::from(const CHtmlElement &element) {
    CHtmlSelect select;
    if (!element.isNull() &&
        element.webElement().localName().compare("select", Qt::CaseInsensitive) == 0)
        select.assign(element);
    return select;
}

bool CHtmlSelect::selectWhereListHas(const QString &list, bool stopAtFirst) {
    if (!isLive())
        return false;
    // The options as options() finds them.
    return evaluate(QStringLiteral("(function (select, list, stopAtFirst) {"
                                   "  var options = select.querySelectorAll('option'), i, o;"
                                   "  for (i = 0; i < options.length; ++i) {"
                                   "    o = options[i];"
                                   "    if (list.indexOf(o.value + ',') < 0) {"
                                   "      o.selected = false;"
                                   "      continue;"
                                   "    }"
                                   "    o.selected = true;"
                                   "    if (stopAtFirst) break;"
                                   "  }"
                                   "  return true;"
                                   "})(this, ") +
                    wzScriptStringLiteral(list) +
                    (stopAtFirst ? QStringLiteral(", true)") : QStringLiteral(", false)")))
        .toBool();
}

QWebElementCollection CHtmlSelect::options() const {
    return mElement.findAll("option");
}

int CHtmlSelect::length() const {
    return options().count();
}

bool CHtmlSelect::multiple() const {
    if (isLive())
        return evaluate("this.multiple").toBool();
    return mElement.hasAttribute("multiple");
}

int CHtmlSelect::selectedIndex() const {
    if (isLive())
        return evaluate("this.selectedIndex").toInt();
    const QWebElementCollection list = options();
    for (int i = 0; i < list.count(); ++i) {
        if (CHtmlOption(list.at(i), mState).selected())
            return i;
    }
    // A drop-down list shows its first option when none is marked.
    const bool dropDown = mElement.attribute("size").toInt() <= 1 && !multiple();
    return dropDown && list.count() > 0 ? 0 : -1;
}

CHtmlOption CHtmlSelect::option(int index) const {
    const QWebElementCollection list = options();
    if (index < 0 || index >= list.count())
        return CHtmlOption();
    return CHtmlOption(list.at(index), mState);
}

// --- CHtmlForm ---

CHtmlForm CHtmlForm::from(const CHtmlElement &element) {
    CHtmlForm form;
    if (!element.isNull() &&
        element.webElement().localName().compare("form", Qt::CaseInsensitive) == 0)
        form.assign(element);
    return form;
}

CHtmlElement CHtmlForm::namedItem(const QString &name, int index) const {
    if (!isLive())
        return elements().item(QVariant(name), index);
    if (name.isEmpty() || index < 0)
        return CHtmlElement();
    // The few elements of that name, as the browser's own list of the form's
    // controls has them: the same control, in the same order, as a walk
    // through that list comparing both attributes finds. Asking the page's
    // script costs tens of microseconds, so a control plainly inside the form
    // is taken without asking.
    const QString selector = namedSelector(name);
    const QWebElementCollection candidates = mElement.document().findAll(selector);
    int seen = 0;
    for (int i = 0; i < candidates.count(); ++i) {
        const QWebElement candidate = candidates.at(i);
        const Membership membership = plainMembership(candidate);
        if (membership == Membership::Unclear)
            return askedNamedItem(selector, candidates, index);
        if (membership == Membership::Control && seen++ == index)
            return CHtmlElement(candidate, mState);
    }
    return CHtmlElement();
}

CHtmlForm::Membership CHtmlForm::plainMembership(const QWebElement &candidate) const {
    static const QStringList listed = {"input",    "select", "textarea", "button",
                                       "fieldset", "object", "output",   "keygen"};
    const QString tag = candidate.localName();
    if (!listed.contains(tag))
        return Membership::None;
    // The browser takes an input's type in any case, blanks and all.
    if (tag == QLatin1String("input") &&
        candidate.attribute("type").compare("image", Qt::CaseInsensitive) == 0)
        return Membership::None;
    // A form named by attribute, or one the parser chose (a form written
    // inside a table owns controls outside its element): the browser knows.
    if (candidate.hasAttribute("form"))
        return Membership::Unclear;
    for (QWebElement e = candidate.parent(); !e.isNull(); e = e.parent()) {
        if (e.localName() != QLatin1String("form"))
            continue;
        return e == mElement ? Membership::Control : Membership::Unclear;
    }
    return Membership::Unclear;
}

CHtmlElement CHtmlForm::askedNamedItem(const QString &selector,
                                       const QWebElementCollection &candidates, int index) const {
    bool found = false;
    const int at = evaluate(QLatin1String(kWzFormNamedControl) + QStringLiteral("(this, ") +
                            wzScriptStringLiteral(selector) + QStringLiteral(", ") +
                            QString::number(index) + QLatin1Char(')'))
                       .toInt(&found);
    if (!found || at < 0 || at >= candidates.count())
        return CHtmlElement();
    return CHtmlElement(candidates.at(at), mState);
}

CHtmlElementCollection CHtmlForm::elements() const {
    QList<QWebElement> controls;
    if (isLive()) {
        controls = wzElementsAtPositions(
            mElement.document(), evaluate(QString::fromLatin1(kWzFormElementPositions)).toList());
    } else if (const CHtmlControlState *state = kept()) {
        controls = state->formElements;
    } else {
        controls = controlsInside();
    }
    QList<CHtmlElement> list;
    for (const QWebElement &e : controls)
        list.append(CHtmlElement(e, mState));
    return CHtmlElementCollection(list);
}

QList<QWebElement> CHtmlForm::controlsInside() const {
    QList<QWebElement> list;
    const QWebElementCollection found =
        mElement.findAll("input, select, textarea, button, fieldset, object, output, keygen");
    for (const QWebElement &e : found) {
        // Image buttons are not among a form's controls.
        if (e.localName() == QLatin1String("input") &&
            e.attribute("type").trimmed().compare("image", Qt::CaseInsensitive) == 0)
            continue;
        list.append(e);
    }
    return list;
}

bool CHtmlForm::submit() {
    if (!isLive())
        return false;
    // The prototype's method, since a control named "submit" hides the form's.
    return evaluate("HTMLFormElement.prototype.submit.call(this); true").toBool();
}

// --- CHtmlDocument ---

CHtmlDocument CHtmlDocument::ofFrame(QWebFrame *frame) {
    if (!frame)
        return CHtmlDocument();
    return CHtmlDocument(frame->documentElement(), CHtmlPageState::ofFrame(frame));
}

bool CHtmlDocument::isLive() const {
    return frame() != nullptr;
}

QWebFrame *CHtmlDocument::frame() const {
    return mRoot.isNull() ? nullptr : mRoot.webFrame();
}

CHtmlElementCollection CHtmlDocument::all() const {
    QList<CHtmlElement> list;
    if (mRoot.isNull())
        return CHtmlElementCollection();
    list.append(CHtmlElement(mRoot, mState));
    for (const QWebElement &e : mRoot.findAll("*"))
        list.append(CHtmlElement(e, mState));
    return CHtmlElementCollection(list);
}

CHtmlElement CHtmlDocument::namedItem(const QString &name, int index) const {
    if (mRoot.isNull() || name.isEmpty() || index < 0)
        return CHtmlElement();
    int skip = index;
    if (mRoot.attribute("name") == name || mRoot.attribute("id") == name) {
        if (skip == 0)
            return CHtmlElement(mRoot, mState);
        --skip;
    }
    const QWebElementCollection found = mRoot.findAll(namedSelector(name));
    return skip < found.count() ? CHtmlElement(found.at(skip), mState) : CHtmlElement();
}

CHtmlElement CHtmlDocument::body() const {
    return mRoot.isNull() ? CHtmlElement() : CHtmlElement(mRoot.findFirst("body"), mState);
}

QList<CHtmlFrame> CHtmlDocument::frames() const {
    QList<CHtmlFrame> list;
    QWebFrame *own = frame();
    if (!own)
        return list;
    for (QWebFrame *child : own->childFrames())
        list.append(CHtmlFrame{CHtmlElement(child->ownerElement(), mState), ofFrame(child)});
    return list;
}
