#pragma once

#include "gridservices/GridLook.h"
#include "gridservices/GridTotals.h"
#include "platform/grid/GridStore.h"

#include <QStringList>

// A report-style grid as the voucher status reports fill it: one header row,
// voucher lines grouped by voucher with a "[전표계]" subtotal after each
// group and the "[합 계]" total row at the end.
inline void fillReportGrid(GridStore& g, int lines, int linesPerVoucher = 4)
{
    const QStringList heads = {"전표번호", "일자", "차량번호", "운전자", "노선", "정류장",
                               "시간", "단가", "매수", "금액", "현금", "합계", "비고"};
    g.setMaxCols(int(heads.size()));
    CommonSpreadDesign(g, true, true, false, true, true);
    for (int c = 1; c <= g.maxCols(); ++c)
        g.setText(c, 0, heads[c - 1]);
    g.setColWidth(1, 8);
    g.setColWidth(2, 10);
    g.setColWidth(5, 14);
    g.setColWidth(6, 12);
    for (int c = 8; c <= 12; ++c)
        SetNumberCell(g, c, 0, false, -1, true);
    g.setReDraw(false);
    g.setMaxRows(lines);
    const QStringList cars = {"경기70바1234", "경기70바5678", "서울71사0042"};
    const QStringList drivers = {"김철수", "이영희", "박민수"};
    const QStringList stops = {"터미널", "시청앞", "중앙시장", "역전", "대학교"};
    for (int r = 1; r <= lines; ++r) {
        const int v = (r - 1) / linesPerVoucher;
        g.setText(1, r, QString::number(1000 + v));
        g.setText(2, r, QStringLiteral("2026-12-%1").arg(1 + v % 28, 2, 10, QLatin1Char('0')));
        g.setText(3, r, cars[v % cars.size()]);
        g.setText(4, r, drivers[v % drivers.size()]);
        g.setText(5, r, QStringLiteral("%1번 시내노선").arg(10 + v % 7));
        g.setText(6, r, stops[(r - 1) % stops.size()]);
        g.setText(7, r, QStringLiteral("%1:%2").arg(6 + (r % 12), 2, 10, QLatin1Char('0')).arg((r * 7) % 60, 2, 10, QLatin1Char('0')));
        const int price = 1200 + 100 * (r % 3);
        const int tickets = 1 + (r * 13) % 17;
        g.setValue(8, r, price);
        g.setValue(9, r, tickets);
        g.setValue(10, r, double(price) * tickets);
        g.setValue(11, r, 1000 * (r % 4));
        g.setValue(12, r, double(price) * tickets + 1000 * (r % 4));
    }
    g.setReDraw(true);
    AddTotalRow(g, 1, true, QStringLiteral("[합 계]"));
    for (int c = 9; c <= 12; ++c)
        SetTotalFormula(g, c);
    InsertSubTotal(g, 1, {9, 10, 11, 12}, 3, 2, 0, 1, true, 0, false, 0, false, 0, true,
                   QVariant(), 0, QStringLiteral("[전표계]"), 0);
}

#include "gridservices/print/cFpPreview.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <functional>
#include <memory>

// A plain grid of rows x cols: header "H<c>", cells "r<r>c<c>".
inline void fillPlainGrid(GridStore& g, int rows, int cols)
{
    g.setMaxCols(cols);
    g.setMaxRows(rows);
    for (int c = 1; c <= cols; ++c)
        g.setText(c, 0, QStringLiteral("H%1").arg(c));
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            g.setText(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
}

// One test's world with the print service in gPreview, named as at start-up.
struct PrintEnv {
    std::unique_ptr<TestApp> testApp = std::make_unique<TestApp>();
    cFpPreview* service = nullptr;
    explicit PrintEnv(const QString& appName = QStringLiteral("Tessara"))
    {
        service = new cFpPreview;
        testApp->context().gPreview = service;
        service->SetAppName(appName);
    }
    ~PrintEnv()
    {
        testApp->context().gPreview = nullptr;
        delete service;
        testApp.reset();
    }
    QString saved(const QString& section, const QString& key) const
    {
        return testApp->settings().value(QStringLiteral("Tessara_PritSetUp"), section, key,
                                         QStringLiteral("<absent>"));
    }
};

// Runs f on the next modal window of type T once it is up (the caller then
// opens it with a blocking exec).
template <class T> void onModal(std::function<void(T*)> f, int tries = 200)
{
    QTimer::singleShot(tries == 200 ? 0 : 5, [f, tries] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            f(w);
            return;
        }
        if (tries > 0)
            onModal<T>(f, tries - 1);
    });
}

// Pages of a PDF file as its page objects count them.
inline int pdfPageCount(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    static const QRegularExpression re(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return int(QString::fromLatin1(data).count(re));
}
