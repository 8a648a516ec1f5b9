#include "api/HostAttributes.h"

void CHostAttributes::reset() {
    mReqType = 0;
    mVoluntary = false;
    mUsage = 0;
    mRegType = -1;
    mUserFirstName.clear();
    mUserLastName.clear();
    mUserCompany.clear();
    mUserInfo4.clear();
    mUserInfo5.clear();
    mProductName.clear();
    mProductCode.clear();
    mRelPart1.clear();
    mRelPart2.clear();
    mRelPart3 = QStringLiteral("0");
    mLocale = QStringLiteral("en_US");
    mRegDataPath.clear();
    mNoDynamic = false;
    mNoMarketingQuestion = false;
    mRelType = QChar(0x20);
    mResourceLocation.clear();
    mParentPid = -1;
}

void CHostAttributes::assignWideString(const char16_t *text, QString &field, int maxLength) {
    if (!text)
        return;
    // Count only up to the limit: the host's text need not be read further.
    int length = 0;
    while (text[length] != 0 && (maxLength < 0 || length < maxLength))
        ++length;
    field = QString(reinterpret_cast<const QChar *>(text), length);
}
