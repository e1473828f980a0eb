#include "support/TestApp.h"

#include "gridservices/GridLook.h"
#include "gridservices/GridTotals.h"
#include "platform/grid/GridHeaderView.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"

#include <QFont>
#include <QImage>
#include <QTest>

// A report grid as a report window shows it: three header rows, merged key
// columns, subtotal and total rows, red negatives and separators. The painted
// grid is checked where the look matters; set TESSARA_SCREENSHOT to a file
// name to keep the picture.
class TestReportGridLook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { m_app = std::make_unique<TestApp>(); }
    void cleanup() { m_app.reset(); }

    void paintedReport();

private:
    std::unique_ptr<TestApp> m_app;
};

void TestReportGridLook::initTestCase()
{
    // As the program does at start: the Windows font names the windows ask for.
    QFont::insertSubstitution("굴림", "NanumGothic");
    QFont::insertSubstitution("굴림체", "NanumGothicCoding");
}

namespace {
struct Line {
    const char* car;
    const char* month;
    const char* day;
    int income;
    int expense;
};
}

void TestReportGridLook::paintedReport()
{
    QWidget window;
    window.resize(900, 560);
    auto* grid = new GridView(&window);
    grid->setObjectName("spList");
    grid->setGeometry(3, 3, 894, 554);
    GridStore& st = grid->store();

    // The design: seven columns, three header rows.
    st.setMaxCols(7);
    st.setColHeaderRows(3);
    const QStringList top{"차호", "년월", "일자", "총수입금액", "여비지출금액", "순수입금액", "비고"};
    for (int c = 1; c <= 7; ++c) {
        st.setText(c, GridAddr::headerRow(0), top[c - 1]);
        st.setText(c, GridAddr::headerRow(1), c >= 4 && c <= 6 ? "(원)" : "");
        st.setText(c, GridAddr::headerRow(2), c >= 4 && c <= 6 ? "금액" : "");
    }
    const double widths[] = {7.12, 8, 10.33, 12.33, 11.58, 12.33, 10};
    for (int c = 1; c <= 7; ++c)
        st.setColWidth(c, widths[c - 1]);

    // The window's load: common look, number cells, merges, net formula.
    CommonSpreadDesign(st, true, true, false, true, true);
    for (int c = 4; c <= 6; ++c)
        SetNumberCell(st, c, 0, false, -1, true);
    st.setColMerge(1, 1);
    st.setColMerge(2, 2);
    QVERIFY(st.setFormula(6, -1, "RC4-RC5"));

    // The query.
    const Line lines[] = {
        {"1234", "2026-11", "2026-11-02", 1520000, 300000},
        {"1234", "2026-11", "2026-11-03", 980000, 1200000},
        {"1234", "2026-12", "2026-12-01", 1210500, 250000},
        {"5678", "2026-12", "2026-12-01", 845000, 0},
        {"5678", "2026-12", "2026-12-05", 2315000, 415000},
        {"9012", "2026-12", "2026-12-07", 12345678, 98765},
    };
    st.setReDraw(false);
    st.setMaxRows(0);
    st.setMaxRows(int(std::size(lines)));
    for (int r = 0; r < int(std::size(lines)); ++r) {
        st.setText(1, r + 1, lines[r].car);
        st.setText(2, r + 1, lines[r].month);
        st.setText(3, r + 1, lines[r].day);
        st.setValue(4, r + 1, lines[r].income);
        st.setValue(5, r + 1, lines[r].expense);
    }
    AddTotalRow(st, 1, true, "[합 계]");
    for (int c = 4; c <= 6; ++c)
        SetTotalFormula(st, c);
    InsertSubTotal(st, 1, {4, 5, 6}, 2, 3, 0, 1, true, 0, false, 0, true, 1, true, 0, 2,
                   "[차량계]", 0);
    st.setActiveCell(1, st.maxRows());
    st.setReDraw(true);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // What the grid holds.
    QCOMPARE(st.maxRows(), 10);
    QCOMPARE(st.displayText(6, 2), QString("-220,000"));
    QCOMPARE(st.displayText(4, 4), QString("3,710,500"));        // 1234's subtotal
    QCOMPARE(st.displayText(4, 10), QString("19,216,178"));      // the total
    QCOMPARE(st.displayText(6, 10), QString("16,952,413"));
    QCOMPARE(st.mergeRange(1, 2), qMakePair(1, 4));              // car 1234 with its subtotal
    QCOMPARE(st.mergeRange(2, 1), qMakePair(1, 2));              // 2026-11 inside 1234
    QCOMPARE(st.mergeRange(2, 3), qMakePair(3, 4));              // 2026-12 of 1234 only
    QCOMPARE(st.mergeRange(2, 5), qMakePair(5, 7));              // 2026-12 of 5678

    const QImage shot = grid->grab().toImage();
    const QString file = qEnvironmentVariable("TESSARA_SCREENSHOT");
    if (!file.isEmpty())
        QVERIFY(shot.save(file));

    auto at = [&](int col, int row, int dx = 0, int dy = 0) {
        QRect r = grid->visualRect(grid->gridModel().index(row - 1, col - 1));
        r.translate(grid->viewport()->pos());
        return QColor(shot.pixel(r.left() + 3 + dx, r.top() + 3 + dy));
    };
    auto hasRed = [&](int col, int row) {
        QRect r = grid->visualRect(grid->gridModel().index(row - 1, col - 1));
        r.translate(grid->viewport()->pos());
        for (int y = r.top() + 1; y < r.bottom(); ++y)
            for (int x = r.left() + 1; x < r.right(); ++x) {
                const QColor c(shot.pixel(x, y));
                if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                    return true;
            }
        return false;
    };
    QCOMPARE(at(4, 10), SelectionColor());   // the active row, one whole row selected
    QCOMPARE(st.backColor(4, 10), TotalRowColor());
    QCOMPARE(at(4, 4), SubTotalRowColor());
    QCOMPARE(at(4, 2), EvenRowColor());
    QVERIFY(hasRed(6, 2));
    QVERIFY(!hasRed(6, 1));
    // The merged car cell has no grid line between its rows.
    const QRect first = grid->visualRect(grid->gridModel().index(0, 0))
                            .translated(grid->viewport()->pos());
    QCOMPARE(QColor(shot.pixel(first.left() + 2, first.bottom())), at(1, 1));
    // Three header rows in the header colour.
    QCOMPARE(grid->columnHeader()->height(), grid->columnHeader()->headerPixels());
    QCOMPARE(QColor(shot.pixel(grid->viewport()->x() + first.width() / 2 + 10,
                               grid->columnHeader()->height() - 3)),
             HeaderColor());
}

QTEST_MAIN(TestReportGridLook)
#include "test_reportgridlook.moc"
