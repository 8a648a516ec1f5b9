#pragma once

#include "core/PageHandler.h"

#include <QTime>

// The no-connection page: a retry runs the connectivity probe before the
// service's pages are handed to a new server-page handler. A retry that
// finds no connection reloads the page, which then tells when it checked.
class CConnectPage : public CPageHandler {
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool &cancel) override;

private:
    // When the last retry from this page found no connection; null before.
    QTime mCheckedAt;
};

// The success page: writes the printable page and the e-mail document from
// the record as the exchange left it.
class CWZRegConfirmedPage : public CPageHandler {
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool &cancel) override;
};

// The page shown when the service answers with an error.
class CWZProcessingErrorPage : public CPageHandler {
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool &cancel) override;
};

// The page shown after the connect time-out or the service's failure.
class CWZTimeoutPage : public CPageHandler {
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool &cancel) override;
};
