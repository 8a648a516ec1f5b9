#pragma once

#include "platform/AxBrowserHost.h"

// The hosted web-browser control, with the wizard's key translation.
class CWinWebBrowserControl : public CAxBrowserHost {
public:
    CWinWebBrowserControl(QWidget *parent, Qt::WindowFlags flags);

    bool translateKeyEvent(int message, int keycode) const override;
};
