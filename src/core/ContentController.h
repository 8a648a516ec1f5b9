#pragma once

#include <QString>

// Access to the form fields of one loaded document. A controller stays bound
// to its document (and keeps it alive) for its whole life; it does not follow
// the browser to the next page. An empty form name means the whole document;
// index picks among elements of the same name (0 for the first); lists of
// values are texts joined by ",". Missing documents, forms and fields give
// empty results or no effect.
class IContentController {
public:
    virtual ~IContentController() = default;

    // The field's value (a textarea's text); empty when missing.
    virtual QString getValue(const QString &form, const QString &field, int index = 0) = 0;
    virtual void setValue(const QString &form, const QString &field, const QString &value,
                          int index = 0) = 0;
    // The selected option's value (all selected values joined by "," in a
    // multiple list). Option texts and, for a single list, the selected index
    // are written through the pointers when they are given.
    virtual QString getSelect(const QString &form, const QString &field, QString *optionTexts,
                              int *selectedIndex) = 0;
    // Selects the options whose values are listed, deselects the others; a
    // single list stops at the first match.
    virtual void setSelect(const QString &form, const QString &field, const QString &values) = 0;
    // Values of the checked radio buttons or check boxes of the group.
    virtual QString getChecked(const QString &form, const QString &group) = 0;
    // Checks the listed buttons, unchecks the others; a radio group stops at
    // the first match.
    virtual void setChecked(const QString &form, const QString &group, const QString &values) = 0;
    virtual QString getInnerHTML(const QString &element, int index = 0) = 0;
    virtual void setInnerHTML(const QString &element, const QString &html, int index = 0) = 0;
    // The only way to tell a missing field from an empty one.
    virtual bool hasElement(const QString &element) = 0;
    virtual bool submitForm(const QString &form) = 0;
    // A new controller, owned by the caller, for the document of the embedded
    // frame with that id; null when there is none.
    virtual IContentController *getFrameController(const QString &frameName) = 0;
    virtual QString getDocumentHtml() = 0;
};
