#include "HttpWire.h"

bool takeHttpRequest(QByteArray *buffer, HttpRequest *request) {
    const int headEnd = buffer->indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    HttpRequest parsed;
    const QList<QByteArray> lines = buffer->left(headEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    parsed.method = first.value(0);
    parsed.path = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(':');
        if (colon > 0)
            parsed.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                  lines.at(i).mid(colon + 1).trimmed());
    }
    const int length = parsed.headers.value("content-length").toInt();
    if (buffer->size() < headEnd + 4 + length)
        return false; // the body is still coming
    parsed.body = buffer->mid(headEnd + 4, length);
    buffer->remove(0, headEnd + 4 + length);
    *request = parsed;
    return true;
}

namespace {
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 407:
        return "Proxy Authentication Required";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    default:
        return "Status";
    }
}
} // namespace

QByteArray httpResponse(int status, const HttpHeaders &headers, const QByteArray &body) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    bool connection = false;
    for (const auto &header : headers) {
        out += header.first + ": " + header.second + "\r\n";
        connection = connection || header.first.toLower() == "connection";
    }
    if (!connection)
        out += "Connection: close\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    return out + body;
}

QString basicCredentials(const QByteArray &authorization) {
    const QByteArray value = authorization.trimmed();
    if (!value.startsWith("Basic "))
        return QString();
    return QString::fromUtf8(QByteArray::fromBase64(value.mid(6).trimmed()));
}

QList<QPair<QString, QString>> decodeFormBody(const QByteArray &body) {
    QList<QPair<QString, QString>> fields;
    const auto decode = [](QByteArray text) {
        return QString::fromUtf8(QByteArray::fromPercentEncoding(text.replace('+', ' ')));
    };
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const int equals = pair.indexOf('=');
        if (equals < 0)
            fields.append({decode(pair), QString()});
        else
            fields.append({decode(pair.left(equals)), decode(pair.mid(equals + 1))});
    }
    return fields;
}
