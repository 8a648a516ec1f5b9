#include "FakeBrowserWidget.h"

FakeBrowserWidget::FakeBrowserWidget(QWidget *parent)
    : CBrowserWidget(parent), mPage(QSharedPointer<FakePage>::create()) {}

void FakeBrowserWidget::navigate(const QString &url) {
    navigations.append(url);
    if (raiseBeforeNavigate && beforeNavigate(url))
        return;
    currentUrl = url;
    if (autoComplete)
        complete(url);
}

IContentController *FakeBrowserWidget::createContentController() {
    return new FakeContentController(mPage);
}

bool FakeBrowserWidget::print() {
    ++printCount;
    return printResult;
}

int FakeBrowserWidget::sendMail(const QString &recipient, const QString &subject,
                                const QString &body, const QString &attachmentPath) {
    mails.append(Mail{recipient, subject, body, attachmentPath});
    return mailResult;
}

bool FakeBrowserWidget::beforeNavigate(const QString &url) {
    bool cancel = false;
    emit sigBeforeNavigate2(url, cancel);
    if (cancel)
        cancelled.append(url);
    return cancel;
}

void FakeBrowserWidget::complete(const QString &url) {
    currentUrl = url;
    emit sigDocumentComplete(url);
}

bool FakeBrowserWidget::navigateError(const QString &url, int status) {
    bool cancel = false;
    emit sigNavigateError(url, status, cancel);
    return cancel;
}
