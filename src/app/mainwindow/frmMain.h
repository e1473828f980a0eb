#pragma once

#include "app/background/MainBackground.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>

class Panel3D;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

// The one multiple-document frame of the program: menus, toolbar with the
// title panel, status bar, background, and the exit sequence with the
// exit-backup dialog. Closing it ends the program.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // "Tessara Ver.1.0.0           홈페이지 - <support host>"
    static QString captionText();
    // The support web site's address (a setting, the maker's site unless
    // set) and the host the caption shows.
    static QString supportHomePageUrl();

    QMdiArea* mdiArea() const { return m_mdi; }
    QToolBar* Toolbar1() const { return m_toolbar; }
    Panel3D* pnlUserName() const { return m_title; }
    // Status bar panels 1 to 4.
    QLabel* statusPanel(int number) const;
    MainBackground& background() { return m_background; }
    // A menu entry or toolbar button by its name ("mnu1_1(10)", "mnuBackup",
    // "운전자", ...).
    QAction* action(const QString& name) const;
    bool skipBackup() const { return m_skipBackup; }

    // A toolbar button click by key; unknown keys do nothing.
    void toolbarButtonClick(const QString& key);

public slots:
    // Panels 1 and 3 follow the clock.
    void refreshClock();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    QAction* addFormEntry(QMenu* menu, const QString& name, const QString& caption,
                          const QString& form);
    void updateFormEntries();
    void updateMaintenanceEntries();
    void rebuildWindowList();
    void placeTitlePanel();

    void manualBackup();
    void updateCommand();
    void finish();

    QMdiArea* m_mdi = nullptr;
    QToolBar* m_toolbar = nullptr;
    Panel3D* m_title = nullptr;
    QLabel* m_panels[4] = {};
    QMenu* m_windowMenu = nullptr;
    QList<QAction*> m_windowListActions;
    QTimer* m_clock = nullptr;
    MainBackground m_background;
    // Form name of each entry that opens a child window.
    QHash<QAction*, QString> m_formEntries;
    QAction* m_reInstall = nullptr;
    QAction* m_homePage = nullptr;
    QAction* m_support = nullptr;
    bool m_skipBackup = false;
    bool m_finished = false;
};

// Creates the main window and shows it maximised; it deletes itself when it
// closes, and its end runs DestroyApp.
frmMain* ShowMainWindow();
