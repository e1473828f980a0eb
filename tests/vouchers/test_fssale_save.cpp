#include "vouchers/OtherComputer.h"
#include "vouchers/TripWindowFixture.h"

#include "controls/DateBox.h"
#include "controls/HCDate.h"
#include "gridservices/LayoutFiles.h"
#include "masterdata/MasterDataForms.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "masterdata/lookupboxes/ucRuteBox.h"
#include "platform/grid/GridView.h"
#include "platform/widgets/PictureButton.h"
#include "vouchers/VoucherForms.h"
#include "vouchers/lists/VoucherLists.h"
#include "vouchers/trip/FSSale_save.h"

#include "core/db/DataAccess.h"
#include "core/forms/FormRegistry.h"

#include <QFile>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace C = TripCol;

// A stand-in for the voucher list: counts its queries.
class ListStandIn : public QWidget {
    Q_OBJECT
public:
    static inline int reports = 0;
    Q_INVOKABLE void DoReport() { ++reports; }
};

// The trip-voucher window driven by keys: the header boxes, the line grid
// with the database checked after every cell, the voucher commands.
class TestFSSaleSave : public QObject, private TripWindowFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensOnANewVoucherOfToday();
    void oneEntryRowOnceRouteVehicleAndDriverAreChosen();
    void tenStopsByKeyboardThenFixDeleteAndReopen();
    void numberCellsShowTheStoredZero();
    void headerChangesOfASavedVoucherAreWrittenAtOnce();
    void showingAVoucherWritesNothing();
    void deletingTheVoucher();
    void layoutIsSavedOnlyWhenMoved();
    void f3OpensTheListOnceItExists();
    void voucherDeletedElsewhereLeavesANewVoucher();
    void newVoucherKeyKeepsTheValueBeingTyped();
    void newVoucherKeyWaitsForARefusedNumber();
    void dateBoxHasTheFocusAfterShowingAndDeleting();
    void eightDigitsAtEveryStartGiveThatDate_data();
    void eightDigitsAtEveryStartGiveThatDate();
    void tabFromTheDriverLandsOnTheStop();
    void refusedHeaderWriteShowsTheStoredValue();

};

void TestFSSaleSave::init()
{
    openTripWindow();
}

void TestFSSaleSave::cleanup()
{
    closeTripWindow();
}

void TestFSSaleSave::opensOnANewVoucherOfToday()
{
    QCOMPARE(m_w->windowTitle(), QString("운행전표"));
    QCOMPARE(m_w->hdField0->text(), QString("2026-12-14"));
    QCOMPARE(m_w->lblWeek->text(), QString("월요일"));
    QCOMPARE(m_w->lblUser->text(), QString("김직원"));
    QCOMPARE(m_w->lblCode->text(), QString());
    QVERIFY(!m_w->btnNew->isEnabled());
    QVERIFY(!m_w->btnDel->isEnabled());
    QCOMPARE(m_w->spList->store().maxRows(), 0);
    QCOMPARE(m_w->spList->store().text(C::Amount, 0), QString("금액"));
    QVERIFY(m_w->spList->store().colHidden(C::Seq));
    QVERIFY(m_w->spList->store().lock(C::StopName, 1));
    QCOMPARE(m_w->spTotal->store().text(1, 1), QString("[합 계]"));
}

void TestFSSaleSave::oneEntryRowOnceRouteVehicleAndDriverAreChosen()
{
    GridStore& s = m_w->spList->store();
    choose(m_w->ufDriv->txtName, "D2");
    QCOMPARE(s.maxRows(), 0);
    choose(m_w->ufCar->txtName, "C1");
    QCOMPARE(m_w->ufDriv->code(), QString("D2"));   // a chosen driver stays
    QCOMPARE(s.maxRows(), 0);
    choose(m_w->ufRute->ufRoute->txtName, "01-1");
    QCOMPARE(s.maxRows(), 1);
    choose(m_w->ufCar->txtName, "C2");
    choose(m_w->ufRute->ufRoute->txtName, "01-1");
    QCOMPARE(s.maxRows(), 1);
    QCOMPARE(m_app->messages().count(), 0);
}

void TestFSSaleSave::tenStopsByKeyboardThenFixDeleteAndReopen()
{
    // Ten stops on route 1 (S1-S3 are there; the rest added here).
    for (int i = 4; i <= 10; ++i) {
        app().conn()->exec(QString("INSERT OR IGNORE INTO station (code, stname) VALUES ('S%1', '정류장%1')").arg(i));
        app().conn()->exec(QString("INSERT INTO course_d (mno, seq, stcode, stime) VALUES (1, %1, 'S%1', '%2:00')")
                               .arg(i).arg(i + 6, 2, 10, QChar('0')));
    }
    chooseHeader();
    GridStore& s = m_w->spList->store();
    m_w->spList->setFocus();
    long sno = 0;
    for (int i = 1; i <= 10; ++i) {
        QCOMPARE(s.activeCol(), int(C::Stop));
        QCOMPARE(s.activeRow(), i);
        typeInGrid(QString("s%1").arg(i), Qt::Key_Return);   // the stop, then the fare cell
        if (i == 1) {
            sno = m_w->lblCode->text().toLong();
            QVERIFY(sno > 0);
            QVERIFY(m_w->btnNew->isEnabled() && m_w->btnDel->isEnabled());
        }
        QCOMPARE(s.activeCol(), int(C::Price));
        typeInGrid("1000", Qt::Key_Tab);
        typeInGrid(QString::number(i), Qt::Key_Tab);
        typeInGrid(QString(), Qt::Key_Tab);   // over the amount
        typeInGrid(i == 10 ? "500" : "", Qt::Key_Tab);
        typeInGrid(QString(), Qt::Key_Tab);   // over the total, on to the next row
        QCOMPARE(storedLines(sno).size(), i);
        QCOMPARE(storedSums(sno), lineSums(sno));
    }
    QCOMPARE(s.maxRows(), 11);
    QCOMPARE(storedLines(sno).at(9), QString("10 S10 16:00 1000 10 10000 500 10500"));
    QCOMPARE(storedSums(sno), QString("55|55000|500|55500"));
    QCOMPARE(m_w->spTotal->store().displayText(8, 1), QString("55,500"));

    // Fix a fare: row 3 from 1000 to 1200.
    s.setActiveCell(C::Price, 3);
    QCoreApplication::processEvents();
    typeInGrid("1200", Qt::Key_Return);
    QCOMPARE(storedLines(sno).at(2), QString("3 S3 09:10 1200 3 3600 0 3600"));
    QCOMPARE(storedSums(sno), QString("55|55600|500|56100"));

    // Delete line 5 with F4, answered Yes.
    s.setActiveCell(C::Stop, 5);
    QCoreApplication::processEvents();
    m_app->messages().queueAnswer(MsgYes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QCOMPARE(m_app->messages().last().title, QString("전표내역 삭제"));
    QCOMPARE(storedLines(sno).size(), 9);
    QCOMPARE(storedSums(sno), QString("50|50600|500|51100"));
    QCOMPARE(s.maxRows(), 10);
    QCOMPARE(m_w->spTotal->store().text(8, 1), QString("51100"));

    // Open it again by its number.
    m_w->btnNew->click();
    QCOMPARE(s.maxRows(), 0);
    m_w->DispData(sno);
    QCOMPARE(m_w->lblCode->text(), QString::number(sno));
    QCOMPARE(s.maxRows(), 10);
    QCOMPARE(s.text(C::StopName, 5), QString("정류장6"));
    QCOMPARE(m_w->ufRute->code(), QString("1"));
    QCOMPARE(m_w->ufCar->code(), QString("C1"));
    QCOMPARE(m_w->spTotal->store().text(8, 1), QString("51100"));
}

void TestFSSaleSave::numberCellsShowTheStoredZero()
{
    chooseHeader();
    GridStore& s = m_w->spList->store();
    m_w->spList->setFocus();
    typeInGrid("s1", Qt::Key_Return);   // the line is stored with fare, tickets and cash 0
    const long sno = m_w->lblCode->text().toLong();
    QCOMPARE(storedLines(sno), QStringList{"1 S1 08:00 0 0 0 0 0"});
    for (int c : {C::Price, C::Qnt, C::Cash})
        QCOMPARE(s.displayText(c, 1), QString("0"));
    QCOMPARE(s.text(C::Price, 2), QString());   // the entry row stays empty

    // Cash typed, then emptied: the line holds 0 and the cell shows it.
    s.setActiveCell(C::Cash, 1);
    QCoreApplication::processEvents();
    typeInGrid("500", Qt::Key_Return);
    QCOMPARE(s.displayText(C::Cash, 1), QString("500"));
    editor()->clear();
    typeInGrid(QString(), Qt::Key_Tab);
    QCOMPARE(storedLines(sno), QStringList{"1 S1 08:00 0 0 0 0 0"});
    QCOMPARE(s.displayText(C::Cash, 1), QString("0"));
}

void TestFSSaleSave::headerChangesOfASavedVoucherAreWrittenAtOnce()
{
    chooseHeader();
    m_w->engine().grid().commitCell(C::Stop, 1, "S2");
    const long sno = m_w->lblCode->text().toLong();
    QVERIFY(sno > 0);
    auto header = [&] {
        return row(QString("SELECT dealdate, csno, totkm, cacode, dvcode FROM sale_m WHERE sno = %1").arg(sno));
    };
    QCOMPARE(header(), QString("2026-12-14|1|12.5|C1|D1"));
    choose(m_w->ufRute->ufRoute->txtName, "02-1");
    QCOMPARE(header(), QString("2026-12-14|2|30|C1|D1"));
    choose(m_w->ufCar->txtName, "C2");   // a driver is chosen: it stays
    QCOMPARE(header(), QString("2026-12-14|2|30|C2|D1"));
    choose(m_w->ufDriv->txtName, "D2");
    QCOMPARE(header(), QString("2026-12-14|2|30|C2|D2"));

    // Typing over a box clears its key and writes nothing.
    QTest::keyClick(m_w->ufDriv->txtName, 'x');
    QCOMPARE(header(), QString("2026-12-14|2|30|C2|D2"));

    // The date: emptied writes nothing, a new one when its edit ends.
    m_w->hdField0->setText(QString());
    QCOMPARE(header().left(10), QString("2026-12-14"));
    QCOMPARE(m_w->lblWeek->text(), QString("월요일"));
    typeDate("20261219");
    QCOMPARE(header().left(10), QString("2026-12-19"));
    QCOMPARE(m_w->lblWeek->text(), QString("토요일"));
    QCOMPARE(m_app->messages().count(), 0);
}

void TestFSSaleSave::showingAVoucherWritesNothing()
{
    // A voucher of another writer, whose vehicle has a usual driver other
    // than the stored one.
    app().conn()->execScript(
        "INSERT INTO sale_m (sno, writer, dealdate, csno, cacode, dvcode, totkm, regdate, sumqnt, sumsubtot, sumtotal)"
        " VALUES (7, '02', '2026-11-02', 1, 'C1', 'D2', 12.5, '2026-11-02', 2, 2000, 2000);"
        "INSERT INTO sale_d (mno, seq, stcode, stime, price, qnt, subtot, total)"
        " VALUES (7, 1, 'S1', '08:00', 1000, 2, 2000, 2000), (7, 2, '', '', 0, 0, 0, 0);");
    const int before = changesSoFar();
    m_w->DispData(7);
    QCOMPARE(changesSoFar(), before);
    QCOMPARE(m_w->hdField0->text(), QString("2026-11-02"));
    QCOMPARE(m_w->lblUser->text(), QString("이직원"));
    QCOMPARE(m_w->ufDriv->code(), QString("D2"));
    QCOMPARE(m_w->spList->store().maxRows(), 3);   // the line without a stop too
    QCOMPARE(m_w->spList->store().activeCol(), int(C::Stop));
    QCOMPARE(m_w->spList->store().activeRow(), 3);

    m_w->DispData(99);
    QCOMPARE(m_app->messages().last().text, QString("운행전표 자료를 찾을 수 없습니다.(코드:99)"));
    QCOMPARE(m_w->lblCode->text(), QString());
    QCOMPARE(m_w->spList->store().maxRows(), 0);
    QCOMPARE(changesSoFar(), before);
}

void TestFSSaleSave::deletingTheVoucher()
{
    chooseHeader();
    m_w->engine().grid().commitCell(C::Stop, 1, "S1");
    m_w->engine().grid().commitCell(C::Qnt, 1, "4");
    const long sno = m_w->lblCode->text().toLong();
    m_app->messages().queueAnswer(MsgNo);
    m_w->btnDel->click();
    const MessageRequest q = m_app->messages().last();
    QCOMPARE(q.title, QString("운행전표 삭제"));
    QVERIFY(q.text.startsWith("현재 운행전표를 삭제하시겠습니까?\r\n"));
    QCOMPARE(q.defaultButton, 1);
    QCOMPARE(storedLines(sno).size(), 1);

    m_app->messages().queueAnswer(MsgYes);
    m_w->btnDel->click();
    QCOMPARE(row(QString("SELECT COUNT(*) FROM sale_m WHERE sno = %1").arg(sno)), QString("0"));
    QCOMPARE(storedLines(sno).size(), 0);
    QCOMPARE(m_w->lblCode->text(), QString());
    QCOMPARE(m_w->spList->store().maxRows(), 0);
    QVERIFY(!m_w->btnDel->isEnabled());
}

void TestFSSaleSave::layoutIsSavedOnlyWhenMoved()
{
    const QString file = FormIniPath("FSSale_save");
    QVERIFY(UnloadForm(m_w));
    QCoreApplication::processEvents();
    QVERIFY(!QFile::exists(file));
    open();
    FormFrame(m_w)->resize(FormFrame(m_w)->width() + 40, FormFrame(m_w)->height());
    QVERIFY(UnloadForm(m_w));
    QVERIFY(QFile::exists(file));

    // Restored column widths: the sums strip stands under them.
    QFile f(file);
    QVERIFY(f.open(QIODevice::Append));
    f.write("\n[spList_ColsWidth]\n6=20\n");
    f.close();
    open();
    QCOMPARE(m_w->spList->store().colWidth(6), 20.0);
    QCOMPARE(m_w->spTotal->store().colWidth(6), 20.0);
}

void TestFSSaleSave::f3OpensTheListOnceItExists()
{
    // No list registered: the key does nothing.
    FormRegistry::instance().unregisterForm("FSSale_sel");
    QTest::keyClick(m_w->hdField0->meDate(), Qt::Key_F3);
    QVERIFY(!IsFormLoaded("FSSale_sel"));

    ListStandIn::reports = 0;
    RegisterForm("FSSale_sel", [] { return new ListStandIn; });
    QTest::keyClick(m_w->hdField0->meDate(), Qt::Key_F3);
    QVERIFY(IsFormLoaded("FSSale_sel"));
    QCOMPARE(ListStandIn::reports, 1);
    m_w->btnFind->click();   // open already: to the front, no new query
    QCOMPARE(ListStandIn::reports, 1);
    UnloadForm(FormRegistry::instance().loadedInstance("FSSale_sel"));
    FormRegistry::instance().unregisterForm("FSSale_sel");
}

// Another computer deletes the voucher shown here; the next stop typed here
// stores nothing, says so once, and leaves a new voucher at its date box.
void TestFSSaleSave::voucherDeletedElsewhereLeavesANewVoucher()
{
    const long sno = typeFirstStop();
    QVERIFY(sno > 0);
    GridStore& s = m_w->spList->store();
    OtherComputer other(m_app->mainDbPath());
    other.conn().exec(QString("DELETE FROM sale_m WHERE sno = %1").arg(sno));
    s.setActiveCell(C::Stop, 2);
    QCoreApplication::processEvents();
    m_app->messages().clear();
    typeInGrid("s2", Qt::Key_Return);
    QCOMPARE(m_app->messages().count(), 1);
    QVERIFY(m_app->messages().last().text.contains("다른 컴퓨터에서 삭제"));
    QCOMPARE(GetRecordCount("sale_d"), 0L);
    QCOMPARE(GetRecordCount("sale_m"), 0L);
    QCOMPARE(m_w->lblCode->text(), QString());
    QCOMPARE(m_w->ufRute->code(), QString());
    QCOMPARE(s.maxRows(), 0);
    QCOMPARE(QApplication::focusWidget(), m_w->hdField0->meDate());

    // A header change of a voucher gone the same way: one message, nothing
    // written, a new voucher.
    const long again = typeFirstStop();
    other.conn().exec(QString("DELETE FROM sale_m WHERE sno = %1").arg(again));
    m_app->messages().clear();
    typeDate("20261201");
    QCOMPARE(m_app->messages().count(), 1);
    QVERIFY(m_app->messages().last().text.contains("다른 컴퓨터에서 삭제"));
    QCOMPARE(m_w->lblCode->text(), QString());
    QCOMPARE(GetRecordCount("sale_m"), 0L);
}

// 새전표 by its access key while a stored line's fare is being typed: the
// fare is stored before the grid is cleared, and the clerk starts again at
// the date.
void TestFSSaleSave::newVoucherKeyKeepsTheValueBeingTyped()
{
    const long sno = typeFirstStop();
    GridStore& s = m_w->spList->store();
    QCOMPARE(s.activeCol(), int(C::Price));
    QTest::keyClicks(editor(), "1200");
    QTest::keyClick(editor(), Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(s.maxRows(), 0);
    QCOMPARE(storedLines(sno), QStringList{"1 S1 08:00 1200 0 0 0 0"});
    QCOMPARE(m_w->lblCode->text(), QString());
    QCOMPARE(QApplication::focusWidget(), m_w->hdField0->meDate());
    QCOMPARE(m_app->messages().count(), 0);
}

// A number the cell cannot take, still being typed when 새전표 is pressed:
// the cell says why and keeps the edit, and the voucher stays on screen.
void TestFSSaleSave::newVoucherKeyWaitsForARefusedNumber()
{
    const long sno = typeFirstStop();
    GridStore& s = m_w->spList->store();
    s.setActiveCell(C::Qnt, 1);
    QCoreApplication::processEvents();
    QTest::keyClicks(editor(), "100");
    m_app->messages().clear();
    QTest::keyClick(editor(), Qt::Key_N, Qt::AltModifier);
    QCoreApplication::processEvents();
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, QString("매수는 -99 ~ 99 사이로 입력하세요."));
    QCOMPARE(m_w->lblCode->text(), QString::number(sno));
    QCOMPARE(storedLines(sno), QStringList{"1 S1 08:00 0 0 0 0 0"});
    QVERIFY(editor());
    QCOMPARE(editor()->text(), QString("100"));
}

void TestFSSaleSave::dateBoxHasTheFocusAfterShowingAndDeleting()
{
    chooseHeader();
    m_w->engine().grid().commitCell(C::Stop, 1, "S1");
    const long sno = m_w->lblCode->text().toLong();
    m_w->spList->setFocus();
    m_w->DispData(sno);
    QCOMPARE(QApplication::focusWidget(), m_w->hdField0->meDate());
    m_w->spList->setFocus();
    m_app->messages().queueAnswer(MsgYes);
    m_w->btnDel->click();
    QCOMPARE(m_w->lblCode->text(), QString());
    QCOMPARE(QApplication::focusWidget(), m_w->hdField0->meDate());
}

void TestFSSaleSave::eightDigitsAtEveryStartGiveThatDate_data()
{
    QTest::addColumn<QString>("start");
    for (const char* start : {"opened from the menu", "새전표 from the grid", "shown from its list",
                              "deleted from the grid's focus"})
        QTest::newRow(start) << QString(start);
}

// Wherever the clerk starts a voucher, the date box has the focus with its
// text selected: eight digits typed at once are that date.
void TestFSSaleSave::eightDigitsAtEveryStartGiveThatDate()
{
    QFETCH(QString, start);
    long sno = 0;
    if (start == "opened from the menu") {
        UnloadForm(m_w);
        QCoreApplication::processEvents();
        m_w = openForm<FSSale_save>("FSSale_save");
        QVERIFY(m_w);
    } else if (start == "새전표 from the grid") {
        typeFirstStop();
        QVERIFY(editor());
        QTest::keyClick(editor(), Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(m_w->lblCode->text(), QString());
    } else if (start == "shown from its list") {
        sno = typeFirstStop();
        ShowVoucherInEntryForm("FSSale_save", sno);
        QCOMPARE(m_w->lblCode->text(), QString::number(sno));
    } else {
        typeFirstStop();
        m_app->messages().queueAnswer(MsgYes);
        QTest::mouseClick(m_w->btnDel, Qt::LeftButton);
        QCOMPARE(m_w->lblCode->text(), QString());
    }
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), m_w->hdField0->meDate());
    for (QChar ch : QString("20261213"))
        QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    QCOMPARE(m_w->hdField0->text(), QString("2026-12-13"));
    QCOMPARE(m_w->lblWeek->text(), QString("일요일"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (sno)   // a stored voucher's date is written when its edit ends
        QCOMPARE(row(QString("SELECT dealdate FROM sale_m WHERE sno = %1").arg(sno)), QString("2026-12-13"));
}

// Route, vehicle and driver chosen, Tab goes into the grid: the clerk is on
// the entry row's stop, also after another voucher was shown before.
void TestFSSaleSave::tabFromTheDriverLandsOnTheStop()
{
    const long sno = typeFirstStop();
    typeInGrid("1000", Qt::Key_Return);
    QTest::keyClick(editor(), Qt::Key_N, Qt::AltModifier);
    GridStore& s = m_w->spList->store();
    QTRY_COMPARE(s.maxRows(), 0);
    chooseHeader();
    m_w->ufDriv->txtName->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(m_w->spList->hasFocus() || m_w->spList->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(s.activeCol(), int(C::Stop));
    QCOMPARE(s.activeRow(), 1);
    // The clerk types a fare here at once: refused, nothing stored.
    m_app->messages().clear();
    s.setActiveCell(C::Price, 1);
    QCoreApplication::processEvents();
    typeInGrid("5", Qt::Key_Return);
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, QString("정류장코드를 먼저 입력하세요."));
    QCOMPARE(GetRecordCount("sale_m"), 1L);
    QCOMPARE(storedLines(sno), QStringList{"1 S1 08:00 1000 0 0 0 0"});
    QCOMPARE(s.activeCol(), int(C::Stop));
    typeInGrid("s2", Qt::Key_Return);
    QCOMPARE(GetRecordCount("sale_m"), 2L);
}

// The database held by another computer: a header change is refused, and
// the box shows the stored value again.
void TestFSSaleSave::refusedHeaderWriteShowsTheStoredValue()
{
    const long sno = typeFirstStop();
    OtherComputer other(m_app->mainDbPath());
    other.conn().exec("BEGIN IMMEDIATE");
    app().conn()->setBusyTimeout(100);
    Connection::setBusyPause([](int) {});
    m_app->messages().clear();
    typeDate("20261213");
    QCOMPARE(m_app->messages().count(), 1);
    QVERIFY(m_app->messages().last().text.contains("다른 컴퓨터가 데이터베이스를 사용하고"));
    QCOMPARE(m_w->hdField0->text(), QString("2026-12-14"));
    other.conn().exec("ROLLBACK");
    Connection::setBusyPause({});
    QCOMPARE(row(QString("SELECT dealdate FROM sale_m WHERE sno = %1").arg(sno)), QString("2026-12-14"));
    QCOMPARE(m_app->messages().count(), 1);   // nothing wrote it later
    choose(m_w->ufCar->txtName, "C2");
    QCOMPARE(row(QString("SELECT dealdate, cacode FROM sale_m WHERE sno = %1").arg(sno)), QString("2026-12-14|C2"));
}

QTEST_MAIN(TestFSSaleSave)
#include "test_fssale_save.moc"
