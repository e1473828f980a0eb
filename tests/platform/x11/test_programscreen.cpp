#include "platform/InputOrder.h"
#include "platform/x11/WindowManagerAnswer.h"
#include "platform/x11/XcbConnection.h"
#include "support/XDesktop.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <xcb/xcb.h>

namespace {
// A stand-in for a window manager on one screen of the display, over a
// connection of its own: the window that the screen's root names, naming
// itself, as a window manager says that it runs; and the frame it would
// give a window, the answer to the question the program asks after a chord
// the window manager took. It puts no window on screen: the program's are
// mapped as they are shown. Gone, it leaves the root naming no window (the
// number of its window may be given to the next one).
class StandInWindowManager {
public:
    explicit StandInWindowManager(int screen) : m_c(xcb_connect(nullptr, nullptr))
    {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < screen && it.rem; ++i)
            xcb_screen_next(&it);
        if (xcb_connection_has_error(m_c) || !it.rem)
            return;
        m_root = it.data->root;
        m_window = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, m_root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        m_check = XcbAtom(m_c, "_NET_SUPPORTING_WM_CHECK");
        for (const xcb_window_t w : {m_window, m_root})
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, m_check, XCB_ATOM_WINDOW, 32, 1, &m_window);
        // The program sends its question to the root, for the window
        // manager, which watches what happens to the root's children.
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &events);
        m_request = XcbAtom(m_c, "_NET_REQUEST_FRAME_EXTENTS");
        m_extents = XcbAtom(m_c, "_NET_FRAME_EXTENTS");
        // In place once the server has answered what was asked after it.
        free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        m_reading = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_c), QSocketNotifier::Read);
        QObject::connect(m_reading.get(), &QSocketNotifier::activated, [this] { answer(); });
    }
    ~StandInWindowManager()
    {
        m_reading.reset();
        if (runs()) {
            xcb_delete_property(m_c, m_root, m_check);
            free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        }
        xcb_disconnect(m_c);
    }
    bool runs() const { return m_window != XCB_NONE; }

private:
    void answer()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
            if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE && m->type == m_request) {
                const uint32_t none[4] = {0, 0, 0, 0};
                xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m->window, m_extents, XCB_ATOM_CARDINAL, 32, 4, none);
                xcb_flush(m_c);
            }
            free(e);
        }
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_check = XCB_NONE;
    xcb_atom_t m_request = XCB_NONE;
    xcb_atom_t m_extents = XCB_NONE;
    std::unique_ptr<QSocketNotifier> m_reading;
};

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
        StandInWindowManager windowManager(windowManagerScreen);
        QVERIFY(windowManager.runs());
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
        StandInWindowManager windowManager(1);
        QVERIFY(windowManager.runs());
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
