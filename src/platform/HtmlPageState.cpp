#include "platform/HtmlPageState.h"

#include <QHash>
#include <QObject>
#include <QWebElementCollection>
#include <QWebFrame>

// The prototype's getter, since a control named "elements" hides the form's.
#define WZ_FORM_ELEMENTS                                                                           \
    "Object.getOwnPropertyDescriptor(HTMLFormElement.prototype, 'elements').get"

const char kWzFormElementPositions[] = R"JS(
(function (form) {
    // One pass over the document: a search per control would take minutes
    // on a form of thousands.
    var all = document.documentElement.querySelectorAll('*');
    var positions = new Map();
    for (var i = 0; i < all.length; ++i)
        positions.set(all[i], i);
    var controls = )JS" WZ_FORM_ELEMENTS R"JS(.call(form);
    return Array.prototype.map.call(controls, function (e) {
        var position = positions.get(e);
        return position === undefined ? -1 : position;
    });
})(this)
)JS";

const char kWzFormNamedControl[] = R"JS(
(function (form, selector, index) {
    var candidates = document.documentElement.querySelectorAll(selector), controls = null,
        seen = 0, i;
    for (i = 0; i < candidates.length; ++i) {
        // Few elements bear the name; the form's list is asked about those only.
        if (!controls)
            controls = )JS" WZ_FORM_ELEMENTS R"JS(.call(form);
        if (Array.prototype.indexOf.call(controls, candidates[i]) >= 0 && seen++ === index)
            return i;
    }
    return -1;
})
)JS";

namespace {

// One row per element with a text value and per form:
// [position, has value, value, checked, selected, positions of a form's controls].
const char kTakeState[] = R"JS(
(function () {
    var all = document.documentElement.querySelectorAll('*');
    var positions = new Map();
    for (var i = 0; i < all.length; ++i)
        positions.set(all[i], i);
    var elementsOf = )JS" WZ_FORM_ELEMENTS R"JS(;
    var rows = [];
    for (var i = 0; i < all.length; ++i) {
        var e = all[i];
        if (e instanceof HTMLFormElement) {
            var controls = Array.prototype.map.call(elementsOf.call(e), function (c) {
                return positions.get(c);
            });
            rows.push([i, false, '', false, false, controls]);
            continue;
        }
        var value = e.value;
        if (typeof value == 'string')
            rows.push([i, true, value, e.checked === true, e.selected === true, []]);
    }
    return rows;
})()
)JS";

using StateTable = QHash<QWebFrame *, std::weak_ptr<CHtmlPageState>>;

// Never destroyed: a frame may go after the statics of this library.
StateTable &shownStates() {
    static auto *const states = new StateTable;
    return *states;
}

QList<QWebElement> elementsAt(const QWebElementCollection &all, const QVariantList &positions) {
    QList<QWebElement> list;
    for (const QVariant &p : positions) {
        bool ok = false;
        const int position = p.toInt(&ok);
        if (ok && position >= 0 && position < all.count())
            list.append(all.at(position));
    }
    return list;
}

} // namespace

QList<QWebElement> wzElementsAtPositions(const QWebElement &root, const QVariantList &positions) {
    return elementsAt(root.findAll("*"), positions);
}

std::shared_ptr<CHtmlPageState> CHtmlPageState::ofFrame(QWebFrame *frame) {
    if (!frame)
        return nullptr;
    const QWebElement root = frame->documentElement();
    if (root.isNull())
        return nullptr;
    StateTable &states = shownStates();
    const auto found = states.constFind(frame);
    if (found == states.constEnd()) {
        QObject::connect(frame, &QObject::destroyed, [frame]() { shownStates().remove(frame); });
    } else if (std::shared_ptr<CHtmlPageState> state = found->lock()) {
        if (state->root() == root)
            return state;
    }
    auto state = std::make_shared<CHtmlPageState>(root);
    states.insert(frame, state);
    return state;
}

void CHtmlPageState::keepFrame(QWebFrame *frame) {
    const std::shared_ptr<CHtmlPageState> state = shownStates().value(frame).lock();
    if (state && state->root() == frame->documentElement())
        state->take();
}

void CHtmlPageState::take() {
    QWebFrame *frame = mRoot.webFrame();
    if (!frame)
        return;
    const QVariantList rows = frame->evaluateJavaScript(QString::fromLatin1(kTakeState)).toList();
    const QWebElementCollection all = mRoot.findAll("*");
    QVector<CHtmlControlState> controls;
    controls.reserve(rows.size());
    for (const QVariant &row : rows) {
        const QVariantList r = row.toList();
        const int position = r.value(0).toInt();
        if (r.size() != 6 || position < 0 || position >= all.count())
            continue;
        CHtmlControlState state;
        state.element = all.at(position);
        state.hasValue = r.at(1).toBool();
        state.value = r.at(2).toString();
        state.checked = r.at(3).toBool();
        state.selected = r.at(4).toBool();
        state.formElements = elementsAt(all, r.at(5).toList());
        controls.append(state);
    }
    mControls = controls;
    mTaken = true;
}

CHtmlControlState *CHtmlPageState::find(const QWebElement &element) {
    if (!mTaken || element.isNull())
        return nullptr;
    for (CHtmlControlState &state : mControls) {
        if (state.element == element)
            return &state;
    }
    return nullptr;
}
