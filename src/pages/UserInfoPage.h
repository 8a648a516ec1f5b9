#pragma once

#include "core/PageHandler.h"

class CUserInfoPage : public CPageHandler {
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool &cancel) override;
};

