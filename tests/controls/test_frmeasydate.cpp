/*
 * Tests the two-date period chooser FrmEasyDate and the DateText range arithmetic behind it, under
 * a TestApp clock fixed at 2024-03-01 09:00. quickRange computes each preset range from an index
 * and a today date. The shift buttons move both boxes by a day, week, month, year, quarter or
 * half, and a quick button both sets the range and accepts the dialog. Chooser wraps a shown,
 * activated dialog, reads the two boxes as one from~to string and clicks buttons. Other tests
 * cover the bold marks, text handed in, validation on Enter and the Tab order.
 */
#include "ControlWindow.h"
#include "support/ModalDialog.h"
#include "controls/DateBox.h"
#include "controls/DateParts.h"
#include "controls/DateText.h"
#include "controls/FrmCalendar.h"
#include "controls/FrmEasyDate.h"
#include "support/TestApp.h"

#include <QPushButton>

using DateText::Period;

namespace {
// Test dates go through the same box parser the control uses, so expectations and control share
// one parsing path.
QDate d(const char* text)
{
    return DateText::parseBox(QString::fromLatin1(text));
}

Period p(const char* from, const char* to)
{
    return {d(from), d(to)};
}

// Owns one dialog; show() must succeed before any click, since the clicks need an active window.
struct Chooser {
    FrmEasyDate dialog;
    bool show()
    {
        dialog.show();
        dialog.activateWindow();
        return QTest::qWaitForWindowActive(&dialog);
    }
    DateBox* box(int i) const { return dialog.meDate(i); }
    // Both box texts joined by '~', e.g. 2024-02-29~2024-03-02, so one comparison covers the whole
    // period.
    QString period() const { return box(0)->boxText() + QLatin1Char('~') + box(1)->boxText(); }
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
};
}

Q_DECLARE_METATYPE(DateText::Period)

class TestFrmEasyDate : public QObject {
    Q_OBJECT
private slots:
    // The fixed clock makes today 2024-03-01, a Friday in a leap year, which many expectations
    // below depend on.
    void init() { m_app = std::make_unique<TestApp>(QDateTime(QDate(2024, 3, 1), QTime(9, 0))); }
    void cleanup()
    {
        settle();
        m_app.reset();
    }

    void quickRanges_data();
    void quickRanges();
    void shifts_data();
    void shifts();
    void everyQuickButtonConfirmsWithItsRange();
    void marksOfTheCurrentQuarterAndHalf_data();
    void marksOfTheCurrentQuarterAndHalf();
    void datesHandedIn();
    void shiftStepperAndCalendarKeepTheWindowOpen();
    void impossibleDateKeepsTheFocusThenEscCloses();
    void enterWalksToConfirm();
    void quickButtonRefusedOverAnImpossibleDate();
    void tabOrder();

private:
    void setToday(const QDate& t) { m_app->clock().setDate(t); }
    std::unique_ptr<TestApp> m_app;
};

void TestFrmEasyDate::quickRanges_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("index");
    QTest::addColumn<Period>("expected");
    // Weeks run Sunday to Saturday: Friday 2024-03-01 lies in 2024-02-25~2024-03-02, and Saturday
    // 2024-01-13 still belongs to the week starting Sunday 2024-01-07.
    const QDate fri = d("2024-03-01"), sun = d("2024-01-07"), sat = d("2024-01-13");
    QTest::newRow("그제 over Feb 29") << fri << 0 << p("2024-02-28", "2024-02-28");
    QTest::newRow("어제") << fri << 1 << p("2024-02-29", "2024-02-29");
    QTest::newRow("오늘") << fri << 2 << p("2024-03-01", "2024-03-01");
    QTest::newRow("내일 at year end") << d("2023-12-31") << 3 << p("2024-01-01", "2024-01-01");
    QTest::newRow("이번주 on a Friday") << fri << 6 << p("2024-02-25", "2024-03-02");
    QTest::newRow("이번주 on a Sunday") << sun << 6 << p("2024-01-07", "2024-01-13");
    QTest::newRow("이번주 on a Saturday") << sat << 6 << p("2024-01-07", "2024-01-13");
    QTest::newRow("지난주 on a Sunday") << sun << 5 << p("2023-12-31", "2024-01-06");
    QTest::newRow("지지난주 on a Sunday") << sun << 4 << p("2023-12-24", "2023-12-30");
    QTest::newRow("다음주") << fri << 7 << p("2024-03-03", "2024-03-09");
    QTest::newRow("지난달 leap") << fri << 9 << p("2024-02-01", "2024-02-29");
    // A month back from 31 March covers the whole of February, ending on its 28th rather than
    // running into March.
    QTest::newRow("지난달 from the 31st") << d("2023-03-31") << 9 << p("2023-02-01", "2023-02-28");
    QTest::newRow("지지난달 over year end") << sun << 8 << p("2023-11-01", "2023-11-30");
    QTest::newRow("이번달") << d("2024-04-15") << 10 << p("2024-04-01", "2024-04-30");
    QTest::newRow("다음달 from the 31st") << d("2024-01-31") << 11 << p("2024-02-01", "2024-02-29");
    QTest::newRow("다음달 over year end") << d("2024-12-05") << 11 << p("2025-01-01", "2025-01-31");
    QTest::newRow("지지난해") << fri << 12 << p("2022-01-01", "2022-12-31");
    QTest::newRow("지난해") << fri << 13 << p("2023-01-01", "2023-12-31");
    QTest::newRow("올해") << fri << 14 << p("2024-01-01", "2024-12-31");
    QTest::newRow("다음해") << fri << 15 << p("2025-01-01", "2025-12-31");
    QTest::newRow("1분기 in autumn") << d("2024-10-10") << 16 << p("2024-01-01", "2024-03-31");
    QTest::newRow("2분기") << fri << 17 << p("2024-04-01", "2024-06-30");
    QTest::newRow("3분기") << fri << 18 << p("2024-07-01", "2024-09-30");
    QTest::newRow("4분기") << fri << 19 << p("2024-10-01", "2024-12-31");
    QTest::newRow("전반기") << fri << 20 << p("2024-01-01", "2024-06-30");
    QTest::newRow("후반기") << fri << 21 << p("2024-07-01", "2024-12-31");
    // The recent ranges end on today and start 30, 60, 90, 180 and 365 days back; for example,
    // 2024-03-01 minus 30 days crosses the 29-day February to 2024-01-31.
    QTest::newRow("최근1개월") << fri << 22 << p("2024-01-31", "2024-03-01");
    QTest::newRow("최근2개월") << fri << 23 << p("2024-01-01", "2024-03-01");
    QTest::newRow("최근3개월") << fri << 24 << p("2023-12-02", "2024-03-01");
    QTest::newRow("최근6개월") << fri << 25 << p("2023-09-03", "2024-03-01");
    QTest::newRow("최근1년") << fri << 26 << p("2023-03-02", "2024-03-01");
}

void TestFrmEasyDate::quickRanges()
{
    QFETCH(QDate, today);
    QFETCH(int, index);
    QFETCH(Period, expected);
    const auto got = DateText::quickRange(index, today);
    // got must hold a range before got->from is read.
    QVERIFY(got);
    QCOMPARE(DateText::of(got->from), DateText::of(expected.from));
    QCOMPARE(DateText::of(got->to), DateText::of(expected.to));
}

void TestFrmEasyDate::shifts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<Period>("from");
    QTest::addColumn<Period>("expected");
    // Indexes pair back/forward buttons for day, week, month, year, quarter and half, in that
    // order.
    QTest::newRow("일 ◀ over Feb 29") << 0 << p("2024-03-01", "2024-03-01") << p("2024-02-29", "2024-02-29");
    QTest::newRow("일 ▶") << 1 << p("2024-12-31", "2025-01-05") << p("2025-01-01", "2025-01-06");
    QTest::newRow("주 ◀") << 2 << p("2024-01-03", "2024-01-09") << p("2023-12-27", "2024-01-02");
    QTest::newRow("주 ▶") << 3 << p("2024-02-25", "2024-03-02") << p("2024-03-03", "2024-03-09");
    QTest::newRow("월 ◀ to leap Feb") << 4 << p("2024-03-01", "2024-03-31") << p("2024-02-01", "2024-02-29");
    // A month shift moves each end by a month and snaps from to the month's first day and to to
    // its last: 2024-04-28~2024-05-04 becomes 2024-03-01~2024-04-30.
    QTest::newRow("월 ◀ a week") << 4 << p("2024-04-28", "2024-05-04") << p("2024-03-01", "2024-04-30");
    QTest::newRow("월 ▶ several months") << 5 << p("2024-01-15", "2024-03-10") << p("2024-02-01", "2024-04-30");
    // A year shift keeps month and day, but 29 February becomes the 28th in a non-leap year.
    QTest::newRow("년 ◀ Feb 29") << 6 << p("2024-02-29", "2024-02-29") << p("2023-02-28", "2023-02-28");
    QTest::newRow("년 ▶ Feb 28") << 7 << p("2023-02-28", "2023-02-28") << p("2024-02-28", "2024-02-28");
    // A quarter shift moves three months and snaps to month ends, not quarter starts, so February
    // 2024 goes to November 2023.
    QTest::newRow("분기 ◀ no snapping") << 8 << p("2024-02-01", "2024-02-29") << p("2023-11-01", "2023-11-30");
    QTest::newRow("분기 ▶") << 9 << p("2024-11-15", "2024-12-31") << p("2025-02-01", "2025-03-31");
    QTest::newRow("반기 ◀") << 10 << p("2024-03-10", "2024-08-31") << p("2023-09-01", "2024-02-29");
    QTest::newRow("반기 ▶") << 11 << p("2024-07-01", "2024-12-31") << p("2025-01-01", "2025-06-30");
    // Each end is shifted on its own, and the two are never swapped, even when from is after to.
    QTest::newRow("from after to kept apart") << 1 << p("2024-05-10", "2024-05-01") << p("2024-05-11", "2024-05-02");
}

void TestFrmEasyDate::shifts()
{
    QFETCH(int, index);
    QFETCH(Period, from);
    QFETCH(Period, expected);
    Chooser c;
    c.dialog.setText1(DateText::of(from.from));
    c.dialog.setText2(DateText::of(from.to));
    QVERIFY(c.show());
    c.click(c.dialog.cmdMvDate(index));
    QCOMPARE(c.period(), DateText::of(expected.from) + QLatin1Char('~') + DateText::of(expected.to));
    // A shift button edits the boxes but neither closes nor confirms the dialog.
    QVERIFY(c.dialog.isVisible());
    QVERIFY(!c.dialog.OK());
}

void TestFrmEasyDate::everyQuickButtonConfirmsWithItsRange()
{
    // A fresh dialog for each index, since a quick button accepts and hides the dialog it sits on.
    for (int i = 0; i < FrmEasyDate::QuickRanges; ++i) {
        Chooser c;
        QVERIFY(c.show());
        c.click(c.dialog.cmdTermCng(i));
        // The expected range comes from the same quickRange with the fixed today, so this checks
        // the wiring from button to range, not the arithmetic.
        const auto expected = DateText::quickRange(i, d("2024-03-01"));
        QVERIFY2(c.dialog.OK(), qPrintable(QString::number(i)));
        QCOMPARE(c.dialog.result(), int(QDialog::Accepted));
        QVERIFY(!c.dialog.isVisible());
        QCOMPARE(c.dialog.text1(), DateText::of(expected->from));
        QCOMPARE(c.dialog.text2(), DateText::of(expected->to));
    }
    Chooser c;
    // Captions are compared exactly, padding spaces included.
    QCOMPARE(c.dialog.cmdTermCng(6)->text(), QStringLiteral("이번주   "));
    QCOMPARE(c.dialog.cmdTermCng(2)->text(), QStringLiteral("오늘   日"));
    QCOMPARE(c.dialog.windowTitle(), QStringLiteral("기간 간편설정"));
}

void TestFrmEasyDate::marksOfTheCurrentQuarterAndHalf_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("quarter");
    QTest::addColumn<int>("half");
    QTest::newRow("January") << d("2024-01-01") << 16 << 20;
    QTest::newRow("June") << d("2024-06-30") << 17 << 20;
    QTest::newRow("July") << d("2024-07-01") << 18 << 21;
    QTest::newRow("December") << d("2024-12-31") << 19 << 21;
}

void TestFrmEasyDate::marksOfTheCurrentQuarterAndHalf()
{
    QFETCH(QDate, today);
    QFETCH(int, quarter);
    QFETCH(int, half);
    setToday(today);
    FrmEasyDate dialog;
    QList<int> bold;
    // Collects every bold quick button. Indexes 2, 6, 10 and 14 give today's day, week, month and
    // year, so they hold today on any date; the quarter and the half that hold it are the other
    // two.
    for (int i = 0; i < FrmEasyDate::QuickRanges; ++i)
        if (dialog.cmdTermCng(i)->font().bold())
            bold << i;
    QList<int> expected{2, 6, 10, 14, quarter, half};
    // bold is gathered in index order, so expected is sorted to match.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(bold, expected);
}

void TestFrmEasyDate::datesHandedIn()
{
    FrmEasyDate dialog;
    // A new dialog shows today in the first box before any text is handed in.
    QCOMPARE(dialog.meDate(0)->boxText(), QStringLiteral("2024-03-01"));
    dialog.setText1(QStringLiteral("____-__-__"));
    dialog.setText2(QStringLiteral("2024-05-31"));
    // Prompt-only text leaves the box at today, yet text1 reads empty.
    QCOMPARE(dialog.meDate(0)->boxText(), QStringLiteral("2024-03-01"));
    QCOMPARE(dialog.meDate(1)->boxText(), QStringLiteral("2024-05-31"));
    QCOMPARE(dialog.text1(), QString());
    QCOMPARE(dialog.text2(), QStringLiteral("2024-05-31"));
    // The impossible date 2024-02-30 is refused, and the second box keeps 2024-05-31.
    dialog.setText2(QStringLiteral("2024-02-30"));
    QCOMPARE(dialog.meDate(1)->boxText(), QStringLiteral("2024-05-31"));
    // Nothing was confirmed, so OK stays false.
    QVERIFY(!dialog.OK());
}

void TestFrmEasyDate::shiftStepperAndCalendarKeepTheWindowOpen()
{
    Chooser c;
    QVERIFY(c.show());
    // From steps back a day over the leap day to 2024-02-29, and to steps forward to 2024-03-02.
    c.click(c.dialog.udMvDay(0)->downButton());
    c.click(c.dialog.udMvDay(1)->upButton());
    QCOMPARE(c.period(), QStringLiteral("2024-02-29~2024-03-02"));
    // WhenModal runs this on the calendar that the next click opens; picking the 20th sets the
    // second box.
    WhenModal modal([](QWidget* w) {
        QVERIFY(clickCalendarDay(qobject_cast<FrmCalendar*>(w)->MonthView1(), 20));
    });
    c.click(c.dialog.cmdCaln(1));
    QVERIFY(modal.seen());
    QCOMPARE(c.period(), QStringLiteral("2024-02-29~2024-03-20"));
    QVERIFY(c.dialog.isVisible());
    QVERIFY(!c.dialog.OK());
    // Only the OK button confirms, and text1 and text2 then return the edited period.
    c.click(c.dialog.cmdOK());
    QVERIFY(c.dialog.OK());
    QCOMPARE(c.dialog.text1(), QStringLiteral("2024-02-29"));
    QCOMPARE(c.dialog.text2(), QStringLiteral("2024-03-20"));
}

void TestFrmEasyDate::impossibleDateKeepsTheFocusThenEscCloses()
{
    Chooser c;
    c.dialog.setText1(QStringLiteral("2024-01-10"));
    QVERIFY(c.show());
    c.box(0)->setFocus();
    // Position 5 is the first month digit of 2024-01-10, so typing 0230 overwrites month and day
    // into 2024-02-30.
    c.box(0)->setCursorPosition(5);
    QTest::keyClicks(c.box(0), QStringLiteral("0230"));
    // Enter tries to leave the box: the impossible date raises one message, and the focus stays.
    QTest::keyClick(c.box(0), Qt::Key_Return);
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().title, QStringLiteral("날짜입력 확인"));
    QVERIFY(c.box(0)->hasFocus());
    QCOMPARE(c.box(0)->boxText(), QStringLiteral("2024-02-30"));
    // Esc closes without validating, so there is no second message, OK is false and text1 is still
    // the handed-in date.
    QTest::keyClick(c.box(0), Qt::Key_Escape);
    QVERIFY(!c.dialog.isVisible());
    QVERIFY(!c.dialog.OK());
    QCOMPARE(c.dialog.text1(), QStringLiteral("2024-01-10"));
    QCOMPARE(m_app->messages().count(), 1);
}

void TestFrmEasyDate::enterWalksToConfirm()
{
    Chooser c;
    QVERIFY(c.show());
    c.box(0)->setFocus();
    c.box(0)->setCursorPosition(0);
    // Typing from position 0 gives 2024-05-10. Each Enter moves on, to box 1 and then to OK, and
    // Enter on OK confirms.
    QTest::keyClicks(c.box(0), QStringLiteral("20240510"));
    QTest::keyClick(c.box(0), Qt::Key_Return);
    QVERIFY(c.box(1)->hasFocus());
    QTest::keyClick(c.box(1), Qt::Key_Return);
    QVERIFY(c.dialog.cmdOK()->hasFocus());
    QTest::keyClick(c.dialog.cmdOK(), Qt::Key_Return);
    QVERIFY(c.dialog.OK());
    // A from-date after the to-date goes back as it is.
    QCOMPARE(c.dialog.text1(), QStringLiteral("2024-05-10"));
    QCOMPARE(c.dialog.text2(), QStringLiteral("2024-03-01"));
}

void TestFrmEasyDate::quickButtonRefusedOverAnImpossibleDate()
{
    Chooser c;
    QVERIFY(c.show());
    c.box(1)->setFocus();
    // Box 1 is emptied while it holds the focus, so the quick button click must first validate it.
    c.box(1)->setText(QString());
    // The quick range is refused: one message, the dialog still open and the focus back in box 1.
    QTest::mouseClick(c.dialog.cmdTermCng(2), Qt::LeftButton);
    QVERIFY(c.dialog.isVisible());
    QVERIFY(!c.dialog.OK());
    QCOMPARE(m_app->messages().count(), 1);
    QVERIFY(c.box(1)->hasFocus());
    // Closing still works.
    QTest::mouseClick(c.dialog.cmdClose(), Qt::LeftButton);
    QVERIFY(!c.dialog.isVisible());
    QVERIFY(!c.dialog.OK());
}

void TestFrmEasyDate::tabOrder()
{
    Chooser c;
    QVERIFY(c.show());
    c.box(0)->setFocus();
    QList<QWidget*> expected{c.box(1), c.dialog.cmdOK(), c.dialog.cmdTermCng(2),
                             c.dialog.cmdTermCng(1), c.dialog.cmdTermCng(3), c.dialog.cmdTermCng(4)};
    for (QWidget* next : expected) {
        // Each Tab is sent to whatever has the focus; the quick buttons follow OK in the order 2,
        // 1, 3, 4, not by index.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // Further along the chain, Close sits between shift buttons 7 and 9.
    c.dialog.cmdMvDate(7)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(c.dialog.cmdClose()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(c.dialog.cmdMvDate(9)));
}

QTEST_MAIN(TestFrmEasyDate)
#include "test_frmeasydate.moc"
