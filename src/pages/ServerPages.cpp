#include "pages/ServerPages.h"

void CDynamicPage::processDocComplete(QString) {}
void CDynamicPage::processBeforeNavigate(QString, bool &) {}
