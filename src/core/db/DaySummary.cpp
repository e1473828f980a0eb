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

namespace {
// The tables and triggers the summary's script creates, by name, each with
// what it is ("TABLE", "TRIGGER").
const QList<std::pair<QString, QString>>& objects()
{
    static const QList<std::pair<QString, QString>> made = [] {
        QList<std::pair<QString, QString>> out;
        static const QRegularExpression create(QStringLiteral("CREATE (TABLE|TRIGGER) (\\w+)"));
        auto it = create.globalMatch(QString::fromUtf8(kDaySummarySchema));
        while (it.hasNext()) {
            const auto m = it.next();
            out.append({m.captured(2), m.captured(1)});
        }
        return out;
    }();
    return made;
}

QStringList objectNames()
{
    QStringList names;
    for (const auto& object : objects())
        names << object.first;
    return names;
}

// Which of the summary's objects the database holds.
QStringList present(Connection& conn)
{
    QStringList found;
    for (const QString& name : objectNames()) {
        if (!conn.query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?"), {name})
                 .isEmpty())
            found << name;
    }
    return found;
}
}

void ensure(Connection& conn)
{
    if (present(conn).size() == objectNames().size())
        return;
    // Another computer may be adding it at the same moment: the write lock
    // first, then the look again.
    conn.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        const QStringList found = present(conn);
        if (found.size() != objectNames().size()) {
            // A part left over is made again with the rest.
            for (const auto& [name, kind] : objects()) {
                if (found.contains(name))
                    conn.exec(QStringLiteral("DROP %1 %2").arg(kind, name));
            }
            conn.execScript(QString::fromUtf8(kDaySummarySchema));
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
