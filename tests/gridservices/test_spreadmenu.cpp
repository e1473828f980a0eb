/*
 * Opens the grid's right-button menu with real mouse clicks on a shown form FR21100 holding a
 * three-column grid. init wires the grid's mouseDown to ShowSpreadMenu, as the program's windows
 * do. It also installs a chooser that logs each item list in m_menus and returns m_choice. The
 * input-box handler logs "prompt|title|proposed" in m_asked and hands out m_answers front first,
 * returning an empty string once they run out. Choices saved by the menu are read back through
 * stored() from the spList_General section of the form's layout file. cleanup clears both hooks
 * before the form is destroyed.
 */
#include "support/TestApp.h"
#include "support/ThreadCpuTimer.h"

#include "gridservices/IniFile.h"
#include "gridservices/InputBox.h"
#include "gridservices/LayoutFiles.h"
#include "gridservices/GridLook.h"
#include "gridservices/GridTotals.h"
#include "gridservices/SpreadMenu.h"
#include "gridservices/PopupMenu.h"
#include "platform/grid/GridHeaderView.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <limits>

// The grid's right-button menu, opened by real mouse clicks on a window's
// grid; the menu entry and the input-box answers are scripted.
class TestSpreadMenu : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rightClickOffersTheItemsInOrder();
    void realMenuAtThePointer();
    void rowHeight_data();
    void rowHeight();
    void fontSize_data();
    void fontSize();
    void resetLayout();
    void hideAndShowSubtotals();
    void hidingManyRowsTakesTimeInProportion();
    void closingTheMenuDoesNothing();
    void itemListReading();
    void reportColumnAndShortcutItems();

private:
    void rightClick();
    void choose(int number) { m_choice = number; }
    QString stored(const QString& key) const;
    void fillReport();

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<QWidget> m_form;
    GridView* m_grid = nullptr;
    // The menu number the chooser returns. 0 is the close item, which does nothing.
    int m_choice = 0;
    QList<QList<PopupMenuItem>> m_menus;
    // The input-box answers, consumed front first. An empty answer is how the cancel rows cancel.
    QStringList m_answers;
    QStringList m_asked;
};

void TestSpreadMenu::init()
{
    m_app = std::make_unique<TestApp>();
    m_form = std::make_unique<QWidget>();
    m_form->setObjectName("FR21100");
    m_form->resize(600, 400);
    m_grid = new GridView(m_form.get());
    m_grid->setObjectName("spList");
    m_grid->setGeometry(0, 0, 580, 380);
    GridStore& st = m_grid->store();
    st.setMaxCols(3);
    CommonSpreadDesign(st, true, true, false, true, true);
    // As every list, voucher and report window does.
    connect(m_grid, &GridView::mouseDown, m_form.get(), [this](int button, int, int, int) {
        // Only button 2 opens the menu, so the left click in rightClickOffersTheItemsInOrder adds
        // nothing to m_menus. Item 4 and item 5 are not offered here, because their arguments are
        // false.
        if (button == 2)
            ShowSpreadMenu(m_form.get(), *m_grid, false, "", false, true);
    });
    m_choice = 0;
    m_menus.clear();
    m_answers.clear();
    m_asked.clear();
    setPopupMenuChooser([this](const QList<PopupMenuItem>& items) {
        m_menus << items;
        return m_choice;
    });
    setInputBoxHandler([this](const QString& prompt, const QString& title, const QString& proposed) {
        m_asked << prompt + "|" + title + "|" + proposed;
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    });
    // The form must be shown and exposed so that real clicks reach the viewport and the header.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestSpreadMenu::cleanup()
{
    setPopupMenuChooser({});
    setInputBoxHandler({});
    m_form.reset();
    m_app.reset();
}

// Each call opens the menu once through the mouseDown connection and runs whatever m_choice
// selects.
void TestSpreadMenu::rightClick()
{
    QTest::mouseClick(m_grid->viewport(), Qt::RightButton, {}, QPoint(40, 10));
}

QString TestSpreadMenu::stored(const QString& key) const
{
    return IniFile(FormIniPath("FR21100")).value("spList_General", key, "<none>");
}

void TestSpreadMenu::fillReport()
{
    GridStore& st = m_grid->store();
    SetNumberCell(st, 3, 0, false, -1, true);
    // Subtotals by column 2 give, in order: A, A, A's subtotal, B, B's subtotal, C, C, C's
    // subtotal, and the total. That is the nine rows checked below, with subtotal rows at 3, 5 and
    // 8.
    const QStringList keys{"A", "A", "B", "C", "C"};
    st.setMaxRows(int(keys.size()));
    for (int r = 0; r < keys.size(); ++r) {
        st.setText(2, r + 1, keys[r]);
        st.setValue(3, r + 1, r + 1);
    }
    AddTotalRow(st, 1, true, "[합 계]");
    SetTotalFormula(st, 3);
    InsertSubTotal(st, 2, {3}, 0, 1, 0, 1, true, 0, false, 0, true, 0, true, 0, 0, "[소계]", 0);
    QCOMPARE(st.maxRows(), 9);
}

void TestSpreadMenu::rightClickOffersTheItemsInOrder()
{
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    QCOMPARE(m_menus.size(), 0);
    rightClick();
    QCOMPARE(m_menus.size(), 1);
    QStringList shown;
    for (const PopupMenuItem& it : m_menus[0])
        shown << (it.separator ? QString("-") : QString("%1 %2").arg(it.number).arg(it.caption));
    QCOMPARE(shown, (QStringList{"1 그리드 【줄높이】변경", "2 【글자크기】       변경", "-",
                                 "3 폼 및 그리드 설정【초기화】", "-", "6 【소계】숨김/보기",
                                 "7 【소계만】보기/해제", "-", "0 메    뉴      닫    기"}));
    // On the header too.
    QTest::mouseClick(m_grid->columnHeader()->viewport(), Qt::RightButton, {}, QPoint(10, 5));
    QCOMPARE(m_menus.size(), 2);
}

void TestSpreadMenu::realMenuAtThePointer()
{
    // With no chooser installed, the real QMenu opens and runs its own loop. The timer acts inside
    // that loop.
    setPopupMenuChooser({});
    fillReport();
    QStringList captions;
    bool seen = false;
    // The menu runs its own loop: act on it from inside with real input.
    QTimer::singleShot(0, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen = true;
        for (QAction* a : menu->actions())
            captions << (a->isSeparator() ? QString("-") : a->text());
        // Index 5 counts separators too, so it is the sixth entry, the subtotal hide/show item. It
        // hides store row 3, which is view row 2 because the view counts from 0.
        QAction* hide = menu->actions().at(5);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(hide).center());
    });
    rightClick();
    QVERIFY(seen);
    QCOMPARE(captions.size(), 9);
    QCOMPARE(captions[5], QString("【소계】숨김/보기"));
    QVERIFY(m_grid->store().rowHidden(3));
    QVERIFY(m_grid->isRowHidden(2));

    // Esc closes it without a choice.
    QTimer::singleShot(0, this, [&] {
        if (QWidget* menu = QApplication::activePopupWidget())
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    rightClick();
    QVERIFY(m_grid->store().rowHidden(3));
    // Choosing nothing writes no layout file.
    QVERIFY(!QFile::exists(FormIniPath("FR21100")));
}

void TestSpreadMenu::rowHeight_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("asked");
    QTest::addColumn<double>("rows");
    QTest::addColumn<double>("header");
    QTest::addColumn<QString>("saved");
    // rh and hh are a fresh grid's default heights for data rows and the header. The cancel,
    // current-height, 0 and text rows must leave both unchanged.
    const double rh = GridStore().rowHeight(-1), hh = GridStore().rowHeight(0);
    // Header heights follow the rows in these cases: 17 gives 19, while 18 and 40 both give 20.
    QTest::newRow("17") << QStringList{"17"} << 1 << 17.0 << 19.0 << "17";
    QTest::newRow("18") << QStringList{"18"} << 1 << 18.0 << 20.0 << "18";
    QTest::newRow("40") << QStringList{"40"} << 1 << 40.0 << 20.0 << "40";
    // 7 and 101 are outside 8 to 100, so the box asks again, three times in all.
    QTest::newRow("out of range asks again") << QStringList{"7", "101", "17"} << 3 << 17.0
                                             << 19.0 << "17";
    QTest::newRow("cancel") << QStringList{""} << 1 << rh << hh << "<none>";
    QTest::newRow("current height") << QStringList{QString::number(int(rh))} << 1 << rh << hh
                                    << "<none>";
    // 0 restores the default look but is still stored. Text is stored as typed but acts as 0.
    QTest::newRow("0 keeps the look, is stored") << QStringList{"0"} << 1 << rh << hh << "0";
    QTest::newRow("text reads as 0") << QStringList{"abc"} << 1 << rh << hh << "abc";
}

void TestSpreadMenu::rowHeight()
{
    QFETCH(QStringList, answers);
    m_grid->store().setMaxRows(3);
    m_answers = answers;
    choose(1);
    rightClick();
    QTEST(int(m_asked.size()), "asked");
    // The box proposes the current default row height, as a whole number.
    const QString current = QString::number(int(GridStore().rowHeight(-1)));
    QCOMPARE(m_asked.first(), "변경할 그리드의 줄높이를 입력하세요.(입력범위: 8~100, 0:기본값)|"
                              "그리드의 줄높이 변경|" + current);
    QTEST(m_grid->store().rowHeight(2), "rows");
    QTEST(m_grid->store().rowHeight(0), "header");
    QTEST(stored("RowHeight"), "saved");
    // The view's second row, counted from 0, must match store row 2's pixel size, so the view
    // follows the store.
    QCOMPARE(m_grid->rowHeight(1), m_grid->rowPixels(2));
}

void TestSpreadMenu::fontSize_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<double>("cells");
    QTest::addColumn<double>("header");
    QTest::addColumn<QString>("saved");
    const double fs = GridStore().baseFontSize();
    QTest::newRow("12") << QStringList{"12"} << 12.0 << 10.0 << "12";
    // 21 is outside 8 to 20, so the box asks again. In these rows the header stays at 10 while the
    // cells take 12.
    QTest::newRow("21 asks again") << QStringList{"21", "12"} << 12.0 << 10.0 << "12";
    QTest::newRow("0") << QStringList{"0"} << fs << fs << "0";
    QTest::newRow("cancel") << QStringList{""} << fs << fs << "<none>";
}

void TestSpreadMenu::fontSize()
{
    QFETCH(QStringList, answers);
    m_grid->store().setMaxRows(2);
    m_answers = answers;
    choose(2);
    rightClick();
    QVERIFY(m_asked.first().startsWith("변경할 글자의 크기를 입력하세요.(입력범위: 8~20, 0:기본값)|"
                                       "그리드내 글자크기 변경|"));
    QTEST(m_grid->store().fontSize(1, 1), "cells");
    QTEST(m_grid->store().fontSize(1, 0), "header");
    QTEST(stored("FontSize"), "saved");
}

void TestSpreadMenu::resetLayout()
{
    QDir().mkpath(m_app->path("FormIni"));
    IniFile(FormIniPath("FR21100")).setValue("FormPosition", "Left", "100");
    QVERIFY(QFile::exists(FormIniPath("FR21100")));
    choose(3);
    // No keeps the file. The question defaults to button 0.
    m_app->messages().queueAnswer(MsgNo);
    rightClick();
    QVERIFY(QFile::exists(FormIniPath("FR21100")));
    const MessageRequest q = m_app->messages().last();
    QCOMPARE(q.text, QString("해당폼의 폼의 위치 및 크기, 그리드의 각 칸의 넓이\r\n\r\n"
                             ", 줄높이, 글자크기등이 모두 초기화 됩니다.\r\n\r\n초기화 하시겠습니까?"));
    QCOMPARE(q.buttons, MsgButtons::YesNo);
    QCOMPARE(q.defaultButton, 0);

    m_app->messages().queueAnswer(MsgYes);
    rightClick();
    QVERIFY(!QFile::exists(FormIniPath("FR21100")));
    QCOMPARE(m_app->messages().last().text,
             QString("초기화를 완료하였습니다.\r\n\r\n현재창을 닫고 다시 열어 주셔야 초기화된 "
                     "형태가 제대로 보여집니다."));
    QCOMPARE(m_app->messages().last().icon, MsgIcon::Information);

    // With no file left, Yes still produces the question and the completion message, which makes
    // two messages.
    m_app->messages().queueAnswer(MsgYes);   // no file: still reports completion
    const int before = m_app->messages().count();
    rightClick();
    QCOMPARE(m_app->messages().count(), before + 2);
}

void TestSpreadMenu::hideAndShowSubtotals()
{
    fillReport();
    GridStore& st = m_grid->store();
    auto hidden = [&] {
        QList<int> rows;
        for (int r = 1; r <= st.maxRows(); ++r)
            if (st.rowHidden(r))
                rows << r;
        return rows;
    };
    // Item 6 toggles hiding the subtotal rows 3, 5 and 8; view row 7 is store row 8. Item 7
    // toggles showing only subtotals, which hides every other row including the total. With both
    // on, all nine rows are hidden.
    choose(6);
    rightClick();
    QCOMPARE(hidden(), (QList<int>{3, 5, 8}));
    QVERIFY(m_grid->isRowHidden(7));
    rightClick();
    QCOMPARE(hidden(), QList<int>{});
    choose(7);
    rightClick();
    QCOMPARE(hidden(), (QList<int>{1, 2, 4, 6, 7, 9}));   // the total row too
    rightClick();
    QCOMPARE(hidden(), QList<int>{});
    choose(6);
    rightClick();
    choose(7);
    rightClick();
    QCOMPARE(hidden().size(), 9);

    // A list without subtotal rows.
    st.setMaxRows(0);
    st.setMaxRows(2);
    choose(6);
    rightClick();
    QCOMPARE(hidden(), QList<int>{});
    choose(7);
    rightClick();
    QCOMPARE(hidden(), (QList<int>{1, 2}));
}

// Hiding and showing the rows of a shown grid from the menu: four times
// the rows cost about four times as much (row by row it was sixteen), and
// the view hides exactly the rows the grid does.
void TestSpreadMenu::hidingManyRowsTakesTimeInProportion()
{
    GridStore& st = m_grid->store();
    bool viewAgrees = true;
    auto fastestFlip = [&](int rows) -> qint64 {
        st.setReDraw(false);
        st.setMaxRows(0);
        st.setMaxRows(rows);
        // Every tenth row is tagged as a subtotal in column 0, so item 7 hides nine rows in ten.
        for (int r = 10; r <= rows; r += 10)
            st.setCellTag(0, r, kSubTotalTag);
        st.setReDraw(true);
        choose(7);
        qint64 best = std::numeric_limits<qint64>::max();
        // The best of four flips, timed in thread CPU time, smooths out noise. After the third
        // click, a hide, every 997th row is sampled to confirm the view hides the same rows as the
        // store.
        for (int i = 0; i < 4; ++i) {   // hide, show, hide, show
            ThreadCpuTimer t;
            t.start();
            rightClick();
            best = std::min(best, t.nsecsElapsed());
            if (i == 2) {
                for (int r = 1; r <= rows; r += 997)
                    viewAgrees = viewAgrees && m_grid->isRowHidden(r - 1) == (r % 10 != 0);
            }
        }
        return best;
    };
    const qint64 small = fastestFlip(20000);
    const qint64 large = fastestFlip(80000);
    QVERIFY(viewAgrees);
    // The bound of 8 leaves room above the expected 4 for four times the rows.
    QVERIFY2(large < 8 * small, qPrintable(QString("20,000 rows %1 ms, 80,000 rows %2 ms")
                                               .arg(small / 1e6).arg(large / 1e6)));
    // The fourth flip was a show, so the first row is visible again.
    QVERIFY(!m_grid->isRowHidden(0));
}

void TestSpreadMenu::closingTheMenuDoesNothing()
{
    fillReport();
    choose(0);
    rightClick();
    QCOMPARE(m_asked.size(), 0);
    QCOMPARE(m_app->messages().count(), 0);
    for (int r = 1; r <= m_grid->store().maxRows(); ++r)
        QVERIFY(!m_grid->store().rowHidden(r));
    QVERIFY(!QFile::exists(FormIniPath("FR21100")));
}

void TestSpreadMenu::itemListReading()
{
    const QList<PopupMenuItem> items =
        PopupMenuItems({"01first", "X", "-", "02second", "03third", "zzno number"});
    QCOMPARE(items.size(), 5);
    QVERIFY(items[0].enabled);
    QVERIFY(items[1].separator);
    QVERIFY(!items[2].enabled);   // the grey mark reaches past the separator
    QCOMPARE(items[2].number, 2);
    QVERIFY(items[3].enabled);
    QCOMPARE(items[4].number, 0);
    QCOMPARE(items[4].caption, QString("no number"));
}

void TestSpreadMenu::reportColumnAndShortcutItems()
{
    // No window offers these two; the menu still builds and runs them.
    choose(5);
    // The fifth argument true adds item 5, which shows the shortcut list and then returns focus to
    // the grid.
    ShowSpreadMenu(m_form.get(), *m_grid, true, "", true, false);
    QStringList numbers;
    for (const PopupMenuItem& it : m_menus.last())
        numbers << (it.separator ? QString("-") : QString::number(it.number));
    QCOMPARE(numbers, (QStringList{"1", "2", "-", "3", "-", "4", "-", "5", "-", "0"}));
    const MessageRequest box = m_app->messages().last();
    QCOMPARE(box.title, QString("시트내 단축키 목록"));
    QCOMPARE(box.text, QString(" - Ctrl + H : 단축키 목록보기\r\n\r\n - Ctrl + F : 찾기\r\n\r\n"
                               " - Ctrl + E : 행숨김\r\n\r\n - Ctrl + W : 행숨김 취소(아래/위행)"));
    QCOMPARE(m_form->focusWidget(), m_grid);

    choose(4);   // the report-column dialog, when one is installed
    // opened is static so that the hook lambda needs no capture. The hook is reset here because
    // cleanup does not clear it.
    static int opened = 0;
    setReportColumnDialog([](QWidget*, GridView&) { ++opened; });
    ShowSpreadMenu(m_form.get(), *m_grid, true, "", false, false);
    setReportColumnDialog(nullptr);
    QCOMPARE(opened, 1);
}

QTEST_MAIN(TestSpreadMenu)
#include "test_spreadmenu.moc"
