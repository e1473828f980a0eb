/*
 * Table-driven tests feed hand-built input events and server timestamps into XcbInputQueue,
 * BlockedTimes and KeyboardClose, then compare what each reports with the row's expected result.
 * Most rows put their times on both sides of the point where the 32-bit millisecond clock passes
 * 0xffffffff and starts again at 0, so a plain numeric comparison would give a different answer
 * from the one expected. Each event is a zero-initialised struct with only the fields under test
 * filled in, and its serial records the order in which it was added.
 */
#include "platform/x11/BlockedTimes.h"
#include "platform/x11/KeyboardClose.h"
#include "platform/x11/XcbInputQueue.h"

#include <QTest>

#include <optional>

// Lets addColumn and QFETCH use an optional time as a column type; an empty one means the span or
// chord has not ended.
Q_DECLARE_METATYPE(std::optional<xcb_timestamp_t>)

namespace {
using Times = QList<xcb_timestamp_t>;

// Just before the server's clock wraps, and just after.
constexpr xcb_timestamp_t BeforeWrap = 0xfffffff0;
// Counting up from BeforeWrap, the clock passes 0xffffffff and reaches AfterWrap after 0x20 (32)
// ticks, so BeforeWrap + 8 lies 24 ticks before AfterWrap although it is numerically far larger.
constexpr xcb_timestamp_t AfterWrap = 0x10;

// The serials passed in rise in the order events are added, which keeps arrival order separate
// from server time.
XcbInputEvent input(uint8_t type, xcb_timestamp_t time, uint64_t serial)
{
    XcbInputEvent e{};
    e.raw.response_type = type;
    e.raw.time = time;
    e.serial = serial;
    return e;
}

// A server's atoms of a close request and its Alt key.
constexpr xcb_atom_t Protocols = 300;
// The same values go to KeyboardClose's constructor and into the close message built below, so the
// message matches what KeyboardClose was given to look for.
constexpr xcb_atom_t DeleteWindow = 301;
constexpr xcb_keycode_t AltKey = 64;
}

// Input waits in the order of the server's clock, a window counts as
// blocked over a span of it and a close request belongs to the Alt chord
// held over its time, also as the clock wraps (every 49.7 days of the
// server's uptime).
class TestServerTimes : public QObject {
    Q_OBJECT
private slots:
    void waitingInputKeepsTheOrderOfTheClock_data()
    {
        // Keys as they come, and last a click that the window manager held
        // for itself: it comes late with its own time.
        QTest::addColumn<Times>("keys");
        QTest::addColumn<xcb_timestamp_t>("click");
        QTest::addColumn<Times>("order");
        // The click is added after all keys, with the highest serial, so only its time can move it
        // to second place.
        QTest::newRow("a click held among keys") << Times{100, 200, 300} << xcb_timestamp_t(150)
                                                 << Times{100, 150, 200, 300};
        QTest::newRow("keys across the wrap, the click after them")
            << Times{BeforeWrap, BeforeWrap + 8, AfterWrap} << xcb_timestamp_t(AfterWrap + 8)
            << Times{BeforeWrap, BeforeWrap + 8, AfterWrap, AfterWrap + 8};
        // A numeric sort would put both BeforeWrap times last, since 0xfffffff0 and 0xfffffff8
        // exceed 0x10; the expected order instead puts the click ahead of the keys read after the
        // wrap.
        QTest::newRow("a click from before the wrap, behind keys from after it")
            << Times{BeforeWrap, AfterWrap, AfterWrap + 8} << xcb_timestamp_t(BeforeWrap + 8)
            << Times{BeforeWrap, BeforeWrap + 8, AfterWrap, AfterWrap + 8};
        QTest::newRow("a click from after the wrap, behind keys from before and after it")
            << Times{BeforeWrap, BeforeWrap + 8, AfterWrap + 8} << xcb_timestamp_t(AfterWrap)
            << Times{BeforeWrap, BeforeWrap + 8, AfterWrap, AfterWrap + 8};
    }
    void waitingInputKeepsTheOrderOfTheClock()
    {
        QFETCH(Times, keys);
        QFETCH(xcb_timestamp_t, click);
        QFETCH(Times, order);
        XcbInputQueue queue(nullptr);
        uint64_t serial = 0;
        for (const xcb_timestamp_t t : keys)
            queue.add(input(XCB_KEY_PRESS, t, ++serial));
        queue.add(input(XCB_BUTTON_PRESS, click, ++serial));
        Times waited;
        // Drains the queue front to back, so `waited` lists the times in the order the queue hands
        // the events out.
        for (; !queue.empty(); queue.dropFirst())
            waited << queue.first().time();
        QCOMPARE(waited, order);
    }

    void aWindowWasBlockedOverItsSpan_data()
    {
        // A box blocked the window from `from` to `to` (none: it still
        // does); whether a close made at `at` was made while it did.
        QTest::addColumn<xcb_timestamp_t>("from");
        QTest::addColumn<std::optional<xcb_timestamp_t>>("to");
        QTest::addColumn<xcb_timestamp_t>("at");
        QTest::addColumn<bool>("blocked");
        // An empty optional means unblocked is never called, so the window is still blocked when
        // `at` is checked.
        const std::optional<xcb_timestamp_t> stillUp;
        QTest::newRow("within a span") << xcb_timestamp_t(100) << std::optional<xcb_timestamp_t>(200)
                                       << xcb_timestamp_t(150) << true;
        QTest::newRow("after a span") << xcb_timestamp_t(100) << std::optional<xcb_timestamp_t>(200)
                                      << xcb_timestamp_t(250) << false;
        QTest::newRow("across the wrap, before it") << BeforeWrap << std::optional(AfterWrap)
                                                    << xcb_timestamp_t(BeforeWrap + 8) << true;
        // AfterWrap - 8 is 8, inside the span that runs from 0xfffffff0 through the wrap to 0x10.
        QTest::newRow("across the wrap, after it") << BeforeWrap << std::optional(AfterWrap)
                                                   << xcb_timestamp_t(AfterWrap - 8) << true;
        // BeforeWrap - 8 is 0xffffffe8, eight ticks ahead of a span that starts at 0xfffffff0.
        QTest::newRow("before a span across the wrap") << BeforeWrap << std::optional(AfterWrap)
                                                       << xcb_timestamp_t(BeforeWrap - 8) << false;
        QTest::newRow("after a span across the wrap") << BeforeWrap << std::optional(AfterWrap)
                                                      << xcb_timestamp_t(AfterWrap + 8) << false;
        QTest::newRow("still blocked since before the wrap") << BeforeWrap << stillUp << AfterWrap << true;
        QTest::newRow("before a span begun before the wrap") << BeforeWrap << stillUp
                                                            << xcb_timestamp_t(BeforeWrap - 8) << false;
        // The program had taken no input yet (XCB_CURRENT_TIME), the server
        // up for 30 days.
        constexpr xcb_timestamp_t Day30 = 30u * 24 * 3600 * 1000;
        // Day30 is 2,592,000,000 ms, more than 2^31 (2,147,483,648), so its signed 32-bit
        // difference from a span starting at 0 is negative; the row still expects the window
        // blocked.
        QTest::newRow("blocked since before any input") << xcb_timestamp_t(XCB_CURRENT_TIME) << stillUp << Day30
                                                        << true;
        // A span that begins and ends at XCB_CURRENT_TIME covers no input, so a close at Day30
        // falls outside it.
        QTest::newRow("blocked and let go before any input")
            << xcb_timestamp_t(XCB_CURRENT_TIME) << std::optional(xcb_timestamp_t(XCB_CURRENT_TIME)) << Day30
            << false;
    }
    void aWindowWasBlockedOverItsSpan()
    {
        QFETCH(xcb_timestamp_t, from);
        QFETCH(std::optional<xcb_timestamp_t>, to);
        QFETCH(xcb_timestamp_t, at);
        QFETCH(bool, blocked);
        constexpr xcb_window_t Window = 7;
        BlockedTimes times;
        times.blocked(Window, from);
        if (to)
            times.unblocked(Window, *to);
        QCOMPARE(times.wasBlocked(Window, at), blocked);
        // Window + 1 was never blocked, so every row also checks that spans are kept per window.
        QVERIFY(!times.wasBlocked(Window + 1, at));
    }

    void aCloseRequestIsTheChordsItWasMadeIn_data()
    {
        // Alt pressed at `from` and the chord taken by the window manager,
        // Alt let go at `to` (none: still held); whether a close request
        // made at `at` was made by that chord.
        QTest::addColumn<xcb_timestamp_t>("from");
        QTest::addColumn<std::optional<xcb_timestamp_t>>("to");
        QTest::addColumn<xcb_timestamp_t>("at");
        QTest::addColumn<bool>("chord");
        const std::optional<xcb_timestamp_t> stillHeld;
        QTest::newRow("within a chord") << xcb_timestamp_t(100) << std::optional<xcb_timestamp_t>(200)
                                        << xcb_timestamp_t(150) << true;
        QTest::newRow("after a chord") << xcb_timestamp_t(100) << std::optional<xcb_timestamp_t>(200)
                                       << xcb_timestamp_t(250) << false;
        QTest::newRow("across the wrap, after it") << BeforeWrap << std::optional(AfterWrap)
                                                   << xcb_timestamp_t(AfterWrap - 8) << true;
        QTest::newRow("across the wrap, before it") << BeforeWrap << std::optional(AfterWrap)
                                                    << xcb_timestamp_t(BeforeWrap + 8) << true;
        QTest::newRow("before a chord across the wrap") << BeforeWrap << std::optional(AfterWrap)
                                                        << xcb_timestamp_t(BeforeWrap - 8) << false;
        QTest::newRow("after a chord across the wrap") << BeforeWrap << std::optional(AfterWrap)
                                                       << xcb_timestamp_t(AfterWrap + 8) << false;
        QTest::newRow("still held since before the wrap") << BeforeWrap << stillHeld << AfterWrap << true;
        QTest::newRow("before a chord held since before the wrap")
            << BeforeWrap << stillHeld << xcb_timestamp_t(BeforeWrap - 8) << false;
        // AfterWrap is 32 ticks after BeforeWrap, so a close at BeforeWrap + 8 comes 24 ticks
        // before the Alt press and must not belong to its chord.
        QTest::newRow("from before the wrap, a chord held since after it")
            << AfterWrap << stillHeld << xcb_timestamp_t(BeforeWrap + 8) << false;
    }
    void aCloseRequestIsTheChordsItWasMadeIn()
    {
        QFETCH(xcb_timestamp_t, from);
        QFETCH(std::optional<xcb_timestamp_t>, to);
        QFETCH(xcb_timestamp_t, at);
        QFETCH(bool, chord);
        KeyboardClose keyboard(Protocols, DeleteWindow, {AltKey});
        // The Alt press gets serial 1, the number seeFocusOut and chordOf are expected to return
        // for this chord.
        XcbInputEvent alt = input(XCB_KEY_PRESS, from, 1);
        alt.raw.detail = AltKey;
        keyboard.see(alt);
        xcb_focus_out_event_t grab{};
        // A focus-out in grab mode marks the chord as taken by the window manager, and seeFocusOut
        // is expected to tie it to the Alt press just seen.
        grab.mode = XCB_NOTIFY_MODE_GRAB;
        QCOMPARE(keyboard.seeFocusOut(grab), std::optional<uint64_t>(1));
        if (to) {
            XcbInputEvent letGo = input(XCB_KEY_RELEASE, *to, 2);
            letGo.raw.detail = AltKey;
            // X reports the modifier state from before the event, so the release of Alt still
            // carries Mod1 in its state.
            letGo.raw.state = XCB_MOD_MASK_1;
            keyboard.see(letGo);
        }
        xcb_client_message_event_t close{};
        close.format = 32;
        close.type = Protocols;
        close.data.data32[0] = DeleteWindow;
        // An ICCCM WM_DELETE_WINDOW message carries its timestamp in the second data word, and
        // chordOf is checked against that time.
        close.data.data32[1] = at;
        QCOMPARE(keyboard.chordOf(close), chord ? std::optional<uint64_t>(1) : std::nullopt);
    }
};

QTEST_MAIN(TestServerTimes)
#include "test_servertimes.moc"
