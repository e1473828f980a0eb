#include "app/MasterDataDesktop.h"
#include "support/CloseLeftOpen.h"
#include "support/GridFill.h"
#include "support/ThreadCpuTimer.h"

#include "controls/HCText.h"
#include "core/db/DataAccess.h"
#include "masterdata/editors/MasterRecordDialog.h"
#include "masterdata/lists/MasterListWindow.h"
#include "platform/grid/GridView.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

// How long input that waited waits, on a real X server with a window
// manager: it goes on as fast as the server hands it back once a window can
// take it, no longer than a bound when what it waits for does not come, and
// waiting costs no processor time; and none of it is lost as a box goes.
class TestDesktopWaits : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lettersTypedAheadOfTheDialogGoOnAtOnce_data();
    void lettersTypedAheadOfTheDialogGoOnAtOnce();
    void keysAfterAChordGoOnWhileTheWindowManagerIsHeld();
    void keysAfterABoxClosedInALoopNotItsOwnGoOn();
    void keysTypedAsABoxGoesWhileTheProgramIsSlow();
    void theWindowManagerHeldAsItGrabsTheServer();
    void lettersForABoxOpenedAsAnotherClosedGoOnAtOnce();
    void altF4OnABoxThatRefusesToCloseLeavesItTheKeyboard();
    void altF4TypedAheadWithAltOnAnotherKey_data();
    void altF4TypedAheadWithAltOnAnotherKey();
    void keysForADialogNotOnScreenYetWaitForIt();

private:
    static MasterListWindow* openStopList()
    {
        ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha'), ('X9', 'Xray')");
        auto* w = openForm<MasterListWindow>(QStringLiteral("FBStop_admin"));
        if (w && !QTest::qWaitFor([w] { return w->isAncestorOf(QApplication::focusWidget()); }))
            return nullptr;
        return w;
    }
    static QString nameTyped(MasterRecordDialog* d) { return d->htField(1)->text(); }

    MasterDataDesktop m_desktop;
};

namespace {
// A window with a text box that has the keyboard, and a modal box over it,
// up and active.
struct BoxOverABox {
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    QDialog box{&window};

    bool up()
    {
        edit->setGeometry(10, 10, 200, 30);
        window.resize(240, 60);
        window.show();
        if (!XDesktop::activate(&window))
            return false;
        edit->setFocus();
        box.setModal(true);
        box.resize(200, 80);
        box.show();
        return XDesktop::activate(&box);
    }
};

// The keyboard's Alt and logo keys swapped on the X server while the
// program runs, as a desktop's keyboard setting does: by a new keymap
// loaded whole (setxkbmap), or by the core requests that change the keys'
// symbols and the modifiers (xmodmap). Put back as it goes.
class AltOnTheLogoKey {
public:
    enum class Through { NewKeymap, CoreRequests };

    explicit AltOnTheLogoKey(Through through) : m_through(through)
    {
        if (through == Through::NewKeymap) {
            m_moved = setxkbmapOptions({QStringLiteral("altwin:swap_alt_win")});
            return;
        }
        m_c = xcb_connect(nullptr, nullptr);
        const xcb_setup_t* setup = xcb_get_setup(m_c);
        m_first = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* map = xcb_get_keyboard_mapping_reply(m_c, xcb_get_keyboard_mapping(m_c, m_first, uint8_t(count)),
                                                   nullptr);
        auto* mods = xcb_get_modifier_mapping_reply(m_c, xcb_get_modifier_mapping(m_c), nullptr);
        if (map && mods) {
            m_perCode = map->keysyms_per_keycode;
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
            m_syms.assign(syms, syms + count * m_perCode);
            m_perModifier = mods->keycodes_per_modifier;
            const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mods);
            m_modifiers.assign(codes, codes + 8 * m_perModifier);
        }
        free(map);
        free(mods);
        if (m_syms.empty())
            return;
        std::vector<xcb_keysym_t> swapped = m_syms;
        for (xcb_keysym_t& s : swapped) {
            if (s == AltL || s == AltR || s == MetaL || s == MetaR)
                s = s == AltL || s == MetaL ? SuperL : SuperR;
            else if (s == SuperL || s == SuperR)
                s = s == SuperL ? AltL : AltR;
        }
        // Mod1 on the keys that now type Alt, Mod4 on those of the logo.
        std::vector<xcb_keycode_t> modifiers = m_modifiers;
        std::fill_n(modifiers.begin() + Mod1 * m_perModifier, m_perModifier, 0);
        std::fill_n(modifiers.begin() + Mod4 * m_perModifier, m_perModifier, 0);
        int alt = 0, logo = 0;
        for (int i = 0; i < count; ++i) {
            const xcb_keysym_t s = swapped[i * m_perCode];
            const auto code = xcb_keycode_t(m_first + i);
            if ((s == AltL || s == AltR) && alt < m_perModifier)
                modifiers[Mod1 * m_perModifier + alt++] = code;
            if ((s == SuperL || s == SuperR) && logo < m_perModifier)
                modifiers[Mod4 * m_perModifier + logo++] = code;
        }
        m_moved = alt > 0 && write(swapped, modifiers);
    }
    ~AltOnTheLogoKey()
    {
        if (m_moved && m_through == Through::NewKeymap)
            setxkbmapOptions({});
        else if (m_moved)
            write(m_syms, m_modifiers);
        if (m_c)
            xcb_disconnect(m_c);
    }
    bool moved() const { return m_moved; }

private:
    static constexpr xcb_keysym_t AltL = 0xffe9, AltR = 0xffea, MetaL = 0xffe7, MetaR = 0xffe8;
    static constexpr xcb_keysym_t SuperL = 0xffeb, SuperR = 0xffec;
    static constexpr int Mod1 = 3, Mod4 = 6;   // Shift, Lock, Control, Mod1, ...

    // The keymap of the server's rules, layout and model, with these
    // options only.
    static bool setxkbmapOptions(const QStringList& options)
    {
        QStringList args{QStringLiteral("-option"), QString()};
        for (const QString& o : options)
            args << QStringLiteral("-option") << o;
        return QProcess::execute(QStringLiteral("setxkbmap"), args) == 0;
    }
    bool write(const std::vector<xcb_keysym_t>& syms, const std::vector<xcb_keycode_t>& modifiers)
    {
        xcb_change_keyboard_mapping(m_c, uint8_t(syms.size() / m_perCode), m_first, uint8_t(m_perCode),
                                    syms.data());
        auto* set = xcb_set_modifier_mapping_reply(
            m_c, xcb_set_modifier_mapping(m_c, uint8_t(m_perModifier), modifiers.data()), nullptr);
        const bool done = set && set->status == XCB_MAPPING_STATUS_SUCCESS;
        free(set);
        return done;
    }

    Through m_through;
    xcb_connection_t* m_c = nullptr;
    xcb_keycode_t m_first = 0;
    int m_perCode = 0;
    int m_perModifier = 0;
    std::vector<xcb_keysym_t> m_syms;
    std::vector<xcb_keycode_t> m_modifiers;
    bool m_moved = false;
};

// Small windows mapped and destroyed on the desktop over and over by
// another client, which the window manager grabs the X server to take in
// (openbox does, for each new window). They ask for no keyboard.
class WindowsComingAndGoing {
public:
    WindowsComingAndGoing() : m_thread([this] { run(); }) {}
    ~WindowsComingAndGoing()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    void run()
    {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const QByteArray name = "_NET_WM_USER_TIME";
        auto* userTime
            = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr);
        while (userTime && !m_stop && !xcb_connection_has_error(c)) {
            const xcb_window_t w = xcb_generate_id(c);
            xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 600, 600, 20, 20, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
            // A time of 0: not to be given the keyboard.
            const uint32_t never = 0;
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, userTime->atom, XCB_ATOM_CARDINAL, 32, 1, &never);
            xcb_map_window(c, w);
            xcb_flush(c);
            QThread::msleep(5);
            xcb_destroy_window(c, w);
            xcb_flush(c);
            QThread::msleep(5);
        }
        free(userTime);
        xcb_disconnect(c);
    }

    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
}

void TestDesktopWaits::init()
{
    QVERIFY(m_desktop.open());
}

void TestDesktopWaits::cleanup()
{
    m_desktop.close();
}

void TestDesktopWaits::lettersTypedAheadOfTheDialogGoOnAtOnce_data()
{
    QTest::addColumn<bool>("dialogUp");
    QTest::addRow("right after F2 on the list") << false;
    QTest::addRow("right after Alt+F4 and F2 on the dialog") << true;
}

// Thirty letters typed at once right after the key that opens the stop
// dialog wait for it, then go on as fast as the X server hands them back:
// all in its name box, in order, well within a second of the dialog taking
// the keyboard (a try every 50 ms took three seconds).
void TestDesktopWaits::lettersTypedAheadOfTheDialogGoOnAtOnce()
{
    QFETCH(bool, dialogUp);
    MasterListWindow* w = openStopList();
    QVERIFY(w);
    CloseLeftOpen leftOpen(15000);
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzabcd");
    const QStringList keys = QStringList{"F2"} + keyNames(letters);
    // From the start of the typing: when it ended, when the dialog the
    // letters are for took the keyboard, when they stood whole in it.
    QElapsedTimer clock;
    bool started = false;
    QPointer<MasterRecordDialog> first;
    qint64 typed = -1, ready = -1, whole = -1;
    QString seen;
    QTimer look;
    connect(&look, &QTimer::timeout, [&] {
        if (!started)
            return;
        if (typed < 0 && !XDesktop::current()->typing())
            typed = clock.elapsed();
        auto* d = qobject_cast<MasterRecordDialog*>(QApplication::activeModalWidget());
        if (!d || d == first || !d->isActiveWindow())
            return;
        if (ready < 0)
            ready = clock.elapsed();
        seen = nameTyped(d);
        if (typed >= 0 && seen == letters) {
            whole = clock.elapsed();
            d->reject();
        }
    });
    look.start(2);
    if (dialogUp) {
        QVERIFY(MasterDataDesktop::typeIntoTheDialog<MasterRecordDialog>(
            {"F2"}, [&](MasterRecordDialog* d) {
                first = d;
                started = true;
                clock.start();
                return QStringList{"alt+F4"} + keys;
            }, 0, false));
    } else {
        started = true;
        clock.start();
        QVERIFY(XDesktop::current()->type(keys, 0));
    }
    // The typing may have ended before the first dialog closed.
    QTRY_VERIFY2_WITH_TIMEOUT(whole >= 0, qPrintable("the letters stood whole in the dialog: " + seen), 15000);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    const qint64 drained = whole - std::max(typed, ready);
    qInfo("typing ended at %lld ms, the dialog took the keyboard at %lld ms, the letters whole at %lld ms: "
          "%lld ms after both",
          typed, ready, whole, drained);
    QVERIFY2(drained < 1000, qPrintable(QStringLiteral("%1 ms").arg(drained)));
    QCOMPARE(GetRecordCount("station"), 2L);
}

// The window manager took Alt+F4 typed on the stop dialog and is held up
// before it acts on it: the keys typed after it wait for it a second at
// most, then go on as Qt alone would take them, into the dialog, while the
// window manager is still held. Let go, it closes the dialog.
void TestDesktopWaits::keysAfterAChordGoOnWhileTheWindowManagerIsHeld()
{
    MasterListWindow* w = openStopList();
    QVERIFY(w);
    CloseLeftOpen leftOpen(15000);
    QPointer<MasterRecordDialog> dialog;
    QString whileHeld;
    QTimer look;
    connect(&look, &QTimer::timeout, [&] {
        // The window manager is let go as the typing ends.
        if (dialog && XDesktop::current()->typing())
            whileHeld = nameTyped(dialog);
    });
    look.start(10);
    // Three seconds of keys after the chord.
    QVERIFY(MasterDataDesktop::typeIntoTheDialog<MasterRecordDialog>(
        {"F2"}, [&](MasterRecordDialog* d) {
            dialog = d;
            return QStringList{"alt+F4"} + keyNames("abcdefghij");
        }, 300, true));
    QVERIFY2(!whileHeld.isEmpty(), "keys reached the dialog while the window manager was held up");
    QVERIFY2(QStringLiteral("abcdefghij").startsWith(whileHeld), qPrintable(whileHeld));
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    QCOMPARE(GetRecordCount("station"), 2L);
}

// A modal box without a loop of its own (shown, not run) closed by Escape
// while another loop runs (as a menu's): the letters typed after it wait
// for that loop to return half a second at most, then go on while it still
// runs; and that wait sleeps.
void TestDesktopWaits::keysAfterABoxClosedInALoopNotItsOwnGoOn()
{
    BoxOverABox boxes;
    QVERIFY(boxes.up());
    QLineEdit* edit = boxes.edit;
    QDialog& box = boxes.box;
    QElapsedTimer sinceClosed;
    ThreadCpuTimer cpuSinceClosed;
    qint64 tookMs = -1, cpuMs = -1;
    connect(&box, &QDialog::finished, [&] {
        sinceClosed.start();
        cpuSinceClosed.start();
    });
    QEventLoop other;
    QTimer look;
    connect(&look, &QTimer::timeout, [&] {
        if (edit->text() != QLatin1String("abc") || XDesktop::current()->typing())
            return;
        tookMs = sinceClosed.elapsed();
        cpuMs = cpuSinceClosed.nsecsElapsed() / 1000000;
        other.quit();
    });
    look.start(5);
    // Started, not waited for: the loop that waits is the other one, asleep
    // but for the program's own work.
    bool started = false;
    QTimer::singleShot(0, &other, [&] {
        started = XDesktop::current()->startTyping(QStringList{"Escape"} + keyNames("abc"), 40);
    });
    QTimer::singleShot(4000, &other, &QEventLoop::quit);
    other.exec();
    QVERIFY(started);
    QVERIFY(!box.isVisible());
    QVERIFY2(tookMs >= 0, qPrintable("the letters went on while the other loop ran: " + edit->text()));
    qInfo("the letters went on %lld ms after the box closed, at %lld ms of processor time", tookMs, cpuMs);
    QVERIFY2(cpuMs * 4 < tookMs,
             qPrintable(QStringLiteral("%1 ms of processor time in %2 ms").arg(cpuMs).arg(tookMs)));
}

// A modal box closed by Escape, the letters typed right after it, and the
// program held up (as by a busy machine) just as the box has gone: the
// letters typed meanwhile, which the X server hands to the window that has
// the keyboard, all reach the window under the box.
void TestDesktopWaits::keysTypedAsABoxGoesWhileTheProgramIsSlow()
{
    BoxOverABox boxes;
    QVERIFY(boxes.up());
    QLineEdit* edit = boxes.edit;
    QDialog& box = boxes.box;
    // Before anything else in the program sees the box go.
    struct Slow : QObject {
        QWidget* box;
        explicit Slow(QWidget* b) : box(b) {}
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            if (watched == box && e->type() == QEvent::Hide)
                QThread::msleep(200);
            return false;
        }
    } slow(&box);
    qApp->installEventFilter(&slow);
    QVERIFY(XDesktop::current()->type(QStringList{"Escape"} + keyNames("abcdefgh"), 20, true));
    qApp->removeEventFilter(&slow);
    QTRY_COMPARE(edit->text(), QString("abcdefgh"));
}

// The window manager held up for one typing after another while windows
// come and go on the desktop, which it grabs the X server to take in: it is
// never left stopped with a grab it had just asked for, where it would stop
// the program and the typing for good (a hundred holds: one in a few dozen
// stopped it so). Every key reaches the box.
void TestDesktopWaits::theWindowManagerHeldAsItGrabsTheServer()
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(10, 10, 200, 30);
    window.resize(240, 60);
    window.show();
    QVERIFY(XDesktop::activate(&window));
    edit->setFocus();
    QString typed;
    {
        WindowsComingAndGoing others;
        for (int i = 0; i < 100; ++i) {
            QVERIFY2(XDesktop::current()->type(keyNames("ab"), 0, true),
                     qPrintable(QStringLiteral("typing %1").arg(i + 1)));
            typed += QStringLiteral("ab");
        }
    }
    QTRY_COMPARE(edit->text(), typed);
}

// A box closed by Escape, its opener opening the next box as soon as the
// first box's loop returns (as a message after a save): the letters typed
// at once after the Escape wait for the next box and go on as soon as it is
// up and active, not once the wait for a loop that never turns at the first
// box's level gives up, half a second after that box went.
void TestDesktopWaits::lettersForABoxOpenedAsAnotherClosedGoOnAtOnce()
{
    QWidget window;
    window.resize(240, 60);
    window.show();
    QVERIFY(XDesktop::activate(&window));
    QDialog first(&window);
    QDialog next(&window);
    auto* name = new QLineEdit(&next);
    name->setGeometry(10, 10, 180, 30);
    first.resize(200, 80);
    next.resize(200, 80);
    CloseLeftOpen leftOpen(15000);
    // From the start of the typing: when it ended, when the next box took
    // the keyboard, when the letters stood whole in it.
    QElapsedTimer clock;
    bool tried = false, started = false;
    qint64 typed = -1, ready = -1, whole = -1;
    QTimer look;
    connect(&look, &QTimer::timeout, [&] {
        if (!tried) {
            if (!first.isActiveWindow())
                return;
            tried = true;
            clock.start();
            started = XDesktop::current()->startTyping(QStringList{"Escape"} + keyNames("abc"), 0);
            return;
        }
        if (typed < 0 && !XDesktop::current()->typing())
            typed = clock.elapsed();
        if (ready < 0 && next.isActiveWindow())
            ready = clock.elapsed();
        if (whole < 0 && name->text() == QLatin1String("abc"))
            whole = clock.elapsed();
        if (typed >= 0 && whole >= 0)
            next.accept();
    });
    look.start(2);
    first.exec();
    next.exec();
    look.stop();
    QVERIFY(started);
    QCOMPARE(name->text(), QString("abc"));
    QVERIFY(XDesktop::current()->waitForTyping());
    const qint64 drained = whole - std::max(typed, ready);
    qInfo("typing ended at %lld ms, the next box took the keyboard at %lld ms, the letters whole at %lld ms: "
          "%lld ms after both",
          typed, ready, whole, drained);
    QVERIFY2(drained < 150, qPrintable(QStringLiteral("%1 ms").arg(drained)));
}

// Alt+F4 on a modal box that refuses to close: the box keeps the keyboard,
// which the window under it, blocked, never takes, and the letters typed
// next land in it.
void TestDesktopWaits::altF4OnABoxThatRefusesToCloseLeavesItTheKeyboard()
{
    struct Refusing : QDialog {
        using QDialog::QDialog;
        int refused = 0;
        void closeEvent(QCloseEvent* e) override
        {
            ++refused;
            e->ignore();
        }
    };
    // The keyboard given to a window, as the X server tells it.
    struct KeyboardTo : QAbstractNativeEventFilter {
        xcb_window_t window;
        int times = 0;
        explicit KeyboardTo(xcb_window_t w) : window(w) { qApp->installNativeEventFilter(this); }
        ~KeyboardTo() override { qApp->removeNativeEventFilter(this); }
        bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
        {
            const auto* e = static_cast<const xcb_focus_in_event_t*>(message);
            if (type == "xcb_generic_event_t" && (e->response_type & 0x7f) == XCB_FOCUS_IN && e->event == window
                && e->detail != XCB_NOTIFY_DETAIL_POINTER)
                ++times;
            return false;
        }
    };
    QWidget window;
    window.resize(240, 60);
    window.show();
    QVERIFY(XDesktop::activate(&window));
    Refusing box(&window);
    auto* name = new QLineEdit(&box);
    name->setGeometry(10, 10, 180, 30);
    box.setModal(true);
    box.resize(200, 80);
    box.show();
    QVERIFY(XDesktop::activate(&box));
    const KeyboardTo under(static_cast<xcb_window_t>(window.winId()));
    QVERIFY(XDesktop::current()->type({"alt+F4"}));
    QTRY_COMPARE(box.refused, 1);
    QVERIFY(XDesktop::current()->type(keyNames("abc")));
    QTRY_COMPARE(name->text(), QString("abc"));
    QVERIFY(box.isVisible());
    QCOMPARE(under.times, 0);
}

void TestDesktopWaits::altF4TypedAheadWithAltOnAnotherKey_data()
{
    QTest::addColumn<bool>("newKeymap");
    QTest::addColumn<bool>("holdWindowManager");
    // Held up, the window manager sends its close when it goes on, after
    // the keys.
    QTest::addRow("a new keymap, window manager held") << true << true;
    QTest::addRow("the core mapping changed, window manager held") << false << true;
    QTest::addRow("a new keymap, all at once") << true << false;
}

// The keyboard's Alt moved to another key while the program runs: Alt+F4
// typed on the stop dialog still closes it in its place, and the keys typed
// at once after it search the list.
void TestDesktopWaits::altF4TypedAheadWithAltOnAnotherKey()
{
    QFETCH(bool, newKeymap);
    QFETCH(bool, holdWindowManager);
    MasterListWindow* w = openStopList();
    QVERIFY(w);
    AltOnTheLogoKey moved(newKeymap ? AltOnTheLogoKey::Through::NewKeymap : AltOnTheLogoKey::Through::CoreRequests);
    QVERIFY(moved.moved());
    CloseLeftOpen leftOpen(10000);
    QVERIFY(MasterDataDesktop::typeIntoTheDialog<MasterRecordDialog>(
        {"F2"}, [](MasterRecordDialog*) { return QStringList{"alt+F4", "F3"} + keyNames("01\n"); }, 0,
        holdWindowManager));
    QTRY_COMPARE_WITH_TIMEOUT(columnTexts(w->spList->store(), 2), QStringList{"Alpha"}, 10000);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(w->htName->text(), QString("01"));
    QCOMPARE(GetRecordCount("station"), 2L);
    QCOMPARE(m_desktop.testApp().messages().count(), 0);
}

// F2 on the stop list, a name, F2 and Alt+C typed for the dialog it opens,
// while the window manager is held up over the 1.5 s of keys: the dialog
// stays off screen, and the keys wait for it longer than for a window on
// screen; let go, the window manager puts it there and they land in it.
void TestDesktopWaits::keysForADialogNotOnScreenYetWaitForIt()
{
    MasterListWindow* w = openStopList();
    QVERIFY(w);
    CloseLeftOpen leftOpen(15000);
    QVERIFY(XDesktop::current()->type(QStringList{"F2"} + keyNames("Nova") + QStringList{"F2", "alt+c"}, 250, true));
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), XDesktop::WindowUpMs);
    QCOMPARE(GetSQLValue("SELECT group_concat(stname) FROM station WHERE code NOT IN ('01', 'X9')").toString(),
             QString("Nova"));
}

TESSARA_DESKTOP_TEST_MAIN(TestDesktopWaits)
#include "test_desktopwaits.moc"
