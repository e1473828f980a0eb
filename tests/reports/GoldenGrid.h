#pragma once

#include "gridservices/GridLook.h"
#include "platform/grid/GridStore.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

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
