#include "platform/UserNotice.h"
#include "platform/x11/DroppedInput.h"

#include <QTest>

namespace {
// Just before the server's clock wraps, and just after.
constexpr xcb_timestamp_t BeforeWrap = 0xfffffff0;
constexpr xcb_timestamp_t AfterWrap = 0x10;

// One step: "drop@T" drops what was made up to T; "new@T" is an event the
// server sends now, made at T; an event is its kind (kp, kr: a key pressed,
// let go; bp, br: a button; mv: the pointer moved), its key or button and
// its time: "kp1@900".
struct Step {
    QString kind;
    uint8_t detail = 0;
    xcb_timestamp_t time = 0;
};

Step parse(const QString& text)
{
    const QStringList parts = text.split('@');
    const QString head = parts.value(0);
    Step s;
    s.kind = head.left(head.startsWith("drop") ? 4 : head.startsWith("new") ? 3 : 2);
    s.detail = uint8_t(head.mid(s.kind.size()).toUInt());
    s.time = parts.value(1).toUInt(nullptr, 0);
    return s;
}

XcbInputEvent inputOf(const Step& s)
{
    static const QHash<QString, uint8_t> types{{"kp", XCB_KEY_PRESS},     {"kr", XCB_KEY_RELEASE},
                                               {"bp", XCB_BUTTON_PRESS},  {"br", XCB_BUTTON_RELEASE},
                                               {"mv", XCB_MOTION_NOTIFY}, {"new", XCB_MOTION_NOTIFY}};
    XcbInputEvent e{};
    e.raw.response_type = types.value(s.kind);
    e.raw.detail = s.detail;
    e.raw.time = s.time;
    return e;
}
}

// The input made up to a failure is dropped, one beep saying so, and so
// are the releases of what was dropped whenever they come; what was made
// later goes on, also as the server's clock wraps.
class TestDroppedInput : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { setRefusedKeyBeepHook({}); }

    void inputMadeUpToAFailureIsDropped_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("gone");   // the events that go on
        QTest::addColumn<int>("beeps");
        QTest::newRow("keys typed before, let go after; a key typed after")
            << QStringList{"drop@1000", "kp1@900", "kp2@950", "kr1@1100", "kp3@1100", "kr2@1120", "kr3@1150"}
            << QStringList{"kp3@1100", "kr3@1150"} << 1;
        QTest::newRow("two failures, each said once")
            << QStringList{"drop@1000", "kp1@900", "bp1@950", "drop@2000", "kp2@1900", "kp3@1950"}
            << QStringList{} << 2;
        QTest::newRow("a key pressed and taken before the failure, let go after it")
            << QStringList{"kp1@900", "drop@1000", "kr1@1100"} << QStringList{"kp1@900", "kr1@1100"} << 0;
        QTest::newRow("a click and a drag before, the release after; the next click")
            << QStringList{"drop@1000", "bp1@950", "mv@960", "br1@1050", "mv@1060", "bp1@1070", "br1@1080"}
            << QStringList{"mv@1060", "bp1@1070", "br1@1080"} << 1;
        QTest::newRow("the wheel turned before, without a sound")
            << QStringList{"drop@1000", "bp4@950", "br4@950", "bp5@1100", "br5@1100"}
            << QStringList{"bp5@1100", "br5@1100"} << 0;
        QTest::newRow("across the clock's wrap")
            << QStringList{QString("drop@%1").arg(BeforeWrap + 8), QString("kp1@%1").arg(BeforeWrap),
                           QString("kp2@%1").arg(AfterWrap)}
            << QStringList{QString("kp2@%1").arg(AfterWrap)} << 1;
        // Passed once, the time is forgotten: half the clock's round later
        // it would look ahead of what is made then.
        QTest::newRow("forgotten once the server sends what came after it")
            << QStringList{"drop@1000", "new@1100", "kp1@2147484700"} << QStringList{"kp1@2147484700"} << 0;
        QTest::newRow("kept while only what came before it arrives")
            << QStringList{"drop@1000", "new@990", "kp1@2147484700"} << QStringList{} << 1;
    }
    void inputMadeUpToAFailureIsDropped()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, gone);
        QFETCH(int, beeps);
        int beeped = 0;
        setRefusedKeyBeepHook([&] { ++beeped; });
        DroppedInput dropped;
        QStringList went;
        for (const QString& text : steps) {
            const Step s = parse(text);
            if (s.kind == "drop")
                dropped.dropUpTo(s.time);
            else if (s.kind == "new")
                dropped.seeNew(inputOf(s));
            else if (!dropped.drops(inputOf(s)))
                went << text;
        }
        QCOMPARE(went, gone);
        QCOMPARE(beeped, beeps);
    }

    void aCloseMadeUpToAFailureIsDropped()
    {
        DroppedInput dropped;
        QVERIFY(!dropped.dropsClose(900));
        dropped.dropUpTo(1000);
        QVERIFY(dropped.dropsClose(900));
        QVERIFY(dropped.dropsClose(1000));
        QVERIFY(!dropped.dropsClose(1001));
        // One without a time (a task bar's) cannot be placed: it goes on.
        QVERIFY(!dropped.dropsClose(XCB_CURRENT_TIME));
    }
};

QTEST_MAIN(TestDroppedInput)
#include "test_droppedinput.moc"
