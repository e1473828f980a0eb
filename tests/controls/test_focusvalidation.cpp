/*
 * Tests FocusValidation in one window whose first box carries a check. The check runs when the
 * focus tries to leave that box by Tab, mouse click, mnemonic, code or moveFocus. A failing check
 * keeps the focus there and swallows the click. Form builds the window and counts each call of the
 * check, and a test sets Form::pass after show() to choose the result. A button marked as not
 * causing validation runs no check, and neither do focus moves inside another window.
 */
#include "ControlWindow.h"
#include "controls/FocusValidation.h"
#include "support/TestApp.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

// A window with a checked box, a plain box, an ordinary button, a close
// button that does not cause validation and a button that takes no focus.
struct Form {
    QWidget window;
    QLineEdit* checked;
    QLineEdit* other;
    QPushButton* ok;
    QPushButton* close;
    QToolButton* noFocus;
    // What the check returns; each call also adds one to checks, so a test can count how often a
    // single action ran it.
    bool pass = false;
    int checks = 0;

    Form()
    {
        checked = new QLineEdit(&window);
        other = new QLineEdit(&window);
        ok = new QPushButton(QStringLiteral("&OK"), &window);
        close = new QPushButton(QStringLiteral("닫기"), &window);
        noFocus = new QToolButton(&window);
        noFocus->setFocusPolicy(Qt::NoFocus);
        stackIn(window, {checked, other, ok, close, noFocus});
        FocusValidation::setCausesValidation(close, false);
        // The lambda reads pass at call time, so changing f.pass later changes the outcome without
        // registering the check again.
        FocusValidation::setCheck(checked, [this] {
            ++checks;
            return pass;
        });
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        // Focus starts in the checked box, so every later focus move leaves it and runs the check.
        checked->setFocus();
        return checked->hasFocus();
    }
};

class TestFocusValidation : public QObject {
    Q_OBJECT
private slots:
    void init() { m_app = std::make_unique<TestApp>(); }
    void cleanup() { m_app.reset(); }

    void tabRunsTheCheckOnce_data();
    void tabRunsTheCheckOnce();
    void clickOnAButtonIsSwallowedWhenTheCheckFails_data();
    void clickOnAButtonIsSwallowedWhenTheCheckFails();
    void windowLevelClickIsCheckedBeforeTheFocusMoves();
    void closeButtonDoesNotCauseValidation();
    void focusSetByCodeIsPutBack();
    void moveFocusChecksFirst();
    void mnemonicShortcutIsChecked();
    void anotherWindowIsNotChecked();

private:
    std::unique_ptr<TestApp> m_app;
};

void TestFocusValidation::tabRunsTheCheckOnce_data()
{
    QTest::addColumn<bool>("pass");
    QTest::newRow("fails") << false;
    QTest::newRow("passes") << true;
}

void TestFocusValidation::tabRunsTheCheckOnce()
{
    QFETCH(bool, pass);
    Form f;
    QVERIFY(f.show());
    f.pass = pass;
    QTest::keyClick(f.checked, Qt::Key_Tab);
    // One Tab runs the check exactly once whether it passes or fails, and a failed check leaves
    // the focus in the checked box.
    QCOMPARE(f.checks, 1);
    QCOMPARE(f.other->hasFocus(), pass);
    QCOMPARE(f.checked->hasFocus(), !pass);
}

void TestFocusValidation::clickOnAButtonIsSwallowedWhenTheCheckFails_data()
{
    QTest::addColumn<bool>("pass");
    QTest::addColumn<bool>("takesFocus");
    QTest::newRow("fails, focus button") << false << true;
    QTest::newRow("passes, focus button") << true << true;
    QTest::newRow("fails, no-focus button") << false << false;
    QTest::newRow("passes, no-focus button") << true << false;
}

void TestFocusValidation::clickOnAButtonIsSwallowedWhenTheCheckFails()
{
    QFETCH(bool, pass);
    QFETCH(bool, takesFocus);
    Form f;
    QVERIFY(f.show());
    f.pass = pass;
    // The no-focus tool button still runs the check: a click on it is swallowed on failure even
    // though it would never take the focus.
    QAbstractButton* button = takesFocus ? static_cast<QAbstractButton*>(f.ok)
                                         : static_cast<QAbstractButton*>(f.noFocus);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(f.checks, 1);
    QCOMPARE(clicked.count(), pass ? 1 : 0);
    // Focus leaves the checked box only when the check passes and the button accepts focus; for
    // example, passing with the tool button emits clicked but keeps the focus in the box.
    QCOMPARE(f.checked->hasFocus(), !(pass && takesFocus));
}

void TestFocusValidation::windowLevelClickIsCheckedBeforeTheFocusMoves()
{
    Form f;
    QVERIFY(f.show());
    QSignalSpy clicked(f.ok, &QAbstractButton::clicked);
    QSignalSpy edited(f.other, &QLineEdit::editingFinished);
    // The click goes to the window handle at the OK button's centre, the way the desktop delivers
    // it, rather than straight to the button widget.
    const QPoint at = f.ok->mapTo(&f.window, f.ok->rect().center());
    QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(f.checks, 1);
    QCOMPARE(clicked.count(), 0);
    QVERIFY(f.checked->hasFocus());

    f.pass = true;
    QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(f.checks, 2);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(f.ok->hasFocus());
}

void TestFocusValidation::closeButtonDoesNotCauseValidation()
{
    Form f;
    QVERIFY(f.show());
    QSignalSpy clicked(f.close, &QAbstractButton::clicked);
    QTest::mouseClick(f.close, Qt::LeftButton);
    QCOMPARE(f.checks, 0);
    QCOMPARE(clicked.count(), 1);
}

void TestFocusValidation::focusSetByCodeIsPutBack()
{
    Form f;
    QVERIFY(f.show());
    // Focus set by code is checked too, and on failure it is put back on the checked box.
    f.other->setFocus();
    QCOMPARE(f.checks, 1);
    QVERIFY(f.checked->hasFocus());
    f.pass = true;
    f.other->setFocus();
    QVERIFY(f.other->hasFocus());
}

void TestFocusValidation::moveFocusChecksFirst()
{
    Form f;
    QVERIFY(f.show());
    // moveFocus runs the check of the box it leaves before moving, so with pass false the focus
    // stays.
    FocusValidation::moveFocus(f.checked, true);
    QVERIFY(f.checked->hasFocus());
    f.pass = true;
    FocusValidation::moveFocus(f.checked, true);
    QVERIFY(f.other->hasFocus());
    QCOMPARE(f.checks, 2);
    // Shift+Tab from the second box into the checked one checks nothing.
    FocusValidation::moveFocus(f.other, false);
    QVERIFY(f.checked->hasFocus());
    QCOMPARE(f.checks, 2);
}

void TestFocusValidation::mnemonicShortcutIsChecked()
{
    Form f;
    QVERIFY(f.show());
    QSignalSpy clicked(f.ok, &QAbstractButton::clicked);
    // Alt+O fires the &OK mnemonic; the failing check stops the click and keeps the focus where it
    // was.
    QTest::keyClick(f.checked, Qt::Key_O, Qt::AltModifier);
    QCOMPARE(f.checks, 1);
    QCOMPARE(clicked.count(), 0);
    QVERIFY(f.checked->hasFocus());
}

void TestFocusValidation::anotherWindowIsNotChecked()
{
    Form f;
    QVERIFY(f.show());
    QWidget second;
    auto* box = new QLineEdit(&second);
    second.show();
    second.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&second));
    box->setFocus();
    QVERIFY(box->hasFocus());
    // Focus moves inside a second window do not count as leaving the checked box.
    QCOMPARE(f.checks, 0);
}

QTEST_MAIN(TestFocusValidation)
#include "test_focusvalidation.moc"
