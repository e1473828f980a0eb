/*
 * Opens the postal database and runs queries on it, turning each AppError into one message box and
 * a false result. Each helper first clears what it fills, so the caller is left with nothing after
 * a failure.
 */
#include "controls/zipcode/PostalConnection.h"

#include "core/Messages.h"

bool OpenConnection(std::unique_ptr<Connection>& conn, const QString& source)
{
    conn.reset();
    try {
        conn = Connection::open(source, Connection::Mode::ReadOnly);
        return true;
    } catch (const AppError& e) {
        MsgWarn(QStringLiteral("DB 연결 실패\r\n") + QString::number(e.number())
                    + QStringLiteral(" : ") + e.description(),
                QStringLiteral("오류"));
        return false;
    }
}

bool OpenAdoRecordset(Connection* conn, Recordset& rs, const QString& sql, const SqlParams& params)
{
    rs.close();
    try {
        if (!conn)
            throw AppError(DbErrorNumber::NoConnection, QString());
        rs.open(conn->query(sql, params));
        return true;
    } catch (const AppError& e) {
        // The recordset is closed again in case the failure came after it was opened.
        rs.close();
        const QChar cr(13);
        if (e.number() == DbErrorNumber::NoConnection)
            MsgInfo(QStringLiteral("Data Base MDB가 선언되지 않았습니다.") + cr + sql,
                    QStringLiteral("MDB 오류"));
        else if (e.number() == DbErrorNumber::Busy)
            MsgInfo(e.description() + cr + sql, QStringLiteral("MDB 오류"));
        else
            MsgInfo(e.description() + cr + sql, QStringLiteral("ERROR"));
        return false;
    }
}
