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
// --compare[=N] takes the two in turns, N times each (default 9), and
// prints their medians and ratios: instructions under
//   valgrind --tool=callgrind --instr-atstart=no bench_typing_burst --compare=5
// (each run is one dump; give --callgrind-out=FILE when valgrind is given
// --callgrind-out-file=FILE), times otherwise. Needs xvfb, openbox, xdotool,
// and for --input-method ibus, ibus-hangul and dbus-x11 (scripts/deps.sh
// bench).
#include "BenchWorld.h"
#include "Measured.h"
#include "controls/HCText.h"
#include "platform/InputOrder.h"
#include "support/XDesktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>
#include <benchmark/benchmark.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstring>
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
            if (sym == 0xff0d)   // Return
                m_return = code;
            if (sym == 0xffe1)   // Shift_L
                m_shift = code;
        }
        free(map);
    }
    ~Keyboard() { xcb_disconnect(m_c); }

    // The keys of the letters (and spaces, and Enter for a newline) pressed
    // and let go, one after the other; back once the X server has taken them
    // all.
    void type(const QByteArray& letters)
    {
        for (char ch : letters)
            tap(ch == '\n' ? m_return : m_code[ch - ' ']);
        sync();
    }
    // Shift+Space: the Hangul engine's switch between Latin and Hangul.
    void switchHangul()
    {
        xcb_test_fake_input(m_c, XCB_KEY_PRESS, m_shift, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        tap(m_code[0]);
        xcb_test_fake_input(m_c, XCB_KEY_RELEASE, m_shift, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }

private:
    void tap(xcb_keycode_t k)
    {
        xcb_test_fake_input(m_c, XCB_KEY_PRESS, k, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_KEY_RELEASE, k, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    void sync() { free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    xcb_connection_t* m_c = nullptr;
    xcb_keycode_t m_code['z' - ' ' + 1] = {};
    xcb_keycode_t m_shift = 0;
    xcb_keycode_t m_return = 0;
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

struct Burst {
    double latency = 0;   // ms, last key taken by the server → its text painted
    int paints = 0;
    bool whole = false;
};

struct World {
    BenchWorld base;
    Keyboard keyboard;
    std::unique_ptr<TextBoxWindow> window;
    World()
    {
        window = std::make_unique<TextBoxWindow>();
        XDesktop::activate(window.get());
        settle();
    }
    static void settle()
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // The box emptied and shown so, nothing left to do; for a Hangul burst
    // the input method in Hangul mode.
    void empty(const Typing& typing)
    {
        window->edit->clear();
        if (typing.hangul)
            keyboard.switchHangul();
        settle();
    }
    // The input method back in Latin mode after a Hangul burst.
    void done(const Typing& typing)
    {
        if (typing.hangul) {
            keyboard.switchHangul();
            settle();
        }
    }
    // One burst into the empty box; the program handles it from when the
    // last key is in.
    Burst typeOnce(const Typing& typing)
    {
        TextBoxWindow& w = *window;
        w.paints = 0;
        w.shownAt = 0;
        w.expected = typing.text.size();
        keyboard.type(typing.keys);
        const double lastKey = nowMs(CLOCK_MONOTONIC);
        QElapsedTimer limit;
        limit.start();
        while (!w.shownAt && limit.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return Burst{w.shownAt - lastKey, w.paints, w.edit->text() == typing.text};
    }
};

World* g_world = nullptr;

void runBursts(benchmark::State& state, const Typing& typing, bool order)
{
    std::optional<InputOrder> kept;
    if (order)
        kept.emplace();
    int paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_world->empty(typing);
        state.ResumeTiming();
        const Burst b = g_world->typeOnce(typing);
        state.PauseTiming();
        g_world->done(typing);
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
void compare(const Typing& typing, int rounds)
{
    std::vector<double> latency[2], cpu[2];
    std::vector<long long> instructions[2];
    std::vector<int> paints[2];
    for (int i = 0; i < rounds; ++i) {
        for (int order = 0; order < 2; ++order) {
            std::optional<InputOrder> kept;
            if (order)
                kept.emplace();
            Burst b;
            g_world->empty(typing);
            const QByteArray label = QByteArray(typing.name) + (order ? "/order" : "/qt");
            const Times t = timed(label.constData(), [&] { b = g_world->typeOnce(typing); });
            g_world->done(typing);
            if (!b.whole) {
                std::fprintf(stderr, "%s: the text typed is not the text in the box: %s\n", label.constData(),
                             qPrintable(g_world->window->edit->text()));
                std::exit(1);
            }
            latency[order].push_back(b.latency);
            cpu[order].push_back(t.cpu);
            instructions[order].push_back(t.instructions);
            paints[order].push_back(b.paints);
        }
    }
    std::printf("%s: %d keys at once into a text box, %d rounds (medians)\n", typing.name,
                int(typing.keys.size()), rounds);
    for (int order = 1; order >= 0; --order)
        std::printf("  %-12s last key to its text on screen %.2f ms, cpu %.2f ms, paints %d\n",
                    order ? "input order" : "Qt alone", median(latency[order]), median(cpu[order]),
                    median(paints[order]));
    std::printf("  latency %+.2f ms (%.2fx), cpu ratio %.2f\n", median(latency[1]) - median(latency[0]),
                median(latency[1]) / median(latency[0]), median(cpu[1]) / median(cpu[0]));
    const long long i1 = median(instructions[1]), i0 = median(instructions[0]);
    if (i1 > 0 && i0 > 0)
        std::printf("  instructions: input order %lld, Qt alone %lld, ratio %.2f\n", i1, i0,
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
    static const std::vector<Typing> bursts = inputMethod
        ? std::vector<Typing>{letters("Latin100", 100), syllables("Hangul50", 50),
                              letters("Latin100Enter10", 100, 10), syllables("Hangul50Enter5", 50, 5)}
        : std::vector<Typing>{letters("Burst300", 300)};
    if (rounds > 0) {
        for (const Typing& typing : bursts)
            compare(typing, rounds);
        return 0;
    }
    for (const Typing& typing : bursts) {
        for (const bool order : {true, false})
            benchmark::RegisterBenchmark((QByteArray(typing.name) + (order ? "/order" : "/qt")).constData(),
                                         [&typing, order](benchmark::State& s) { runBursts(s, typing, order); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
