#include "pages/OutcomePages.h"

void CConnectPage::processDocComplete(QString) {}
void CConnectPage::processBeforeNavigate(QString, bool &) {}
void CWZRegConfirmedPage::processDocComplete(QString) {}
void CWZRegConfirmedPage::processBeforeNavigate(QString, bool &) {}
void CWZProcessingErrorPage::processDocComplete(QString) {}
void CWZProcessingErrorPage::processBeforeNavigate(QString, bool &) {}
void CWZTimeoutPage::processDocComplete(QString) {}
void CWZTimeoutPage::processBeforeNavigate(QString, bool &) {}
