#pragma once

#include <QChar>
#include <QString>

// What the host told the component about the user and the product. A plain
// record behind the exported handle; the runner reads its fields directly.
class CHostAttributes {
public:
    CHostAttributes() = default;

    // Every field back to the value a fresh instance has.
    void reset();

    // Copies a host text into field, cut to maxLength UTF-16 units; a null
    // text leaves the field as it is, a negative maxLength keeps it whole.
    static void assignWideString(const char16_t *text, QString &field, int maxLength);

    int mReqType = 0;
    bool mVoluntary = false;
    int mUsage = 0;
    int mRegType = -1;
    QString mUserFirstName;
    QString mUserLastName;
    QString mUserCompany;
    QString mUserInfo4;
    QString mUserInfo5;
    QString mProductName;
    QString mProductCode;
    QString mRelPart1;
    QString mRelPart2;
    QString mRelPart3;
    QString mLocale;
    QString mRegDataPath;
    bool mNoDynamic = false;
    bool mNoMarketingQuestion = false;
    QChar mRelType = QChar(0);
    QString mResourceLocation;
    int mParentPid = -1;
};
