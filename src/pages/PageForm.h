#pragma once

#include <QString>

class IContentController;

// The fields of a page's form "WZForm", as the page handlers read and write
// them (element index 0). A handler asked before its page has finished
// loading has no controller yet; its page then reads as one without fields.
class CPageForm {
public:
    explicit CPageForm(IContentController *page) : mpPage(page) {}

    QString value(const QString &field) const;
    void setValue(const QString &field, const QString &value) const;
    // The selected option's value; its text and index when asked for. Both
    // stay as they came when nothing is selected.
    QString select(const QString &field, QString *optionText = nullptr,
                   int *selectedIndex = nullptr) const;
    void setSelect(const QString &field, const QString &values) const;
    QString checked(const QString &group) const;
    void setChecked(const QString &group, const QString &values) const;

private:
    IContentController *mpPage;
};
