#include "app/MasterDataDesktop.h"
#include "support/CloseLeftOpen.h"

#include "controls/HCText.h"
#include "core/db/DataAccess.h"
#include "masterdata/editors/MasterRecordDialog.h"
#include "masterdata/lists/MasterListWindow.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <ctime>

// How long input that waited waits, on a real X server with a window
// manager: it goes on as fast as the server hands it back once a window can
// take it, no longer than a bound when what it waits for does not come, and
// waiting costs no processor time.
class TestDesktopWaits : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lettersTypedAheadOfTheDialogGoOnAtOnce_data();
    void lettersTypedAheadOfTheDialogGoOnAtOnce();
    void keysAfterAChordGoOnWhileTheWindowManagerIsHeld();
    void keysAfterABoxClosedInALoopNotItsOwnGoOn();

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
// The processor time this thread has used.
qint64 threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}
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
        if (typed >= 0 && nameTyped(d) == letters) {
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
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 15000);
    QVERIFY2(whole >= 0, "the letters stood whole in the dialog");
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
// while another loop runs (as a menu's): the letters typed at once after it
// wait for that loop to return half a second at most, then go on while it
// still runs; and that wait sleeps.
void TestDesktopWaits::keysAfterABoxClosedInALoopNotItsOwnGoOn()
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(10, 10, 200, 30);
    window.resize(240, 60);
    window.show();
    QVERIFY(XDesktop::activate(&window));
    edit->setFocus();
    QDialog box(&window);
    box.setModal(true);
    box.resize(200, 80);
    box.show();
    QVERIFY(XDesktop::activate(&box));
    QElapsedTimer sinceClosed;
    qint64 cpuAtClose = 0, tookMs = -1, cpuMs = -1;
    connect(&box, &QDialog::finished, [&] {
        sinceClosed.start();
        cpuAtClose = threadCpuMs();
    });
    QEventLoop other;
    QTimer look;
    connect(&look, &QTimer::timeout, [&] {
        if (edit->text() != QLatin1String("abc"))
            return;
        tookMs = sinceClosed.elapsed();
        cpuMs = threadCpuMs() - cpuAtClose;
        other.quit();
    });
    look.start(5);
    bool typed = false;
    QTimer::singleShot(0, &other, [&] {
        typed = XDesktop::current()->type(QStringList{"Escape"} + keyNames("abc"), 0);
    });
    QTimer::singleShot(4000, &other, &QEventLoop::quit);
    other.exec();
    QVERIFY(typed);
    QVERIFY(!box.isVisible());
    QVERIFY2(tookMs >= 0, "the letters went on while the other loop ran");
    qInfo("the letters went on %lld ms after the box closed, at %lld ms of processor time", tookMs, cpuMs);
    QVERIFY2(cpuMs * 4 < tookMs,
             qPrintable(QStringLiteral("%1 ms of processor time in %2 ms").arg(cpuMs).arg(tookMs)));
}

TESSARA_DESKTOP_TEST_MAIN(TestDesktopWaits)
#include "test_desktopwaits.moc"
