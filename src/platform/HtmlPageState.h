#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QWebElement>

#include <memory>

class QWebFrame;

// What one form control held when its page was last seen: its live value,
// check and selection, and for a form the controls the browser gave it.
struct CHtmlControlState {
    QWebElement element;
    bool hasValue = false; // the element has a text value property
    QString value;
    bool checked = false;
    bool selected = false;
    QList<QWebElement> formElements;
};

// The live state of a document's form controls, taken while the document
// is still shown and kept for the handles that outlive it: once a page is
// replaced its elements keep only their original attributes, and a
// controller must still read what the customer left there.
//
// Every handle to a shown document shares the state of that document:
//   std::shared_ptr<CHtmlPageState> state = CHtmlPageState::ofFrame(frame);
// and the page calls CHtmlPageState::keepFrame(frame) just before the frame's
// document goes (when the frame saves its history state, or with the page).
class CHtmlPageState {
public:
    explicit CHtmlPageState(const QWebElement &root) : mRoot(root) {}
    Q_DISABLE_COPY(CHtmlPageState)

    // The state shared by handles to the document frame shows now; null
    // when it shows none.
    static std::shared_ptr<CHtmlPageState> ofFrame(QWebFrame *frame);
    // Takes the state of the document frame shows, when a handle holds it.
    static void keepFrame(QWebFrame *frame);

    const QWebElement &root() const { return mRoot; }
    // The element's kept state; null while nothing was taken or the element
    // was not there then.
    CHtmlControlState *find(const QWebElement &element);

private:
    // Reads every control of the document; it must still be shown.
    void take();

    QWebElement mRoot;
    bool mTaken = false;
    QVector<CHtmlControlState> mControls;
};

// The elements at these positions of root.findAll("*"), as script numbers
// them in document.documentElement.querySelectorAll('*'); positions out of
// range are left out.
QList<QWebElement> wzElementsAtPositions(const QWebElement &root, const QVariantList &positions);

// Script that gives, for the form bound to "this", the positions of its
// controls as the browser associates them (form.elements).
extern const char kWzFormElementPositions[];

// Script of a function (form, selector, index): among the elements of
// document.documentElement.querySelectorAll(selector), the position of the
// index-th that is one of the form's controls (form.elements); -1 when there
// is none.
extern const char kWzFormNamedControl[];
