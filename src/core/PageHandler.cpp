#include "core/PageHandler.h"

#include "core/ContentController.h"
#include "core/PageNames.h"

#include <QRegExp>

CPageHandler::~CPageHandler() { delete mpContentController; }

void CPageHandler::setContentController(IContentController *controller) {
    if (mpContentController && mpContentController != controller)
        delete mpContentController;
    mpContentController = controller;
}

QStringList getRegExpCaptures(const QString &text, const QString &pattern) {
    QStringList captures;
    QRegExp expression(pattern, Qt::CaseSensitive, QRegExp::RegExp);
    int position = 0;
    while ((position = expression.indexIn(text, position)) != -1) {
        QString capture = expression.cap(1);
        if (capture.startsWith(QLatin1Char('\\')))
            capture.remove(0, 1);
        captures.append(capture);
        // An empty match must still move on, or the search would never end.
        position += qMax(expression.matchedLength(), 1);
    }
    return captures;
}

QString getPageName(const QString &url) {
    // The "." is deliberately unescaped: any one character before "html".
    const QStringList matches =
        getRegExpCaptures(url, QStringLiteral("([a-zA-Z_]{6,50}.html)"));
    QString name;
    for (const QString &match : matches) {
        if (!PageNames::same(match, PageNames::PlaceHolderPage))
            name = match;
    }
    return name;
}

bool isLocalUrl(const QString &url) {
    return !url.contains(QLatin1String("https://"), Qt::CaseInsensitive) &&
           !url.contains(QLatin1String("http://"), Qt::CaseInsensitive);
}

bool isOnlineUrl(const QString &url) { return !isLocalUrl(url); }
