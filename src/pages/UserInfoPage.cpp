#include "pages/UserInfoPage.h"

void CUserInfoPage::processDocComplete(QString) {}
void CUserInfoPage::processBeforeNavigate(QString, bool &) {}
