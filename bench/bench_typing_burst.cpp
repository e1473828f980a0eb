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
// --compare[=N] takes the two in turns, N times each (default 9), and
// prints their medians and ratios (a round whose text Qt alone got wrong,
// as it may under load, is counted and left out; a wrong text with the
// input order ends the run): instructions under
//   valgrind --tool=callgrind --instr-atstart=no bench_typing_burst --compare=5
// (each run is one dump; give --callgrind-out=FILE when valgrind is given
// --callgrind-out-file=FILE), times otherwise. Needs xvfb, openbox, xdotool,
// and for --input-method ibus, ibus-hangul and dbus-x11 (scripts/deps.sh
// bench).
#include "BenchWorld.h"
#include "Measured.h"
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
#include "support/MainWindowHost.h"
#include "support/XDesktop.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QThread>
#include <QTimer>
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
// The keyboard of a client of its own, typing through XTest.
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
    }
    ~Keyboard() { xcb_disconnect(m_c); }

    // Keys that are no letter.
    enum Key { Return, Shift, Alt, F2, F4 };
    // A key, with Alt held when `alt`.
    struct Chord {
        Key key;
        bool alt = false;
    };

    // The chords, then the keys of the letters (and spaces, and Enter for a
    // newline), pressed and let go one after the other; back once the X
    // server has taken them all.
    void type(const QByteArray& letters, const std::vector<Chord>& before = {})
    {
        for (const Chord& chord : before) {
            if (chord.alt)
                fake(XCB_KEY_PRESS, code(Alt));
            tap(code(chord.key));
            if (chord.alt)
                fake(XCB_KEY_RELEASE, code(Alt));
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

private:
    struct Named {
        xcb_keysym_t sym;
        xcb_keycode_t code = 0;
    };

    xcb_keycode_t code(Key key) const { return m_named[key].code; }
    void fake(uint8_t type, xcb_keycode_t k)
    {
        xcb_test_fake_input(m_c, type, k, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    void tap(xcb_keycode_t k)
    {
        fake(XCB_KEY_PRESS, k);
        fake(XCB_KEY_RELEASE, k);
    }
    void sync() { free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    xcb_connection_t* m_c = nullptr;
    xcb_keycode_t m_code['z' - ' ' + 1] = {};
    // By Key: Return, Shift_L, Alt_L, F2, F4.
    Named m_named[5] = {{0xff0d}, {0xffe1}, {0xffe9}, {0xffbf}, {0xffc1}};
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
// order and with Qt alone.
struct Mode {
    Typing typing;
    Ahead ahead = Ahead::Nothing;

    bool intoDialog() const { return ahead != Ahead::Nothing; }
    // 1: typed ahead, or with the input order.
    const char* part(int which) const
    {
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
};

struct Burst {
    // ms, from when the box could take the keys, all typed, to its text
    // painted whole.
    double latency = 0;
    int paints = 0;
    bool whole = false;
    QString text;   // what the box showed
};

// The stop list in the program's main window, over a database of its own,
// with the program's input habits (access keys, the activation given back
// after a dialog); F2 on it opens the stop's add dialog.
class StopList {
public:
    explicit StopList(BenchWorld& base)
    {
        QDir(base.dir.path()).mkpath(QStringLiteral("DBS"));
        const QString db = base.dir.filePath(QStringLiteral("DBS/dbMain.db"));
        DatabaseCreator::create(db, QStringLiteral(TESSARA_SCHEMA_DIR_DEFAULT "/schema.sql"));
        OpenDB(db, QString());
        app().gDBFile = db;
        app().gUserCode = QStringLiteral("00");
        app().setLauncher(m_launcher);
        // The notices' program, never started (the launcher records it).
        QFile(base.dir.filePath(QStringLiteral("Nimbrel.exe"))).open(QIODevice::WriteOnly);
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
    ImmediateAccessKeys m_accessKeys;
    ActivationAfterModal m_afterModal;
    RecordingLauncher m_launcher;
    std::unique_ptr<MainWindowHost> m_host;
    MasterListWindow* m_list = nullptr;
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
    std::unique_ptr<StopList> stops;

    static constexpr int SettleMs = 200;
    static void settle()
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < SettleMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // The box emptied and shown so, or the stop list holding the keyboard,
    // nothing left to do; for a Hangul burst the input method in Hangul
    // mode.
    void empty(const Mode& mode)
    {
        if (mode.intoDialog()) {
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
    // The input method back in Latin mode after a Hangul burst.
    void done(const Mode& mode)
    {
        if (mode.typing.hangul) {
            keyboard.switchHangul();
            settle();
        }
    }
    // One burst: into the empty box, the program handling it from when the
    // last key is in; or into the add dialog.
    Burst typeOnce(const Mode& mode, int which)
    {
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
                keyboard.type(typing.keys, {{Keyboard::F4, true}, {Keyboard::F2}});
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
            state.SkipWithError("the text typed is not the text in the box");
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
        for (int which = 0; which < 2; ++which) {
            std::optional<InputOrder> kept;
            if (mode.withInputOrder(which))
                kept.emplace();
            Burst b;
            g_world->empty(mode);
            const QByteArray label = mode.label(which);
            const Times t = timed(label.constData(), [&] { b = g_world->typeOnce(mode, which); });
            g_world->done(mode);
            if (!b.whole) {
                std::fprintf(stderr, "%s: the text typed is not the text in the box: %s\n", label.constData(),
                             qPrintable(b.text));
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
    std::printf("%s: %d keys at once into %s, %d rounds (medians)\n", mode.typing.name,
                int(mode.typing.keys.size()), mode.intoDialog() ? "the stop's add dialog" : "a text box", rounds);
    if (qtWrong > 0)
        std::printf("  %s: the text in the box was not the text typed in %d rounds, left out\n", mode.title(0),
                    qtWrong);
    if (latency[0].empty() || latency[1].empty()) {
        std::fflush(stdout);
        return;
    }
    for (int which = 1; which >= 0; --which)
        std::printf("  %-12s %s to its text on screen %.2f ms, cpu %.2f ms, paints %d\n", mode.title(which),
                    mode.from(which), median(latency[which]), median(cpu[which]), median(paints[which]));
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
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--compare") == 0)
            rounds = 9;
        else if (std::strncmp(argv[i], "--compare=", 10) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--callgrind-out=", 16) == 0)
            setCallgrindOutFile(QByteArray(argv[i] + 16));
        else if (std::strcmp(argv[i], "--input-method") == 0)
            inputMethod = true;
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
    if (rounds > 0) {
        for (const Mode& mode : modes)
            compare(mode, rounds);
        return 0;
    }
    for (const Mode& mode : modes) {
        for (const int which : {1, 0})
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
