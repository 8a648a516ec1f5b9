#pragma once

#include "core/PageHandler.h"

class CConnectPage : public CPageHandler {
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool &cancel) override;
};

class CWZRegConfirmedPage : public CPageHandler {
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool &cancel) override;
};

class CWZProcessingErrorPage : public CPageHandler {
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool &cancel) override;
};

class CWZTimeoutPage : public CPageHandler {
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool &cancel) override;
};

