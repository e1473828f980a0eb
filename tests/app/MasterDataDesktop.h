#pragma once

#include "support/MainWindowHost.h"
#include "support/TestApp.h"
#include "support/XDesktop.h"

#include "core/db/DataAccess.h"
#include "masterdata/MasterDataForms.h"

#include <memory>

// The master data's windows on the test program's own desktop: a temporary
// application folder and database, the system user logged in, the main
// window shown and made active by the window manager. One per test
// function (init/cleanup).
class MasterDataDesktop {
public:
    // False when a step failed.
    bool open()
    {
        m_app = std::make_unique<TestApp>();
        if (!m_app->openMainDb())
            return false;
        app().gUserCode = QStringLiteral("00");
        if (!writeFile(m_app->path("Nimbrel.exe")))
            return false;
        RegisterMasterDataForms();
        m_main = std::make_unique<MainWindowHost>();
        return XDesktop::activate(&m_main->window());
    }
    // The window manager let go, should a failed case have left it held up.
    void close()
    {
        XDesktop::current()->releaseWindowManager();
        m_main.reset();
        m_app.reset();
    }

    TestApp& testApp() { return *m_app; }
    QMainWindow& mainWindow() { return m_main->window(); }

private:
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<MainWindowHost> m_main;
};
