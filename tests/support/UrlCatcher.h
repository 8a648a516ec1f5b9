#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Records what the wizard hands to the system's web browser; set it up with
// QDesktopServices::setUrlHandler(scheme, &catcher, "open").
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};
