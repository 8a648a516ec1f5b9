#include "pages/ConfirmPages.h"

void CConfirmInfoPage::processDocComplete(QString) {}
void CConfirmInfoPage::processBeforeNavigate(QString, bool &) {}
void CContactMorvanePage::processDocComplete(QString) {}
void CContactMorvanePage::processBeforeNavigate(QString, bool &) {}
