/*
 * Tests the period control HCTerm, which holds a from-date and a to-date box, a day stepper per
 * box, a button that opens the period chooser and a calendar button per box. Each test gets a
 * fresh TestApp whose clock is fixed at 2007-10-22 09:00, so every "today" expected below is that
 * date. Form places the control between two plain line edits so the tests can check where Enter,
 * Tab and the arrows move the focus. A dialog is driven by a WhenModal callback set up before the
 * click that opens it: the callback reads the dialog, presses its buttons and so closes it, and
 * the test then checks the dates, the focus and the messages counted by the TestApp.
 */
#include "ControlWindow.h"
#include "support/ModalDialog.h"
#include "controls/DateBox.h"
#include "controls/DateParts.h"
#include "controls/FrmCalendar.h"
#include "controls/FrmEasyDate.h"
#include "controls/HCTerm.h"
#include "support/TestApp.h"
#include "support/Typist.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {
// The period box at (20, 20) of a window at (300, 200), 3885 x 390 twips,
// with a plain box before and after it.
struct Form {
    QWidget window;
    QLineEdit* before;
    HCTerm* term;
    QLineEdit* after;

    Form()
    {
        before = new QLineEdit(&window);
        before->setGeometry(20, 0, 100, 18);
        term = new HCTerm(&window);
        // Sizes are given in twips and divided by 15 twips per pixel, so the control is 3885 / 15
        // = 259 by 390 / 15 = 26 pixels.
        term->setGeometry(20, 20, 3885 / 15, 390 / 15);
        after = new QLineEdit(&window);
        after->setGeometry(20, 60, 100, 18);
        window.setGeometry(300, 200, 400, 100);
    }
    bool show()
    {
        // Callers wrap this in QVERIFY; afterwards the from-date box is the one expected to hold
        // the focus.
        return showAndTabIn(window, before, from());
    }
    // Index 0 of meDate is the from-date box and index 1 the to-date box; every test below keeps
    // to these two indices.
    DateBox* from() const { return term->meDate(0); }
    DateBox* to() const { return term->meDate(1); }
    // Both texts go through the control's own setters, the from-date first.
    void setPeriod(const QString& a, const QString& b)
    {
        term->setText1(a);
        term->setText2(b);
    }
};
}

class TestHCTerm : public QObject {
    Q_OBJECT
private slots:
    void init() { m_app = std::make_unique<TestApp>(QDateTime(QDate(2007, 10, 22), QTime(9, 0))); }
    // The settling runs before the TestApp is released, so it still exists while the settling
    // happens.
    void cleanup()
    {
        settle();
        m_app.reset();
    }

    void periodsFromToday();
    void textsReadAndWrite();
    void steppers_data();
    void steppers();
    void enterMovesThroughBothBoxes();
    void keysOfEitherBoxReachTheWindow();
    void chooserPlacement_data();
    void chooserPlacement();
    void chooserConfirmedWritesBothDates();
    void chooserClosedLeavesTheDates_data();
    void chooserClosedLeavesTheDates();
    void chooserNotOpenedOverAnImpossibleDate();
    void calendarOfTheToBox();
    void digitsTypedAtOnceReplaceTheDate_data();
    void digitsTypedAtOnceReplaceTheDate();

private:
    std::unique_ptr<TestApp> m_app;
};

// A new control starts with both dates at today. ThisMonth and ThisYear move only the from-date
// back, to the 1st of the month and to 1 January, and ToDay puts both back at today even after
// other dates were set.
void TestHCTerm::periodsFromToday()
{
    HCTerm term;
    QCOMPARE(term.text1(), QStringLiteral("2007-10-22"));
    QCOMPARE(term.text2(), QStringLiteral("2007-10-22"));
    term.ThisMonth();
    QCOMPARE(term.text1(), QStringLiteral("2007-10-01"));
    QCOMPARE(term.text2(), QStringLiteral("2007-10-22"));
    term.ThisYear();
    QCOMPARE(term.text1(), QStringLiteral("2007-01-01"));
    QCOMPARE(term.text2(), QStringLiteral("2007-10-22"));
    term.setText1(QStringLiteral("2000-01-01"));
    term.setText2(QStringLiteral("2000-01-02"));
    term.ToDay();
    QCOMPARE(term.text1(), QStringLiteral("2007-10-22"));
    QCOMPARE(term.text2(), QStringLiteral("2007-10-22"));
}

// An impossible date such as 30 February empties the to-date box to its bare mask, and text2 then
// gives an empty string. Change is raised for that write as well as for the valid one, two in all.
void TestHCTerm::textsReadAndWrite()
{
    HCTerm term;
    QSignalSpy change(&term, &HCTerm::Change);
    term.setText2(QStringLiteral("2007-02-30"));
    QCOMPARE(term.meDate(1)->boxText(), QStringLiteral("____-__-__"));
    QCOMPARE(term.text2(), QString());
    term.setText1(QStringLiteral("2007-12-01"));
    QCOMPARE(change.count(), 2);
    // Never compared: a from-date after the to-date stays.
    term.setText2(QStringLiteral("2007-11-01"));
    QCOMPARE(term.text1(), QStringLiteral("2007-12-01"));
    QCOMPARE(term.text2(), QStringLiteral("2007-11-01"));
}

// Each row names the box, its starting text, the direction and the mask text expected afterwards.
// Stepping up from 2007-12-31 crosses into 2008-01-01, down from 2008-03-01 lands on the leap day
// 2008-02-29, an empty box steps to today either way, and a partly typed or impossible date is
// left as it is.
void TestHCTerm::steppers_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("after");
    QTest::newRow("year end up") << 0 << "2007-12-31" << true << "2008-01-01";
    QTest::newRow("leap down") << 1 << "2008-03-01" << false << "2008-02-29";
    QTest::newRow("empty up") << 0 << "" << true << "2007-10-22";
    QTest::newRow("empty down") << 1 << "" << false << "2007-10-22";
    QTest::newRow("partly typed") << 0 << "20071" << true << "2007-1_-__";
    QTest::newRow("impossible") << 1 << "20070230" << false << "2007-02-30";
}

void TestHCTerm::steppers()
{
    QFETCH(int, box);
    QFETCH(QString, before);
    QFETCH(bool, up);
    QFETCH(QString, after);
    Form f;
    f.term->setAllowEmpty(true);
    QVERIFY(f.show());
    DateBox* b = f.term->meDate(box);
    // A full ten-character date or an empty string is set directly; anything else is typed from
    // position 0 of an emptied box, so the partial mask is reached the way a clerk would reach it.
    if (before.size() == 10 || before.isEmpty()) {
        b->setValue(before);
    } else {
        b->setText(QString());
        b->setCursorPosition(0);
        QTest::keyClicks(b, before);
    }
    // The spy starts only now, so it counts just the stepper click, which never raises DateClick
    // and, by the last check, shows no message even over a partial or impossible date.
    QSignalSpy dateClick(f.term, &HCTerm::DateClick);
    DayStepper* s = f.term->udMvDay(box);
    QTest::mouseClick(up ? s->upButton() : s->downButton(), Qt::LeftButton);
    QCOMPARE(b->boxText(), after);
    QCOMPARE(dateClick.count(), 0);
    QCOMPARE(m_app->messages().count(), 0);
}

// Enter moves the focus forward through both dates to the next box, Backtab goes back one box at a
// time, and Up from the from-date reaches the box before the control.
void TestHCTerm::enterMovesThroughBothBoxes()
{
    Form f;
    QVERIFY(f.show());
    QTest::keyClick(f.from(), Qt::Key_Return);
    QVERIFY(f.to()->hasFocus());
    QTest::keyClick(f.to(), Qt::Key_Return);
    QVERIFY(f.after->hasFocus());
    QTest::keyClick(f.after, Qt::Key_Backtab);
    QVERIFY(f.to()->hasFocus());
    QTest::keyClick(f.to(), Qt::Key_Backtab);
    QVERIFY(f.from()->hasFocus());
    QTest::keyClick(f.from(), Qt::Key_Up);
    QVERIFY(f.before->hasFocus());
}

// Keys of either box reach the window through KeyDown as WinKey codes; the Tab that moves the
// focus between the boxes is not among them.
void TestHCTerm::keysOfEitherBoxReachTheWindow()
{
    Form f;
    QList<int> seen;
    connect(f.term, &HCTerm::KeyDown, this, [&](KeyArgs& a) { seen << a.keyCode; });
    QVERIFY(f.show());
    QTest::keyClick(f.from(), Qt::Key_F5);
    QTest::keyClick(f.from(), Qt::Key_Tab);
    QTest::keyClick(f.to(), Qt::Key_F3);
    QCOMPARE(seen, (QList<int>{WinKey::F5, WinKey::F3}));
}

// Each row gives the placement setting and the chooser's expected left edge in twips relative to
// the control's left edge. Both offsets agree with a chooser 2085 twips wider than the control:
// right edges aligned puts it 2085 twips to the left, and centring takes half, 2085 / 2 = 1042
// after truncation.
void TestHCTerm::chooserPlacement_data()
{
    QTest::addColumn<int>("showPos");
    QTest::addColumn<int>("leftOffsetTwips");
    QTest::newRow("over") << 0 << 0;
    QTest::newRow("right edges") << 1 << -2085;
    QTest::newRow("centred") << 2 << -1042;
}

void TestHCTerm::chooserPlacement()
{
    QFETCH(int, showPos);
    QFETCH(int, leftOffsetTwips);
    Form f;
    f.term->setEasyDateShowPos(showPos);
    QVERIFY(f.show());
    QPoint at;
    // The callback runs while the chooser is open; it records the chooser's position and closes it
    // with its own close button, so the click below returns.
    WhenModal modal([&](QWidget* w) {
        at = w->pos();
        qobject_cast<FrmEasyDate*>(w)->cmdClose()->click();
    });
    QTest::mouseClick(f.term->cmdAdvn(), Qt::LeftButton);
    QVERIFY(modal.seen());
    const QPoint corner = f.term->mapToGlobal(QPoint(0, 0));
    QCOMPARE(at.y(), corner.y());
    // The control's left edge is turned into twips, the offset is added and the sum is divided
    // back by 15 with integer division; with the left edge at x 320, right edges gives (4800 -
    // 2085) / 15 = 181.
    QCOMPARE(at.x(), (corner.x() * 15 + leftOffsetTwips) / 15);
}

// The chooser is handed both current dates, and its button 9 writes the month before today,
// 2007-09-01 to 2007-09-30, into both boxes; the focus then returns to the from-date box.
void TestHCTerm::chooserConfirmedWritesBothDates()
{
    Form f;
    QVERIFY(f.show());
    f.setPeriod(QStringLiteral("2007-01-05"), QStringLiteral("2007-01-06"));
    QString handedIn1, handedIn2;
    WhenModal modal([&](QWidget* w) {
        auto* chooser = qobject_cast<FrmEasyDate*>(w);
        handedIn1 = chooser->meDate(0)->boxText();
        handedIn2 = chooser->meDate(1)->boxText();
        QTest::mouseClick(chooser->cmdTermCng(9), Qt::LeftButton);   // "지난달"
    });
    QTest::mouseClick(f.term->cmdAdvn(), Qt::LeftButton);
    QVERIFY(modal.seen());
    QCOMPARE(handedIn1, QStringLiteral("2007-01-05"));
    QCOMPARE(handedIn2, QStringLiteral("2007-01-06"));
    QCOMPARE(f.term->text1(), QStringLiteral("2007-09-01"));
    QCOMPARE(f.term->text2(), QStringLiteral("2007-09-30"));
    QCOMPARE(f.window.focusWidget(), f.from());
}

void TestHCTerm::chooserClosedLeavesTheDates_data()
{
    QTest::addColumn<bool>("byEsc");
    QTest::newRow("닫기") << false;
    QTest::newRow("Esc") << true;
}

// Closing the chooser unconfirmed, by its button or by Escape, drops a date it moved and keeps a
// reversed period as it was, with no message. The focus goes to the from-date box even though the
// to-date box held it before the chooser opened.
void TestHCTerm::chooserClosedLeavesTheDates()
{
    QFETCH(bool, byEsc);
    Form f;
    QVERIFY(f.show());
    f.setPeriod(QStringLiteral("2007-12-01"), QStringLiteral("2007-11-01"));
    QTest::keyClick(f.from(), Qt::Key_Tab);
    QVERIFY(f.to()->hasFocus());
    WhenModal modal([&](QWidget* w) {
        auto* chooser = qobject_cast<FrmEasyDate*>(w);
        QTest::mouseClick(chooser->cmdMvDate(1), Qt::LeftButton);   // moved, then not confirmed
        if (byEsc)
            QTest::keyClick(chooser->meDate(0), Qt::Key_Escape);
        else
            QTest::mouseClick(chooser->cmdClose(), Qt::LeftButton);
    });
    QTest::mouseClick(f.term->cmdAdvn(), Qt::LeftButton);
    QVERIFY(modal.seen());
    QCOMPARE(f.term->text1(), QStringLiteral("2007-12-01"));
    QCOMPARE(f.term->text2(), QStringLiteral("2007-11-01"));
    QCOMPARE(f.window.focusWidget(), f.from());
    QCOMPARE(m_app->messages().count(), 0);
}

// The to-date box is made to read 2007-02-30, and with it the chooser is refused: one message with
// the date check title, and the focus stays in the to-date box. A click on the from-date box is
// refused the same way with a second message.
void TestHCTerm::chooserNotOpenedOverAnImpossibleDate()
{
    Form f;
    QVERIFY(f.show());
    QTest::keyClick(f.from(), Qt::Key_Tab);
    // Position 5 is just after "2007-" of today's date, so the four digits type over the month and
    // the day.
    f.to()->setCursorPosition(5);
    QTest::keyClicks(f.to(), QStringLiteral("0230"));
    QCOMPARE(f.to()->boxText(), QStringLiteral("2007-02-30"));
    WhenModal modal([](QWidget* w) { w->close(); });
    QTest::mouseClick(f.term->cmdAdvn(), Qt::LeftButton);
    // Settled before checking, so a chooser opened late would still have been seen.
    settle();
    QVERIFY(!modal.seen());
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().title, QStringLiteral("날짜입력 확인"));
    QVERIFY(f.to()->hasFocus());
    // Nor does the other box take the focus.
    QTest::mouseClick(f.from(), Qt::LeftButton);
    QVERIFY(f.to()->hasFocus());
    QCOMPARE(m_app->messages().count(), 2);
}

// The calendar of the to-date box opens just below it; clicking day 25 writes 2007-10-25 into the
// to-date only, raises DateClick once and leaves the focus in the to-date box.
void TestHCTerm::calendarOfTheToBox()
{
    Form f;
    QVERIFY(f.show());
    QSignalSpy dateClick(f.term, &HCTerm::DateClick);
    QPoint at;
    WhenModal modal([&](QWidget* w) {
        at = w->pos();
        QVERIFY(clickCalendarDay(qobject_cast<FrmCalendar*>(w)->MonthView1(), 25));
    });
    QTest::mouseClick(f.term->cmdCaln(1), Qt::LeftButton);
    QVERIFY(modal.seen());
    // The expected position is the to-date box's top-left corner in screen pixels, moved down by
    // the height of its calendar button.
    QCOMPARE(at, f.to()->mapToGlobal(QPoint(0, f.term->cmdCaln(1)->height())));
    QCOMPARE(f.term->text1(), QStringLiteral("2007-10-22"));
    QCOMPARE(f.term->text2(), QStringLiteral("2007-10-25"));
    QCOMPARE(dateClick.count(), 1);
    QCOMPARE(f.window.focusWidget(), f.to());
}

namespace {
// The ways a clerk reaches a date of the period box without clicking into it.
enum class Way { Tab, Enter, ShiftTab, ChooserOk, ChooserClose, CalendarEnter, CalendarDay };
}
// Registering Way lets it serve as a column type of the data table below.
Q_DECLARE_METATYPE(Way)

void TestHCTerm::digitsTypedAtOnceReplaceTheDate_data()
{
    // The box is where each way leaves the focus: Tab and both chooser closings end in the
    // from-date box, while Enter, Shift+Tab and both calendar ways end in the to-date box.
    QTest::addColumn<Way>("way");
    QTest::addColumn<int>("box");
    QTest::newRow("Tab into the from-date") << Way::Tab << 0;
    QTest::newRow("Enter into the to-date") << Way::Enter << 1;
    QTest::newRow("Shift+Tab back into the to-date") << Way::ShiftTab << 1;
    QTest::newRow("chooser 확인") << Way::ChooserOk << 0;
    QTest::newRow("chooser 닫기") << Way::ChooserClose << 0;
    QTest::newRow("calendar Enter") << Way::CalendarEnter << 1;
    QTest::newRow("calendar day clicked") << Way::CalendarDay << 1;
}

// Eight digits typed straight after the key, click or Enter that brought the
// focus give that date.
void TestHCTerm::digitsTypedAtOnceReplaceTheDate()
{
    QFETCH(Way, way);
    QFETCH(int, box);
    Form f;
    f.setPeriod(QStringLiteral("2007-10-01"), QStringLiteral("2007-10-22"));
    QVERIFY(f.show());   // tabbed into the from-date
    switch (way) {
    case Way::Tab:
        break;
    case Way::Enter:
        // Enter from the from-date box moves the focus on to the to-date box, as
        // enterMovesThroughBothBoxes shows.
        QVERIFY(Typist::now(QKeySequence(Qt::Key_Return)));
        break;
    case Way::ShiftTab:
        // Two Tabs carry the focus through the to-date box onto the box after the control, and
        // Shift+Tab brings it back.
        QVERIFY(Typist::now(QKeySequence(Qt::Key_Tab), QKeySequence(Qt::Key_Tab),
                            QKeySequence(Qt::SHIFT | Qt::Key_Tab)));
        break;
    case Way::ChooserOk:
    case Way::ChooserClose: {
        // The way is captured by value, and the cast is checked so that another dialog is left
        // alone.
        WhenModal modal([way](QWidget* w) {
            auto* chooser = qobject_cast<FrmEasyDate*>(w);
            if (chooser)
                QTest::mouseClick(way == Way::ChooserOk ? chooser->cmdOK() : chooser->cmdClose(),
                                  Qt::LeftButton);
        });
        QTest::mouseClick(f.term->cmdAdvn(), Qt::LeftButton);
        QVERIFY(modal.seen());
        break;
    }
    case Way::CalendarEnter:
    case Way::CalendarDay: {
        WhenModal modal([way](QWidget* w) {
            auto* calendar = qobject_cast<FrmCalendar*>(w);
            if (calendar && way == Way::CalendarEnter)
                QTest::keyClick(calendar->MonthView1(), Qt::Key_Return);
            else if (calendar)
                clickCalendarDay(calendar->MonthView1(), 25);
        });
        // Both calendar rows use box 1, so this opens the calendar of the to-date box.
        QTest::mouseClick(f.term->cmdCaln(box), Qt::LeftButton);
        QVERIFY(modal.seen());
        break;
    }
    }
    // The eight digits must replace the whole date rather than be inserted into it, giving
    // 2026-12-11.
    QVERIFY(Typist::now(QStringLiteral("20261211")));
    QCOMPARE(f.term->meDate(box)->boxText(), QStringLiteral("2026-12-11"));
    // The other box, 1 - box, keeps the date set at the start: the to-date 2007-10-22 or the
    // from-date 2007-10-01.
    QCOMPARE(f.term->meDate(1 - box)->boxText(),
             box == 0 ? QStringLiteral("2007-10-22") : QStringLiteral("2007-10-01"));
}

QTEST_MAIN(TestHCTerm)
#include "test_hcterm.moc"
