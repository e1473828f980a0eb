#pragma once

#include "support/MainWindowHost.h"
#include "support/TestApp.h"
#include "support/XDesktop.h"

#include "core/db/DataAccess.h"
#include "masterdata/MasterDataForms.h"

#include <QApplication>
#include <QTimer>
#include <functional>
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
    // The window manager and the input method let go, should a failed case
    // have left them held up.
    void close()
    {
        XDesktop::current()->releaseWindowManager();
        XDesktop::current()->releaseInputMethod();
        m_main.reset();
        m_app.reset();
    }

    // `opening` typed, then, from inside the loop of the modal dialog it
    // opens, once the dialog is up and active, the keys made for it.
    template <class Dialog>
    static bool typeIntoTheDialog(const QStringList& opening, const std::function<QStringList(Dialog*)>& keysFor,
                                  int delayMs, bool holdWindowManager)
    {
        QTimer up;
        bool started = false;
        QObject::connect(&up, &QTimer::timeout, [&] {
            // Once the opening keys were let go: the same key pressed again
            // while still down would be no key.
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog && dialog->isActiveWindow() && !XDesktop::current()->typing()) {
                up.stop();
                started = XDesktop::current()->startTyping(keysFor(dialog), delayMs, holdWindowManager);
            }
        });
        up.start(10);
        return XDesktop::current()->type(opening) && started;
    }

    TestApp& testApp() { return *m_app; }
    QMainWindow& mainWindow() { return m_main->window(); }

private:
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<MainWindowHost> m_main;
};
