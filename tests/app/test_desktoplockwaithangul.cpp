#include "app/TripVoucherDesktop.h"
#include "support/CloseLeftOpen.h"
#include "vouchers/LockAtEachWrite.h"

#include <QTest>

// Trip-voucher lines typed through the desktop's input method (ibus with
// its Hangul engine) while each write waits for another computer's lock: a
// stop's name composed in Hangul during the waits is stored whole.
class TestDesktopLockWaitHangul : public QObject, private TripVoucherDesktop {
    Q_OBJECT
private slots:
    void init() { openOnTheDesktop(); }
    void cleanup() { closeOnTheDesktop(); }

    void hangulTypedThroughWaitsIsStoredWhole_data();
    void hangulTypedThroughWaitsIsStoredWhole();
};

void TestDesktopLockWaitHangul::hangulTypedThroughWaitsIsStoredWhole_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("holdMs");
    for (int hold : {500, 1000})
        for (int delay : {0, 40})
            QTest::addRow("%d ms a key, each write held %d ms", delay, hold) << delay << hold;
}

// The first line in Latin mode; the second line's stop typed by its name,
// 시청, in Hangul mode (Shift+Space), Enter ending the syllable, then back to
// Latin mode for its numbers.
void TestDesktopLockWaitHangul::hangulTypedThroughWaitsIsStoredWhole()
{
    QFETCH(int, delayMs);
    QFETCH(int, holdMs);
    LockAtEachWrite other(m_app->mainDbPath(), holdMs);
    CloseLeftOpen leftOpen(10000);
    const QStringList keys = lineKeys("s1", "1200", "3", "100") + QStringList{"shift+space"} + keyNames("tlcjd")
                             + QStringList{"Return", "shift+space"} + lineKeys("", "900", "2", "50").mid(1);
    QVERIFY(XDesktop::current()->type(keys, delayMs));
    QTRY_COMPARE_WITH_TIMEOUT(lastVoucherLines(),
                              (QStringList{"1 S1 08:00 1200 3 3600 100 3700", "2 S2 08:30 900 2 1800 50 1850"}),
                              8 * holdMs + 10000);
    QTRY_COMPARE_WITH_TIMEOUT(activeCell(), QPoint(TripCol::Stop, 3), 10000);
    QCOMPARE(other.writesHeld(), 8);
    QCOMPARE(m_app->messages().count(), 0);
}

TESSARA_DESKTOP_TEST_MAIN_WITH(TestDesktopLockWaitHangul, Hangul)
#include "test_desktoplockwaithangul.moc"
