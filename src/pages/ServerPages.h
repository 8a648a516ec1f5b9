#pragma once

#include "core/PageHandler.h"

// Every page the registration service serves. After a server page has loaded
// it reads the service's answer out of the page into the record and chooses
// the next local page by the page type and the error number; before a
// navigation it routes the local pages of the flow to their handlers.
//
// A load it starts itself appoints no handler here: the load's own
// before-navigate event reaches this handler while it is still current and
// maps the page to its handler, which may delete this one inside the load.
class CDynamicPage : public CPageHandler {
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool &cancel) override;
    bool servesServicePages() const override { return true; }

    // Reads the reply of the page behind controller (may be null) into the
    // record; returns the error number it also stores: 0 success or still
    // under way, 901 no usable answer, 15 failure or time-out without a
    // number of the service's own, else the service's number.
    unsigned int readServerForm(IContentController *controller);
    // Copies the customer record of the reply's form into the record.
    void readCustomerRecord(IContentController *controller);

private:
    // Back to the start of the exchange, so the start page posts a fresh form.
    void restartExchange();

    QString mLoadedUrl;
};
