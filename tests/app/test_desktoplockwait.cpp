#include "app/MasterDataDesktop.h"
#include "app/TripVoucherDesktop.h"
#include "support/CloseLeftOpen.h"
#include "support/RealMessageBoxes.h"
#include "vouchers/LockAtEachWrite.h"

#include "platform/UserNotice.h"
#include "platform/widgets/PictureButton.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

// Trip-voucher lines typed through the X server while another computer
// holds the database's write lock, as a clerk types them: the keys, clicks
// and closes made while a write waits wait with it and go on in order once
// it is done; when it fails, its message takes none of what was typed
// before it appeared.
class TestDesktopLockWait : public QObject, private TripVoucherDesktop {
    Q_OBJECT
private slots:
    void init() { openOnTheDesktop(); }
    void cleanup();

    void keysTypedThroughWaitsLandAsTyped_data();
    void keysTypedThroughWaitsLandAsTyped();
    void aWaitThatFailsDropsWhatWasTypedBeforeItsMessage();
    void theBusyPointerShowsThroughTheWait();
    void aCloseMadeDuringAWaitActsAfterItOnce_data();
    void aCloseMadeDuringAWaitActsAfterItOnce();
    void linesTypedWhileAnotherProgramWrites();
};

namespace {
const QStringList twoLines{"1 S1 08:00 1200 3 3600 100 3700", "2 S2 08:30 900 2 1800 50 1850"};

// The pointer's shape as the X server shows it, read over a connection of
// the test's own (XFixes): each shape has a number of its own, and so has
// each frame of an animated one (the busy pointer's theme animates it).
class ServerPointer {
public:
    ServerPointer() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        auto* version = xcb_xfixes_query_version_reply(m_connection, xcb_xfixes_query_version(m_connection, 4, 0),
                                                       nullptr);
        m_ok = version != nullptr;
        free(version);
    }
    ~ServerPointer() { xcb_disconnect(m_connection); }
    ServerPointer(const ServerPointer&) = delete;
    ServerPointer& operator=(const ServerPointer&) = delete;

    bool ok() const { return m_ok; }
    uint32_t shape() const
    {
        auto* image = xcb_xfixes_get_cursor_image_reply(m_connection, xcb_xfixes_get_cursor_image(m_connection),
                                                        nullptr);
        const uint32_t serial = image ? image->cursor_serial : 0;
        free(image);
        return serial;
    }

private:
    xcb_connection_t* m_connection;
    bool m_ok = false;
};

// The keys that reach a message box's window, by name.
class KeysToMessageBoxes : public QObject {
public:
    KeysToMessageBoxes() { qApp->installEventFilter(this); }
    QStringList keys;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (e->type() == QEvent::KeyPress && box && watched == box->windowHandle())
            keys << QKeySequence(static_cast<QKeyEvent*>(e)->key()).toString();
        return false;
    }
};

// Counts the close events a window takes.
class Closes : public QObject {
public:
    explicit Closes(QObject* window) { window->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        count += e->type() == QEvent::Close ? 1 : 0;
        return false;
    }
};
}

void TestDesktopLockWait::cleanup()
{
    setRefusedKeyBeepHook({});
    closeOnTheDesktop();
}

void TestDesktopLockWait::keysTypedThroughWaitsLandAsTyped_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("holdMs");
    for (int hold : {50, 200, 1000})
        for (int delay : {0, 40})
            QTest::addRow("%d ms a key, each write held %d ms", delay, hold) << delay << hold;
}

// Two lines typed while each of their writes waits for the other computer:
// every digit, Tab and Enter lands where it was typed.
void TestDesktopLockWait::keysTypedThroughWaitsLandAsTyped()
{
    QFETCH(int, delayMs);
    QFETCH(int, holdMs);
    LockAtEachWrite other(m_app->mainDbPath(), holdMs);
    CloseLeftOpen leftOpen(10000);
    QVERIFY(XDesktop::current()->type(lineKeys("s1", "1200", "3", "100") + lineKeys("s2", "900", "2", "50"), delayMs));
    QTRY_COMPARE_WITH_TIMEOUT(lastVoucherLines(), twoLines, 8 * holdMs + 10000);
    QTRY_COMPARE_WITH_TIMEOUT(activeCell(), QPoint(TripCol::Stop, 3), 10000);
    QCOMPARE(other.writesHeld(), 8);   // stop, fare, tickets and cash of each
    QCOMPARE(m_app->messages().count(), 0);
}

// The stop's write waits past its time-out: the fare, the tickets and an
// Enter typed while it waits are dropped, one beep saying so (the Enter
// would have answered the box that says why), and the stop cell is empty
// again. Once the box is up, Enter answers it, and the line typed again,
// its writes now waiting 200 ms each, lands as typed.
void TestDesktopLockWait::aWaitThatFailsDropsWhatWasTypedBeforeItsMessage()
{
    RealMessageBoxes boxes;
    CloseLeftOpen leftOpen(10000);
    int beeps = 0;
    setRefusedKeyBeepHook([&] { ++beeps; });
    const KeysToMessageBoxes toTheBox;
    LockAtEachWrite other(m_app->mainDbPath(), -1);
    app().conn()->setBusyTimeout(600);
    QVERIFY(MasterDataDesktop::typeIntoTheDialog<QMessageBox>(
        keyNames("s1\n1200\t3\n"),
        [&](QMessageBox*) {
            other.setHoldMs(200);
            other.letGo();
            return QStringList{"Return"} + lineKeys("s1", "900", "2", "50");
        },
        40, false));
    QTRY_COMPARE_WITH_TIMEOUT(lastVoucherLines(), QStringList{"1 S1 08:00 900 2 1800 50 1850"}, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(activeCell(), QPoint(TripCol::Stop, 2), 10000);
    QCOMPARE(boxes.shown(), 1);
    QVERIFY(boxes.texts().value(0).startsWith("다른 컴퓨터가 데이터베이스를 사용하고 있어 입력한 값을 저장하지 못했습니다."));
    QCOMPARE(toTheBox.keys, QStringList{"Return"});
    QCOMPARE(beeps, 1);
}

// The pointer over the grid while the stop's write waits 2 s, as the X
// server shows it at each pause of the wait (every 50 ms): another than the
// grid's own from the first pause to the last, the grid's own again once
// the write is done.
void TestDesktopLockWait::theBusyPointerShowsThroughTheWait()
{
    const ServerPointer pointer;
    QVERIFY(pointer.ok());
    const QPoint overGrid = m_w->spList->mapToGlobal(m_w->spList->rect().center());
    QCOMPARE(QProcess::execute("xdotool", {"mousemove", QString::number(overGrid.x()), QString::number(overGrid.y())}),
             0);
    const auto back = qScopeGuard([] { QProcess::execute("xdotool", {"mousemove", "1279", "1023"}); });
    QTRY_VERIFY_WITH_TIMEOUT(m_w->spList->underMouse(), 5000);
    const uint32_t before = pointer.shape();
    LockAtEachWrite other(m_app->mainDbPath(), 2000);
    QList<uint32_t> inWait;
    other.setOnPause([&] { inWait << pointer.shape(); });
    QVERIFY(XDesktop::current()->type(keyNames("s1\n"), 0));
    QTRY_COMPARE_WITH_TIMEOUT(activeCell(), QPoint(TripCol::Price, 1), 10000);
    const uint32_t after = pointer.shape();
    QCOMPARE(other.writesHeld(), 1);
    // Fewer on a busy machine, each pause taking longer.
    QVERIFY2(inWait.size() >= 10, qPrintable(QString::number(inWait.size())));
    QVERIFY2(!inWait.contains(before), qPrintable(QString::number(inWait.indexOf(before))));
    QCOMPARE(after, before);
}

void TestDesktopLockWait::aCloseMadeDuringAWaitActsAfterItOnce_data()
{
    QTest::addColumn<QString>("close");
    QTest::addColumn<bool>("mainWindow");   // what it closes; else the voucher
    QTest::newRow("Ctrl+F4") << "ctrl+F4" << false;
    QTest::newRow("닫기 clicked") << "" << false;
    QTest::newRow("Alt+F4, by the window manager") << "alt+F4" << true;
}

// The stop, the fare and a close made at once while the stop's write
// waits: once it is done the fare is typed and the window closes, once,
// which ends the fare's edit and stores it.
void TestDesktopLockWait::aCloseMadeDuringAWaitActsAfterItOnce()
{
    QFETCH(QString, close);
    QFETCH(bool, mainWindow);
    LockAtEachWrite other(m_app->mainDbPath(), 500);
    // The voucher window goes once closed.
    const QPointer<QWidget> window = mainWindow ? static_cast<QWidget*>(&m_main->window()) : m_w.data();
    Closes closes(window);
    const CloseRequests requests;
    QVERIFY(XDesktop::current()->type(keyNames("s1\n1200") + QStringList{close.isEmpty() ? clickAt(m_w->btnClose) : close}, 0));
    QTRY_VERIFY_WITH_TIMEOUT(!window || !window->isVisible(), 10000);
    QCOMPARE(closes.count, 1);
    QCOMPARE(requests.count(), mainWindow ? 1 : 0);
    QTRY_COMPARE_WITH_TIMEOUT(lastVoucherLines(), QStringList{"1 S1 08:00 1200 0 0 0 0"}, 5000);
}

// Another program on the same file writes again and again, holding the lock
// 150 ms every 400 ms, as a second computer typing does: three lines typed
// at 40 ms a key meanwhile land as typed, some of their writes having
// waited for it.
void TestDesktopLockWait::linesTypedWhileAnotherProgramWrites()
{
    QProcess otherProgram;
    otherProgram.start(TESSARA_OTHER_COMPUTER, {m_app->mainDbPath(), "150", "400"});
    QVERIFY(otherProgram.waitForStarted(5000));
    QVERIFY(otherProgram.waitForReadyRead(5000));
    QCOMPARE(otherProgram.readLine().trimmed(), QByteArray("writing"));
    const auto otherStops = qScopeGuard([&] {
        otherProgram.closeWriteChannel();
        otherProgram.waitForFinished(5000);
    });
    int waits = 0;
    Connection::setBusyPause([&](int ms) {
        ++waits;
        QThread::msleep(ulong(ms));
    });
    const auto stop = qScopeGuard([] { Connection::setBusyPause({}); });
    QVERIFY(XDesktop::current()->type(lineKeys("s1", "1200", "3", "100") + lineKeys("s2", "900", "2", "50")
                                      + lineKeys("s3", "800", "1", "20")));
    QTRY_COMPARE_WITH_TIMEOUT(lastVoucherLines(), twoLines + QStringList{"3 S3 09:10 800 1 800 20 820"}, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(activeCell(), QPoint(TripCol::Stop, 4), 10000);
    otherProgram.closeWriteChannel();
    QVERIFY(otherProgram.waitForFinished(5000));
    QVERIFY(otherProgram.readAll().trimmed().toInt() > 2);   // it wrote on meanwhile
    QVERIFY(waits > 0);
    QCOMPARE(m_app->messages().count(), 0);
}

TESSARA_DESKTOP_TEST_MAIN(TestDesktopLockWait)
#include "test_desktoplockwait.moc"
