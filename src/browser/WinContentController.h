#pragma once

#include "core/ContentController.h"
#include "platform/HtmlDocument.h"

#include <QVariant>

// The content controller over a page's document model. It holds the
// document (keeping it alive) and finds every element afresh.
class CWinContentController : public IContentController {
public:
    explicit CWinContentController(const CHtmlDocument &document);
    ~CWinContentController() override;

    QString getValue(const QString &form, const QString &field, int index = 0) override;
    void setValue(const QString &form, const QString &field, const QString &value,
                  int index = 0) override;
    QString getSelect(const QString &form, const QString &field, QString *optionTexts,
                      int *selectedIndex) override;
    void setSelect(const QString &form, const QString &field, const QString &values) override;
    QString getChecked(const QString &form, const QString &group) override;
    void setChecked(const QString &form, const QString &group, const QString &values) override;
    QString getInnerHTML(const QString &element, int index = 0) override;
    void setInnerHTML(const QString &element, const QString &html, int index = 0) override;
    bool hasElement(const QString &element) override;
    bool submitForm(const QString &form) override;
    IContentController *getFrameController(const QString &frameName) override;
    QString getDocumentHtml() override;

private:
    // The document's collection of all elements; empty without a document.
    CHtmlElementCollection getAll() const;
    CHtmlElement findElement(const QString &formName, const QString &field, int index) const;
    CHtmlElement getHtmlElement(const QString &formName, const QString &field, int index) const;
    CHtmlOptionButton getOptionButton(const QString &formName, const QString &field,
                                      int index) const;
    CHtmlSelect getSelectElement(const QString &formName, const QString &field, int index) const;

    CHtmlDocument mpDocument;
};
