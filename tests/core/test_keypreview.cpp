#include "core/forms/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

// A window's key preview: it sees a key before the control does, once per
// press even while the key travels up to the parents (also when the key is
// released, or another key handled, while the handler waits), can keep the
// key from the control, and sees nothing of other windows.
class TestKeyPreview : public QObject {
    Q_OBJECT
private slots:
    void seesEachPressOnceBeforeTheControl()
    {
        QWidget form;
        auto* inner = new QWidget(&form);
        auto* edit = new QLineEdit(inner);
        QStringList seen;
        SetKeyPreview(&form, [&](KeyArgs& a) {
            seen << QStringLiteral("%1:%2").arg(a.keyCode).arg(edit->text());
            // A handler that waits on a message box: the key goes up meanwhile.
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_F4, Qt::NoModifier);
            QApplication::sendEvent(edit, &up);
        });
        QTest::keyClick(edit, Qt::Key_F4);   // ignored by the box: travels to the form
        QTest::keyClick(edit, Qt::Key_F4);
        QTest::keyClick(edit, Qt::Key_A);
        QCOMPARE(seen, (QStringList{"115:", "115:", "65:"}));
        QCOMPARE(edit->text(), QStringLiteral("a"));
    }

    // F2 opens a box, and a key typed for the window is handled in the box's
    // loop as the box goes: F2, on its way up after, counts once.
    void aKeyHandledWhileTheHandlerRunsLeavesItsPressSeen()
    {
        QWidget form;
        auto* edit = new QLineEdit(&form);
        QStringList seen;
        SetKeyPreview(&form, [&](KeyArgs& a) {
            seen << QString::number(a.keyCode);
            if (seen.size() == 1)
                QTest::keyClick(edit, Qt::Key_F3);
        });
        QTest::keyClick(edit, Qt::Key_F2);
        QCOMPARE(seen, (QStringList{"113", "114"}));
    }

    // The window goes in the handler (a box it opened let the window close):
    // the key is spent, and nothing else looks at its receiver.
    void aKeyWhoseWindowGoesInTheHandlerIsSpent()
    {
        struct Later : QObject {
            int presses = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                presses += e->type() == QEvent::KeyPress;
                return false;
            }
        } later;   // installed first: asked after the preview
        qApp->installEventFilter(&later);
        auto* form = new QWidget;
        const QPointer<QLineEdit> edit = new QLineEdit(form);
        SetKeyPreview(form, [&](KeyArgs&) { delete form; });
        QTest::keyPress(edit.data(), Qt::Key_F2);
        qApp->removeEventFilter(&later);
        QVERIFY(!edit);
        QCOMPARE(later.presses, 0);
    }

    // The handler deletes the control that had the key (a grid ending its
    // cell's edit), the window stays: every later press is seen, whether
    // its release reaches another control or none comes.
    void aControlThatGoesInTheHandlerLeavesEveryLaterPressSeen_data()
    {
        QTest::addColumn<bool>("everyPress");
        QTest::newRow("the first press's control goes") << false;
        QTest::newRow("each press's control goes") << true;
    }
    void aControlThatGoesInTheHandlerLeavesEveryLaterPressSeen()
    {
        QFETCH(bool, everyPress);
        QWidget form;
        QPointer<QLineEdit> edit = new QLineEdit(&form);
        int seen = 0;
        SetKeyPreview(&form, [&](KeyArgs&) {
            if (++seen == 1 || everyPress) {
                delete edit.data();
                edit = new QLineEdit(&form);
            }
        });
        // Each press the same as the one before but for its control: the
        // same key at the same time, as a typist's keys come in one burst.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(edit.data(), Qt::Key_F2);
        QCOMPARE(seen, 5);
    }

    void aHandlerCanKeepTheKeyAndOtherWindowsAreNotSeen()
    {
        QWidget form, other;
        auto* edit = new QLineEdit(&form);
        auto* otherEdit = new QLineEdit(&other);
        int calls = 0;
        SetKeyPreview(&form, [&](KeyArgs& a) {
            ++calls;
            if (a.keyCode == 'X')
                a.keyCode = 0;
        });
        QTest::keyClicks(edit, "xy");
        QCOMPARE(edit->text(), QStringLiteral("y"));
        QTest::keyClicks(otherEdit, "x");
        QCOMPARE(calls, 2);
    }
};

QTEST_MAIN(TestKeyPreview)
#include "test_keypreview.moc"
