#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// The pieces of HTTP/1.x that the loopback servers of the tests speak.
struct HttpRequest {
    QByteArray method;
    QByteArray path;                       // the request target, with its query
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// Takes the first whole request (head and Content-Length body) off the front
// of buffer; false, and buffer untouched, while it is still incomplete.
bool takeHttpRequest(QByteArray *buffer, HttpRequest *request);

// A whole response with Content-Length; "Connection: close" unless headers
// name a connection of their own.
QByteArray httpResponse(int status, const HttpHeaders &headers, const QByteArray &body);

// The decoded "user:password" of a Basic (Proxy-)Authorization value; a null
// string for any other scheme.
QString basicCredentials(const QByteArray &authorization);

// The fields of an application/x-www-form-urlencoded body, decoded as UTF-8,
// in their order.
QList<QPair<QString, QString>> decodeFormBody(const QByteArray &body);
