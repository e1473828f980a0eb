/*
 * Checks GroupedRowsFill, which runs a row statement and groups the rows in memory. It groups by
 * the fields named in groupBy, taking "week" and "name" from one-parameter lookup statements on
 * day and code, and sums n and amount. init fills tables r and names with awkward values.
 * sameAsGroupBy builds the equivalent SQLite GROUP BY/ORDER BY over a LEFT JOIN and compares the
 * records value by value, in order. The remaining tests cover an empty result, bad definitions
 * that throw std::invalid_argument, and a failing statement that returns -1 with one message.
 */
#include "support/TestApp.h"

#include "core/db/DataAccess.h"
#include "reports/engine/GroupedRowsFill.h"

#include <QtTest>
#include <stdexcept>

using namespace report;

// Grouping in memory against SQLite's own GROUP BY and ORDER BY over the same
// rows: the records must be the same, in the same order, whatever the rows
// hold (Null keys and sums, 3 beside 3.0, names that differ in case only,
// a missing name, a date that is no date, Korean text).
class TestGroupedRows : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<TestApp>();
        QVERIFY(m_app->openMainDb());
        // k has no type, so 3 and 3.0 stay an integer and a real.
        QVERIFY(ExecSQL("CREATE TABLE r (day TEXT COLLATE NOCASE, k, code TEXT COLLATE NOCASE,"
                        " n INTEGER, amount REAL)", true) == 0);
        QVERIFY(ExecSQL("CREATE TABLE names (code TEXT COLLATE NOCASE PRIMARY KEY,"
                        " name TEXT COLLATE NOCASE)", true) == 0);
        // "Beta" and "beta" belong to different codes but differ only in case, so grouping by name
        // folds b1 and c1 into one group.
        const char* names[][2] = {{"a1", "alpha"}, {"b1", "Beta"}, {"c1", "beta"},
                                  {"d1", "_under"}, {"e1", "정류장"}, {"f1", "Zeta"}};
        for (const auto& n : names)
            ExecSQL("INSERT INTO names VALUES (?, ?)", {n[0], n[1]});
        const QVariant null;
        // The rows include a text key "x", a code "zz" with no name, Null n and amount values, and
        // the day "bad", which WEEKDAY cannot read as a date.
        const QList<SqlParams> rows = {
            {"2026-03-01", 3, "a1", 1, 1.5},    {"2026-03-01", 3.0, "A1", 2, null},
            {"2026-03-01", null, "b1", 4, 2.25}, {"2026-03-01", 3, "d1", 5, 0.0},
            {"2026-03-01", 3, "e1", 6, 1.0},    {"2026-03-01", 3, "f1", 7, 1.0},
            {"2026-03-02", "x", "zz", 8, null},  {"2026-03-02", 10, "b1", null, null},
            {"2026-03-02", 2, "c1", 16, 1},     {"2026-03-02", 2, "B1", 32, 0.5},
            {"2026-03-03", 2.5, "a1", 64, -1},  {"2026-03-03", 2, "a1", -3, 0.25},
            {"bad", 1, "a1", 1, 1},              {"2026-03-08", 3, "a1", 128, 3},
        };
        for (const SqlParams& p : rows)
            ExecSQL("INSERT INTO r VALUES (?, ?, ?, ?, ?)", p);
    }
    void cleanup() { m_app.reset(); }

    void sameAsGroupBy_data();
    void sameAsGroupBy();
    void noRows();
    void definitionFaults();
    void failingStatement();

private:
    std::unique_ptr<TestApp> m_app;
};

namespace {
// No row has the day "none", so binding it keeps every row, "bad" included.
const QString kRows = QStringLiteral("SELECT day, k, code, n, amount FROM r WHERE day <> ?");

GroupedRows spec(const QStringList& groupBy)
{
    GroupedRows g;
    g.keyCount = 3;
    // Each lookup binds the named column's value and names the new field after its result column:
    // "week" from day and "name" from code.
    g.lookups = {{"day", "SELECT WEEKDAY(?) AS week"},
                 {"code", "SELECT name FROM names WHERE code = ?"}};
    g.groupBy = groupBy;
    return g;
}

QString fieldSql(const QString& f)
{
    // fieldSql mirrors spec's lookups in SQL: "week" becomes WEEKDAY(r.day), "name" the joined
    // nm.name, and any other field the raw r column.
    if (f == u"week")
        return QStringLiteral("WEEKDAY(r.day)");
    if (f == u"name")
        return QStringLiteral("nm.name");
    return QStringLiteral("r.") + f;
}

// Equal as SQLite's GROUP BY sees it: numbers by value, texts ignoring the
// case of ASCII letters (which spelling a group shows is SQLite's choice).
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // A text never equals a number, so the key "x" cannot match 3.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.typeId() == b.typeId()
               && a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    // Numbers compare as doubles, so 3 and 3.0 count as the same key.
    return a.toDouble() == b.toDouble();
}
}

void TestGroupedRows::sameAsGroupBy_data()
{
    QTest::addColumn<QStringList>("groupBy");
    QTest::newRow("weekday, name, key, date") << QStringList{"week", "name", "k", "day"};
    QTest::newRow("name first, two raw codes into one") << QStringList{"name", "week"};
    QTest::newRow("raw code and key") << QStringList{"code", "k"};
    QTest::newRow("one field") << QStringList{"k"};
}

void TestGroupedRows::sameAsGroupBy()
{
    QFETCH(QStringList, groupBy);
    QStringList fields;
    for (const QString& f : groupBy)
        fields << fieldSql(f) + QStringLiteral(" AS ") + f;
    QStringList keys;
    for (const QString& f : groupBy)
        keys << fieldSql(f);
    // For {"code","k"} this gives SELECT r.code AS code, r.k AS k, SUM(r.n) AS n, SUM(r.amount) AS
    // amount … GROUP BY r.code, r.k ORDER BY r.code, r.k.
    const QString sql = QStringLiteral("SELECT ") + fields.join(", ")
                        + QStringLiteral(", SUM(r.n) AS n, SUM(r.amount) AS amount FROM r"
                                         " LEFT JOIN names AS nm ON nm.code = r.code"
                                         " WHERE r.day <> ? GROUP BY ")
                        + keys.join(", ") + QStringLiteral(" ORDER BY ") + keys.join(", ");
    Recordset expected;
    // An empty expected result would make the comparison pass trivially.
    QVERIFY(OpenRecordset(expected, sql, {"none"}) > 0);

    const GroupedRowsFill fill(spec(groupBy));
    Recordset got;
    QCOMPARE(fill.read(got, kRows, {"none"}), expected.recordCount());
    // The columns are the group fields in order, then n and amount.
    QCOMPARE(got.result().columns, expected.result().columns);
    for (int r = 0; r < expected.recordCount(); ++r)
        for (int c = 0; c < expected.fieldCount(); ++c) {
            const QVariant e = expected.valueAt(r, c), g = got.valueAt(r, c);
            if (!sameValue(e, g))
                QFAIL(qPrintable(QStringLiteral("row %1 column %2: %3, expected %4")
                                     .arg(r)
                                     .arg(expected.fieldName(c), g.toString(), e.toString())));
        }
    // Sums keep their kind: whole numbers stay whole, Null stays Null.
    for (int r = 0; r < got.recordCount(); ++r)
        QCOMPARE(got.valueAt(r, int(groupBy.size())).typeId(),
                 expected.valueAt(r, int(groupBy.size())).typeId());
    QCOMPARE(m_app->messages().count(), 0);
}

void TestGroupedRows::noRows()
{
    const GroupedRowsFill fill(spec({"week", "name"}));
    Recordset rs;
    QCOMPARE(fill.read(rs, QStringLiteral("SELECT day, k, code, n, amount FROM r WHERE day = ?"),
                       {"2030-01-01"}),
             0L);
    // Even with no rows, the result carries the group fields followed by the two sums.
    QCOMPARE(rs.result().columns, (QStringList{"week", "name", "n", "amount"}));
}

void TestGroupedRows::definitionFaults()
{
    Recordset rs;
    // A group field that is neither a lookup result nor a raw column throws before anything is
    // read.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             GroupedRowsFill(spec({"week", "nosuch"})).read(rs, kRows, {"none"}));
    GroupedRows byValue = spec({"week"});
    // A lookup keyed on the summed column n is also rejected.
    byValue.lookups.append(GroupLookup{"n", "SELECT ? AS twice"});
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             GroupedRowsFill(byValue).read(rs, kRows, {"none"}));
}

void TestGroupedRows::failingStatement()
{
    // The data layer shows the error, as for any report statement.
    const GroupedRowsFill fill(spec({"week"}));
    Recordset rs;
    // On a failing statement read returns -1, and the data layer's single message names the
    // missing table.
    QCOMPARE(fill.read(rs, QStringLiteral("SELECT day, k, code, n, amount FROM nosuch"), {}), -1L);
    QCOMPARE(m_app->messages().count(), 1);
    QVERIFY(m_app->messages().last().text.contains(u"nosuch"));
}

QTEST_MAIN(TestGroupedRows)
#include "test_groupedrows.moc"
