#pragma once

#include "platform/HtmlPageState.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWebElement>

#include <memory>

class QWebFrame;
class CHtmlDocument;
class CHtmlElementCollection;

// The page's document model, over QtWebKit's elements. Every handle holds a
// reference to its DOM node, so a document stays alive (and readable) after
// the browser has moved on. While the page is shown, values are read and
// written through the elements' script properties, since attributes keep the
// page's original values; once the page is gone they are read and written in
// the state its controls had last (CHtmlPageState), and only elements without
// such a state fall back to their attributes.
class CHtmlElement {
public:
    CHtmlElement() = default;
    explicit CHtmlElement(const QWebElement &element,
                          std::shared_ptr<CHtmlPageState> state = nullptr)
        : mElement(element), mState(std::move(state)) {}

    bool isNull() const { return mElement.isNull(); }
    // True while the element's document is shown in a frame.
    bool isLive() const;
    QString tagName() const { return mElement.tagName(); }
    QString id() const { return mElement.attribute("id"); }
    QString name() const { return mElement.attribute("name"); }

    // The named attribute; "value" is the live value where the element has
    // one. An invalid variant when there is none.
    QVariant getAttribute(const QString &name) const;
    void setAttribute(const QString &name, const QVariant &value);

    QString innerText() const;
    void setInnerText(const QString &text);
    QString innerHTML() const { return mElement.toInnerXml(); }
    void setInnerHTML(const QString &html) { mElement.setInnerXml(html); }
    QString outerHTML() const { return mElement.toOuterXml(); }
    CHtmlElement parentElement() const { return CHtmlElement(mElement.parent(), mState); }

    const QWebElement &webElement() const { return mElement; }

protected:
    // Runs script with "this" bound to the element; invalid when not live.
    QVariant evaluate(const QString &script) const;
    // The state the element had when its page went; null while the page is
    // shown, or when none was kept for it.
    CHtmlControlState *kept() const;
    // A handle of another kind to the same element.
    void assign(const CHtmlElement &other) {
        mElement = other.mElement;
        mState = other.mState;
    }
    static bool isInputOfType(const QWebElement &element, const char *type);

    QWebElement mElement;
    std::shared_ptr<CHtmlPageState> mState;
};

// An ordered list of elements with the model's item lookup.
class CHtmlElementCollection {
public:
    CHtmlElementCollection() = default;
    explicit CHtmlElementCollection(QList<CHtmlElement> elements)
        : mElements(std::move(elements)) {}

    int length() const { return mElements.size(); }
    // A number picks the element at that position; a text picks the
    // index-th element whose name or id equals it. Null when there is none.
    CHtmlElement item(const QVariant &nameOrPosition, int index) const;

private:
    QList<CHtmlElement> mElements;
};

// A radio button or a check box.
class CHtmlOptionButton : public CHtmlElement {
public:
    // Null unless the element is an input of type radio or checkbox.
    static CHtmlOptionButton from(const CHtmlElement &element);
    QString type() const;
    QVariant value() const;
    bool checked() const;
    void setChecked(bool checked);
};

class CHtmlOption : public CHtmlElement {
public:
    using CHtmlElement::CHtmlElement;
    QVariant value() const;
    QString text() const;
    bool selected() const;
    void setSelected(bool selected);
};

class CHtmlSelect : public CHtmlElement {
public:
    static CHtmlSelect from(const CHtmlElement &element);
    int length() const;
    bool multiple() const;
    int selectedIndex() const;
    CHtmlOption option(int index) const;
    // While the page is shown, in one run of the page's script: each option
    // whose value followed by "," occurs in list is selected, each other one
    // deselected, in order; with stopAtFirst the run ends at the first one
    // selected. False, with nothing changed, once the page is gone.
    bool selectWhereListHas(const QString &list, bool stopAtFirst);

private:
    QWebElementCollection options() const;
};

class CHtmlForm : public CHtmlElement {
public:
    static CHtmlForm from(const CHtmlElement &element);
    // The form's controls in document order, as the browser associates them:
    // a form opened inside a table owns controls outside its own element.
    CHtmlElementCollection elements() const;
    // elements().item(name, index), without taking every element of the page
    // in hand while the page is shown.
    CHtmlElement namedItem(const QString &name, int index) const;
    // Submits the form; false when its page is no longer shown.
    bool submit();

private:
    // Without the browser's word (a page gone before its state was kept):
    // the controls inside the form's own element.
    QList<QWebElement> controlsInside() const;

    // Whether a shown element is one of the form's controls, as far as the
    // page's tree tells: no control at all, plainly one (a listed control
    // whose nearest enclosing form is this one, naming none), or a question
    // for the browser.
    enum class Membership { None, Control, Unclear };
    Membership plainMembership(const QWebElement &candidate) const;
    // namedItem as the browser's own list of the controls answers it.
    CHtmlElement askedNamedItem(const QString &selector, const QWebElementCollection &candidates,
                                int index) const;
};

struct CHtmlFrame;

class CHtmlDocument {
public:
    CHtmlDocument() = default;
    // The document currently shown in frame, with the state its controls
    // will be read from once it is gone.
    static CHtmlDocument ofFrame(QWebFrame *frame);
    // A document known by its root only: once gone, attributes are all it has.
    explicit CHtmlDocument(const QWebElement &root, std::shared_ptr<CHtmlPageState> state = nullptr)
        : mRoot(root), mState(std::move(state)) {}

    bool isNull() const { return mRoot.isNull(); }
    bool isLive() const;
    // The frame showing this document; null once it is gone.
    QWebFrame *frame() const;

    // Every element, the root first.
    CHtmlElementCollection all() const;
    // all().item(name, index), found by the engine instead of element by
    // element.
    CHtmlElement namedItem(const QString &name, int index) const;
    CHtmlElement body() const;
    // Embedded frames in their frame order; none once the page is gone.
    QList<CHtmlFrame> frames() const;

private:
    QWebElement mRoot;
    std::shared_ptr<CHtmlPageState> mState;
};

// One embedded frame of a shown document: its owner element and its page.
struct CHtmlFrame {
    CHtmlElement owner;
    CHtmlDocument document;
};

// A text as a script string literal: every character that could end or
// change the literal is escaped.
QString wzScriptStringLiteral(const QString &text);
