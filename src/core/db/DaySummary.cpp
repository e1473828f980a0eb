#include "core/db/DaySummary.h"

#include "core/db/Connection.h"

#include <QRegularExpression>

// The schema file's day summary part, built into the program.
extern const char* const kDaySummarySchema;

namespace DaySummary {

const char* const kFromLines =
    "SELECT m.dealdate, m.csno, d.stcode, SUM(d.qnt) AS qnt, SUM(d.subtot) AS subtot,"
    " SUM(d.cash) AS cash, SUM(d.total) AS total, COUNT(*) AS lines"
    " FROM sale_m AS m JOIN sale_d AS d ON d.mno = m.sno"
    " GROUP BY m.dealdate, m.csno, d.stcode";

QString difference(Connection& conn, const QString& where)
{
    const QString filter = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
    // The condition goes before the lines' grouping, where an index can serve
    // it (the summary's column names name one column of the join each).
    QString lines = QString::fromUtf8(kFromLines);
    lines.insert(lines.indexOf(QStringLiteral(" GROUP BY ")), filter);
    const QString summary = QStringLiteral("SELECT dealdate, csno, stcode, qnt, subtot, cash,"
                                           " total, lines FROM sale_day")
                            + filter;
    QString out;
    for (const auto& [what, sql] :
         {std::pair{"missing from the summary: ", lines + QStringLiteral(" EXCEPT ") + summary},
          std::pair{"only in the summary: ", summary + QStringLiteral(" EXCEPT ") + lines}}) {
        const QueryResult r = conn.query(sql);
        for (int i = 0; i < r.rowCount(); ++i) {
            QStringList row;
            for (int col = 0; col < r.columns.size(); ++col)
                row << r.value(i, col).toString();
            out += QLatin1String(what) + row.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return out;
}

namespace {
// How many tables, indexes and triggers the summary's script creates.
int scriptObjects()
{
    static const int count = [] {
        static const QRegularExpression create(
            QStringLiteral("CREATE (TABLE|INDEX|TRIGGER) \\w+"));
        int n = 0;
        for (auto it = create.globalMatch(QString::fromUtf8(kDaySummarySchema)); it.hasNext();
             it.next())
            ++n;
        return n;
    }();
    return count;
}

// What the database holds of the summary, this program's or an older one's:
// every object named as its objects are, with the statement that made it.
QueryResult held(Connection& conn)
{
    return conn.query(QStringLiteral(
        "SELECT type, name, sql FROM sqlite_master WHERE name GLOB 'sale_day*'"
        " AND type IN ('table', 'index', 'trigger')"));
}

// True when the database holds the summary's objects, each made by the
// script's own statement, and nothing else of it. SQLite keeps a statement
// as written, so the script holds it word for word (name included).
bool upToDate(const QueryResult& found)
{
    if (found.rowCount() != scriptObjects())
        return false;
    const QString script = QString::fromUtf8(kDaySummarySchema);
    for (int i = 0; i < found.rowCount(); ++i) {
        const QString sql = found.value(i, 2).toString();
        if (sql.isEmpty() || !script.contains(sql))
            return false;
    }
    return true;
}

// Drops what the database holds of the summary: triggers and indexes before
// the tables they stand on.
void dropHeld(Connection& conn, const QueryResult& found)
{
    for (const char* type : {"trigger", "index", "table"}) {
        for (int i = 0; i < found.rowCount(); ++i) {
            if (found.value(i, 0).toString() == QLatin1String(type))
                conn.exec(QStringLiteral("DROP %1 IF EXISTS \"%2\"")
                              .arg(QString::fromLatin1(type),
                                   found.value(i, 1).toString().replace(
                                       QLatin1Char('"'), QStringLiteral("\"\""))));
        }
    }
}
}

void ensure(Connection& conn)
{
    if (upToDate(held(conn)))
        return;
    // Another computer may be making it at the same moment: the write lock
    // first, then the look again.
    conn.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        const QueryResult found = held(conn);
        if (!upToDate(found)) {
            dropHeld(conn, found);
            conn.execScript(QString::fromUtf8(kDaySummarySchema));
            conn.exec(QStringLiteral(
                "INSERT INTO sale_day_counted (sno, dealdate, csno, lines)"
                " SELECT sno, dealdate, csno, (SELECT COUNT(*) FROM sale_d WHERE mno = sno)"
                " FROM sale_m"));
            conn.exec(QStringLiteral("INSERT INTO sale_day (dealdate, csno, stcode, qnt, subtot,"
                                     " cash, total, lines) ")
                      + QString::fromUtf8(kFromLines));
        }
        conn.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            conn.exec(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        throw;
    }
}
}
