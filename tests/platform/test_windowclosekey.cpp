#include "support/CloseLeftOpen.h"
#include "support/Typist.h"

#include "platform/ActivationAfterModal.h"
#include "platform/WindowCloseKey.h"

#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QtTest>

namespace {
// The function keys the window's own handlers get, as a window's key
// preview sees them: installed after the close key, it is asked before it.
class PressesSeen : public QObject {
public:
    PressesSeen() { qApp->installEventFilter(this); }
    ~PressesSeen() override { qApp->removeEventFilter(this); }
    QStringList keys;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F12) {
            const QString chord = QKeySequence(k->keyCombination()).toString();
            if (keys.isEmpty() || keys.last() != chord)   // once on its way up
                keys << chord;
        }
        return false;
    }
};

// A window with a box that has the keyboard, shown and active.
struct Window {
    QWidget widget;
    QLineEdit* box = new QLineEdit(&widget);
    Window()
    {
        widget.show();
        QApplication::setActiveWindow(&widget);
        box->setFocus();
    }
};

// A child window with a box, which counts the closes asked of it and
// refuses them while told to.
class Child : public QWidget {
public:
    QLineEdit* box = new QLineEdit(this);
    QPointer<QMdiSubWindow> frame;
    int closes = 0;
    bool refuses = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++closes;
        e->setAccepted(!refuses);
    }
};

// Whether the child window closed and went.
bool gone(const QPointer<Child>& child)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !child;
}

// A main window with child windows, shown and active.
struct Program {
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    Program()
    {
        main.setCentralWidget(area);
        main.resize(800, 600);
        main.show();
        QApplication::setActiveWindow(&main);
    }
    // A child window that goes when it closes, shown, active and with the
    // keyboard in its box.
    QPointer<Child> addChild()
    {
        auto* child = new Child;
        child->frame = area->addSubWindow(child);
        child->frame->setAttribute(Qt::WA_DeleteOnClose);
        child->frame->show();
        area->setActiveSubWindow(child->frame);
        child->box->setFocus();
        return child;
    }
};
}

// Alt+F4 that reaches the program closes the window that has the keyboard,
// as a window manager's close does, and Ctrl+F4 the active child window;
// no handler of the window gets either as a key. F4 alone, Shift+F4 and
// other function keys reach them with their modifiers.
class TestWindowCloseKey : public QObject {
    Q_OBJECT
private slots:
    // As in the program: a closed dialog gives the activation back.
    void init()
    {
        m_closeKey = std::make_unique<WindowCloseKey>();
        m_afterModal = std::make_unique<ActivationAfterModal>();
    }
    void cleanup()
    {
        m_afterModal.reset();
        m_closeKey.reset();
    }

    // A window without child windows: F4 with Alt, whatever else is held,
    // closes it, and so does F4 with Ctrl.
    void theChordClosesTheWindowAndIsNoKey_data()
    {
        QTest::addColumn<QKeySequence>("chord");
        for (const char* chord : {"Alt+F4", "Alt+Shift+F4", "Ctrl+Alt+F4", "Ctrl+F4", "Ctrl+Shift+F4"})
            QTest::newRow(chord) << QKeySequence(chord);
    }
    void theChordClosesTheWindowAndIsNoKey()
    {
        QFETCH(QKeySequence, chord);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.widget));
        PressesSeen seen;
        QVERIFY(Typist::now(QKeySequence("Alt+F3"), QKeySequence("Shift+F4"), QKeySequence("F4")));
        QVERIFY(w.widget.isVisible());
        QVERIFY(Typist::now(chord));
        QVERIFY(!w.widget.isVisible());
        QCOMPARE(seen.keys, (QStringList{"Alt+F3", "Shift+F4", "F4"}));
    }

    // A window with child windows: Ctrl+F4 closes the active one through its
    // own close, which may refuse, and the next one becomes active; with
    // none left it does nothing. The window stays until Alt+F4.
    void ctrlF4ClosesTheActiveChildWindow()
    {
        Program program;
        QVERIFY(QTest::qWaitForWindowActive(&program.main));
        const QPointer<Child> first = program.addChild();
        const QPointer<Child> second = program.addChild();
        PressesSeen seen;
        QVERIFY(Typist::now(QKeySequence("Ctrl+F4")));
        QVERIFY(gone(second));
        QCOMPARE(program.area->activeSubWindow(), first->frame.data());

        first->refuses = true;
        QVERIFY(Typist::now(QKeySequence("Ctrl+Shift+F4")));
        QVERIFY(!gone(first));
        QCOMPARE(first->closes, 1);
        QVERIFY(first->frame->isVisible());
        first->refuses = false;
        QVERIFY(Typist::now(QKeySequence("Ctrl+F4")));
        QVERIFY(gone(first));
        QVERIFY(Typist::now(QKeySequence("Ctrl+F4")));
        QVERIFY(program.main.isVisible());
        QVERIFY(seen.keys.isEmpty());
        QVERIFY(Typist::now(QKeySequence("Alt+F4")));
        QVERIFY(!program.main.isVisible());
    }

    // The window that has the keyboard: a modal dialog over a child window,
    // or a drop-down open in a child window; the chord held down closes that
    // one only.
    void theWindowThatHasTheKeyboardClosesOnly_data()
    {
        QTest::addColumn<QKeySequence>("chord");
        QTest::addColumn<bool>("dropDown");
        QTest::addColumn<int>("repeats");
        for (const char* chord : {"Alt+F4", "Ctrl+F4"}) {
            QTest::addRow("%s, dialog", chord) << QKeySequence(chord) << false << 0;
            QTest::addRow("%s, dialog, the chord held", chord) << QKeySequence(chord) << false << 3;
            QTest::addRow("%s, drop-down", chord) << QKeySequence(chord) << true << 0;
        }
    }
    void theWindowThatHasTheKeyboardClosesOnly()
    {
        QFETCH(QKeySequence, chord);
        QFETCH(bool, dropDown);
        QFETCH(int, repeats);
        Program program;
        QVERIFY(QTest::qWaitForWindowActive(&program.main));
        const QPointer<Child> child = program.addChild();
        QDialog dialog(&program.main);
        auto* combo = new QComboBox(dropDown ? static_cast<QWidget*>(child) : &dialog);
        combo->addItems({"가", "나"});
        combo->show();
        PressesSeen seen;
        Typist typist;
        typist.queueHeld(chord, repeats);
        if (dropDown) {
            combo->setFocus();
            combo->showPopup();
            QTRY_VERIFY(QApplication::activePopupWidget());
            QVERIFY(typist.drain());
            QVERIFY(!QApplication::activePopupWidget());
        } else {
            const CloseLeftOpen leftOpen;
            QTimer::singleShot(0, combo, [combo] { combo->setFocus(); });
            QCOMPARE(dialog.exec(), int(QDialog::Rejected));
            // The repeats after the dialog went reach the window.
            QVERIFY(typist.drain());
            QCOMPARE(QApplication::activeWindow(), &program.main);
        }
        QVERIFY(program.main.isVisible());
        QVERIFY(child && child->frame->isVisible());
        QCOMPARE(child->closes, 0);
        QVERIFY(seen.keys.isEmpty());
    }

private:
    std::unique_ptr<WindowCloseKey> m_closeKey;
    std::unique_ptr<ActivationAfterModal> m_afterModal;
};

QTEST_MAIN(TestWindowCloseKey)
#include "test_windowclosekey.moc"
