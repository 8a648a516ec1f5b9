#pragma once

#include "core/PageHandler.h"

// "WZRegVol.html", the start page of a voluntary registration: leads back
// out of the wizard, to the offline path or online to the registration
// service.
class CBeginVoluntaryPage : public CPageHandler {
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool &cancel) override;
};

// "WZCountryPage.html": the country, the customer type and the maker's
// contact data for that country.
class CCountryPage : public CPageHandler {
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool &cancel) override;

private:
    void storeContactData();
};
