#include "app/MasterDataDesktop.h"
#include "support/CloseLeftOpen.h"
#include "support/RealMessageBoxes.h"
#include "support/TwoBoxWindow.h"

#include "controls/HCText.h"
#include "masterdata/lists/MasterListWindow.h"
#include "platform/InputOrder.h"
#include "platform/x11/XcbConnection.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <xcb/xcb.h>

// Keys typed through the desktop's input method (ibus with its Hangul
// engine) on a real X server with a window manager, also held up: every
// key reaches the box it was typed for, once, in Latin and in Hangul mode,
// and a stopped input method holds the program's input one time-out at
// most.
class TestDesktopHangul : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void stopTypedAtOnceAfterAdd_data();
    void stopTypedAtOnceAfterAdd();
    void aStoppedInputMethodHoldsInputOneTimeOutAtMost();
    void afterABoxTheWindowManagerNeverGaveTheKeyboard();
    void keysTypedAtOnceAfterABoxGoThroughTheInputMethod_data();
    void keysTypedAtOnceAfterABoxGoThroughTheInputMethod();

private:
    MasterDataDesktop m_desktop;
};

void TestDesktopHangul::init()
{
    QVERIFY(m_desktop.open());
}

void TestDesktopHangul::cleanup()
{
    m_desktop.close();
}

void TestDesktopHangul::stopTypedAtOnceAfterAdd_data()
{
    QTest::addColumn<QStringList>("opening");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("holdWindowManager");
    QTest::addColumn<bool>("dialogUp");
    // The name and remark typed in Hangul mode (Shift+Space), back to Latin
    // before Alt+C; in Latin mode the input method hands every key back.
    const struct {
        const char* mode;
        QStringList keys;
        const char* stored;
    } modes[] = {
        {"Hangul", QStringList{"shift+space"} + keyNames("eowjsdur\tqlrh") + QStringList{"F2", "shift+space"},
         "대전역|비고"},
        {"Latin", keyNames("Kilo1 stop\tkm1") + QStringList{"F2"}, "Kilo1 stop|km1"},
    };
    // F2 where the list opens (on 종결자료 보기, which takes no input
    // method), or in its search box (F3), through the input method.
    const QStringList add{"F2"}, addFromSearch{"F3", "F2"};
    for (const auto& m : modes) {
        const QStringList keys = m.keys + QStringList{"alt+c"};
        for (int delay : {10, 40})
            QTest::addRow("%s, %d ms", m.mode, delay) << add << keys << m.stored << delay << false << false;
        // The input method's answers crossed the keys sent on in some runs
        // out of six: a few runs each.
        for (int run = 1; run <= 4; ++run)
            QTest::addRow("%s, window manager held, %d", m.mode, run)
                << add << keys << m.stored << 40 << true << false;
        for (int run = 1; run <= 3; ++run) {
            QTest::addRow("%s, all at once, %d", m.mode, run) << addFromSearch << keys << m.stored << 0 << false << false;
            QTest::addRow("%s, all at once, window manager held, %d", m.mode, run)
                << addFromSearch << keys << m.stored << 0 << true << false;
        }
        // Typed once the dialog is up: the keys reach the program as they
        // come, none waiting for the dialog.
        for (int run = 1; run <= 3; ++run) {
            QTest::addRow("%s, dialog up, all at once, %d", m.mode, run)
                << addFromSearch << keys << m.stored << 0 << false << true;
            QTest::addRow("%s, dialog up, all at once, window manager held, %d", m.mode, run)
                << addFromSearch << keys << m.stored << 0 << true << true;
        }
    }
}

// 추가 by F2; a name and a remark typed at once into the dialog as it
// opens, or once it is up, Tab between them, F2 to store, Alt+C to close:
// the letters before Tab go to the input method as they come, those after
// it wait for Tab's answer.
void TestDesktopHangul::stopTypedAtOnceAfterAdd()
{
    QFETCH(QStringList, opening);
    QFETCH(QStringList, keys);
    QFETCH(QString, stored);
    QFETCH(int, delayMs);
    QFETCH(bool, holdWindowManager);
    QFETCH(bool, dialogUp);
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha')");
    auto* w = openForm<MasterListWindow>("FBStop_admin");
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(w->isAncestorOf(QApplication::focusWidget()), XDesktop::WindowUpMs);
    CloseLeftOpen leftOpen(10000);
    if (dialogUp)
        QVERIFY(MasterDataDesktop::typeIntoTheDialog<QDialog>(opening, [&](QDialog*) { return keys; }, delayMs,
                                                              holdWindowManager));
    else
        QVERIFY(XDesktop::current()->type(opening + keys, delayMs, holdWindowManager));
    // The keys may still wait for the input method's answers.
    QTRY_COMPARE_WITH_TIMEOUT(GetSQLValue("SELECT group_concat(stname || '|' || bigo) FROM station WHERE code <> '01'")
                                  .toString(),
                              stored, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
}

// ibus stopped, as a hung one: letters and Enter typed into the search box
// go to it and get no answer; two clicks on 종결자료 보기 made after them
// toggle it twice within one time-out, not one time-out a key.
void TestDesktopHangul::aStoppedInputMethodHoldsInputOneTimeOutAtMost()
{
    constexpr auto timeout = std::chrono::milliseconds(1500);
    InputOrder::setInputMethodTimeout(timeout);
    const auto restore = qScopeGuard([] {
        XDesktop::current()->releaseInputMethod();
        InputOrder::setInputMethodTimeout(std::chrono::seconds(25));
    });
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha')");
    auto* w = openForm<MasterListWindow>("FBStop_admin");
    QVERIFY(w);
    w->htName->setFocus();
    QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget())
                && w->htName->isAncestorOf(QApplication::focusWidget()));
    QSignalSpy toggled(w->chkShowHidden, &QCheckBox::toggled);
    XDesktop::current()->holdInputMethod();
    const QString click = clickAt(w->chkShowHidden);
    QVERIFY(XDesktop::current()->type(keyNames("x\ny\n") + QStringList{click, click}, 0));
    QTRY_COMPARE_WITH_TIMEOUT(toggled.count(), 2, int(timeout.count()) + 2500);
}

// A box answered by Enter before the window manager gave it the keyboard,
// as on a busy desktop: Qt made the box its active window when the box's
// request for the keyboard came back (the message that says so, which here
// the test sends), while the server's keyboard stayed in the window under
// it. Tab and 주만 typed as the box goes reach that window's next box, in
// Hangul mode, and the window stays the active one.
void TestDesktopHangul::afterABoxTheWindowManagerNeverGaveTheKeyboard()
{
    TwoBoxWindow boxes;
    QWidget& window = boxes.window;
    QLineEdit* name = boxes.first;
    QLineEdit* remark = boxes.second;
    QVERIFY(boxes.showWithKeyboardInFirst());
    QWindow* under = window.windowHandle();

    // The window manager gives the box no keyboard.
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("알림"), QStringLiteral("알림"),
                                QMessageBox::Ok, &window);
    box->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    bool typed = false;
    QTimer::singleShot(0, box, [&] {
        const bool up = QTest::qWaitFor([box] { return box->windowHandle() && box->windowHandle()->isExposed(); },
                                        XDesktop::WindowUpMs);
        if (up) {
            xcb_connection_t* c = XcbConnection();
            xcb_client_message_event_t activate{};
            activate.response_type = XCB_CLIENT_MESSAGE;
            activate.format = 32;
            activate.window = static_cast<xcb_window_t>(box->windowHandle()->winId());
            activate.type = XcbAtom(c, "_NET_ACTIVE_WINDOW");
            activate.data.data32[0] = 1;
            xcb_send_event(c, false, activate.window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&activate));
            xcb_flush(c);
        }
        typed = up
                && QTest::qWaitFor([box] { return QGuiApplication::focusWindow() == box->windowHandle(); },
                                   XDesktop::WindowUpMs)
                && XDesktop::current()->startTyping(QStringList{"Return", "Tab", "shift+space"} + keyNames("wnaks")
                                                    + QStringList{"shift+space"});
        if (!typed)
            box->reject();
    });
    box->exec();
    delete box;
    QVERIFY(typed);
    QVERIFY(XDesktop::current()->waitForTyping());
    QTRY_COMPARE_WITH_TIMEOUT(name->text() + '|' + remark->text(), QString("|주만"), 10000);
    // Qt's own deactivation comes 100 ms after the box went, were it to come.
    QVERIFY(!QTest::qWaitFor([under] { return QGuiApplication::focusWindow() != under; }, 500));
}

void TestDesktopHangul::keysTypedAtOnceAfterABoxGoThroughTheInputMethod_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("holdWindowManager");
    QTest::addRow("at once") << 0 << false;
    QTest::addRow("at once, window manager held") << 0 << true;
    QTest::addRow("20 ms apart") << 20 << false;
}

// A stop named as one stored, F2: the box that refuses it; Enter, and at
// once Hangul mode on and more of the name, F2, Latin mode, Alt+C. The
// keys after the box reach the name's box through the input method.
void TestDesktopHangul::keysTypedAtOnceAfterABoxGoThroughTheInputMethod()
{
    QFETCH(int, delayMs);
    QFETCH(bool, holdWindowManager);
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha')");
    auto* w = openForm<MasterListWindow>("FBStop_admin");
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(w->isAncestorOf(QApplication::focusWidget()), XDesktop::WindowUpMs);
    RealMessageBoxes boxes;
    CloseLeftOpen leftOpen(10000);
    const QStringList afterTheBox = QStringList{"Return", "shift+space"} + keyNames("eowjsdur")
                                    + QStringList{"F2", "shift+space", "alt+c"};
    QVERIFY(MasterDataDesktop::typeIntoTheDialog<QMessageBox>(
        QStringList{"F2"} + keyNames("Alpha") + QStringList{"F2"}, [&](QMessageBox*) { return afterTheBox; },
        delayMs, holdWindowManager));
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), XDesktop::WindowUpMs);
    QCOMPARE(GetSQLValue("SELECT group_concat(stname) FROM station WHERE code <> '01'").toString(),
             QString("Alpha대전역"));
    QCOMPARE(boxes.shown(), 1);
}

TESSARA_DESKTOP_TEST_MAIN_WITH(TestDesktopHangul, Hangul)
#include "test_desktophangul.moc"
