#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One scripted answer of the fake registration service: what it does with
// the next request for the registration host. Pages are rendered when they
// are served, so a dynamic page's form can post on to the service's own
// address, whichever scheme the request came by.
//
//   service.setScenario({FakeRegStep::dynamicPage("S-1"), FakeRegStep::dynamicPage("S-2"),
//                        FakeRegStep::successPage("A-1", "U-1", "Thanks", customer)});
struct FakeRegStep {
    using Fields = QList<QPair<QString, QString>>;

    enum class Kind {
        Page,       // an HTML page (dynamic, final or plain)
        HttpStatus, // an error status with a small body
        Silent,     // the connection is kept open and never answered
        Refuse,     // the service stops listening and drops the request
        Redirect,   // a redirect to the service's next address
    };

    Kind kind = Kind::Page;
    QString name;            // for logs and exchange records
    bool serviceForm = true; // the fields sit in the hidden form "eRegForm"
    Fields fields;           // hidden inputs, in page order
    bool postsOn = false;    // the form posts to the service's next address
    int status = 200;
    bool secure = true; // a redirect's scheme

    // The session_ID that a post from this page must carry; empty when the
    // page hands out none.
    QString sessionId() const;

    // "PASSIVE" (or another page type) with a session_ID; the page's form
    // posts on to the next address of the service with its button "next".
    static FakeRegStep dynamicPage(const QString &sessionId,
                                   const QString &pageType = QStringLiteral("PASSIVE"));
    // A final page: "dynamic" "FALSE" followed by the given fields.
    static FakeRegStep finalPage(const Fields &fields);
    // A final page with error "0", the returned identifiers and survey text,
    // "custinfosent" "yes" and the customer record (empty: "no" and none).
    static FakeRegStep successPage(const QString &assetId, const QString &userId,
                                   const QString &surveyText, const Fields &customer);
    // A final page carrying the service's own error.
    static FakeRegStep serviceError(const QString &error, const QString &subError,
                                    const QString &errorMessage);
    // A page without "eRegForm": its fields are loose elements of the body.
    static FakeRegStep plainPage(const Fields &fields);
    static FakeRegStep httpStatus(int status);
    static FakeRegStep silent();
    static FakeRegStep refuse();
    // A 302 to the next address of the service, over https or plain http.
    static FakeRegStep redirect(bool secure);

    // The page's HTML; action is where its form posts when postsOn is set.
    QByteArray render(const QString &action) const;

    // A scenario file (JSON): {"steps": [ {"kind": "dynamic", "session_ID": "S-1"},
    // {"kind": "final", "fields": {"error": "0", ...}}, {"kind": "plain", "fields": {...}},
    // {"kind": "success", "assetid": ..., "userid": ..., "surveytext": ..., "customer": {...}},
    // {"kind": "error", "error": "12", "suberror": "3", "errormsg": "..."},
    // {"kind": "http", "status": 500}, {"kind": "silent"}, {"kind": "refuse"} ]}.
    // Fields are an object (written in alphabetical order of the names) or an
    // array of [name, value] pairs (written in their order).
    // Empty with *error set when the file cannot be read or a step is unknown.
    static QList<FakeRegStep> loadScenario(const QString &path, QString *error);
};
