/*
 * Tests HCDate and HCDateAdv, a masked date box with a calendar button. It takes dates in several
 * written forms and fills in today when the focus arrives, unless empty is allowed. It refuses to
 * let the focus leave while it holds an impossible or partial date. Form<Control> places either
 * control between two line edits and a close button exempt from validation, and typeFromStart
 * types digits over the mask from its first position. TestApp records refusals as messages,
 * calendar tests drive the modal FrmCalendar through WhenModal, and the last test covers
 * HCDateAdv's day stepper, its limit and disabling.
 */
#include "ControlWindow.h"
#include "support/ModalDialog.h"
#include "controls/DateBox.h"
#include "controls/DateParts.h"
#include "controls/FocusValidation.h"
#include "controls/FrmCalendar.h"
#include "controls/HCDate.h"
#include "controls/HCDateAdv.h"
#include "support/TestApp.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {
// The date the tests expect as today: it is filled in on entry and shown by the calendar on an
// empty box.
const QString kToday = QStringLiteral("2026-12-14");
// The expected message text, compared exactly with its padding spaces and CRLF.
const QString kBadDateText =
    QStringLiteral("날짜의 입력형식이 잘못 되었거나,          \r\n존재하지 않는 날짜입니다.");

// A window: a plain box, the date box under test, a plain box and a close
// button that does not cause validation.
template <typename Control>
struct Form {
    QWidget window;
    QLineEdit* before;
    Control* date;
    QLineEdit* after;
    QPushButton* close;

    Form()
    {
        before = new QLineEdit(&window);
        date = new Control(&window);
        after = new QLineEdit(&window);
        close = new QPushButton(QStringLiteral("닫기 &C"), &window);
        FocusValidation::setCausesValidation(close, false);
        stackIn(window, {before, date, after, close});
    }
    bool show()
    {
        return showAndTabIn(window, before, box());
    }
    DateBox* box() const { return date->meDate(); }
    // Types over the box from its first character.
    void typeFromStart(const QString& digits)
    {
        box()->setCursorPosition(0);
        QTest::keyClicks(box(), digits);
    }
};
}

class TestHCDate : public QObject {
    Q_OBJECT
private slots:
    void init() { m_app = std::make_unique<TestApp>(); }
    void cleanup()
    {
        settle();
        m_app.reset();
    }

    void textReadAndWrite_data();
    void textReadAndWrite();
    void todayOnEntryUnlessEmptyAllowed();
    void checkOnLeaving_data();
    void checkOnLeaving();
    void closeButtonIsNotChecked();
    void keysUnderAutoTab();
    void withoutAutoTabKeysReachTheBox();
    void windowCancelsEnter();
    void digitTypesOver();
    void calendarOpensOnTheBoxDate();
    void calendarPickRaisesDateClick();
    void calendarEscLeavesTheDate();
    void calendarCancelOnEmptyBox();
    void calendarButtonChecksFirst();
    void calendarButtonCheckedOnTheRealClickPath();
    void focusColour();
    void dateAdvStepperAndParts();

private:
    std::unique_ptr<TestApp> m_app;
};

void TestHCDate::textReadAndWrite_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("read");
    QTest::newRow("date") << "2007-10-22" << "2007-10-22" << "2007-10-22";
    QTest::newRow("empty") << "" << "____-__-__" << "";
    QTest::newRow("impossible") << "2007-02-30" << "____-__-__" << "";
    QTest::newRow("leap day") << "2008-02-29" << "2008-02-29" << "2008-02-29";
    QTest::newRow("slashes") << "2007/1/5" << "2007-01-05" << "2007-01-05";
    QTest::newRow("packed") << "20071022" << "2007-10-22" << "2007-10-22";
    QTest::newRow("with time") << "2007-10-22 13:05:00" << "2007-10-22" << "2007-10-22";
    QTest::newRow("prompts") << "2007-1_-__" << "____-__-__" << "";
    QTest::newRow("text") << "어제" << "____-__-__" << "";
}

void TestHCDate::textReadAndWrite()
{
    QFETCH(QString, written);
    QFETCH(QString, shown);
    QFETCH(QString, read);
    HCDate date;
    // ToDay() first, so every row writes over a date, and a single Change counts the write
    // whatever its result.
    date.ToDay();
    QSignalSpy change(&date, &HCDate::Change);
    date.setText(written);
    // Texts that are empty, impossible, partly prompts or not a date all show the bare mask and
    // read as empty. Slashes, packed digits and a trailing time are normalised.
    QCOMPARE(date.meDate()->boxText(), shown);
    QCOMPARE(date.text(), read);
    QCOMPARE(change.count(), 1);
    // A partly typed date reads with its prompts.
    date.meDate()->setText(QString());
    date.meDate()->setCursorPosition(0);
    // 20071 fills the year and one month digit, so text returns 2007-1_-__.
    QTest::keyClicks(date.meDate(), QStringLiteral("20071"));
    QCOMPARE(date.text(), QStringLiteral("2007-1_-__"));
}

void TestHCDate::todayOnEntryUnlessEmptyAllowed()
{
    Form<HCDate> f;
    // The box is empty before showing; the focus arriving through show() fills in today.
    QVERIFY(f.date->text().isEmpty());
    QVERIFY(f.show());
    QCOMPARE(f.date->text(), kToday);

    Form<HCDate> g;
    g.date->setAllowEmpty(true);
    QVERIFY(g.show());
    QCOMPARE(g.date->text(), QString());
    // With empty allowed, leaving an empty box raises no message.
    QTest::keyClick(g.box(), Qt::Key_Tab);
    QVERIFY(g.after->hasFocus());
    QCOMPARE(m_app->messages().count(), 0);
}

void TestHCDate::checkOnLeaving_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("no 29 Feb 2007") << "20070229" << false;
    QTest::newRow("partly typed") << "2007102" << false;
    QTest::newRow("month 13") << "20071301" << false;
    QTest::newRow("29 Feb 2008") << "20080229" << true;
}

void TestHCDate::checkOnLeaving()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    Form<HCDate> f;
    QVERIFY(f.show());
    f.box()->setText(QString());
    f.typeFromStart(typed);
    const QString before = f.box()->boxText();
    // Tab and then Return, stopping as soon as the focus has left, so an accepted date only meets
    // Tab.
    for (auto key : {Qt::Key_Tab, Qt::Key_Return}) {
        if (!f.box()->hasFocus())
            break;
        QTest::keyClick(f.box(), key);
    }
    QCOMPARE(f.after->hasFocus(), accepted);
    // A refused date is neither altered nor cleared.
    QCOMPARE(f.box()->boxText(), before);
    if (accepted) {
        QCOMPARE(m_app->messages().count(), 0);
        return;
    }
    QVERIFY(f.box()->hasFocus());
    QCOMPARE(m_app->messages().count(), 2);   // Tab and Enter both refused
    const MessageRequest m = m_app->messages().last();
    QCOMPARE(m.title, QStringLiteral("날짜입력 확인"));
    QCOMPARE(m.text, kBadDateText);
    QCOMPARE(m.icon, MsgIcon::Information);
    // A click on the next box is refused the same way.
    QTest::mouseClick(f.after, Qt::LeftButton);
    QVERIFY(f.box()->hasFocus());
    QCOMPARE(m_app->messages().count(), 3);
}

void TestHCDate::closeButtonIsNotChecked()
{
    Form<HCDate> f;
    QVERIFY(f.show());
    f.typeFromStart(QStringLiteral("20071301"));
    QSignalSpy clicked(f.close, &QPushButton::clicked);
    QTest::mouseClick(f.close, Qt::LeftButton);
    // The close button is exempt: its click goes through with the bad month 13 still in the box
    // and no message.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(m_app->messages().count(), 0);
}

void TestHCDate::keysUnderAutoTab()
{
    Form<HCDate> f;
    QList<int> downs;
    connect(f.date, &HCDate::KeyDown, this, [&](KeyArgs& a) { downs << a.keyCode; });
    verifyEnterDownUpLeave(f);
    if (QTest::currentTestFailed())
        return;
    // The window saw each key first.
    QCOMPARE(downs, (QList<int>{WinKey::Return, WinKey::Down, WinKey::Up}));
}

void TestHCDate::withoutAutoTabKeysReachTheBox()
{
    Form<HCDate> f;
    f.date->setAutoTab(false);
    QVERIFY(f.show());
    for (auto key : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Up})
        QTest::keyClick(f.box(), key);
    QVERIFY(f.box()->hasFocus());
    // With AutoTab off, Enter, Down and Up neither move the focus nor change today's date.
    QCOMPARE(f.date->text(), kToday);
}

void TestHCDate::windowCancelsEnter()
{
    Form<HCDate> f;
    connect(f.date, &HCDate::KeyPress, this, [](KeyPressArgs& a) {
        // 13 is the carriage-return code that Enter produces. Zeroing keyAscii in KeyPress cancels
        // it, just as zeroing keyCode in KeyDown cancels Down.
        if (a.keyAscii == 13)
            a.keyAscii = 0;
    });
    connect(f.date, &HCDate::KeyDown, this, [](KeyArgs& a) {
        if (a.keyCode == WinKey::Down)
            a.keyCode = 0;
    });
    QVERIFY(f.show());
    QTest::keyClick(f.box(), Qt::Key_Return);
    QTest::keyClick(f.box(), Qt::Key_Down);
    QVERIFY(f.box()->hasFocus());
}

void TestHCDate::digitTypesOver()
{
    Form<HCDate> f;
    QVERIFY(f.show());
    f.date->setText(QStringLiteral("2007-10-22"));
    // Position 5 is the first month digit, so the 2 turns month 10 into 20.
    f.box()->setCursorPosition(5);
    QTest::keyClick(f.box(), Qt::Key_2);
    QCOMPARE(f.box()->boxText(), QStringLiteral("2007-20-22"));
    QTest::keyClick(f.box(), Qt::Key_Tab);
    // Month 20 is impossible, so Tab is refused with one message.
    QVERIFY(f.box()->hasFocus());
    QCOMPARE(m_app->messages().count(), 1);
}

void TestHCDate::calendarOpensOnTheBoxDate()
{
    Form<HCDate> f;
    QVERIFY(f.show());
    f.date->setText(QStringLiteral("2007-10-22"));
    QDate shownDate;
    int shownYear = 0, shownMonth = 0;
    QPoint at;
    WhenModal modal([&](QWidget* w) {
        auto* cal = qobject_cast<FrmCalendar*>(w);
        QVERIFY(cal);
        QCOMPARE(cal->windowTitle(), QStringLiteral("날짜 선택"));
        shownDate = cal->MonthView1()->selectedDate();
        shownYear = cal->MonthView1()->yearShown();
        shownMonth = cal->MonthView1()->monthShown();
        at = cal->pos();
        // Esc on the month grid closes the calendar after the shown values have been captured.
        QTest::keyClick(cal->MonthView1()->findChild<QTableView*>(), Qt::Key_Escape);
    });
    QTest::mouseClick(f.date->cmdCaln(), Qt::LeftButton);
    QVERIFY(modal.seen());
    QCOMPARE(shownDate, QDate(2007, 10, 22));
    QCOMPARE(shownYear, 2007);
    QCOMPARE(shownMonth, 10);
    // The calendar opens at the box's left edge, one calendar-button height below the box's top.
    QCOMPARE(at, f.box()->mapToGlobal(QPoint(0, 0)) + QPoint(0, f.date->cmdCaln()->height()));

    // On an empty box it shows today.
    f.date->setAllowEmpty(true);
    f.date->setText(QString());
    WhenModal again([&](QWidget* w) {
        auto* cal = qobject_cast<FrmCalendar*>(w);
        shownDate = cal->MonthView1()->selectedDate();
        cal->reject();
    });
    QTest::mouseClick(f.date->cmdCaln(), Qt::LeftButton);
    QVERIFY(again.seen());
    // kToday is what the calendar selects when the box is empty.
    QCOMPARE(shownDate, QDate(2026, 12, 14));
}

void TestHCDate::calendarPickRaisesDateClick()
{
    Form<HCDate> f;
    QVERIFY(f.show());
    f.date->setText(QStringLiteral("2007-10-22"));
    QSignalSpy dateClick(f.date, &HCDate::DateClick);
    QSignalSpy change(f.date, &HCDate::Change);
    // By mouse: a click on the 23rd.
    WhenModal modal([&](QWidget* w) {
        QVERIFY(clickCalendarDay(qobject_cast<FrmCalendar*>(w)->MonthView1(), 23));
    });
    QTest::mouseClick(f.date->cmdCaln(), Qt::LeftButton);
    QVERIFY(modal.seen());
    QCOMPARE(f.date->text(), QStringLiteral("2007-10-23"));
    QCOMPARE(dateClick.count(), 1);
    QCOMPARE(change.count(), 1);
    // The desktop gives the window back its activation; the box keeps the focus.
    QCOMPARE(f.window.focusWidget(), f.box());
    f.window.activateWindow();
    // The box gets the focus back only once the window is active again, so this is polled.
    QTRY_VERIFY(f.box()->hasFocus());

    // By keyboard: Right then Enter.
    WhenModal keys([&](QWidget* w) {
        auto* view = qobject_cast<FrmCalendar*>(w)->MonthView1()->findChild<QTableView*>();
        // Right moves from the 23rd to the 24th, and Enter picks it.
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Return);
    });
    QTest::mouseClick(f.date->cmdCaln(), Qt::LeftButton);
    QCOMPARE(f.date->text(), QStringLiteral("2007-10-24"));
    QCOMPARE(dateClick.count(), 2);

    // The date the box already shows raises nothing.
    WhenModal same([&](QWidget* w) {
        // Enter on the date already selected returns the same date, so no DateClick.
        QTest::keyClick(qobject_cast<FrmCalendar*>(w)->MonthView1()->findChild<QTableView*>(),
                        Qt::Key_Return);
    });
    QTest::mouseClick(f.date->cmdCaln(), Qt::LeftButton);
    QVERIFY(same.seen());
    QCOMPARE(dateClick.count(), 2);
}

void TestHCDate::calendarEscLeavesTheDate()
{
    Form<HCDate> f;
    QVERIFY(f.show());
    f.date->setText(QStringLiteral("2007-10-22"));
    QSignalSpy dateClick(f.date, &HCDate::DateClick);
    WhenModal modal([](QWidget* w) {
        auto* view = qobject_cast<FrmCalendar*>(w)->MonthView1()->findChild<QTableView*>();
        QTest::keyClick(view, Qt::Key_Right);   // moved, then cancelled
        QTest::keyClick(view, Qt::Key_Escape);
    });
    QTest::mouseClick(f.date->cmdCaln(), Qt::LeftButton);
    QVERIFY(modal.seen());
    QCOMPARE(f.date->text(), QStringLiteral("2007-10-22"));
    QCOMPARE(dateClick.count(), 0);
}

void TestHCDate::calendarCancelOnEmptyBox()
{
    Form<HCDate> f;
    f.date->setAllowEmpty(true);
    QVERIFY(f.show());
    QSignalSpy dateClick(f.date, &HCDate::DateClick);
    // Closing the calendar window cancels it.
    WhenModal modal([](QWidget* w) { w->close(); });
    QTest::mouseClick(f.date->cmdCaln(), Qt::LeftButton);
    QVERIFY(modal.seen());
    QCOMPARE(f.date->text(), QString());
    QCOMPARE(dateClick.count(), 1);   // "____-__-__" before, "" returned

    // Empty not allowed, the focus elsewhere: the click brings the focus
    // into the box first, whose arrival fills in today; the calendar opens
    // on today and, cancelled, leaves it with no DateClick.
    f.after->setFocus();
    f.date->setAllowEmpty(false);
    f.date->setText(QString());
    WhenModal again([](QWidget* w) { w->close(); });
    QTest::mouseClick(f.date->cmdCaln(), Qt::LeftButton);
    QVERIFY(again.seen());
    QCOMPARE(f.date->text(), kToday);
    QCOMPARE(dateClick.count(), 1);
    QVERIFY(f.box()->hasFocus());
}

void TestHCDate::calendarButtonChecksFirst()
{
    Form<HCDate> f;
    QVERIFY(f.show());
    f.typeFromStart(QStringLiteral("20071301"));
    WhenModal modal([](QWidget* w) { w->close(); });
    QTest::mouseClick(f.date->cmdCaln(), Qt::LeftButton);
    settle();
    // The check failed before the calendar could open, so WhenModal never saw a modal.
    QVERIFY(!modal.seen());
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, kBadDateText);
    QVERIFY(f.box()->hasFocus());
    // The bad date stays, and the focus is kept in the box.
    QCOMPARE(f.box()->boxText(), QStringLiteral("2007-13-01"));
}

void TestHCDate::calendarButtonCheckedOnTheRealClickPath()
{
    // The press as the desktop delivers it: to the window first.
    Form<HCDate> f;
    QVERIFY(f.show());
    f.typeFromStart(QStringLiteral("20071301"));
    WhenModal modal([](QWidget* w) { w->close(); });
    const QPoint at = f.date->cmdCaln()->mapTo(&f.window, f.date->cmdCaln()->rect().center());
    QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    settle();
    // The outcome is the same when the press reaches the window first rather than the button.
    QVERIFY(!modal.seen());
    QCOMPARE(m_app->messages().count(), 1);
    QVERIFY(f.box()->hasFocus());
}

void TestHCDate::focusColour()
{
    Form<HCDate> f;
    f.date->setFocusEffect(true);
    f.date->setBackColor(QColor(192, 192, 192));
    QVERIFY(f.show());
    // Focused with FocusEffect on, the control shows this colour; after Tab the test expects
    // white, not the grey set before showing.
    QCOMPARE(f.date->backColor(), QColor(255, 224, 192));
    QTest::keyClick(f.box(), Qt::Key_Tab);
    QCOMPARE(f.date->backColor(), QColor(255, 255, 255));
}

void TestHCDate::dateAdvStepperAndParts()
{
    Form<HCDateAdv> f;
    f.date->setAllowEmpty(true);
    QVERIFY(f.show());
    QSignalSpy dateClick(f.date, &HCDate::DateClick);
    QSignalSpy change(f.date, &HCDate::Change);
    // On an empty box the down step fills in today rather than stepping from it.
    QTest::mouseClick(f.date->udMvDay()->downButton(), Qt::LeftButton);
    QCOMPARE(f.date->text(), kToday);
    f.date->setText(QStringLiteral("2007-02-28"));
    QTest::mouseClick(f.date->udMvDay()->upButton(), Qt::LeftButton);
    // Steps cross month ends: 2007-02-28 steps up to 2007-03-01 and back down again.
    QCOMPARE(f.date->text(), QStringLiteral("2007-03-01"));
    QTest::mouseClick(f.date->udMvDay()->downButton(), Qt::LeftButton);
    QCOMPARE(f.date->text(), QStringLiteral("2007-02-28"));
    f.date->setText(QStringLiteral("9999-12-31"));
    QTest::mouseClick(f.date->udMvDay()->upButton(), Qt::LeftButton);
    // At 9999-12-31 the up step leaves the date as it is.
    QCOMPARE(f.date->text(), QStringLiteral("9999-12-31"));
    QCOMPARE(dateClick.count(), 0);
    // Change counts five: the fill, the setText, up, down and the second setText. The step at the
    // top limit raised none, and steps never raise DateClick.
    QCOMPARE(change.count(), 5);

    // A partly typed date is left alone, and the stepper runs no check.
    f.box()->setText(QString());
    f.typeFromStart(QStringLiteral("20071"));
    QTest::mouseClick(f.date->udMvDay()->upButton(), Qt::LeftButton);
    // The stepper neither changes nor checks a partly typed date.
    QCOMPARE(f.date->text(), QStringLiteral("2007-1_-__"));
    QCOMPARE(m_app->messages().count(), 0);

    f.date->setText(QStringLiteral("2007-02-28"));
    QTest::keyClick(f.box(), Qt::Key_Tab);
    // Once a full date is set, Tab leaves normally.
    QVERIFY(f.after->hasFocus());

    f.date->setEnabled(false);
    // Disabling the control also disables the box, the stepper and the calendar button.
    QVERIFY(!f.box()->isEnabled());
    QVERIFY(!f.date->udMvDay()->isEnabled());
    QVERIFY(!f.date->cmdCaln()->isEnabled());
}

QTEST_MAIN(TestHCDate)
#include "test_hcdate.moc"
