// Keys typed at once into the program's text box on a real X server with a
// window manager (Xvfb and openbox, as the desktop tests start them), the
// keys sent through XTest while the program is busy, so that they reach it
// as one burst: from the last key to its text on screen, with the input
// order kept by the program and without it (Qt alone), in one run.
//
// Google benchmarks Burst300/order and Burst300/qt: 300 letters; the time
// from the last key (the X server has taken it) to the end of the paint
// that shows the whole text, the program's CPU time over it, and the box's
// paints. With --input-method the keys go through the desktop's input
// method (ibus with its Hangul engine on a D-Bus session of its own, as the
// Hangul desktop test starts it): Latin100/... are 100 letters in its Latin
// mode, Hangul50/... 50 syllables typed in its Hangul mode (two keys each,
// and a space that commits the last); Latin100Enter10/... and
// Hangul50Enter5/... the same with Enter after every 10 letters or 5
// syllables (the keys after it wait for its answer).
//
// Typed ahead of a dialog, on the stop list in the program's main window,
// with and without --input-method: F2Latin30/ahead is F2 (추가, the stop's
// add dialog) and 30 letters typed at once after it, AltF4F2Latin30/ahead
// Alt+F4 on that dialog (the window manager closes it), F2 and the letters;
// the time from the dialog that takes them being up, active and painted as
// such (its name box shows the cursor) to the letters whole in that box.
// .../up is the same letters typed at once into the dialog already up, from
// the last key.
//
// Window-heavy, with and without --input-method: Windows4Switch40Edit20/run
// is the program's main window with four child windows open, cascaded (the
// stop and vehicle lists, a trip voucher and an expense voucher), and 40
// switches among them by every way: the window menu by Alt+W and a digit,
// Ctrl+Tab, a click on a toolbar button, on a title bar, into a list's
// search box, into a grid cell; at once after 20 of them a number typed
// into the voucher's fare (amount) cell of a line and Enter, or left in
// edit for the next switch (mostly a click) to end. Each switch's click
// and keys go at once, the next once its window has the keyboard and the
// number is where it belongs; the time from the first key to the last edit
// stored, what was stored checked after the run. It is one part, as the
// program runs (no Qt alone).
//
// --only=NAME keeps the runs whose name begins so (--only=Windows4).
// --compare[=N] takes the two in turns, N times each (default 9), and
// prints their medians and ratios (a round whose text Qt alone got wrong,
// as it may under load, is counted and left out; a wrong text with the
// input order, or a window-heavy run gone wrong, ends the run):
// instructions under
//   valgrind --tool=callgrind --instr-atstart=no bench_typing_burst --compare=5
// (each run is one dump; give --callgrind-out=FILE when valgrind is given
// --callgrind-out-file=FILE), times otherwise. Needs xvfb, openbox, xdotool,
// and for --input-method ibus, ibus-hangul and dbus-x11 (scripts/deps.sh
// bench).
#include "BenchChecks.h"
#include "BenchWorld.h"
#include "Measured.h"
#include "app/mainwindow/frmMain.h"
#include "controls/HCText.h"
#include "core/db/DataAccess.h"
#include "core/db/DatabaseCreator.h"
#include "masterdata/MasterDataForms.h"
#include "masterdata/editors/MasterRecordDialog.h"
#include "masterdata/lists/MasterListWindow.h"
#include "platform/ActivationAfterModal.h"
#include "platform/ImmediateAccessKeys.h"
#include "platform/InputOrder.h"
#include "platform/Launcher.h"
#include "platform/grid/GridView.h"
#include "support/MainWindowHost.h"
#include "support/TitleBarPart.h"
#include "support/XDesktop.h"
#include "vouchers/TripFixture.h"
#include "vouchers/VoucherEntry.h"
#include "vouchers/VoucherForms.h"
#include "vouchers/expense/ExpenseVoucher.h"
#include "vouchers/trip/TripVoucherData.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegion>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <benchmark/benchmark.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

namespace {
// The keyboard and the pointer of a client of its own, through XTest.
class Keyboard {
public:
    Keyboard()
    {
        m_c = xcb_connect(nullptr, nullptr);
        const xcb_setup_t* setup = xcb_get_setup(m_c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* map = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, uint8_t(count)), nullptr);
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        for (int i = 0; i < count; ++i) {
            const xcb_keysym_t sym = syms[i * map->keysyms_per_keycode];
            const auto code = xcb_keycode_t(setup->min_keycode + i);
            if (sym >= ' ' && sym <= 'z' && !m_code[sym - ' '])
                m_code[sym - ' '] = code;
            for (Named& key : m_named)
                if (sym == key.sym && !key.code)
                    key.code = code;
        }
        free(map);
        m_root = xcb_setup_roots_iterator(setup).data->root;
    }
    ~Keyboard() { xcb_disconnect(m_c); }

    // Keys that are no letter; Letter stands for a chord's letter, None
    // for no key held.
    enum Key { Return, Shift, Alt, Control, Tab, Down, F2, F4, Letter, None };
    // A key, with another (Alt, Control) held unless None.
    struct Chord {
        Key key;
        Key held = None;
        char letter = 0;
    };

    // The chords, then the keys of the letters (and spaces, and Enter for a
    // newline), pressed and let go one after the other; back once the X
    // server has taken them all.
    void type(const QByteArray& letters, const std::vector<Chord>& before = {})
    {
        for (const Chord& chord : before) {
            if (chord.held != None)
                fake(XCB_KEY_PRESS, code(chord.held));
            tap(chord.key == Letter ? m_code[chord.letter - ' '] : code(chord.key));
            if (chord.held != None)
                fake(XCB_KEY_RELEASE, code(chord.held));
        }
        for (char ch : letters)
            tap(ch == '\n' ? code(Return) : m_code[ch - ' ']);
        sync();
    }
    // Shift+Space: the Hangul engine's switch between Latin and Hangul.
    void switchHangul()
    {
        fake(XCB_KEY_PRESS, code(Shift));
        tap(m_code[0]);
        fake(XCB_KEY_RELEASE, code(Shift));
        sync();
    }
    // A click of the left button at that place of the screen; the pointer
    // then goes back to its corner, off every window, as the desktop left
    // it (no hover of its own, no double click with the next).
    void click(QPoint onScreen)
    {
        move(onScreen);
        fake(XCB_BUTTON_PRESS, 1);
        fake(XCB_BUTTON_RELEASE, 1);
        move(Corner);
        sync();
    }

private:
    struct Named {
        xcb_keysym_t sym;
        xcb_keycode_t code = 0;
    };

    xcb_keycode_t code(Key key) const { return m_named[key].code; }
    static constexpr QPoint Corner{1279, 1023};
    void fake(uint8_t type, uint8_t detail)
    {
        xcb_test_fake_input(m_c, type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    void move(QPoint to)
    {
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(to.x()), int16_t(to.y()),
                            0);
    }
    void tap(xcb_keycode_t k)
    {
        fake(XCB_KEY_PRESS, k);
        fake(XCB_KEY_RELEASE, k);
    }
    void sync() { free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_keycode_t m_code['z' - ' ' + 1] = {};
    // By Key: Return, Shift_L, Alt_L, Control_L, Tab, Down, F2, F4.
    Named m_named[Letter] = {{0xff0d}, {0xffe1}, {0xffe9}, {0xffe3}, {0xff09}, {0xff54}, {0xffbf}, {0xffc1}};
};

// The program's text box in a window of its own, active.
class TextBoxWindow : public QWidget {
public:
    TextBoxWindow()
    {
        resize(700, 60);
        box = new HCText(this);
        box->setGeometry(10, 10, 680, 30);
        // Enter stays in the box.
        box->setAutoTab(false);
        edit = box->findChild<QLineEdit*>();
        edit->installEventFilter(this);
        show();
        activateWindow();
        box->setFocus();
    }

    HCText* box = nullptr;
    QLineEdit* edit = nullptr;
    int paints = 0;
    // When the text reached its length, painted.
    double shownAt = 0;
    qsizetype expected = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            if (!shownAt && edit->text().size() >= expected)
                shownAt = nowMs(CLOCK_MONOTONIC);
        }
        return false;
    }
};

// What a burst types and the text it leaves in the box.
struct Typing {
    const char* name;
    QByteArray keys;
    QString text;
    bool hangul = false;
};

// With `enterEvery`, Enter after so many letters or syllables: a key whose
// answer may act, so that the keys after it wait for it.
Typing letters(const char* name, int count, int enterEvery = 0)
{
    Typing t{name, {}, {}};
    for (int i = 0; i < count; ++i) {
        t.keys += char('a' + i % 26);
        t.text += QLatin1Char(char('a' + i % 26));
        if (enterEvery && (i + 1) % enterEvery == 0)
            t.keys += '\n';
    }
    return t;
}

// Syllables of an initial consonant and ㅏ (가 나 다 ... 하), in turn, typed
// on the two-set layout; the space after the last commits it.
Typing syllables(const char* name, int count, int enterEvery = 0)
{
    const struct {
        char key;
        int initial;   // its index among the initial consonants
    } consonants[] = {{'r', 0},  {'s', 2},  {'e', 3},  {'f', 5},  {'a', 6},  {'q', 7},  {'t', 9},
                      {'d', 11}, {'w', 12}, {'c', 14}, {'z', 15}, {'x', 16}, {'v', 17}, {'g', 18}};
    Typing t{name, {}, {}, true};
    for (int i = 0; i < count; ++i) {
        const auto& c = consonants[i % std::size(consonants)];
        t.keys += c.key;
        t.keys += 'k';   // ㅏ
        t.text += QChar(char16_t(0xAC00 + c.initial * 21 * 28));
        if (enterEvery && (i + 1) % enterEvery == 0)
            t.keys += '\n';
    }
    t.keys += ' ';
    t.text += QLatin1Char(' ');
    return t;
}

// Where a burst is typed: into the box that has the keyboard, or at once
// behind keys that open the stop's add dialog on the stop list, before the
// dialog is up.
enum class Ahead {
    Nothing,
    // F2 (추가) on the list.
    Add,
    // Alt+F4 on the add dialog up (the window manager closes it), then F2.
    CloseAndAdd,
};

// A burst and where it goes. Its two parts, taken in turns: typed ahead of
// the dialog and into the dialog up; or, typed into the box, with the input
// order and with Qt alone. Or, in its place, the window-heavy run among the
// program's child windows: one part, with the input order.
struct Mode {
    Typing typing;
    Ahead ahead = Ahead::Nothing;
    bool windows = false;

    bool intoDialog() const { return ahead != Ahead::Nothing; }
    // The parts are firstPart() to 1.
    int firstPart() const { return windows ? 1 : 0; }
    // 1: typed ahead, or with the input order.
    const char* part(int which) const
    {
        if (windows)
            return "run";
        if (intoDialog())
            return which ? "ahead" : "up";
        return which ? "order" : "qt";
    }
    const char* title(int which) const
    {
        if (intoDialog())
            return which ? "typed ahead" : "dialog up";
        return which ? "input order" : "Qt alone";
    }
    // What the time runs from.
    const char* from(int which) const { return intoDialog() && which ? "dialog up, active, painted" : "last key"; }
    QByteArray label(int which) const { return QByteArray(typing.name) + '/' + part(which); }
    bool withInputOrder(int which) const { return intoDialog() || which; }
    const char* wrongResult() const
    {
        return windows ? "a switch or an edit went wrong" : "the text typed is not the text in the box";
    }
};

struct Burst {
    // ms, from when the box could take the keys, all typed, to its text
    // painted whole (for the window-heavy run, from its first key to its
    // last edit stored).
    double latency = 0;
    int paints = 0;
    bool whole = false;
    QString text;   // what the box showed (what went wrong in the run)
};

// The program with its input habits (access keys, the activation given
// back after a dialog) over a database of its own, made from the schema in
// a folder of the benchmark's (in the benchmark's own folder when the name
// is empty), the clerk signed in. One at a time.
class Program {
public:
    Program(BenchWorld& base, const QString& folder, const QString& userCode)
    {
        const QString dbs = QDir(base.dir.filePath(folder)).filePath(QStringLiteral("DBS"));
        QDir().mkpath(dbs);
        const QString db = dbs + QStringLiteral("/dbMain.db");
        DatabaseCreator::create(db, QStringLiteral(TESSARA_SCHEMA_DIR_DEFAULT "/schema.sql"));
        OpenDB(db, QString());
        app().gDBFile = db;
        app().gUserCode = userCode;
        app().setLauncher(m_launcher);
        // The notices' program, never started (the launcher records it).
        QFile(base.dir.filePath(QStringLiteral("Nimbrel.exe"))).open(QIODevice::WriteOnly);
    }

private:
    ImmediateAccessKeys m_accessKeys;
    ActivationAfterModal m_afterModal;
    RecordingLauncher m_launcher;
};

// The stop list in the program's main window; F2 on it opens the stop's add
// dialog.
class StopList {
public:
    explicit StopList(BenchWorld& base) : m_program(base, QString(), QStringLiteral("00"))
    {
        // An empty list would open the add dialog itself.
        ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha')");
        RegisterMasterDataForms();
        m_host = std::make_unique<MainWindowHost>();
        m_list = openForm<MasterListWindow>(QStringLiteral("FBStop_admin"));
    }

    // The list active, holding the keyboard.
    bool ready()
    {
        return m_list && XDesktop::activate(&m_host->window())
            && QTest::qWaitFor([this] { return m_list->isAncestorOf(QApplication::focusWidget()); },
                               XDesktop::WindowUpMs);
    }

private:
    Program m_program;
    std::unique_ptr<MainWindowHost> m_host;
    MasterListWindow* m_list = nullptr;
};

// The child windows of the window-heavy run, in the order they open (the
// window menu numbers them so).
enum Child { Stops, Cars, Trip, Expense, Children };

// How a child window is brought forward: by the window menu (Alt+W and its
// number), by Ctrl+Tab (Qt's own key for the window active before; the
// program has no Ctrl+F6), or by a click on its toolbar button, its title
// bar, a list's search box, or a grid cell (a voucher's on the line typed
// into).
enum class Way { MenuKeys, PreviousKey, Toolbar, TitleBar, Box, Cell };

// One switch, and a number typed at once into the voucher brought forward:
// into the fare (amount) cell of that line, Down first from the line
// before, and Enter; or left in edit for the next switch to end.
struct Switch {
    Child to;
    Way way;
    int line = 0;   // 0: nothing typed
    bool enter = true;
};

// The run: every way to every window, each title bar, box and cell clicked
// where it shows under the windows above it (every title bar shows, the
// stop list's box and cells and the expense voucher's amounts always, the
// vehicle list's box and cells with the stop list under it, the trip
// voucher's lines never), each line of both vouchers typed into once.
constexpr Switch kRun[] = {
    {Trip, Way::PreviousKey, 1},     {Expense, Way::Cell, 1},
    {Stops, Way::TitleBar},          {Trip, Way::Toolbar, 2, false},
    {Cars, Way::TitleBar},           {Expense, Way::Cell, 2},
    {Stops, Way::Box},               {Cars, Way::MenuKeys},
    {Trip, Way::TitleBar, 3},        {Expense, Way::MenuKeys, 3, false},
    {Stops, Way::Cell},              {Trip, Way::MenuKeys, 4},
    {Cars, Way::Toolbar},            {Expense, Way::Toolbar, 4},
    {Cars, Way::Box},                {Trip, Way::TitleBar, 5, false},
    {Stops, Way::Box},               {Expense, Way::TitleBar, 5},
    {Trip, Way::Toolbar, 6},         {Cars, Way::MenuKeys},
    {Stops, Way::Toolbar},           {Expense, Way::Cell, 6, false},
    {Cars, Way::TitleBar},           {Trip, Way::MenuKeys, 7},
    {Cars, Way::Cell},               {Expense, Way::MenuKeys, 7},
    {Stops, Way::Cell},              {Trip, Way::TitleBar, 8, false},
    {Expense, Way::Cell, 8},         {Stops, Way::MenuKeys},
    {Cars, Way::TitleBar},           {Trip, Way::Toolbar, 9},
    {Stops, Way::TitleBar},          {Expense, Way::Toolbar, 9, false},
    {Stops, Way::PreviousKey},       {Trip, Way::MenuKeys, 10, false},
    {Cars, Way::Toolbar},            {Stops, Way::TitleBar},
    {Trip, Way::TitleBar},           {Expense, Way::Cell, 10},
};
constexpr int kEdits =
    int(std::count_if(std::begin(kRun), std::end(kRun), [](const Switch& s) { return s.line > 0; }));

// The program's main window, maximised, over a database of its own with the
// masters of the trip-voucher tests, and its four child windows open,
// cascaded over its whole area so that every title bar shows: the stop and
// vehicle lists, a trip voucher and an expense voucher of Lines lines each.
// Clicks go to the program in the order made, as keys do: the window
// manager takes none for itself first (it would let one go after the keys
// typed next).
class ChildWindows {
public:
    static constexpr int Lines = 10;
    static constexpr long VoucherNo = 1;

    explicit ChildWindows(BenchWorld& base) : m_program(base, QStringLiteral("windows"), QStringLiteral("01"))
    {
        app().gUserName = QStringLiteral("김직원");
        addTripMasters();
        ExecSQL("INSERT INTO sale_m (sno, writer, dealdate, csno, cacode, dvcode, totkm, regdate)"
                " VALUES (1, '01', '2026-12-14', 1, 'C1', 'D1', 12.5, '2026-12-14')");
        ExecSQL("INSERT INTO expense_m (sno, writer, dealdate, regdate)"
                " VALUES (1, '01', '2026-12-14', '2026-12-14')");
        for (int seq = 1; seq <= Lines; ++seq) {
            // The stops of route 1 in turn.
            ExecSQL(QStringLiteral("INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, cash, total)"
                                   " SELECT 1, %1, stcode, stime, 1000, 1, 1000, 0, 1000 FROM course_d"
                                   " WHERE mno = 1 AND seq = %2")
                        .arg(seq)
                        .arg((seq - 1) % 3 + 1));
            ExecSQL(QStringLiteral("INSERT INTO expense_d (mno, seq, cacode, dvcode, csno, total)"
                                   " VALUES (1, %1, 'C1', 'D1', 1, 1000)")
                        .arg(seq));
        }
        TripVoucherData::RecalcMasterSum(VoucherNo);
        BenchCheck::summaryMatchesLines("the trip voucher's lines");
        RegisterMasterDataForms();
        RegisterVoucherForms();
        if (!XDesktop::current()->setWindowManagerTakesClicks(false))
            fail("the window manager would take the clicks");
        m_main = std::make_unique<frmMain>();
        m_main->showMaximized();
        if (!XDesktop::activate(m_main.get()))
            fail("the main window did not become active");
        QSize largest;
        for (int c = 0; c < Children; ++c) {
            FormFocus(QString::fromUtf8(kForm[c]));
            if (auto* voucher = dynamic_cast<VoucherEntry*>(form(Child(c))))
                voucher->DispData(VoucherNo);
            if (!waitForKeyboard(Child(c)))
                fail("a child window did not get the keyboard as it opened");
            largest = largest.expandedTo(frame(Child(c))->size());
        }
        const QSize step = (m_main->mdiArea()->viewport()->size() - largest) / (Children - 1);
        for (int c = 0; c < Children; ++c)
            frame(Child(c))->move(step.width() * c, step.height() * c);
    }
    ~ChildWindows()
    {
        m_main.reset();
        XDesktop::current()->setWindowManagerTakesClicks(true);
    }

    // As each run begins: the windows brought forward in the order they
    // opened (the expense voucher active), the lists with the keyboard in
    // their grids, the vouchers on the fare (amount) cell of their first
    // line.
    void begin()
    {
        for (int c = 0; c < Children; ++c) {
            m_main->mdiArea()->setActiveSubWindow(frame(Child(c)));
            GridView* g = grid(Child(c));
            if (c == Trip || c == Expense)
                g->store().setActiveCell(numberCol(Child(c)), 1);
            g->setFocus();
            if (!waitForKeyboard(Child(c)))
                fail("a child window did not get the keyboard back");
        }
    }

    // One run, the keys and clicks of each switch sent at once and the next
    // once they have done what they should: from the first key to the last
    // edit stored; a switch that went wrong ends it.
    Burst run(Keyboard& keyboard)
    {
        ++m_runs;
        // The line each voucher's keyboard is on.
        int line[Children] = {0, 0, 1, 1};
        const double firstKey = nowMs(CLOCK_MONOTONIC);
        for (const Switch& s : kRun) {
            std::vector<Keyboard::Chord> keys;
            QPoint click;
            switch (s.way) {
            case Way::MenuKeys:
                keys = {{Keyboard::Letter, Keyboard::Alt, 'w'},
                        {Keyboard::Letter, Keyboard::None, char('0' + menuNumber(s.to))}};
                break;
            case Way::PreviousKey:
                keys = {{Keyboard::Tab, Keyboard::Control}};
                break;
            case Way::Toolbar:
                click = toolbarButton(s.to);
                break;
            case Way::TitleBar:
                click = titleBar(s.to);
                break;
            case Way::Box:
                click = shown(s.to, qobject_cast<MasterListWindow*>(form(s.to))->htName);
                break;
            case Way::Cell:
                click = s.line ? cell(s.to, numberCol(s.to), s.line) : cell(s.to, 1, 1);
                if (s.line)
                    line[s.to] = s.line;
                break;
            }
            const int n = int(&s - kRun) + 1;
            if (click.isNull() && s.way != Way::MenuKeys && s.way != Way::PreviousKey)
                return wrong(n, "nothing of what it clicks shows");
            QByteArray number;
            if (s.line) {
                for (; line[s.to] < s.line; ++line[s.to])
                    keys.push_back({Keyboard::Down});
                number = QByteArray::number(fare(s.to, s.line)) + (s.enter ? "\n" : "");
            }
            if (!click.isNull())
                keyboard.click(click);
            keyboard.type(number, keys);
            QString box;
            if (!waitForSwitch(s, box))
                return wrong(n, "its window never had the keyboard with the number typed where it belongs", box);
        }
        return Burst{nowMs(CLOCK_MONOTONIC) - firstKey, 0, true, {}};
    }

    // What the run left, outside its measured part: each number typed
    // stored in its line, the day summary equal to the lines, no message
    // shown, and the window of the last switch active with the keyboard. A
    // wrong result ends the benchmark.
    void check(const ScriptedMessageService& messages) const
    {
        for (int line = 1; line <= Lines; ++line) {
            const SqlParams at{qint64(VoucherNo), line};
            BenchCheck::value("a fare typed", QStringLiteral("SELECT price FROM sale_d WHERE mno = ? AND seq = ?"),
                              fare(Trip, line), at);
            BenchCheck::value("an amount typed",
                              QStringLiteral("SELECT total FROM expense_d WHERE mno = ? AND seq = ?"),
                              fare(Expense, line), at);
        }
        BenchCheck::summaryMatchesLines("the run among the child windows");
        BenchCheck::noMessageShown("the run among the child windows", messages);
        if (!holdsKeyboard(std::end(kRun)[-1].to))
            fail("the window of the last switch is not the active one");
    }

private:
    static constexpr const char* kForm[Children] = {"FBStop_admin", "FBCar_admin", "FSSale_save", "FSExp_save"};
    static constexpr const char* kButton[Children] = {"정류장", "차량관리", "운행전표", "여비지출"};

    [[noreturn]] static void fail(const char* what)
    {
        std::fprintf(stderr, "The child windows: %s\n", what);
        std::exit(1);
    }
    // What went wrong at the n-th switch, and where the keyboard is.
    Burst wrong(int n, const char* what, const QString& box = QString()) const
    {
        QString at = QStringLiteral("no child window active");
        for (int c = 0; c < Children; ++c)
            if (m_main->mdiArea()->activeSubWindow() == frame(Child(c)))
                at = QStringLiteral("%1 active").arg(QLatin1String(kForm[c]));
        const QWidget* focus = QApplication::focusWidget();
        at += QStringLiteral(", the keyboard in %1").arg(focus ? QLatin1String(focus->metaObject()->className())
                                                              : QLatin1String("none"));
        if (!box.isEmpty())
            at += QStringLiteral(", a box came up: ") + box;
        const QString where = QStringLiteral("switch %1 of %2: ").arg(n).arg(std::size(kRun));
        return Burst{0, 0, false, where + QLatin1String(what) + QStringLiteral(" (") + at + QLatin1Char(')')};
    }

    QWidget* form(Child c) const { return FormRegistry::instance().loadedInstance(QString::fromUtf8(kForm[c])); }
    QMdiSubWindow* frame(Child c) const { return qobject_cast<QMdiSubWindow*>(form(c)->parentWidget()); }
    GridView* grid(Child c) const { return form(c)->findChild<GridView*>(QStringLiteral("spList")); }
    static int numberCol(Child c) { return c == Trip ? int(TripCol::Price) : int(ExpCol::Amount); }
    // The number typed into the line in this run: another than the run
    // before left there.
    int fare(Child c, int line) const { return 1000 + 100 * (m_runs % 80) + (c == Trip ? 0 : Lines) + line; }

    bool holdsKeyboard(Child c) const
    {
        return m_main->mdiArea()->activeSubWindow() == frame(c)
               && form(c)->isAncestorOf(QApplication::focusWidget());
    }
    bool waitForKeyboard(Child c) const
    {
        return XDesktop::processEventsWhile([this, c] { return !holdsKeyboard(c); }, XDesktop::WindowUpMs);
    }
    // Whether the switch did what it should within the bound. A box its keys
    // opened (Enter on a list opens its record) would hold the run in its
    // loop: it goes once the bound has passed, its title in `box`.
    bool waitForSwitch(const Switch& s, QString& box) const
    {
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, [&box] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                box = dialog->windowTitle();
                dialog->reject();
            }
        });
        bound.start(XDesktop::WindowUpMs);
        return XDesktop::processEventsWhile([this, &s] { return !done(s); }, XDesktop::WindowUpMs);
    }
    // The switch's window active, holding the keyboard, and its number
    // stored in its line, or in edit there.
    bool done(const Switch& s) const
    {
        if (!holdsKeyboard(s.to))
            return false;
        if (!s.line)
            return true;
        GridStore& store = grid(s.to)->store();
        if (s.enter)
            return store.number(numberCol(s.to), s.line) == fare(s.to, s.line);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return editor && grid(s.to)->isAncestorOf(editor) && store.activeRow() == s.line
               && editor->text() == QString::number(fare(s.to, s.line));
    }

    QPoint toolbarButton(Child c) const
    {
        QWidget* button = m_main->Toolbar1()->widgetForAction(m_main->action(QString::fromUtf8(kButton[c])));
        return button->mapToGlobal(button->rect().center());
    }
    // The window's number in the window menu.
    int menuNumber(Child c) const { return int(m_main->mdiArea()->subWindowList().indexOf(frame(c))) + 1; }
    // The middle of what shows of the title bar's caption, of the widget, of
    // the grid's cell, under the child windows above: where a click on it
    // goes; null when none of it shows.
    QPoint titleBar(Child c) const
    {
        return shown(c, titleBarPart(frame(c), QStyle::SC_TitleBarLabel));
    }
    QPoint shown(Child c, const QWidget* w) const
    {
        return shown(c, QRect(w->mapTo(frame(c), QPoint()), w->size()));
    }
    QPoint cell(Child c, int col, int row) const
    {
        GridView* g = grid(c);
        const QRect r = g->visualRect(g->model()->index(row - 1, col - 1));
        return shown(c, QRect(g->viewport()->mapTo(frame(c), r.topLeft()), r.size()));
    }
    QPoint shown(Child c, const QRect& inFrame) const
    {
        QMdiSubWindow* sub = frame(c);
        QWidget* area = sub->parentWidget();
        QRegion region = QRegion(inFrame.translated(sub->pos())) & area->rect();
        bool above = false;
        for (QMdiSubWindow* other : m_main->mdiArea()->subWindowList(QMdiArea::StackingOrder)) {
            if (above && other->isVisible())
                region -= other->geometry();
            above = above || other == sub;
        }
        QRect largest;
        for (const QRect& r : region)
            if (r.width() * r.height() > largest.width() * largest.height())
                largest = r;
        return largest.isEmpty() ? QPoint() : area->mapToGlobal(largest.center());
    }

    Program m_program;
    std::unique_ptr<frmMain> m_main;
    int m_runs = 0;
};

// The stop's add dialog as the keys reach it: when it last got the
// keyboard and was last painted before any letter, and when its name box
// showed the text whole, painted; the dialog then goes.
class AddDialogWatch : public QObject {
public:
    explicit AddDialogWatch(qsizetype expected) : m_expected(expected)
    {
        // As the input order sees a window take the keyboard.
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
            auto* dialog = qobject_cast<FBStop_save*>(QApplication::activeModalWidget());
            if (!window || !dialog || dialog->windowHandle() != window)
                return;
            activeAt = nowMs(CLOCK_MONOTONIC);
            ++activations;
            if (onActive)
                onActive(activations);
        });
        qApp->installEventFilter(this);
    }
    ~AddDialogWatch() override { qApp->removeEventFilter(this); }

    // Called as a dialog gets the keyboard, with the times one did so far.
    std::function<void(int)> onActive;
    double activeAt = 0;
    int activations = 0;
    // When the name box of the dialog last painted was last painted empty:
    // the dialog on screen as the one that has the keyboard (a box that
    // gets the focus paints its cursor), before any letter.
    double readyAt = 0;
    double shownAt = 0;
    int paints = 0;
    QString text;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* dialog = qobject_cast<FBStop_save*>(static_cast<QWidget*>(watched)->window());
            QLineEdit* name = dialog ? dialog->htField(dialog->editKind().nameBox)->txtBox() : nullptr;
            if (watched == name) {
                if (name->text().isEmpty())
                    readyAt = nowMs(CLOCK_MONOTONIC);
                ++paints;
                if (!shownAt && name->text().size() >= m_expected) {
                    shownAt = nowMs(CLOCK_MONOTONIC);
                    text = name->text();
                    QTimer::singleShot(0, dialog, &QDialog::reject);
                }
            }
        }
        return false;
    }

private:
    qsizetype m_expected;
};

struct World {
    BenchWorld base;
    Keyboard keyboard;
    std::unique_ptr<TextBoxWindow> window;
    // One program at a time: the stop list's, or the child windows'.
    std::unique_ptr<StopList> stops;
    std::unique_ptr<ChildWindows> children;

    static constexpr int SettleMs = 200;
    static void settle()
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < SettleMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // The box emptied and shown so, the stop list holding the keyboard, or
    // the child windows as a run begins, nothing left to do; for a Hangul
    // burst the input method in Hangul mode.
    void empty(const Mode& mode)
    {
        if (mode.windows) {
            stops.reset();
            if (!children)
                children = std::make_unique<ChildWindows>(base);
            children->begin();
        } else if (mode.intoDialog()) {
            children.reset();
            if (!stops)
                stops = std::make_unique<StopList>(base);
            if (!stops->ready()) {
                std::fprintf(stderr, "The stop list did not get the keyboard\n");
                std::exit(1);
            }
        } else {
            if (!window)
                window = std::make_unique<TextBoxWindow>();
            XDesktop::activate(window.get());
            window->box->setFocus();
            window->edit->clear();
        }
        if (mode.typing.hangul)
            keyboard.switchHangul();
        settle();
    }
    // The input method back in Latin mode after a Hangul burst; what the
    // window-heavy run stored checked.
    void done(const Mode& mode)
    {
        if (mode.typing.hangul) {
            keyboard.switchHangul();
            settle();
        }
        if (mode.windows)
            children->check(base.messages);
    }
    // One burst: into the empty box, the program handling it from when the
    // last key is in; or into the add dialog.
    Burst typeOnce(const Mode& mode, int which)
    {
        if (mode.windows)
            return children->run(keyboard);
        if (mode.intoDialog())
            return typeIntoDialog(mode, which);
        TextBoxWindow& w = *window;
        const Typing& typing = mode.typing;
        w.paints = 0;
        w.shownAt = 0;
        w.expected = typing.text.size();
        keyboard.type(typing.keys);
        const double lastKey = nowMs(CLOCK_MONOTONIC);
        QElapsedTimer limit;
        limit.start();
        while (!w.shownAt && limit.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return Burst{w.shownAt - lastKey, w.paints, w.edit->text() == typing.text, w.edit->text()};
    }

    // The burst typed at once behind the keys that open the add dialog
    // (which == 1), or once the dialog is up (0).
    Burst typeIntoDialog(const Mode& mode, int which)
    {
        const Typing& typing = mode.typing;
        AddDialogWatch watch(typing.text.size());
        double lastKey = 0;
        // The dialog the letters are for is the last to get the keyboard.
        int dialogs = 1;
        if (which == 0) {
            // Once what the opening left waiting (F2's release) has gone on.
            watch.onActive = [&](int) {
                QTimer::singleShot(SettleMs, [&] {
                    keyboard.type(typing.keys);
                    lastKey = nowMs(CLOCK_MONOTONIC);
                });
            };
            keyboard.type({}, {{Keyboard::F2}});
        } else if (mode.ahead == Ahead::Add) {
            keyboard.type(typing.keys, {{Keyboard::F2}});
            lastKey = nowMs(CLOCK_MONOTONIC);
        } else {
            dialogs = 2;
            watch.onActive = [&](int activations) {
                if (activations > 1)
                    return;
                keyboard.type(typing.keys, {{Keyboard::F4, Keyboard::Alt}, {Keyboard::F2}});
                lastKey = nowMs(CLOCK_MONOTONIC);
            };
            keyboard.type({}, {{Keyboard::F2}});
        }
        // A dialog that never shows the text goes after a while.
        bool gaveUp = false;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&] {
            gaveUp = true;
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        limit.start(20000);
        while (!gaveUp && (!watch.shownAt || QApplication::activeModalWidget()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const bool whole = !gaveUp && watch.activations == dialogs && watch.text == typing.text;
        // From when the dialog could take the keys: up, active and painted so.
        const double from = std::max({watch.activeAt, watch.readyAt, lastKey});
        return Burst{watch.shownAt - from, watch.paints, whole,
                     watch.text + QStringLiteral(" (dialogs that got the keyboard: %1)").arg(watch.activations)};
    }
};

World* g_world = nullptr;

void runBursts(benchmark::State& state, const Mode& mode, int which)
{
    std::optional<InputOrder> kept;
    if (mode.withInputOrder(which))
        kept.emplace();
    int paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_world->empty(mode);
        state.ResumeTiming();
        const Burst b = g_world->typeOnce(mode, which);
        state.PauseTiming();
        g_world->done(mode);
        state.ResumeTiming();
        if (!b.whole) {
            state.SkipWithError(mode.wrongResult());
            break;
        }
        state.SetIterationTime(b.latency / 1e3);
        paints = b.paints;
    }
    state.counters["paints"] = paints;
}

// The two taken in turns; the medians and ratios.
void compare(const Mode& mode, int rounds)
{
    std::vector<double> latency[2], cpu[2];
    std::vector<long long> instructions[2];
    std::vector<int> paints[2];
    // Qt alone may lose or swap keys (what the input order is for): such a
    // round is counted and left out of its medians.
    int qtWrong = 0;
    for (int i = 0; i < rounds; ++i) {
        for (int which = mode.firstPart(); which < 2; ++which) {
            std::optional<InputOrder> kept;
            if (mode.withInputOrder(which))
                kept.emplace();
            Burst b;
            g_world->empty(mode);
            const QByteArray label = mode.label(which);
            const Times t = timed(label.constData(), [&] { b = g_world->typeOnce(mode, which); });
            g_world->done(mode);
            if (!b.whole) {
                std::fprintf(stderr, "%s: %s: %s\n", label.constData(), mode.wrongResult(), qPrintable(b.text));
                if (mode.withInputOrder(which))
                    std::exit(1);
                ++qtWrong;
                continue;
            }
            latency[which].push_back(b.latency);
            cpu[which].push_back(t.cpu);
            instructions[which].push_back(t.instructions);
            paints[which].push_back(b.paints);
        }
    }
    if (mode.windows) {
        std::printf("%s: %d switches among four child windows and %d cell edits, %d rounds (medians)\n",
                    mode.typing.name, int(std::size(kRun)), kEdits, rounds);
        std::printf("  first key to the last edit stored %.2f ms, cpu %.2f ms\n", median(latency[1]),
                    median(cpu[1]));
        if (median(instructions[1]) > 0)
            std::printf("  instructions: %lld\n", median(instructions[1]));
        std::fflush(stdout);
        return;
    }
    std::printf("%s: %d keys at once into %s, %d rounds (medians)\n", mode.typing.name,
                int(mode.typing.keys.size()), mode.intoDialog() ? "the stop's add dialog" : "a text box", rounds);
    if (qtWrong > 0)
        std::printf("  %s: the text in the box was not the text typed in %d rounds, left out\n", mode.title(0),
                    qtWrong);
    // A part with no round left (Qt alone wrong in each) is not shown, nor
    // are the ratios.
    for (int which = 1; which >= 0; --which) {
        if (latency[which].empty())
            continue;
        std::printf("  %-12s %s to its text on screen %.2f ms, cpu %.2f ms, paints %d\n", mode.title(which),
                    mode.from(which), median(latency[which]), median(cpu[which]), median(paints[which]));
        if (latency[1 - which].empty() && median(instructions[which]) > 0)
            std::printf("  instructions: %s %lld\n", mode.title(which), median(instructions[which]));
    }
    if (latency[0].empty() || latency[1].empty()) {
        std::fflush(stdout);
        return;
    }
    std::printf("  latency %+.2f ms (%.2fx), cpu ratio %.2f\n", median(latency[1]) - median(latency[0]),
                median(latency[1]) / median(latency[0]), median(cpu[1]) / median(cpu[0]));
    const long long i1 = median(instructions[1]), i0 = median(instructions[0]);
    if (i1 > 0 && i0 > 0)
        std::printf("  instructions: %s %lld, %s %lld, ratio %.2f\n", mode.title(1), i1, mode.title(0), i0,
                    double(i1) / double(i0));
    std::fflush(stdout);
}
}

int main(int argc, char** argv)
{
    int rounds = 0;
    bool inputMethod = false;
    QByteArray only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--compare") == 0)
            rounds = 9;
        else if (std::strncmp(argv[i], "--compare=", 10) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--callgrind-out=", 16) == 0)
            setCallgrindOutFile(QByteArray(argv[i] + 16));
        else if (std::strcmp(argv[i], "--input-method") == 0)
            inputMethod = true;
        else if (std::strncmp(argv[i], "--only=", 7) == 0)
            only = QByteArray(argv[i] + 7);
    }
    XDesktop desktop;
    const QString error = desktop.start(inputMethod ? XDesktop::Input::Hangul : XDesktop::Input::Keyboard);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "No desktop: %s\n", qPrintable(error));
        return 1;
    }
    InputOrder::prepare();
    QApplication qapp(argc, argv);
    auto w = std::make_unique<World>();
    g_world = w.get();
    std::vector<Mode> modes;
    if (inputMethod)
        modes = {{letters("Latin100", 100)}, {syllables("Hangul50", 50)}, {letters("Latin100Enter10", 100, 10)},
                 {syllables("Hangul50Enter5", 50, 5)}};
    else
        modes = {{letters("Burst300", 300)}};
    // Typed ahead of the add dialog, through the input method in its Latin
    // mode when it runs.
    modes.push_back({letters("F2Latin30", 30), Ahead::Add});
    modes.push_back({letters("AltF4F2Latin30", 30), Ahead::CloseAndAdd});
    modes.push_back({{"Windows4Switch40Edit20", {}, {}}, Ahead::Nothing, true});
    if (!only.isEmpty())
        std::erase_if(modes, [&only](const Mode& mode) { return !mode.label(1).startsWith(only); });
    if (rounds > 0) {
        for (const Mode& mode : modes)
            compare(mode, rounds);
        return 0;
    }
    for (const Mode& mode : modes) {
        for (int which = 1; which >= mode.firstPart(); --which)
            benchmark::RegisterBenchmark(mode.label(which).constData(),
                                         [&mode, which](benchmark::State& s) { runBursts(s, mode, which); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
