#include "pages/PageForm.h"

#include "core/ContentController.h"

namespace {
const QString Name = QStringLiteral("WZForm");
}

QString CPageForm::value(const QString &field) const {
    return mpPage ? mpPage->getValue(Name, field, 0) : QString();
}

void CPageForm::setValue(const QString &field, const QString &value) const {
    if (mpPage)
        mpPage->setValue(Name, field, value, 0);
}

QString CPageForm::select(const QString &field, QString *optionText, int *selectedIndex) const {
    return mpPage ? mpPage->getSelect(Name, field, optionText, selectedIndex) : QString();
}

void CPageForm::setSelect(const QString &field, const QString &values) const {
    if (mpPage)
        mpPage->setSelect(Name, field, values);
}

QString CPageForm::checked(const QString &group) const {
    return mpPage ? mpPage->getChecked(Name, group) : QString();
}

void CPageForm::setChecked(const QString &group, const QString &values) const {
    if (mpPage)
        mpPage->setChecked(Name, group, values);
}
