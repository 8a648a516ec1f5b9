#pragma once

#include "core/PageHandler.h"

#include <QtGlobal>

class CInternalData;
class CWizardContext;

// "WZUserInfo.html", where the customer types name, address and contact
// details. The form is filled from the record; on the way to the
// confirmation page every field is stored and checked, and all faults of one
// submission are reported together in one box.
class CUserInfoPage : public CPageHandler {
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool &cancel) override;

private:
    // What one check found: flag words as the fault message reads them.
    struct Faults {
        quint32 first = 0;
        quint32 second = 0;
        quint32 addressLines = 0;
    };
    struct NamePairFindings {
        bool firstEmpty = false;
        bool firstInvalid = false;
        bool secondEmpty = false;
        bool secondInvalid = false;
    };
    enum NameRule { KanaRule = 1, KanjiRule = 2 };

    void splitNameToFields(const QString &firstField, const QString &secondField,
                           const QString &name);
    // Reads field and field + "1", judges each by the rule and joins them
    // with a blank.
    QString readNamePair(const QString &field, NamePairFindings &findings, NameRule rule);

    Faults checkFields();
    void checkCompany(Faults &faults, bool japan, bool business);
    void checkAddress(Faults &faults, bool japan, bool business);
    void checkNames(Faults &faults, bool japan);
    void storeSelections();
    void checkContact(Faults &faults);
    QString faultMessage(const Faults &faults);

    void appendCompanyLabels(QString &message, quint32 faults, bool missing);
    void appendNameLabels(QString &message, quint32 faults, bool missing);
    void appendAddressLabels(QString &message, quint32 faults, quint32 addressLines, bool missing);
    void appendDepartmentLabel(QString &message, quint32 secondFaults, bool missing);
    void appendContactLabels(QString &message, quint32 faults, bool missing);

    CInternalData *data() const;
    CWizardContext *context() const;
};
