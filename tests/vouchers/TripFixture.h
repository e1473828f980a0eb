#pragma once

#include "core/AppContext.h"
#include "core/db/Connection.h"
#include "platform/grid/GridStore.h"
#include "vouchers/trip/TripLineEngine.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <sqlite3.h>

// Master rows of the trip-voucher tests: route 1 (12.5 km) serves stops S1
// 08:00, S2 08:30, S3 09:10; stop S9 exists but no route serves it; vehicle
// C1 with usual driver D1, vehicle C2 without one; drivers D1, D2.
inline void addTripMasters()
{
    Connection& c = *app().conn();
    c.execScript(QStringLiteral(
        "INSERT INTO local_user (code, loginid, name) VALUES ('01', 'kim', '김직원'), ('02', 'lee', '이직원');"
        "INSERT INTO station (code, stname) VALUES ('S1', '터미널'), ('S2', '시청'), ('S3', '역전'), ('S9', '공항');"
        "INSERT INTO course_m (sn, code1, code2, code3, csname, totkm) VALUES (1, 1, 1, '01-1', '시내선', 12.5),"
        " (2, 2, 1, '02-1', '외곽선', 30);"
        "INSERT INTO course_d (mno, seq, stcode, stime) VALUES (1, 1, 'S1', '08:00'), (1, 2, 'S2', '08:30'),"
        " (1, 3, 'S3', '09:10'), (2, 1, 'S2', '10:00');"
        "INSERT INTO car (code, carno, dvcode) VALUES ('C1', '서울70사1234', 'D1'), ('C2', '서울70사5678', '');"
        "INSERT INTO driver (code, name) VALUES ('D1', '박기사'), ('D2', '최기사');"));
}

// The header keys as a plain state.
struct TripHeaderState : TripVoucherHeader {
    QString route = QStringLiteral("1"), car = QStringLiteral("C1"), driver = QStringLiteral("D1");
    QString date = QStringLiteral("2026-12-14");
    QString routeKey() const override { return route; }
    QString carKey() const override { return car; }
    QString driverKey() const override { return driver; }
    QString dealDate() const override { return date; }
};

// The stop search without a picker: a word that is a stop code (or "" with
// the first stop offered) gives that stop; anything else chooses nothing.
struct FakeStopSearch {
    QStringList words;
    QString offerForEmpty = QStringLiteral("S1");
    QString operator()(const QString& word, QString& code)
    {
        words << word;
        static const QHash<QString, QString> names{{"S1", "터미널"}, {"S2", "시청"},
                                                   {"S3", "역전"}, {"S9", "공항"}};
        const QString key = word.isEmpty() ? offerForEmpty : word.toUpper();
        code = names.contains(key) ? key : QString();
        return code.isEmpty() ? QString() : names.value(key);
    }
};

// Rows changed on the connection so far: a step that writes nothing leaves it.
inline int changesSoFar()
{
    return sqlite3_total_changes(app().conn()->handle());
}

// One query's first row as text fields joined by "|".
inline QString row(const QString& sql)
{
    const QueryResult r = app().conn()->query(sql);
    if (r.isEmpty())
        return QString();
    QStringList parts;
    for (int i = 0; i < r.columns.size(); ++i)
        parts << r.value(0, i).toString();
    return parts.join(QLatin1Char('|'));
}

// The stored lines of a voucher, "seq stcode stime price qnt subtot cash total" each.
inline QStringList storedLines(long sno)
{
    const QueryResult r = app().conn()->query(
        QStringLiteral("SELECT seq, stcode, stime, price, qnt, subtot, cash, total FROM sale_d"
                       " WHERE mno = ? ORDER BY seq"),
        {qint64(sno)});
    QStringList out;
    for (int i = 0; i < r.rowCount(); ++i) {
        QStringList parts;
        for (int c = 0; c < r.columns.size(); ++c)
            parts << r.value(i, c).toString();
        out << parts.join(QLatin1Char(' '));
    }
    return out;
}

// sumqnt|sumsubtot|sumcash|sumtotal of the header.
inline QString storedSums(long sno)
{
    return row(QStringLiteral("SELECT sumqnt, sumsubtot, sumcash, sumtotal FROM sale_m WHERE sno = %1")
                   .arg(sno));
}

// The same sums over the lines, as the invariant wants them.
inline QString lineSums(long sno)
{
    return row(QStringLiteral("SELECT ifnull(SUM(qnt),0), ifnull(SUM(subtot),0), ifnull(SUM(cash),0),"
                              " ifnull(SUM(total),0) FROM sale_d WHERE mno = %1")
                   .arg(sno));
}

// The saved lines of a trip grid as storedLines() writes them (the entry row
// and any row not yet stored left out).
inline QStringList tripGridLines(GridStore& s, const TripLineEngine& engine)
{
    namespace C = TripCol;
    s.recalc();
    QStringList out;
    for (int r = 1; r <= s.maxRows(); ++r) {
        if (engine.GetRowSeq(r) == 0)
            continue;
        QStringList parts{s.text(C::Seq, r), s.text(C::Stop, r), s.text(C::Time, r)};
        for (int c : {C::Price, C::Qnt, C::Amount, C::Cash, C::Total})
            parts << QString::number(qint64(s.number(c, r)));
        out << parts.join(' ');
    }
    return out;
}
