#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <algorithm>

class CPortalWnd;
class SlotClock;
class QWebFrame;

// Walks the wizard's offline path with the real pages, as a customer does:
// start page, country, customer information, confirmation, contact page;
// each further cycle goes back to the start page first; the last one ends
// with Finish. Every move is a click on the page's own link, made from the
// event loop, never from inside a slot. The walk starts on the loaded start
// page; anything unexpected (another page, a message box, no page within the
// deadline) ends the wizard with result 77 and names the problem.
class OfflineWalk : public QObject {
public:
    OfflineWalk(CPortalWnd *window, int cycles, SlotClock *clock = nullptr);

    // Pages completed by the walk's own moves.
    int moves() const { return std::max(mNext, 0); }
    // The page each move made so far went to, in order ("WZQuit.html" for
    // the last one).
    QStringList destinations() const;
    QString problem() const { return mProblem; }
    bool finished() const { return mFinished; }

    static const QString StartPage;

private:
    struct Move {
        QString from;
        QString script; // run on the page; answers true when it clicked
        QString to;     // empty: the move ends the wizard
    };
    static QVector<Move> route(int cycles);

    void onDocumentComplete(const QString &url);
    void makeMove();
    void fail(const QString &problem);

    QPointer<CPortalWnd> mWindow;
    QWebFrame *mFrame = nullptr;
    SlotClock *mClock;
    QVector<Move> mRoute;
    int mNext = 0;
    bool mFinished = false;
    QString mProblem;
    QTimer mDeadline;
    QTimer mBoxWatch;
};
