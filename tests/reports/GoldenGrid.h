#pragma once

#include "gridservices/GridLook.h"
#include "gridservices/GridTotals.h"
#include "platform/grid/GridStore.h"

#include <QFile>
#include <QStringList>
#include <QTest>
#include <QTextStream>

#include <algorithm>

// A grid as text for comparing with a checked-in expected file: one line
// per row, the row's kind first (H column headers, D data, S subtotal,
// T total), then every column's text as the grid shows it, joined by '|'.
inline QStringList gridLines(const GridStore& g)
{
    QStringList lines;
    auto join = [&](const QString& kind, int row) {
        QStringList cells{kind};
        for (int c = 1; c <= g.maxCols(); ++c)
            cells << g.displayText(c, row);
        return cells.join(u'|');
    };
    lines << join("H", 0);
    for (int r = 1; r <= g.maxRows(); ++r) {
        QString kind = QStringLiteral("D");
        if (g.cellTag(0, r) == kSubTotalTag)
            kind = QStringLiteral("S");
        else if (r == g.maxRows() && g.backColor(1, r) == TotalRowColor())
            kind = QStringLiteral("T");
        lines << join(kind, r);
    }
    return lines;
}

// The expected file's lines; lines starting with '#' and blank lines are
// comments.
inline QStringList readGolden(const QString& path)
{
    QStringList lines;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            lines << line;
    }
    return lines;
}

// Compares a grid's lines with an expected file's, line by line, so that the
// first differing line is the one reported.
inline void compareLines(const QStringList& actual, const QStringList& expected)
{
    for (int i = 0; i < std::min(expected.size(), actual.size()); ++i)
        QCOMPARE(actual[i], expected[i]);
    QCOMPARE(actual.size(), expected.size());
}

// Compares a grid with its checked-in expected file.
inline void compareWithGolden(const GridStore& g, const QString& file)
{
    const QStringList expected = readGolden(file);
    QVERIFY2(!expected.isEmpty(), qPrintable(file));
    compareLines(gridLines(g), expected);
}

// The ranking reports' month, position and net-income columns (net 0: the
// report ranks nothing).
struct RankingColumns {
    int month = 1;
    int position = 2;
    int net = 0;
};

inline RankingColumns rankingColumns(const QString& name)
{
    if (name == u"FR31115")
        return {1, 2, 5};
    if (name == u"FR31205")
        return {1, 2, 4};
    return {};
}

// A ranking grid's lines with the order between rows of one month and equal
// net income taken out: each such run of data rows is sorted by its text
// without the position, and its positions are handed out again in ascending
// order. Whether positions ascend down the rows is checked apart.
inline QStringList withoutTieOrder(const QStringList& lines, const RankingColumns& c)
{
    if (c.net == 0)
        return lines;
    QStringList out;
    for (qsizetype i = 0; i < lines.size();) {
        QStringList first = lines[i].split(u'|');
        qsizetype j = i + 1;
        if (first[0] == u"D") {
            while (j < lines.size()) {
                const QStringList next = lines[j].split(u'|');
                if (next[0] != u"D" || next[c.month] != first[c.month]
                    || next[c.net] != first[c.net])
                    break;
                ++j;
            }
        }
        QStringList positions;
        QList<QStringList> rows;
        for (qsizetype k = i; k < j; ++k) {
            QStringList cells = lines[k].split(u'|');
            positions << cells[c.position];
            cells[c.position].clear();
            rows << cells;
        }
        std::sort(positions.begin(), positions.end(),
                  [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        std::sort(rows.begin(), rows.end(),
                  [](const QStringList& a, const QStringList& b) { return a.join(u'|') < b.join(u'|'); });
        for (qsizetype k = 0; k < rows.size(); ++k) {
            rows[k][c.position] = positions[k];
            out << rows[k].join(u'|');
        }
        i = j;
    }
    return out;
}
