#pragma once

// What the suites of the fake registration service use to talk to it as a
// client: requests through it as a proxy, and its pages read back by WebKit.

#include "FakeRegService.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUrl>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>

Q_DECLARE_METATYPE(FakeRegStep)
Q_DECLARE_METATYPE(FakeRegStep::Fields)

namespace e2e {

using Fields = FakeRegStep::Fields;

struct Reply {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
};

inline QNetworkProxy proxyOf(const FakeRegService &service) {
    return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), service.port());
}

// A GET, or a form post when body is given, through nam; waits for the end.
inline Reply request(QNetworkAccessManager &nam, const QString &url,
                     const QByteArray *body = nullptr, int transferTimeoutMs = 0) {
    QNetworkRequest request{QUrl(url)};
    if (transferTimeoutMs > 0)
        request.setTransferTimeout(transferTimeoutMs);
    QNetworkReply *reply = nullptr;
    if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = nam.post(request, *body);
    } else {
        reply = nam.get(request);
    }
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(15000);
    Reply result;
    result.error = reply->error();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen())
        result.body = reply->readAll();
    reply->deleteLater();
    return result;
}

inline QByteArray encodeForm(const Fields &fields) {
    QByteArray body;
    for (const auto &field : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second);
    }
    return body;
}

// A page of the service as the browser reads it: its form "eRegForm" (or,
// without one, the whole document) with its hidden inputs.
struct ServicePage {
    bool hasServiceForm = false;
    QString action;
    Fields fields;
    bool hasNextButton = false;
};

inline ServicePage readPage(const QByteArray &html) {
    QWebPage page;
    QSignalSpy loaded(page.mainFrame(), &QWebFrame::loadFinished);
    page.mainFrame()->setContent(html, QStringLiteral("text/html; charset=utf-8"));
    if (loaded.isEmpty())
        loaded.wait(5000);
    ServicePage result;
    const QWebElement form = page.mainFrame()->findFirstElement(QStringLiteral("[name=eRegForm]"));
    result.hasServiceForm = !form.isNull();
    result.action = form.attribute(QStringLiteral("action"));
    const QWebElement scope = result.hasServiceForm ? form : page.mainFrame()->documentElement();
    for (const QWebElement &input : scope.findAll(QStringLiteral("input[type=hidden]")))
        result.fields.append(
            {input.attribute(QStringLiteral("name")), input.attribute(QStringLiteral("value"))});
    result.hasNextButton =
        !scope.findFirst(QStringLiteral("input[type=submit][name=next]")).isNull();
    return result;
}

// A form package as a run with these values posts it; the system texts are
// those of the documents' made-up machine (DocumentTestSupport.h).
inline Fields package(const QString &sessionId) {
    return {{"packetver", "slim"},
            {"ver", "wz07"},
            {"session_ID", sessionId},
            {"wzdynamic", "TRUE"},
            {"prodlang", "en"},
            {"assetid", ""},
            {"product", "PEL"},
            {"rel", "9.1.0"},
            {"reltype", "F"},
            {"reqtype", "4"},
            {"userid", ""},
            {"osname", "Windows XP Professional x64 Edition"},
            {"osversion", "5.1.2600 Service Pack 3"},
            {"systemtype", "Example \"Q9\" CPU @ 2.40GHz"}};
}

// The run's values of that package, session_ID aside.
inline QMap<QString, QString> packageValues() {
    QMap<QString, QString> values;
    for (const auto &field : package(QString()))
        if (field.first != QLatin1String("session_ID"))
            values.insert(field.first, field.second);
    return values;
}

} // namespace e2e
