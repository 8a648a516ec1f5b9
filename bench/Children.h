#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// Figures that need a fresh process each (cold start, peak memory): wzbench
// starts itself as a child in one of these modes, and the child prints one
// line of JSON on standard output:
//   {"ok": true, "firstLoadMs": 41.2, "maxRssKb": 81234, "pages": 1, ...}
namespace Children {

// Bare QtWebKit: from QApplication to the first page's load finished, in a
// shown QWebView at the wizard window's size; then the other pages in turn.
//   wzbench --child bare --url URL [--url URL ...]
// The wizard: from the host's WZVoluntaryRegistration call to the start
// page's document complete; then the offline walk's cycles (none: the
// wizard is closed at once), ending with Finish.
//   wzbench --child wizard --resources DIR --data DIR [--cycles N]
int run(int argc, char **argv);

// Runs one child and returns what it printed; a failed child gives
// {"ok": false, "problem": ...}.
QJsonObject spawn(const QString &program, const QStringList &arguments);

} // namespace Children
