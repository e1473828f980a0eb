/*
 * Tests the report-column dialog and the find dialog against a grid named spList on a form named
 * FR21100. init builds a fresh TestApp, form and grid before every test, with five headed columns
 * and column 2 hidden. cleanup clears the global popup chooser and the report-column hook before
 * the form goes, so a hook set in one test cannot reach the next. Message boxes are read back from
 * TestApp's log, and answers to questions are queued there before the click that asks them.
 */
#include "support/TestApp.h"

#include "gridservices/IniFile.h"
#include "gridservices/dialogs/FrmFindInSpread.h"
#include "gridservices/dialogs/FrmSprRPTCol.h"
#include "gridservices/LayoutFiles.h"
#include "gridservices/SpreadMenu.h"
#include "gridservices/PopupMenu.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTest>

// The report-column dialog (ticks kept in the layout file) and the
// find-in-grid dialog (the walk along rows and down columns).
class TestGridDialogs : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<TestApp>();
        m_form = std::make_unique<QWidget>();
        // This is the same form name that iniPath passes to FormIniPath, and the grid's name gives
        // the spList_RPTCOL section read and written below.
        m_form->setObjectName("FR21100");
        m_grid = new GridView(m_form.get());
        m_grid->setObjectName("spList");
        GridStore& g = m_grid->store();
        g.setMaxCols(5);
        // Headers go in row 0. Hiding column 2 leaves four visible columns, and the dialog lists
        // only those four, as every ticks() comparison expects.
        const QStringList heads{"일자", "숨김", "차량", "기사", "금액"};
        for (int c = 0; c < heads.size(); ++c)
            g.setText(c + 1, 0, heads[c]);
        g.setColHidden(2, true);
    }
    void cleanup()
    {
        // The hooks are cleared before the form and grid are destroyed, so no installed lambda
        // outlives the test that set it.
        setPopupMenuChooser({});
        setReportColumnDialog(nullptr);
        m_form.reset();
        m_app.reset();
    }

    void reportColumnsAllTickedWithoutLayoutFile();
    void reportColumnsReadTheirSectionAndMissingKeysTick();
    void reportColumnsSaveFromTheGridMenu();
    void reportColumnsAskBeforeClosingOnlyAfterAChange();

    void findAlongRows_data();
    void findAlongRows();
    void findDownColumns();
    void findOnlyTheActiveCellIsNoMatch();
    void findKeepsWordDirectionAndExactForTheNextOpening();

private:
    QString iniPath() const { return FormIniPath("FR21100"); }
    // Builds one "caption=1" or "caption=0" entry per list row, in list order, so a whole dialog
    // state can be compared in a single QCOMPARE.
    QStringList ticks(const FrmSprRPTCol& d) const
    {
        QStringList out;
        for (int i = 0; i < d.List1->count(); ++i)
            out << d.List1->item(i)->text() + "="
                       + (d.List1->item(i)->checkState() == Qt::Checked ? "1" : "0");
        return out;
    }
    // Unhides column 2 and shrinks the grid to 4×4, addressed as (col,row): "x" lands at 2,1, 1,2
    // and 3,3, and "xy" lands at 4,4. The find paths below are written in this col,row form.
    void fillFindGrid()
    {
        GridStore& g = m_grid->store();
        g.setColHidden(2, false);
        g.setMaxCols(4);
        g.setMaxRows(4);
        const QList<QStringList> rows{
            {"a", "x", "b", "c"}, {"x", "d", "e", "f"}, {"g", "h", "x", "i"}, {"j", "k", "l", "xy"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                g.setText(c + 1, r + 1, rows[r][c]);
    }

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<QWidget> m_form;
    GridView* m_grid = nullptr;
};

void TestGridDialogs::reportColumnsAllTickedWithoutLayoutFile()
{
    // With no layout file, every visible column is ticked, yet chkAll still starts unchecked and
    // the dialog reports no change.
    FrmSprRPTCol d;
    d.SetParam(m_form.get(), *m_grid);
    QCOMPARE(d.windowTitle(), QString("보고서용 컬럼설정"));
    QCOMPARE(ticks(d), (QStringList{"일자=1", "차량=1", "기사=1", "금액=1"}));
    QVERIFY(!d.chkAll->isChecked());
    QVERIFY(!d.isChanged());
}

void TestGridDialogs::reportColumnsReadTheirSectionAndMissingKeysTick()
{
    // Keys are grid column numbers, not list positions, so key 3 is 차량 even though it is the
    // second list entry. Only spList_RPTCOL is read: the FormPosition section and the spOther
    // section are ignored.
    QVERIFY(writeFile(iniPath(),
                      "[FormPosition]\nLeft=100\n[spList_RPTCOL]\n3=0\n4=10\n5=\n[spOther_RPTCOL]\n1=0\n"));
    FrmSprRPTCol d;
    d.SetParam(m_form.get(), *m_grid);
    // Column 1 has no key; "10" reads as its first character; "" is no tick.
    QCOMPARE(ticks(d), (QStringList{"일자=1", "차량=0", "기사=1", "금액=0"}));
    QVERIFY(!d.isChanged());
}

void TestGridDialogs::reportColumnsSaveFromTheGridMenu()
{
    // Installs the real dialog as the menu's report-column hook and makes the chooser pick item 4
    // whenever it is offered.
    setReportColumnDialog(ShowReportColumnDialog);
    setPopupMenuChooser([](const QList<PopupMenuItem>& items) {
        for (const PopupMenuItem& it : items)
            if (it.number == 4)
                return 4;
        return 0;
    });
    bool acted = false;
    // ShowSpreadMenu runs the dialog modally, so this timer fires inside that modal loop. acted
    // proves the lambda really ran before the call returned.
    QTimer::singleShot(0, this, [&] {
        auto* d = qobject_cast<FrmSprRPTCol*>(QApplication::activeModalWidget());
        QVERIFY(d);
        d->List1->setFocus();
        d->List1->setCurrentRow(1);   // "차량", column 3
        QTest::keyClick(d->List1, Qt::Key_Space);
        QVERIFY(d->isChanged());
        QTest::mouseClick(d->cmdSave, Qt::LeftButton);
        acted = true;
    });
    // With the third argument true, the menu offers item 4, which the chooser above selects.
    ShowSpreadMenu(m_form.get(), *m_grid, true, QString(), false, false);
    QVERIFY(acted);
    QCOMPARE(m_app->messages().count(), 1);   // no question after saving
    QCOMPARE(m_app->messages().last().text, QString("저장을 완료하였습니다."));
    QCOMPARE(m_app->messages().last().buttons, MsgButtons::Ok);
    const IniFile ini(iniPath());
    QCOMPARE(ini.value("spList_RPTCOL", "1"), QString("1"));
    QCOMPARE(ini.find("spList_RPTCOL", "2"), std::nullopt);   // hidden: not written
    QCOMPARE(ini.value("spList_RPTCOL", "3"), QString("0"));
    QCOMPARE(ini.value("spList_RPTCOL", "4"), QString("1"));
    QCOMPARE(ini.value("spList_RPTCOL", "5"), QString("1"));
}

void TestGridDialogs::reportColumnsAskBeforeClosingOnlyAfterAChange()
{
    FrmSprRPTCol d;
    d.SetParam(m_form.get(), *m_grid);
    d.show();
    QTest::mouseClick(d.cmdClose, Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(m_app->messages().count(), 0);

    // SetParam reloads the dialog, so the first close leaves no change behind. The check box is
    // clicked near its left edge, on the box itself.
    d.SetParam(m_form.get(), *m_grid);
    d.show();
    QTest::mouseClick(d.chkAll, Qt::LeftButton, {}, QPoint(6, d.chkAll->height() / 2));
    QCOMPARE(ticks(d), (QStringList{"일자=1", "차량=1", "기사=1", "금액=1"}));
    QTest::mouseClick(d.chkAll, Qt::LeftButton, {}, QPoint(6, d.chkAll->height() / 2));
    QCOMPARE(ticks(d), (QStringList{"일자=0", "차량=0", "기사=0", "금액=0"}));
    // The queued No keeps the dialog open after the unsaved-change question. The later Yes lets
    // Escape close it, and since nothing was saved no layout file is written.
    m_app->messages().queueAnswer(MsgNo);
    QTest::mouseClick(d.cmdClose, Qt::LeftButton);
    QVERIFY(d.isVisible());
    const MessageRequest q = m_app->messages().last();
    QCOMPARE(q.text, QString("수정된 내용이 저장되지 않았습니다. 그래도, 닫으시겠습니까?"));
    QCOMPARE(q.buttons, MsgButtons::YesNo);
    QCOMPARE(q.defaultButton, 1);   // No
    m_app->messages().queueAnswer(MsgYes);
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QVERIFY(!QFile::exists(iniPath()));
}

void TestGridDialogs::findAlongRows_data()
{
    QTest::addColumn<bool>("exact");
    QTest::addColumn<int>("hiddenCol");
    // Each path starts at B1 (col 2, row 1) and walks along the rows. Row 1 has no other x, so the
    // first hit is 1,2, then 3,3 and 4,4, and the search wraps back to 2,1. Exact matching drops
    // "xy" at 4,4, and hiding column 1 drops 1,2.
    QTest::addColumn<QStringList>("path");   // cells found in turn, from B1
    QTest::newRow("part") << false << 0 << QStringList{"1,2", "3,3", "4,4", "2,1"};
    QTest::newRow("exact") << true << 0 << QStringList{"1,2", "3,3", "2,1"};
    QTest::newRow("hidden column passed over") << false << 1 << QStringList{"3,3", "4,4", "2,1"};
}

void TestGridDialogs::findAlongRows()
{
    QFETCH(bool, exact);
    QFETCH(int, hiddenCol);
    QFETCH(QStringList, path);
    fillFindGrid();
    GridStore& g = m_grid->store();
    if (hiddenCol)
        g.setColHidden(hiddenCol, true);
    g.setActiveCell(2, 1);
    FrmFindInSpread d;
    // Passing -1,-1 searches every column; findDownColumns shows a narrower range.
    d.SetFormInit(g, -1, -1);
    d.show();
    d.txtFindWd->setText("x");
    // Index 0 walks along rows and index 1 walks down columns.
    d.cboFindDir->setCurrentIndex(0);
    d.chkSameAll->setChecked(exact);
    QStringList found;
    for (int i = 0; i < path.size(); ++i) {
        QTest::keyClick(d.txtFindWd, Qt::Key_Return);   // Enter is "다음 찾기"
        found << QString("%1,%2").arg(g.activeCol()).arg(g.activeRow());
    }
    QCOMPARE(found, path);
    QCOMPARE(g.topRow(), 1);   // the last hit's row is scrolled to the top
    QCOMPARE(m_app->messages().count(), 0);

    // A hit in a hidden column of the active row itself is taken.
    g.setColHidden(3, true);
    // The active cell is moved to row 3, so the only remaining hit is in column 3 of that same
    // row.
    g.setActiveCell(2, 3);
    QVERIFY(d.findNext());
    QCOMPARE(g.activeCol(), 3);
}

void TestGridDialogs::findDownColumns()
{
    fillFindGrid();
    GridStore& g = m_grid->store();
    g.setActiveCell(2, 1);
    FrmFindInSpread d;
    d.SetFormInit(g, -1, -1);
    d.txtFindWd->setText("x");
    // Down the columns from B1, column 2 has nothing below row 1. The walk then gives 3,3, then
    // 4,4 (a partial match, since exact is not set), then wraps to 1,2 and finally 2,1.
    d.cboFindDir->setCurrentIndex(1);
    QStringList found;
    for (int i = 0; i < 4; ++i) {
        QVERIFY(d.findNext());
        found << QString("%1,%2").arg(g.activeCol()).arg(g.activeRow());
    }
    QCOMPARE(found, (QStringList{"3,3", "4,4", "1,2", "2,1"}));
    QCOMPARE(g.topRow(), 1);

    // Only the columns given are searched.
    d.SetFormInit(g, 2, 3);
    g.setActiveCell(2, 1);
    QVERIFY(d.findNext());
    QCOMPARE(QString("%1,%2").arg(g.activeCol()).arg(g.activeRow()), QString("3,3"));
    QVERIFY(d.findNext());
    QCOMPARE(QString("%1,%2").arg(g.activeCol()).arg(g.activeRow()), QString("2,1"));
}

void TestGridDialogs::findOnlyTheActiveCellIsNoMatch()
{
    fillFindGrid();
    GridStore& g = m_grid->store();
    g.setActiveCell(2, 3);   // "h"
    FrmFindInSpread d;
    d.SetFormInit(g, -1, -1);
    // "H" matches only the active cell's "h", since letter case is ignored. Finding only the cell
    // already active counts as no match in both directions, and the cursor stays put.
    d.txtFindWd->setText("H");
    for (int dir : {0, 1}) {
        d.cboFindDir->setCurrentIndex(dir);
        QVERIFY(!d.findNext());
        QCOMPARE(m_app->messages().last().text, QString("일치하는 데이터가 없습니다."));
        QCOMPARE(m_app->messages().last().title, QString("검색실패"));
        QCOMPARE(g.activeCol(), 2);
        QCOMPARE(g.activeRow(), 3);
    }
    d.txtFindWd->setText("없음");
    QVERIFY(!d.findNext());
    // Two failure messages come from the loop and one from this word found nowhere.
    QCOMPARE(m_app->messages().count(), 3);
}

void TestGridDialogs::findKeepsWordDirectionAndExactForTheNextOpening()
{
    fillFindGrid();
    {
        FrmFindInSpread d;
        d.SetFormInit(m_grid->store(), -1, -1);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.txtFindWd->setFocus();
        // The word is typed with real key clicks, and the settings are changed while the dialog is
        // shown. Escape closing the dialog is enough to keep them for the next dialog opened.
        QTest::keyClicks(d.txtFindWd, "bus-1");
        d.cboFindDir->setCurrentIndex(1);
        d.chkSameAll->setChecked(true);
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    }
    FrmFindInSpread again;
    again.SetFormInit(m_grid->store(), -1, -1);
    again.show();
    QCOMPARE(again.windowTitle(), QString("찾기"));
    QCOMPARE(again.txtFindWd->text(), QString("bus-1"));
    QCOMPARE(again.cboFindDir->currentText(), QString("열(세로방향)"));
    QVERIFY(again.chkSameAll->isChecked());
}

QTEST_MAIN(TestGridDialogs)
#include "test_griddialogs.moc"
