#pragma once

#include "support/TestApp.h"

#include "ReportFixture.h"

#include "core/AppContext.h"
#include "core/forms/FormRegistry.h"
#include "app/mainwindow/frmMain.h"
#include "gridservices/print/cFpPreview.h"
#include "masterdata/MasterDataForms.h"
#include "reports/engine/ReportEngine.h"
#include "reports/frame/ReportCatalog.h"
#include "reports/frame/ReportForms.h"
#include "reports/frame/ReportWindow.h"

#include <QAction>
#include <QFont>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <memory>

// What the report tests share: a fresh application over the report fixture,
// the main windows the report windows open in, and the screenshots kept on
// request.

// A fresh application whose main database holds the report fixture; false
// when the database does not open.
inline bool startWithReportFixture(std::unique_ptr<TestApp>& app)
{
    app = std::make_unique<TestApp>();
    if (!app->openMainDb())
        return false;
    loadReportFixture();
    return true;
}

// Shows the window and waits until it is active: keys reach the active
// window only (under a bare X server too).
inline bool showActive(QWidget* w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// The report's grid, designed and filled by running the report once.
inline std::unique_ptr<GridStore> runReportGrid(const report::ReportDefinition& def,
                                                const report::ReportInputs& in)
{
    auto g = std::make_unique<GridStore>();
    report::SetupReportGrid(def, *g);
    report::RunReport(def, in, *g);
    return g;
}

// The Windows font names the windows ask for, drawn with the installed
// Korean fonts (for screenshots that look like the program).
inline void substituteWindowsFonts()
{
    QFont::insertSubstitution(QStringLiteral("굴림"), QStringLiteral("NanumGothic"));
    QFont::insertSubstitution(QStringLiteral("굴림체"), QStringLiteral("NanumGothicCoding"));
}

// The report window of that name opened in the client area; null when it
// does not show.
inline ReportWindow* openReportWindow(const QString& name)
{
    auto* w = new ReportWindow(*FindReportDefinition(name));
    FormFocus(w);
    return QTest::qWaitForWindowExposed(w) ? w : nullptr;
}

// The program's main window with the master-data and report forms
// registered and, when asked, the print service as start-up makes it (the
// main window releases it); the notice program is in place. Going, it
// unregisters every form.
class ReportMainForm {
public:
    ~ReportMainForm()
    {
        delete main;
        for (const QString& name : FormRegistry::instance().registeredNames())
            FormRegistry::instance().unregisterForm(name);
    }
    bool show(TestApp& app, bool withPreview)
    {
        if (!writeFile(app.path(QStringLiteral("Nimbrel.exe"))))
            return false;
        if (withPreview) {
            auto* preview = new cFpPreview;
            preview->SetAppName(QStringLiteral("Tessara"));
            ::app().gPreview = preview;
        }
        RegisterMasterDataForms();
        RegisterReportForms();
        main = new frmMain;
        main->resize(1500, 950);
        return showActive(main);
    }
    // The report window of the active child window; null when none.
    ReportWindow* active() const
    {
        QMdiSubWindow* sub = main->mdiArea()->activeSubWindow();
        return sub ? qobject_cast<ReportWindow*>(sub->widget()) : nullptr;
    }
    // Chooses the menu entry and returns the report it made active; null
    // when the entry is missing or disabled.
    ReportWindow* openFromMenu(const QString& entry) const
    {
        QAction* a = main->action(entry);
        if (!a || !a->isEnabled())
            return nullptr;
        a->trigger();
        return active();
    }
    frmMain* main = nullptr;
};

// Keeps a PNG of the widget in TESSARA_SCREENSHOT_DIR when that is set.
inline void keepScreenshot(const QString& name, QWidget* w)
{
    const QString dir = qEnvironmentVariable("TESSARA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
