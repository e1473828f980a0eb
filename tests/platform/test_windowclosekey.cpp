#include "support/CloseLeftOpen.h"
#include "support/Typist.h"

#include "platform/ActivationAfterModal.h"
#include "platform/WindowCloseKey.h"

#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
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
        const auto* k = static_cast<QKeyEvent*>(e);
        if (e->type() == QEvent::KeyPress && watched->isWidgetType() && k->key() >= Qt::Key_F1
            && k->key() <= Qt::Key_F12) {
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
}

// Alt+F4 that reaches the program closes the window that has the keyboard,
// as a window manager's close does, and no handler of the window gets it as
// a key; other function keys reach them with their modifiers.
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

    void theChordClosesTheWindowAndIsNoKey()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.widget));
        PressesSeen seen;
        QVERIFY(Typist::now(QKeySequence("Alt+F3"), QKeySequence("Shift+F4"), QKeySequence("Ctrl+F4")));
        QVERIFY(w.widget.isVisible());
        QVERIFY(Typist::now(QKeySequence("Alt+F4")));
        QVERIFY(!w.widget.isVisible());
        QCOMPARE(seen.keys, (QStringList{"Alt+F3", "Shift+F4", "Ctrl+F4"}));
    }

    // The window that has the keyboard: a modal dialog over the window, or a
    // drop-down open in it; the chord held down closes that one only.
    void theWindowThatHasTheKeyboardClosesOnly_data()
    {
        QTest::addColumn<bool>("dropDown");
        QTest::addColumn<int>("repeats");
        QTest::newRow("dialog") << false << 0;
        QTest::newRow("dialog, the chord held") << false << 3;
        QTest::newRow("drop-down") << true << 0;
    }
    void theWindowThatHasTheKeyboardClosesOnly()
    {
        QFETCH(bool, dropDown);
        QFETCH(int, repeats);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.widget));
        QDialog dialog(&w.widget);
        auto* combo = new QComboBox(dropDown ? &w.widget : &dialog);
        combo->addItems({"가", "나"});
        PressesSeen seen;
        Typist typist;
        typist.queueHeld(QKeySequence("Alt+F4"), repeats);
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
            QCOMPARE(QApplication::activeWindow(), &w.widget);
        }
        QVERIFY(w.widget.isVisible());
        QVERIFY(seen.keys.isEmpty());
    }

private:
    std::unique_ptr<WindowCloseKey> m_closeKey;
    std::unique_ptr<ActivationAfterModal> m_afterModal;
};

QTEST_MAIN(TestWindowCloseKey)
#include "test_windowclosekey.moc"
