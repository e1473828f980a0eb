#include "platform/InputOrder.h"
#include "platform/x11/WindowManagerAnswer.h"
#include "platform/x11/XcbConnection.h"
#include "support/StandInWindowManager.h"
#include "support/XDesktop.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <xcb/xcb.h>

namespace {
// The window that has the X server's keyboard.
xcb_window_t keyboardWindow()
{
    xcb_connection_t* c = XcbConnection();
    auto* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
    free(reply);
    return focus;
}
}

// The program on the second screen of a display of two: the window manager
// that counts for it is the one of its own screen.
class TestProgramScreen : public QObject {
    Q_OBJECT
private slots:
    void itGivesItsWindowsTheKeyboardWhenNoneRunsOnItsScreen_data()
    {
        QTest::addColumn<int>("windowManagerScreen");
        QTest::addColumn<bool>("given");
        QTest::addRow("a window manager on the other screen only") << 0 << true;
        QTest::addRow("a window manager on the program's screen") << 1 << false;
    }
    // A window shown is given the keyboard by the program when no window
    // manager runs on its screen, and left to the window manager there
    // when one does.
    void itGivesItsWindowsTheKeyboardWhenNoneRunsOnItsScreen()
    {
        QFETCH(int, windowManagerScreen);
        QFETCH(bool, given);
        // It leaves a window coming on screen to the program.
        StandInWindowManager windowManager(StandInWindowManager::Keyboard::Left);
        QVERIFY(windowManager.start(windowManagerScreen));
        InputOrder order;
        QWidget window;
        window.setGeometry(100, 100, 200, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(keyboardWindow() == static_cast<xcb_window_t>(window.winId()), given);
    }

    // The question asked after a chord the window manager took goes to the
    // window manager of the program's screen, which answers it.
    void theWindowManagerOfItsScreenAnswersTheQuestionAfterAChord()
    {
        StandInWindowManager windowManager;
        QVERIFY(windowManager.start(1));
        // Asked over a connection of the test's, whose events Qt does not
        // read, of the root the program's input order asks.
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(c));
        bool answered = false;
        {
            WindowManagerAnswer answer(c, XcbRootWindow());
            const uint64_t question = answer.ask();
            XDesktop::processEventsWhile(
                [&] {
                    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
                        if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
                            && answer.see(*reinterpret_cast<const xcb_property_notify_event_t*>(e)))
                            answered = answer.answered(question);
                        free(e);
                    }
                    return !answered;
                },
                5000);
        }
        xcb_disconnect(c);
        QVERIFY2(answered, "the window manager of the program's screen answered within 5 s");
    }
};

int main(int argc, char** argv)
{
    XDesktop desktop;
    const QString error = desktop.start(XDesktop::Input::Keyboard, XDesktop::WindowManager::None, XDesktop::Screens::Two);
    if (!error.isEmpty()) {
        fprintf(stderr, "No desktop: %s\n", qPrintable(error));
        return 1;
    }
    InputOrder::prepare();
    QApplication app(argc, argv);
    TestProgramScreen tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "test_programscreen.moc"
