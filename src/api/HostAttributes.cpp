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
    // The limit is tested before each unit is read: a host may pass a buffer
    // exactly as long as the limit, without a terminator.
    int length = 0;
    while ((maxLength < 0 || length < maxLength) && text[length] != 0)
        ++length;
    field = QString(reinterpret_cast<const QChar *>(text), length);
}
