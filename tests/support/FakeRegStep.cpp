#include "FakeRegStep.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray htmlEscaped(const QString &text) {
    return text.toHtmlEscaped().toUtf8();
}

QByteArray hiddenInput(const QString &name, const QString &value) {
    return "<input type=\"hidden\" name=\"" + htmlEscaped(name) + "\" value=\"" +
           htmlEscaped(value) + "\">\n";
}

// An object's members (in Qt's alphabetical order) or an array of pairs.
bool readFields(const QJsonValue &value, FakeRegStep::Fields *fields) {
    if (value.isUndefined())
        return true;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!it.value().isString())
                return false;
            fields->append({it.key(), it.value().toString()});
        }
        return true;
    }
    if (!value.isArray())
        return false;
    for (const QJsonValue &pair : value.toArray()) {
        const QJsonArray items = pair.toArray();
        if (items.size() != 2 || !items[0].isString() || !items[1].isString())
            return false;
        fields->append({items[0].toString(), items[1].toString()});
    }
    return true;
}

bool stepFromJson(const QJsonObject &object, FakeRegStep *step, QString *why) {
    const QString kind = object.value(QStringLiteral("kind")).toString();
    const auto text = [&object](const char *key) {
        return object.value(QLatin1String(key)).toString();
    };
    FakeRegStep::Fields fields;
    const char *fieldsKey = kind == QLatin1String("success") ? "customer" : "fields";
    if (!readFields(object.value(QLatin1String(fieldsKey)), &fields)) {
        *why = QStringLiteral("\"%1\" is not a set of texts").arg(QLatin1String(fieldsKey));
        return false;
    }
    if (kind == QLatin1String("dynamic")) {
        *step =
            FakeRegStep::dynamicPage(text("session_ID"), object.contains(QLatin1String("pagetype"))
                                                             ? text("pagetype")
                                                             : QStringLiteral("PASSIVE"));
    } else if (kind == QLatin1String("final")) {
        *step = FakeRegStep::finalPage(fields);
    } else if (kind == QLatin1String("success")) {
        *step =
            FakeRegStep::successPage(text("assetid"), text("userid"), text("surveytext"), fields);
    } else if (kind == QLatin1String("error")) {
        *step = FakeRegStep::serviceError(text("error"), text("suberror"), text("errormsg"));
    } else if (kind == QLatin1String("plain")) {
        *step = FakeRegStep::plainPage(fields);
    } else if (kind == QLatin1String("http")) {
        const int status = object.value(QLatin1String("status")).toInt();
        if (status < 100 || status > 599) {
            *why = QStringLiteral("\"status\" is not an HTTP status");
            return false;
        }
        *step = FakeRegStep::httpStatus(status);
    } else if (kind == QLatin1String("silent")) {
        *step = FakeRegStep::silent();
    } else if (kind == QLatin1String("refuse")) {
        *step = FakeRegStep::refuse();
    } else {
        *why = QStringLiteral("unknown kind \"%1\"").arg(kind);
        return false;
    }
    return true;
}

} // namespace

QString FakeRegStep::sessionId() const {
    if (!postsOn)
        return QString();
    for (const auto &field : fields)
        if (field.first == QLatin1String("session_ID"))
            return field.second;
    return QString();
}

FakeRegStep FakeRegStep::dynamicPage(const QString &sessionId, const QString &pageType) {
    FakeRegStep step;
    step.name = QStringLiteral("dynamic ") + pageType;
    step.fields = {{QStringLiteral("dynamic"), QStringLiteral("TRUE")},
                   {QStringLiteral("pagetype"), pageType},
                   {QStringLiteral("session_ID"), sessionId}};
    step.postsOn = true;
    return step;
}

FakeRegStep FakeRegStep::finalPage(const Fields &fields) {
    FakeRegStep step;
    step.name = QStringLiteral("final");
    step.fields = Fields{{QStringLiteral("dynamic"), QStringLiteral("FALSE")}} + fields;
    return step;
}

FakeRegStep FakeRegStep::successPage(const QString &assetId, const QString &userId,
                                     const QString &surveyText, const Fields &customer) {
    FakeRegStep step =
        finalPage({{QStringLiteral("error"), QStringLiteral("0")},
                   {QStringLiteral("suberror"), QString()},
                   {QStringLiteral("errormsg"), QString()},
                   {QStringLiteral("assetid"), assetId},
                   {QStringLiteral("userid"), userId},
                   {QStringLiteral("surveytext"), surveyText},
                   {QStringLiteral("surveyurl"), QString()},
                   {QStringLiteral("custinfosent"),
                    customer.isEmpty() ? QStringLiteral("no") : QStringLiteral("yes")}});
    step.fields += customer;
    step.name = QStringLiteral("success");
    return step;
}

FakeRegStep FakeRegStep::serviceError(const QString &error, const QString &subError,
                                      const QString &errorMessage) {
    FakeRegStep step = finalPage({{QStringLiteral("error"), error},
                                  {QStringLiteral("suberror"), subError},
                                  {QStringLiteral("errormsg"), errorMessage}});
    step.name = QStringLiteral("service error ") + error;
    return step;
}

FakeRegStep FakeRegStep::plainPage(const Fields &fields) {
    FakeRegStep step;
    step.name = QStringLiteral("plain");
    step.serviceForm = false;
    step.fields = fields;
    return step;
}

FakeRegStep FakeRegStep::httpStatus(int status) {
    FakeRegStep step;
    step.kind = Kind::HttpStatus;
    step.name = QStringLiteral("http ") + QString::number(status);
    step.status = status;
    return step;
}

FakeRegStep FakeRegStep::silent() {
    FakeRegStep step;
    step.kind = Kind::Silent;
    step.name = QStringLiteral("silent");
    return step;
}

FakeRegStep FakeRegStep::refuse() {
    FakeRegStep step;
    step.kind = Kind::Refuse;
    step.name = QStringLiteral("refuse");
    return step;
}

FakeRegStep FakeRegStep::redirect(bool secure) {
    FakeRegStep step;
    step.kind = Kind::Redirect;
    step.name = secure ? QStringLiteral("redirect") : QStringLiteral("redirect to http");
    step.status = 302;
    step.secure = secure;
    return step;
}

QByteArray FakeRegStep::render(const QString &action) const {
    QByteArray html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" +
                      htmlEscaped(QStringLiteral("Registration service: ") + name) +
                      "</title></head>\n<body>\n";
    if (kind == Kind::HttpStatus || kind == Kind::Redirect)
        return html + "<p>Status " + QByteArray::number(status) + "</p>\n</body></html>\n";
    if (serviceForm) {
        html += "<form name=\"eRegForm\" method=\"post\"";
        if (postsOn)
            html += " action=\"" + htmlEscaped(action) + "\"";
        html += ">\n";
    }
    for (const auto &field : fields)
        html += hiddenInput(field.first, field.second);
    if (postsOn)
        html += "<input type=\"submit\" name=\"next\" id=\"next\" value=\"Continue\">\n";
    if (serviceForm)
        html += "</form>\n";
    return html + "</body></html>\n";
}

QList<FakeRegStep> FakeRegStep::loadScenario(const QString &path, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (document.isNull()) {
        *error = path + QStringLiteral(": ") + parseError.errorString();
        return {};
    }
    const QJsonArray steps = document.object().value(QStringLiteral("steps")).toArray();
    if (steps.isEmpty()) {
        *error = path + QStringLiteral(": no \"steps\"");
        return {};
    }
    QList<FakeRegStep> scenario;
    for (int i = 0; i < steps.size(); ++i) {
        FakeRegStep step;
        QString why;
        if (!stepFromJson(steps[i].toObject(), &step, &why)) {
            *error = path + QStringLiteral(": step %1: ").arg(i + 1) + why;
            return {};
        }
        scenario.append(step);
    }
    error->clear();
    return scenario;
}
