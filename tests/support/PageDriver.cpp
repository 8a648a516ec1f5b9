#include "PageDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace {

// A script string literal holding text.
QString jsString(const QString &text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// A CSS attribute-selector value holding text.
QString cssString(QString text) {
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString fileNameOf(const QWebFrame *frame) {
    const QUrl url = frame->url().isEmpty() ? frame->requestedUrl() : frame->url();
    return url.fileName();
}

QWebElement findIn(QWebFrame *frame, const QString &selector) {
    QWebElement element = frame->findFirstElement(selector);
    if (!element.isNull())
        return element;
    for (QWebFrame *child : frame->childFrames()) {
        element = findIn(child, selector);
        if (!element.isNull())
            return element;
    }
    return QWebElement();
}

void collectIn(QWebFrame *frame, const QString &selector, QList<QWebElement> *out) {
    const QWebElementCollection found = frame->findAllElements(selector);
    for (const QWebElement &element : found)
        out->append(element);
    for (QWebFrame *child : frame->childFrames())
        collectIn(child, selector, out);
}

// Whether a link's address names target: the same page file (any case,
// query and fragment aside) or the same whole address.
bool linkNames(const QString &href, const QString &target) {
    if (href.compare(target, Qt::CaseInsensitive) == 0)
        return true;
    const QUrl url(href);
    return !target.contains(QLatin1Char('/')) &&
           url.fileName().compare(target, Qt::CaseInsensitive) == 0;
}

bool isInside(QWebElement candidate, const QWebElement &element) {
    for (; !candidate.isNull(); candidate = candidate.parent())
        if (candidate == element)
            return true;
    return false;
}

QString plainButtonText(QString text) {
    return text.remove(QLatin1Char('&'));
}

} // namespace

PageDriver::PageDriver() {
    qApp->installEventFilter(this);
}

PageDriver::~PageDriver() {
    qApp->removeEventFilter(this);
}

void PageDriver::attach(QWebPage *page, QWidget *window) {
    disconnect(mLoadConnection);
    disconnect(mStartConnection);
    mPage = page;
    mView = page ? page->view() : nullptr;
    mWindow = window ? window : mView.data();
    mLoads.clear();
    mLoadCursor = 0;
    mStarted.clear();
    if (!page)
        return;
    QWebFrame *frame = page->mainFrame();
    if (!frame->url().isEmpty())
        mLoads.append({fileNameOf(frame), true});
    // A failed load is named by the address it started for: the page may
    // already have begun another load (an error page) when it ends.
    mStartConnection = connect(frame, &QWebFrame::loadStarted, this, [this, frame] {
        mStarted.append(frame->requestedUrl().fileName());
    });
    mLoadConnection = connect(frame, &QWebFrame::loadFinished, this, [this, frame](bool ok) {
        if (ok) {
            mStarted.clear();
            mLoads.append({fileNameOf(frame), true});
            return;
        }
        const QString started =
            mStarted.isEmpty() ? frame->requestedUrl().fileName() : mStarted.takeFirst();
        mLoads.append({started, false});
    });
}

void PageDriver::attach(QWebView *view, QWidget *window) {
    attach(view ? view->page() : nullptr, window);
}

QWebView *PageDriver::findWebView(QWidget *root) {
    if (!root)
        return nullptr;
    if (auto *view = qobject_cast<QWebView *>(root))
        return view;
    return root->findChild<QWebView *>();
}

void PageDriver::step(const QString &name) {
    mStep = name;
}

QString PageDriver::currentPage() const {
    return mPage ? fileNameOf(mPage->mainFrame()) : QString();
}

QStringList PageDriver::pagesSeen() const {
    QStringList pages;
    for (const Load &load : mLoads)
        pages << (load.ok ? load.page : load.page + QStringLiteral(" (failed)"));
    return pages;
}

bool PageDriver::waitForPage(const QString &name, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        for (int i = mLoadCursor; i < mLoads.size(); ++i) {
            if (mLoads.at(i).ok && mLoads.at(i).page.compare(name, Qt::CaseInsensitive) == 0) {
                mLoadCursor = i + 1;
                return true;
            }
        }
        if (timer.elapsed() >= timeoutMs || !mPage)
            break;
        QTest::qWait(10);
    }
    const QStringList since = pagesSeen().mid(mLoadCursor);
    return fail(QStringLiteral("page \"") + name + QStringLiteral("\" did not come within ") +
                QString::number(timeoutMs) + QStringLiteral(" ms; pages since the last wait: ") +
                (since.isEmpty() ? QStringLiteral("none") : since.join(QStringLiteral(", "))));
}

QWebElement PageDriver::find(const QString &selector) const {
    return mPage ? findIn(mPage->mainFrame(), selector) : QWebElement();
}

QWebElement PageDriver::findNamed(const QString &nameOrId) const {
    const QString value = cssString(nameOrId);
    return find(QStringLiteral("[name=") + value + QStringLiteral("], [id=") + value +
                QStringLiteral("]"));
}

bool PageDriver::fill(const QString &field, const QString &text) {
    QWebElement element = findNamed(field);
    if (element.isNull())
        return fail(QStringLiteral("no field \"") + field + QStringLiteral("\""));
    if (element.tagName().compare(QLatin1String("select"), Qt::CaseInsensitive) == 0)
        return choose(field, text);
    element.setFocus();
    element.evaluateJavaScript(QStringLiteral("this.select()"));
    if (text.isEmpty()) {
        sendKey(Qt::Key_Backspace, QString());
    } else {
        // One key per character, as typed; keyClicks cannot send non-ASCII text.
        const QVector<uint> codePoints = text.toUcs4();
        for (const uint codePoint : codePoints)
            sendKey(Qt::Key_unknown, QString::fromUcs4(&codePoint, 1));
    }
    element.evaluateJavaScript(QStringLiteral("this.blur()"));
    const QString now = element.evaluateJavaScript(QStringLiteral("this.value")).toString();
    if (now != text)
        return fail(QStringLiteral("field \"") + field + QStringLiteral("\" holds \"") + now +
                    QStringLiteral("\" after typing \"") + text + QStringLiteral("\""));
    return true;
}

bool PageDriver::choose(const QString &field, const QString &value) {
    QWebElement element = findNamed(field);
    if (element.isNull())
        return fail(QStringLiteral("no list \"") + field + QStringLiteral("\""));
    const QVariant picked = element.evaluateJavaScript(
        QStringLiteral("(function (list, value) {"
                       "  for (var i = 0; i < list.options.length; ++i) {"
                       "    if (list.options[i].value != value) continue;"
                       "    list.selectedIndex = i;"
                       "    var e = document.createEvent('HTMLEvents');"
                       "    e.initEvent('change', true, true);"
                       "    list.dispatchEvent(e);"
                       "    return true;"
                       "  }"
                       "  return false;"
                       "})(this, ") +
        jsString(value) + QStringLiteral(")"));
    if (!picked.toBool())
        return fail(QStringLiteral("list \"") + field + QStringLiteral("\" has no option \"") +
                    value + QStringLiteral("\""));
    return true;
}

bool PageDriver::check(const QString &group, const QString &value) {
    const QWebElement element =
        find(QStringLiteral("input[name=") + cssString(group) + QStringLiteral("][value=") +
             cssString(value) + QStringLiteral("]"));
    const QString what =
        QStringLiteral("\"") + group + QStringLiteral("\" \"") + value + QStringLiteral("\"");
    if (element.isNull())
        return fail(QStringLiteral("no button ") + what);
    return mouseClick(element, what);
}

bool PageDriver::click(const QString &nameOrId) {
    const QWebElement element = findNamed(nameOrId);
    const QString what = QStringLiteral("\"") + nameOrId + QStringLiteral("\"");
    if (element.isNull())
        return fail(QStringLiteral("no link or button ") + what);
    return mouseClick(element, what);
}

bool PageDriver::mouseClick(const QWebElement &target, const QString &what) {
    QWebElement element = target;
    QWebFrame *frame = element.webFrame();
    if (!mView || !frame)
        return fail(QStringLiteral("no view to click ") + what + QStringLiteral(" in"));
    element.evaluateJavaScript(QStringLiteral("this.scrollIntoViewIfNeeded()"));
    if (element.geometry().isEmpty())
        return fail(what + QStringLiteral(" is not shown"));
    QPoint point;
    if (!hitsAtItsMiddle(element, &point)) {
        // Half under a bar that stays in place: a person scrolls it to the
        // middle of the window first.
        element.evaluateJavaScript(
            QStringLiteral("var r = this.getBoundingClientRect();"
                           "window.scrollBy(0, r.top + r.height / 2 - window.innerHeight / 2);"));
        if (!hitsAtItsMiddle(element, &point))
            return fail(what + QStringLiteral(" is covered at its middle"));
    }
    QTest::mouseClick(mView, Qt::LeftButton, Qt::NoModifier, point);
    return true;
}

bool PageDriver::hitsAtItsMiddle(const QWebElement &element, QPoint *point) const {
    QWebFrame *frame = element.webFrame();
    // From the element's document to the view, through any frames around it.
    *point = element.geometry().center() - frame->scrollPosition();
    for (QWebFrame *f = frame; f->parentFrame(); f = f->parentFrame())
        *point += f->geometry().topLeft() - f->parentFrame()->scrollPosition();
    const QWebHitTestResult hit = mPage->mainFrame()->hitTestContent(*point);
    return isInside(hit.element(), element) || isInside(hit.linkElement(), element) ||
           isInside(hit.enclosingBlockElement(), element);
}

QWebElement PageDriver::findShown(const QString &selector,
                                  const std::function<bool(const QWebElement &)> &accept) const {
    if (!mPage)
        return QWebElement();
    QList<QWebElement> candidates;
    collectIn(mPage->mainFrame(), selector, &candidates);
    for (const QWebElement &element : candidates)
        if (!element.geometry().isEmpty() && (!accept || accept(element)))
            return element;
    return QWebElement();
}

bool PageDriver::clickLink(const QString &target) {
    const QWebElement link =
        findShown(QStringLiteral("a[href], area[href]"), [&target](const QWebElement &e) {
            return linkNames(e.attribute(QStringLiteral("href")), target);
        });
    const QString what = QStringLiteral("the link to \"") + target + QStringLiteral("\"");
    if (link.isNull())
        return fail(QStringLiteral("no shown link to \"") + target + QStringLiteral("\""));
    return mouseClick(link, what);
}

bool PageDriver::clickMatching(const QString &selector) {
    const QWebElement element = findShown(selector, nullptr);
    const QString what = QStringLiteral("\"") + selector + QStringLiteral("\"");
    if (element.isNull())
        return fail(QStringLiteral("nothing shown matches ") + what);
    return mouseClick(element, what);
}

QString PageDriver::shownText(const QString &selector) const {
    const QWebElement element = findShown(selector, nullptr);
    return element.isNull() ? QString() : element.toPlainText();
}

bool PageDriver::waitForShown(const QString &selector, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (shownText(selector).isNull()) {
        if (timer.elapsed() >= timeoutMs || !mPage)
            return fail(QStringLiteral("nothing matching \"") + selector +
                        QStringLiteral("\" was shown within ") + QString::number(timeoutMs) +
                        QStringLiteral(" ms"));
        QTest::qWait(10);
    }
    return true;
}

QString PageDriver::value(const QString &field) {
    QWebElement element = findNamed(field);
    if (element.isNull())
        return QString();
    return element.evaluateJavaScript(QStringLiteral("this.value")).toString();
}

QVariant PageDriver::evaluate(const QString &script) {
    return mPage ? mPage->mainFrame()->evaluateJavaScript(script) : QVariant();
}

void PageDriver::pressKey(int qtKey) {
    sendKey(qtKey, QString());
}

void PageDriver::sendKey(int qtKey, const QString &text) {
    if (!mView)
        return;
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(mView, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(mView, &release);
}

void PageDriver::answerNextMessageBox(QMessageBox::StandardButton button) {
    mAnswers.append(button);
}

bool PageDriver::waitForMessageBox(MessageBoxRecord *box, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (mBoxCursor >= mBoxes.size() && timer.elapsed() < timeoutMs)
        QTest::qWait(10);
    if (mBoxCursor >= mBoxes.size())
        return fail(QStringLiteral("no message box within ") + QString::number(timeoutMs) +
                    QStringLiteral(" ms"));
    *box = mBoxes.at(mBoxCursor++);
    return true;
}

bool PageDriver::eventFilter(QObject *watched, QEvent *event) {
    // Boxes are answered only while a page is followed: a driver of an
    // earlier run, or one not attached yet, leaves them to the current one.
    if (event->type() == QEvent::Show && mPage) {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && box->isWindow()) {
            // Answered from the box's own loop, once it runs.
            QPointer<QMessageBox> guard(box);
            QTimer::singleShot(0, this, [this, guard] {
                if (guard && guard->isVisible())
                    onMessageBoxShown(guard);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void PageDriver::onMessageBoxShown(QMessageBox *box) {
    MessageBoxRecord record{box->windowTitle(), box->text(), QString()};
    const QString what = QStringLiteral("message box \"") + record.title +
                         QStringLiteral("\" (\"") + record.text + QStringLiteral("\")");
    if (mAnswers.isEmpty()) {
        mBoxes.append(record);
        fail(QStringLiteral("unexpected ") + what);
        box->reject();
        return;
    }
    const QMessageBox::StandardButton wanted = mAnswers.takeFirst();
    QAbstractButton *button = box->button(wanted);
    if (!button) {
        mBoxes.append(record);
        const QMetaObject &meta = QMessageBox::staticMetaObject;
        const QMetaEnum buttons = meta.enumerator(meta.indexOfEnumerator("StandardButtons"));
        fail(what + QStringLiteral(" has no button ") +
             QString::fromLatin1(buttons.valueToKey(int(wanted))));
        box->reject();
        return;
    }
    record.pressed = plainButtonText(button->text());
    mBoxes.append(record);
    button->click();
}

bool PageDriver::verify(bool ok, const QString &what) {
    return ok || fail(QStringLiteral("check failed: ") + what);
}

namespace {
QString shown(const QVariant &value) {
    if (value.type() == QVariant::StringList)
        return QStringLiteral("(\"") + value.toStringList().join(QStringLiteral("\", \"")) +
               QStringLiteral("\")");
    return QLatin1Char('"') + value.toString() + QLatin1Char('"');
}
} // namespace

bool PageDriver::verifyEqual(const QVariant &actual, const QVariant &expected,
                             const QString &what) {
    if (actual == expected)
        return true;
    return fail(QStringLiteral("check failed: ") + what + QStringLiteral(" is ") + shown(actual) +
                QStringLiteral(", expected ") + shown(expected));
}

bool PageDriver::fail(const QString &what) {
    const QString shot = saveShot(what);
    mLastFailure = QStringLiteral("step \"") + mStep + QStringLiteral("\" on page \"") +
                   currentPage() + QStringLiteral("\": ") + what +
                   (shot.isEmpty() ? QStringLiteral(" (no screenshot)")
                                   : QStringLiteral(" (screenshot ") + shot + QStringLiteral(")"));
    mFailures << mLastFailure;
    qWarning("%s", qPrintable(mLastFailure));
    return false;
}

QString PageDriver::saveShot(const QString &reason) {
    QWidget *widget = mWindow ? mWindow.data() : mView.data();
    if (!widget)
        return QString();
    QString name = QCoreApplication::applicationName() + QLatin1Char('-') +
                   QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        name += QLatin1Char('-') + QString::fromLatin1(QTest::currentDataTag());
    name += QLatin1Char('-') + QString::number(++mShots) + QLatin1Char('-') + mStep +
            QLatin1Char('-') + currentPage();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]+")), QStringLiteral("_"));
    const QDir folder(outputFolder());
    if (!folder.mkpath(QStringLiteral(".")))
        return QString();
    const QString path = folder.absoluteFilePath(name + QStringLiteral(".png"));
    QImage image = widget->grab().toImage();
    image.setText(QStringLiteral("Description"), reason);
    return image.save(path, "PNG") ? path : QString();
}

QString PageDriver::outputFolder() {
    const QString chosen = qEnvironmentVariable("WZ_TEST_OUTPUT_DIR");
    return chosen.isEmpty() ? QDir::current().absoluteFilePath(QStringLiteral("test-output"))
                            : chosen;
}

void PageDriver::closeLeftoverDialogs() {
    for (int round = 0; round < 20; ++round) {
        QDialog *open = nullptr;
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            auto *dialog = qobject_cast<QDialog *>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            if (!open || qobject_cast<QMessageBox *>(dialog))
                open = dialog;
        }
        if (!open)
            return;
        open->reject();
        QCoreApplication::processEvents();
    }
}
