#pragma once

#include "core/PageHandler.h"

// The confirmation page: saves the record on every load; from it the user
// edits the customer data, mails the registration document or goes on to
// the contact page.
class CConfirmInfoPage : public CPageHandler {
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool &cancel) override;

private:
    void sendRegistrationMail();
};

// The contact page: writes the printable page and the e-mail document on
// load, and opens the maker's registration site or the printable page in
// the system's web browser.
class CContactMorvanePage : public CPageHandler {
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool &cancel) override;
    void processExternalLink(QString url) override;

private:
    // True when url is the registration site, which then went to the system browser.
    static bool openRegistrationSite(const QString &url);
};
