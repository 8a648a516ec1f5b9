#pragma once

// One wizard run as the real pages see it: a context and a record filled for
// a customer, with the page-configuration script and the form package written
// by the component's own writers into the run's temporary folder, whose path
// holds an "é" and Japanese characters as a customer's may. Page URLs are
// built the way the wizard loads its pages.
//
//   CPageSetRun run("de-DE", PageScenario::JapaneseBusiness);
//   run.writeScripts();               // probe answers "offline" unless setOnline
//   page.load(run.pageUrl("WZConfirm.html"));

#include "core/WizardContext.h"
#include "data/InternalData.h"

#include <QMetaType>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

class IContentController;

// ProcessingError: an error of the service with its message; ConnectionError:
// a failed connection after it.
enum class PageScenario { UsIndividual, JapaneseBusiness, ProcessingError, ConnectionError };
Q_DECLARE_METATYPE(PageScenario)

class CPageSetRun {
public:
    explicit CPageSetRun(const QString &languageFolder, PageScenario scenario,
                         const QString &resourceRoot = sourceResourceRoot());
    ~CPageSetRun();
    CPageSetRun(const CPageSetRun &) = delete;
    CPageSetRun &operator=(const CPageSetRun &) = delete;

    CWizardContext &context() { return *mContext; }
    CInternalData &data() { return mData; }
    bool isValid() const { return mValid; }

    // The connectivity probe's answer for the next writes: a loopback server
    // stands for the registration service.
    void setOnline(bool online);
    // Both generated scripts, as the runner writes them.
    void writeScripts();

    QString tempFolder() const { return mContext->getTempFolder(); }
    QString webdepot() const;
    // "file://" + absolute native path + "?p=" + the record's page parameter.
    QString pageUrl(const QString &page) const;
    // The place-holder page showing a reserved page.
    QString placeHolderUrl(const QString &reservedPage) const;

    // Writes what the country and customer-information handlers write into
    // their pages once loaded; other pages get nothing.
    void fillLikeHandler(const QString &page, IContentController &controller) const;

    static QString sourceResourceRoot();
    static QStringList languageFolders();
    // The pages of "Webdepot/", in the order a customer meets them.
    static QStringList pages();
    static QString scenarioName(PageScenario scenario);
    static QList<PageScenario> scenarios();

private:
    void fill(PageScenario scenario);

    QTemporaryDir mBase;
    QTemporaryDir mDataDir;
    QString mLanguageFolder;
    QString mResourceRoot;
    bool mValid = false;
    std::unique_ptr<QTcpServer> mService;
    std::unique_ptr<CWizardContext> mContext;
    CInternalData mData;
};
