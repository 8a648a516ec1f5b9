#include "pages/StartPages.h"

void CBeginVoluntaryPage::processDocComplete(QString) {}
void CBeginVoluntaryPage::processBeforeNavigate(QString, bool &) {}
void CCountryPage::processDocComplete(QString) {}
void CCountryPage::processBeforeNavigate(QString, bool &) {}
