#pragma once

#include "core/PageHandler.h"

class CConfirmInfoPage : public CPageHandler {
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool &cancel) override;
};

class CContactMorvanePage : public CPageHandler {
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool &cancel) override;
};

