/*
 * Builds and runs the main multi-document frame. Fixed tables describe the three form menus and
 * the toolbar, and every entry that opens a child window is recorded in m_formEntries; those
 * entries are enabled or disabled as FormRegistry reports forms being added or removed. The
 * update, remote-support and home-page entries are enabled only while the matching
 * RegisteredMaintenanceCommands callback is set. A one-second timer keeps the date and time panels
 * current, and resize and state events redraw the background and keep the title panel at the
 * toolbar's right end. Closing runs the automatic backup unless it is skipped, closes the visible
 * child windows, then tears the application down through finish, which runs at most once.
 */
#include "app/mainwindow/frmMain.h"

#include "app/backup/Backup.h"
#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/ShellCommands.h"
#include "app/mainwindow/ShellPictures.h"
#include "app/startup/Startup.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "core/text/TextHelpers.h"
#include "platform/Twips.h"
#include "platform/widgets/Panel3D.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {
// Separator rows become menu separators, Heading rows become actions that do nothing, and Form
// rows become entries that open the named form.
enum class Kind { Form, Separator, Heading };

// name becomes the object name looked up by action(); kind defaults to Form, so a three-field row
// is a form entry.
struct Entry {
    const char* name;
    const char* caption;
    const char* form;   // for Kind::Form
    Kind kind = Kind::Form;
};

// Short aliases used in the table rows.
constexpr Kind Sep = Kind::Separator;
constexpr Kind Head = Kind::Heading;

// Menu entries that are never shown are left out: they would open nothing.
const Entry kMenu1[] = {
    {"mnu1_1(0)", "사용자 코드관리", "FBUser_admin"},
    {"mnu1_1(5)", "-", nullptr, Sep},
    {"mnu1_1(10)", "운전자 코드관리", "FBDriv_admin"},
    {"mnu1_1(20)", "차량    코드관리", "FBCar_admin"},
    {"mnu1_1(30)", "정류장 코드관리", "FBStop_admin"},
    {"mnu1_1(40)", "코스노선    관리", "FBRute_admin"},
};

// "mnu2_1_1(0)" and "mnu2_1_1(35)" both name FR21100, so the two entries are enabled and disabled
// together.
const Entry kMenu2[] = {
    {"mnu2_1(0)", "운행전표 등록", "FSSale_save"},
    {"mnu2_1(2)", "-", nullptr, Sep},
    {"mnu2_1_1(0)", "  운송전표 현황", "FR21100"},
    {"mnu2_1_1(5)", "  기간운행 현황", "FR21105"},
    {"mnu2_1_1(10)", "  코스노선 현황", "FR21110"},
    {"mnu2_1_1(15)", "  코스별 현황", "FR21115"},
    {"mnu2_1_1(20)", "  정류장별 현황", "FR21120"},
    {"mnu2_1_1(25)", "  차량별 현황", "FR21125"},
    {"mnu2_1_1(30)", "  기사별 현황", "FR21130"},
    {"mnu2_1_1(35)", "  차량운송 개별", "FR21100"},
    {"mnu2_1_1(40)", "  차량 코스별", "FR21140"},
    {"mnu2_bar", "-", nullptr, Sep},
    {"mnu2_2(0)", "여비지출 등록", "FSExp_save"},
    {"mnu2_2(5)", "-", nullptr, Sep},
    {"mnu2_2_1(0)", "  여비전표 현황", "FR22100"},
    {"mnu2_2_1(5)", "  기간 여비지출", "FR22105"},
    {"mnu2_2_1(10)", "  차량 여비지출", "FR22110"},
};

// The bracketed Head rows only group the indented entries under them.
const Entry kMenu3[] = {
    {"mnu3_1", "[차량별 현황]", nullptr, Head},
    {"mnu3_1_1(0)", "  수입지출 현황", "FR31100"},
    {"mnu3_1_1(5)", "  일자별 차량 운행일보", "FR31105"},
    {"mnu3_1_1(10)", "  기간별 현황", "FR31110"},
    {"mnu3_1_1(15)", "  월별 차량 실적 현황", "FR31115"},
    {"mnu3_1_1(20)", "  승차인원현황", "FR31120"},
    {"mnu3_1_1(25)", "  합계 현황", "FR31125"},
    {"mnu3_1_1(35)", "  월별 승차인원", "FR31135"},
    {"mnu3_bar5", "-", nullptr, Sep},
    {"mnu3_2", "[기사별 현황]", nullptr, Head},
    {"mnu3_2_1(0)", "  기사별 운송내역", "FR31200"},
    {"mnu3_2_1(5)", "  월별 기사실적 현황", "FR31205"},
    {"mnu3_2_1(10)", "  기사별 총수입 현황", "FR31210"},
    {"mnu3_2_1(15)", "  년 총실적 현황", "FR31215"},
    {"mnu3_bar10", "-", nullptr, Sep},
    {"mnu3_7", "[요일별 현황]", nullptr, Head},
    {"mnu3_7_1(0)", "  운송현황", "FR31300"},
    {"mnu3_7_1(5)", "  코스노선별 현황", "FR31305"},
    {"mnu3_7_1(10)", "  코스별 현황", "FR31310"},
    {"mnu3_7_1(15)", "  정류장별 현황", "FR31315"},
    {"mnu3_7_1(20)", "  차량별 현황", "FR31320"},
    {"mnu3_bar15", "-", nullptr, Sep},
    {"mnu4", "[기타]", nullptr, Head},
    {"mnu3_9(0)", "  코스별 평균수입 현황", "FR31400"},
    {"mnu3_9(5)", "  노선별 평균수입 현황", "FR31405"},
    {"mnu3_9(10)", "  정류장별 총수입 현황", "FR31410"},
    {"mnu3_9(15)", "  정류장별 시간대별 운송내역", "FR31415"},
    {"mnu3_9(20)", "  여비지출 일자별 총수입", "FR31420"},
    {"mnu3_9(30)", "  정류장별 요금", "FR31430"},
};

// key is at once the button's caption, its object name and its ShellPicture key.
struct Button {
    const char* key;
    const char* form;   // null for the commands
};

// Null keys are gaps.
const Button kToolbar[] = {
    {"운전자", "FBDriv_admin"}, {"차량관리", "FBCar_admin"}, {"정류장", "FBStop_admin"},
    {"코스노선", "FBRute_admin"}, {nullptr, nullptr}, {"운행전표", "FSSale_save"},
    {"여비지출", "FSExp_save"}, {nullptr, nullptr}, {"자료백업", nullptr},
    {nullptr, nullptr}, {"종료", nullptr},
};

// The menu and toolbar tables hold UTF-8 literals, and this converts them so the captions keep
// their Korean text.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// Database path plus the native separator; on Windows, for example, "D:/db" becomes "D:/db\".
QString backupFolder()
{
    return app().gDBPath + QDir::separator();
}
}

QString frmMain::supportHomePageUrl()
{
    // The last argument is the address used when no value is stored.
    return app().settings().value(app().gAppTitle, QStringLiteral("Config"),
                                  QStringLiteral("HomePageURL"),
                                  QStringLiteral("https://www.korvell.co.kr"));
}

QString frmMain::captionText()
{
    const QString url = supportHomePageUrl();
    // fromUserInput also accepts an address typed without a scheme. When no host can be taken out,
    // the caption shows the whole setting instead; for an empty setting it shows nothing.
    QString host = url.isEmpty() ? QString() : QUrl::fromUserInput(url).host();
    if (host.isEmpty())
        host = url;
    return app().gAppTitle + QStringLiteral(" Ver.") + QString::number(TESSARA_VERSION_MAJOR)
           + QLatin1Char('.') + QString::number(TESSARA_VERSION_MINOR) + QLatin1Char('.')
           + QString::number(TESSARA_VERSION_PATCH) + QStringLiteral("           홈페이지 - ")
           + host;
}

// m_mdi is declared before m_background, so it is already built when m_background receives it
// here.
frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent), m_mdi(new QMdiArea(this)), m_background(m_mdi)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(TessaraIcon());
    setCentralWidget(m_mdi);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets eventFilter redraw the background whenever the MDI viewport is resized.
    m_mdi->viewport()->installEventFilter(this);
    // The toolbar and menus have no context menu of their own.
    setContextMenuPolicy(Qt::NoContextMenu);

    buildMenus();
    buildToolbar();
    buildStatusBar();
    // Must follow buildToolbar, because before it m_toolbar is still null.
    SetMainForm(this, m_mdi, m_toolbar);

    // Load.
    setWindowTitle(captionText());
    // Panel 2 (weekday) and panel 4 (database file) are set once here; refreshClock updates only
    // panels 1 and 3.
    m_panels[1]->setText(GetWeekdayText(app().clock().today(), true));
    m_panels[3]->setText(QDir::toNativeSeparators(app().gDBFile));
    // Fills the date and time at once instead of one second later at the first timer tick.
    refreshClock();
    m_title->setCaption(QStringLiteral("Velmora"));
    QFont titleFont = m_title->font();
    titleFont.setFamily(QStringLiteral("바탕"));
    m_title->setFont(titleFont);
    SetTitlePanelStyle(m_title);
    m_background.LoadMainBG();

    connect(&FormRegistry::instance(), &FormRegistry::formRegistered, this,
            &frmMain::updateFormEntries);
    connect(&FormRegistry::instance(), &FormRegistry::formUnregistered, this,
            &frmMain::updateFormEntries);
    connect(&FormRegistry::instance(), &FormRegistry::maintenanceCommandsChanged, this,
            &frmMain::updateMaintenanceEntries);
    // The two direct calls cover forms and commands registered before these connections existed.
    updateFormEntries();
    updateMaintenanceEntries();

    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &frmMain::refreshClock);
    m_clock->start();
}

frmMain::~frmMain()
{
    // The viewport is deleted later with the other children, so the filter is removed first to
    // keep its events from reaching eventFilter on a half-destroyed frmMain.
    m_mdi->viewport()->removeEventFilter(this);
    if (MainForm() == this)
        SetMainForm(nullptr, nullptr, nullptr);
    // Covers a main window deleted without going through closeEvent; when closeEvent already ran,
    // m_finished makes this a no-op.
    finish();
}

QAction* frmMain::addFormEntry(QMenu* menu, const QString& name, const QString& caption,
                               const QString& form)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    // Recording the action lets updateFormEntries enable or disable it by its form name.
    m_formEntries.insert(a, form);
    connect(a, &QAction::triggered, this, [form] { FormFocus(form); });
    return a;
}

void frmMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    // A generic lambda, so one body serves all three tables even though their arrays differ in
    // length.
    auto addMenu = [&](const char* name, const char* caption, const auto& entries) {
        QMenu* menu = bar->addMenu(u(caption));
        menu->setObjectName(u(name));
        for (const Entry& e : entries) {
            if (e.kind == Kind::Separator) {
                menu->addSeparator()->setObjectName(u(e.name));
            } else if (e.kind == Kind::Heading) {
                // A group heading: shown like an entry, does nothing.
                menu->addAction(u(e.caption))->setObjectName(u(e.name));
            } else {
                addFormEntry(menu, u(e.name), u(e.caption), u(e.form));
            }
        }
        return menu;
    };
    addMenu("mnu1", "기초관리", kMenu1);
    addMenu("mnu2", "전표관리", kMenu2);
    addMenu("mnu3", "보고서", kMenu3);

    QMenu* tools = bar->addMenu(QStringLiteral("보조관리(&T)"));
    tools->setObjectName(QStringLiteral("mnuETCRoot"));
    QMenu* bg = tools->addMenu(QStringLiteral("바탕화면 설정"));
    bg->setObjectName(QStringLiteral("mnuTool_bgsetup_root"));
    const char* const bgCaptions[] = {"Logo 타일형 배치", "Logo 가운데 배치", nullptr,
                                      "Logo 이미지 변경", "Logo 없애기", "Logo 기본 이미지",
                                      nullptr, "배경색 변경", "기본 배경색"};
    // Only captions are counted, not separators, so the actions get numbers 1 to 7 (tile 1 …
    // default colour 7). These numbers are both the object-name suffix and the MainBGMenu
    // argument.
    int command = 0;
    for (const char* caption : bgCaptions) {
        if (!caption) {
            bg->addSeparator();
            continue;
        }
        const int k = ++command;
        QAction* a = bg->addAction(u(caption));
        a->setObjectName(QStringLiteral("mnuTool_bgsetup%1").arg(k));
        connect(a, &QAction::triggered, this, [this, k] { m_background.MainBGMenu(k); });
    }
    QAction* backup = tools->addAction(QStringLiteral("자료백업"));
    backup->setObjectName(QStringLiteral("mnuBackup"));
    connect(backup, &QAction::triggered, this, &frmMain::manualBackup);
    tools->addSeparator()->setObjectName(QStringLiteral("mnuTool_Bar"));
    // Kept in members so updateMaintenanceEntries, first called from the constructor after
    // buildMenus, can enable and disable these entries.
    m_reInstall = tools->addAction(QStringLiteral("최신버전 업데이트"));
    m_reInstall->setObjectName(QStringLiteral("mnuReInstall"));
    connect(m_reInstall, &QAction::triggered, this, &frmMain::updateCommand);

    m_support = bar->addAction(QStringLiteral("원격지원(&E)"));
    m_support->setObjectName(QStringLiteral("mnuSupport"));
    // The callback is looked up on every trigger, so one registered later takes effect, and an
    // empty callback does nothing.
    connect(m_support, &QAction::triggered, this, [] {
        if (const auto& go = RegisteredMaintenanceCommands().goRemoteSupport)
            go();
    });
    m_homePage = bar->addAction(QStringLiteral("홈페이지(&H)"));
    m_homePage->setObjectName(QStringLiteral("mnuHomePage"));
    connect(m_homePage, &QAction::triggered, this, [] {
        if (const auto& go = RegisteredMaintenanceCommands().goHomePage)
            go();
    });

    m_windowMenu = bar->addMenu(QStringLiteral("창(&W)"));
    m_windowMenu->setObjectName(QStringLiteral("mnuWindow"));
    QAction* closeAll = m_windowMenu->addAction(QStringLiteral("모든 창 닫기(&C)"));
    closeAll->setObjectName(QStringLiteral("mnuWindow_AllClose"));
    // Closes every form except this frame, found by its object name "frmMain".
    connect(closeAll, &QAction::triggered, this, [this] { UnloadFormsExcept(objectName()); });
    // The list of open windows is rebuilt each time the menu opens, so it always matches the
    // current windows.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &frmMain::rebuildWindowList);

    QAction* exit = bar->addAction(QStringLiteral("종료(&X)"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

void frmMain::buildToolbar()
{
    m_toolbar = new QToolBar(QStringLiteral("Toolbar1"), this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    for (const Button& b : kToolbar) {
        if (!b.key) {
            m_toolbar->addSeparator();
            continue;
        }
        const QString key = u(b.key);
        // ImageList1: each picture under its button's key.
        QAction* a = m_toolbar->addAction(QIcon(ShellPicture(key, 32)), key);
        a->setObjectName(key);
        // Buttons that open a form join m_formEntries and follow the registry like menu entries.
        // The backup and exit buttons are never in the map, so they are never disabled there.
        if (b.form)
            m_formEntries.insert(a, u(b.form));
        connect(a, &QAction::triggered, this, [this, key] { toolbarButtonClick(key); });
    }
    // The title panel is a plain child of the toolbar, not a toolbar item, so placeTitlePanel
    // positions it by hand; the toolbar's event filter re-runs that on every toolbar resize.
    m_title = new Panel3D(m_toolbar);
    m_title->setObjectName(QStringLiteral("pnlUserName"));
    m_title->resize(twipsToPixelsX(3885), twipsToPixelsY(540));
    m_title->setBevelOuter(Panel3D::Bevel::Raised);
    m_title->setBevelInner(Panel3D::Bevel::Inset);
    m_toolbar->installEventFilter(this);
}

void frmMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    // 0 means no minimum width. Panel 4 (index 3) also gets stretch 1 in addWidget, so it takes
    // the rest of the bar.
    const int widths[] = {90, 40, 70, 0};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setIndent(4);
        if (widths[i] > 0)
            label->setMinimumWidth(widths[i]);
        if (i == 1)
            label->setAlignment(Qt::AlignCenter);
        bar->addWidget(label, i == 3 ? 1 : 0);
        m_panels[i] = label;
    }
}

QLabel* frmMain::statusPanel(int number) const
{
    // Numbers are 1-based; for example 3 gives m_panels[2], the time panel, and anything outside 1
    // to 4 gives null.
    return number >= 1 && number <= 4 ? m_panels[number - 1] : nullptr;
}

QAction* frmMain::action(const QString& name) const
{
    // findChild searches recursively, so actions owned by menus, the menu bar or the toolbar are
    // all found.
    return findChild<QAction*>(name);
}

void frmMain::refreshClock()
{
    // The time comes from app().clock(), not straight from the system clock.
    const QDateTime now = app().clock().now();
    m_panels[0]->setText(now.date().toString(QStringLiteral("yyyy-MM-dd")));
    m_panels[2]->setText(now.time().toString(QStringLiteral("HH:mm")));
}

void frmMain::updateFormEntries()
{
    // An entry whose window is not part of the program yet stays visible
    // but cannot be chosen.
    for (auto it = m_formEntries.cbegin(); it != m_formEntries.cend(); ++it)
        it.key()->setEnabled(FormRegistry::instance().isRegistered(it.value()));
}

void frmMain::updateMaintenanceEntries()
{
    const MaintenanceCommands& c = RegisteredMaintenanceCommands();
    // Each entry is enabled only while its callback is set.
    m_reInstall->setEnabled(bool(c.goReInst));
    m_homePage->setEnabled(bool(c.goHomePage));
    m_support->setEnabled(bool(c.goRemoteSupport));
}

void frmMain::rebuildWindowList()
{
    // Drops the list built on the last opening, including its leading separator; the actions are
    // deleted later rather than at once.
    for (QAction* a : std::as_const(m_windowListActions)) {
        m_windowMenu->removeAction(a);
        a->deleteLater();
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList();
    QList<QMdiSubWindow*> open;
    // Hidden subwindows are left out of the list.
    for (QMdiSubWindow* w : windows)
        if (!w->isHidden())
            open.append(w);
    if (open.isEmpty())
        return;
    m_windowListActions.append(m_windowMenu->addSeparator());
    int n = 0;
    for (QMdiSubWindow* w : std::as_const(open)) {
        ++n;
        // Only windows 1 to 9 get a keyboard mnemonic, since a mnemonic is a single character; the
        // tenth is shown as "10 title".
        const QString prefix = n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n);
        QAction* a = m_windowMenu->addAction(prefix + w->windowTitle());
        a->setCheckable(true);
        a->setChecked(w == m_mdi->activeSubWindow());
        // A QPointer, so if the window is destroyed before the action is chosen, target is null
        // and the action does nothing.
        QPointer<QMdiSubWindow> target(w);
        connect(a, &QAction::triggered, this, [this, target] {
            if (!target)
                return;
            // A minimized window is restored before it is activated, so it can be seen.
            if (target->isMinimized())
                target->showNormal();
            m_mdi->setActiveSubWindow(target);
        });
        m_windowListActions.append(a);
    }
}

void frmMain::toolbarButtonClick(const QString& key)
{
    for (const Button& b : kToolbar) {
        // Separator rows and non-matching keys are skipped; a key found in no row falls out of the
        // loop and nothing happens.
        if (!b.key || u(b.key) != key)
            continue;
        if (b.form) {
            FormFocus(u(b.form));
        } else if (key == QStringLiteral("자료백업")) {
            manualBackup();
        } else if (key == QStringLiteral("종료")) {
            close();
        }
        return;
    }
}

void frmMain::manualBackup()
{
    // Manual backup runs only when gCSType is 0; any other value shows an information message
    // instead.
    if (app().gCSType != 0) {
        MsgInfo(QStringLiteral("이기능은 서버에서만 가능합니다."));
        return;
    }
    // This close still goes through closeEvent, and m_skipBackup stays false, so the automatic
    // backup step runs there as well.
    if (ExecBackUp(0, false, backupFolder()))
        close();
}

void frmMain::updateCommand()
{
    const auto& go = RegisteredMaintenanceCommands().goReInst;
    if (!go)
        return;
    // A successful update sets m_skipBackup before closing, so closeEvent skips the automatic
    // backup.
    if (go(QStringLiteral("DBS"), QStringLiteral("velmora_tessara.exe"))) {
        m_skipBackup = true;
        close();
    }
}

void frmMain::placeTitlePanel()
{
    if (isMinimized())
        return;
    // Centres the panel vertically and puts it flush right. For example, a 40-pixel toolbar and a
    // 36-pixel panel give top 2; a panel taller than the toolbar is clamped to top 0.
    const int top = qMax(0, (m_toolbar->height() - m_title->height()) / 2);
    m_title->move(m_toolbar->width() - m_title->width(), top);
    // Raised so that toolbar buttons under it do not cover it.
    m_title->raise();
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    placeTitlePanel();
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) {
        m_background.ReDrawMainBG();
        placeTitlePanel();
    }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Resizes of the viewport and of the toolbar are sent to different handlers. The event is
    // passed on, not consumed, so both still resize normally.
    if (event->type() == QEvent::Resize) {
        if (watched == m_mdi->viewport())
            m_background.ReDrawMainBG();
        else if (watched == m_toolbar)
            placeTitlePanel();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // When the automatic backup refuses, the close is ignored and the program stays open.
    if (!m_skipBackup && !ExecBackUpAuto(backupFolder())) {
        event->ignore();
        return;
    }
    // The child windows close one by one, each by its own closing code; one
    // that refuses keeps the program open.
    for (QMdiSubWindow* w : m_mdi->subWindowList()) {
        // The backup has already run by this point, so a child window that refuses to close keeps
        // the program open after the backup.
        if (!w->isHidden() && !w->close()) {
            event->ignore();
            return;
        }
    }
    // Then unloads the remaining forms, hidden ones included, except this frame.
    UnloadFormsExcept(objectName());
    m_background.FreeMainBG();
    event->accept();
    MarkFormUnloaded(this);
    if (MainForm() == this)
        SetMainForm(nullptr, nullptr, nullptr);
    // Tears the application down here; the later destructor (WA_DeleteOnClose) calls finish again,
    // and the guard makes that call a no-op.
    finish();
}

void frmMain::finish()
{
    // Guards against a second run, since both closeEvent and the destructor call finish.
    if (m_finished)
        return;
    m_finished = true;
    if (m_clock)
        m_clock->stop();
    DestroyApp();
}

frmMain* ShowMainWindow()
{
    auto* w = new frmMain;
    // Makes the window delete itself once closeEvent accepts, which runs the destructor.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->showMaximized();
    return w;
}
