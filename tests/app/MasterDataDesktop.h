#pragma once

#include "support/MainWindowHost.h"
#include "support/TestApp.h"
#include "support/XDesktop.h"

#include "core/db/DataAccess.h"
#include "masterdata/MasterDataForms.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <memory>

// The master data's windows on the test program's own desktop: a temporary
// application folder and database, the system user logged in, the main
// window shown and made active by the window manager. One per test
// function (init/cleanup).
class MasterDataDesktop {
public:
    // False when a step failed, with a warning that says which.
    bool open()
    {
        m_app = std::make_unique<TestApp>();
        if (!m_app->openMainDb()) {
            qWarning("The test's database did not open");
            return false;
        }
        app().gUserCode = QStringLiteral("00");
        if (!writeFile(m_app->path("Nimbrel.exe"))) {
            qWarning("No program file in the test's application folder");
            return false;
        }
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
    // opens, once the dialog is up and active and the opening keys were let
    // go, the keys made for it. The dialog may come up well after the
    // opening keys were typed (a busy program takes them late): it is
    // waited for up to XDesktop::WindowUpMs. False, with a warning that
    // says which step failed, when one did.
    template <class Dialog>
    static bool typeIntoTheDialog(const QStringList& opening, const std::function<QStringList(Dialog*)>& keysFor,
                                  int delayMs, bool holdWindowManager)
    {
        XDesktop* desktop = XDesktop::current();
        enum class Keys { Waiting, Started, NotStarted } keys = Keys::Waiting;
        QTimer up;
        QObject::connect(&up, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog && dialog->isActiveWindow() && !desktop->typing()) {
                up.stop();
                keys = desktop->startTyping(keysFor(dialog), delayMs, holdWindowManager) ? Keys::Started
                                                                                          : Keys::NotStarted;
            }
        });
        up.start(10);
        if (!desktop->type(opening))
            return false;
        XDesktop::processEventsWhile([&] { return keys == Keys::Waiting; }, XDesktop::WindowUpMs);
        up.stop();
        if (keys == Keys::Waiting)
            qWarning("No %s was up and active %d s after %s was typed", Dialog::staticMetaObject.className(),
                     XDesktop::WindowUpMs / 1000, qPrintable(opening.join(QLatin1Char(' '))));
        else if (keys == Keys::NotStarted)
            qWarning("The keys for the %s that %s opened were not typed", Dialog::staticMetaObject.className(),
                     qPrintable(opening.join(QLatin1Char(' '))));
        // Typed from the dialog's loop, they may still go on.
        return keys == Keys::Started && desktop->waitForTyping();
    }

    TestApp& testApp() { return *m_app; }
    QMainWindow& mainWindow() { return m_main->window(); }

private:
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<MainWindowHost> m_main;
};
