#pragma once

#include "platform/HtmlDocument.h"

#include <QString>
#include <QVariant>
#include <QWidget>

class QNetworkProxy;
class QWebFrame;
class QWebView;
class CWzWebPage;

// Keyboard messages and virtual key codes of the control's key translation.
enum : int {
    WZ_WM_KEYDOWN = 0x0100,
    WZ_WM_KEYUP = 0x0101,
    WZ_WM_CHAR = 0x0102,
    WZ_WM_SYSKEYDOWN = 0x0104,
    WZ_WM_SYSKEYUP = 0x0105,
    WZ_WM_KEYLAST = 0x0109,
    WZ_VK_BACK = 0x08,
    WZ_VK_TAB = 0x09,
    WZ_VK_RETURN = 0x0D,
    WZ_VK_LEFT = 0x25,
    WZ_VK_UP = 0x26,
    WZ_VK_RIGHT = 0x27,
    WZ_VK_DOWN = 0x28,
};

// The virtual key code of a Qt key; 0 for keys without one.
int wzVirtualKeyCode(int qtKey);

// The container of the web-browser control: a widget that loads the control
// by its class id and offers the control's calls, properties and events.
// The control is a QWebView with our own page. Without a control (any other
// class id) every call does nothing.
class CAxBrowserHost : public QWidget {
    Q_OBJECT
public:
    static const char kWebBrowserClassId[];

    explicit CAxBrowserHost(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CAxBrowserHost() override;

    // Loads the control; false (and no control) for any id but the web
    // browser's.
    bool setControl(const QString &classId);
    bool isNull() const { return mView == nullptr; }
    // The proxy of the control's requests; nothing without a control.
    void setNetworkProxy(const QNetworkProxy &proxy);

    // "Navigate(const QString&)", "Refresh()" and "LocationURL()" (the top
    // document's address); an invalid result for anything else or without a
    // control.
    QVariant dynamicCall(const char *function, const QVariant &argument = QVariant());

    // The "Document" property: the top document, null when nothing is loaded.
    CHtmlDocument document() const;

    // Whether a key message goes to the control. The container's own
    // decision passes every key on, except a Backspace key-down while no
    // editable element has the focus, which would step back in the history.
    virtual bool translateKeyEvent(int message, int keycode) const;

signals:
    void BeforeNavigate(QString url, int flags, QString targetFrame, QVariant postData,
                        QString headers, bool &cancel);
    void DocumentComplete(QObject *frame, QVariant url);
    void NavigateError(QObject *frame, QVariant url, QVariant targetFrame, QVariant statusCode,
                       bool &cancel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool editableHasFocus() const;

private:
    QWebView *mView = nullptr;
    CWzWebPage *mPage = nullptr;
};
