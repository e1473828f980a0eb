/*
 * Provides the program's data calls over the one connection the application context holds: opening
 * and closing it, reading rows, counts and single values, running action statements and
 * transactions, and working out a table's next number or code. Every call reaches the connection
 * through conn(), which throws NoConnection when none is open. Failures arrive as AppError; the
 * recordset and exec calls show them in a message box and return -1 or 0, while QueryRows, the
 * value and numbering helpers and RunInTransaction let them through. SQL is built by splicing in
 * table, field and where strings, with SQLText and LikeEscape for quoted literals.
 */
#include "core/db/DataAccess.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/SettingsWrite.h"
#include "core/WebAddress.h"
#include "core/db/DaySummary.h"
#include "core/text/NumberText.h"
#include "platform/PasswordHash.h"
#include "platform/Settings.h"

#include <cmath>
#include <sqlite3.h>

namespace {
// One replaceable source of the version text, held in a function-local static; while it is empty,
// the SQLite library's own version is reported.
std::function<QString()>& versionSource()
{
    static std::function<QString()> source;
    return source;
}

// Every data call goes through here; with no open connection it throws the NoConnection error,
// which showRecordsetError turns into its own message.
Connection& conn()
{
    Connection* c = app().conn();
    if (!c)
        throw AppError(DbErrorNumber::NoConnection,
                       QStringLiteral("개체 변수 또는 With 블록 변수가 설정되어 있지 않습니다."));
    return *c;
}

// The joiner and condition are added only when a condition is given, so an empty where leaves the
// statement as it is; the condition is spliced in unquoted.
QString withWhere(QString sql, const QString& where, const QString& joiner)
{
    if (!where.isEmpty())
        sql += joiner + where;
    return sql;
}

// The first field of the first row, Null when there is none.
QVariant firstValue(const QString& sql, const SqlParams& params)
{
    const QueryResult r = conn().query(sql, params);
    // first() gives an invalid QVariant when there are no rows or no columns, and isNull below
    // treats that as Null.
    return r.first();
}

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// The version as a number the way the check reads it: the first three
// characters ("3.40.1" reads 3.4, "2.81" reads 2.8).
double leadingNumber(const QString& version)
{
    // Digits and at most one point are kept from the start of the head, so "1x" reads 1 and a head
    // that starts with a letter reads 0.
    const QString head = version.left(3);
    int end = 0;
    bool point = false;
    while (end < head.size()
           && (head[end].isDigit() || (!point && head[end] == QLatin1Char('.')))) {
        point = point || head[end] == QLatin1Char('.');
        ++end;
    }
    return head.left(end).toDouble();
}

// False when the start-up must stop here.
bool componentsAccepted()
{
    // A version of 2 or above passes without asking; below that, a stored skip setting of "1" also
    // passes.
    const QString version = GetMDACVersion();
    if (leadingNumber(version) >= 2)
        return true;
    Settings& s = app().settings();
    if (s.value(app().gAppTitle, QStringLiteral("Config"), QStringLiteral("MDAC_SKIP"))
        == QLatin1String("1"))
        return true;
    // Yes opens the configured download address, if one is set, and stops the start-up; No stops
    // it; any other answer stores the skip setting, so the question is not asked again, and lets
    // the start-up go on.
    const int answer = MsgBox(
        QStringLiteral("MDAC(Microsoft Data Access Components)가 설치 되어 있지 않거나 버전이 낮습니다.(현재Ver:")
            + version + QStringLiteral(")\r\n")
            + QStringLiteral("당사 홈페이지 자료실 8번[데이타전송/임대회원용 설치파일]에서 다운로드하여 설치하세요.\r\n")
            + QStringLiteral("지금 다운로드 하시겠습니까?"),
        MsgIcon::Question, MsgButtons::YesNoCancel, QStringLiteral("MDAC누락"));
    if (answer == MsgYes) {
        const QString url = s.value(app().gAppTitle, QStringLiteral("Config"),
                                    QStringLiteral("MDAC_URL"));
        if (!url.isEmpty())
            OpenURL(url);
        return false;
    }
    if (answer == MsgNo)
        return false;
    SaveSetting(app().gAppTitle, QStringLiteral("Config"), QStringLiteral("MDAC_SKIP"),
                QStringLiteral("1"));
    return true;
}

// A database that keeps a password hash opens only with that password (an
// empty one included); one without a hash opens with any.
void checkPassword(Connection& c, const QString& password)
{
    // The hash comes from the first row of dbinfo; no row or an empty value means no password is
    // kept.
    const QueryResult r = c.query(QStringLiteral("SELECT pwdhash FROM dbinfo"));
    const QString stored = r.first().toString();
    if (stored.isEmpty())
        return;
    if (!PasswordHash::verify(stored, password))
        throw AppError(SQLITE_AUTH, QStringLiteral("올바른 데이터베이스 암호가 아닙니다."));
}

void showRecordsetError(const AppError& e, const QString& sql)
{
    QString text;
    QString title;
    // The no-connection and busy errors get the database title, and every other error gets the
    // generic one; the statement text follows after a carriage return.
    switch (e.number()) {
    case DbErrorNumber::NoConnection:
        text = QStringLiteral("Data Base MDB가 선언되지 않았습니다.");
        title = QStringLiteral("MDB 오류");
        break;
    case DbErrorNumber::Busy:
        text = e.description();
        title = QStringLiteral("MDB 오류");
        break;
    default:
        text = e.description();
        title = QStringLiteral("ERROR");
    }
    MsgBox(text + QLatin1Char('\r') + sql, MsgIcon::Information, MsgButtons::Ok, title);
}

// Pads the magnitude to width with zeros and puts the sign in front, so digits(-7, 3) gives "-007"
// and digits(1234, 3) gives "1234", which is never cut to width.
QString digits(long long n, int width)
{
    // The sign stands before the zeros.
    const QString padded = QString::number(n < 0 ? -n : n).rightJustified(width, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + padded : padded;
}

// A code's value by the rule ISNUMERIC chose it with.
long long readNumber(const QVariant& v)
{
    // A value that does not read as a number raises error 13, and one of magnitude 9e18 or more
    // raises 6, so the cast stays within long long; any fraction is dropped toward zero.
    const std::optional<double> d = readLenientNumber(v.toString());
    if (!d)
        throw AppError(13, QStringLiteral("형식이 일치하지 않습니다."));
    if (std::fabs(*d) >= 9.0e18)
        throw AppError(6, QStringLiteral("오버플로입니다."));
    return static_cast<long long>(*d);
}
}

QString GetMDACVersion()
{
    // A source set through setComponentVersionSource takes precedence over the library version.
    if (versionSource())
        return versionSource()();
    return QString::fromLatin1(sqlite3_libversion());
}

void setComponentVersionSource(std::function<QString()> source)
{
    // Passing an empty function returns to reporting the SQLite library version.
    versionSource() = std::move(source);
}

bool OpenDB(const QString& file, const QString& password)
{
    try {
        // The version check comes first, so a refused start-up opens no file.
        if (!componentsAccepted())
            return false;
        // The new connection becomes the application's only after the password check and
        // DaySummary::ensure succeed; a throw on the way destroys it through the unique_ptr and
        // leaves the context's connection untouched.
        std::unique_ptr<Connection> c = Connection::open(file);
        checkPassword(*c, password);
        DaySummary::ensure(*c);
        app().setConn(std::move(c));
        return true;
    } catch (const AppError& e) {
        MsgBox(QStringLiteral("DB 연결 실패\r\n") + QString::number(e.number())
                   + QStringLiteral(" : ") + e.description(),
               MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("오류"));
        return false;
    }
}

void CloseDB()
{
    // When the application context no longer exists, closing does nothing.
    if (AppContext::exists())
        app().setConn(nullptr);
}

long OpenRecordset(Recordset& rs, const QString& sql, long, long, long, const SqlParams& params)
{
    // The three unnamed numbers are ignored; the recordset is closed before the query and again on
    // failure, so a failed query leaves it closed and returns -1 after the message.
    rs.close();
    try {
        rs.open(conn().query(sql, params));
        return rs.recordCount();
    } catch (const AppError& e) {
        rs.close();
        showRecordsetError(e, sql);
        return -1;
    }
}

long OpenRecordset(Recordset& rs, const QString& sql, const SqlParams& params)
{
    return OpenRecordset(rs, sql, 0, 1, 1, params);
}

long StepRecords(const QString& sql, const SqlParams& params,
                 const std::function<void(const QStringList&)>& onColumns,
                 const std::function<void(const RowView&)>& onRow)
{
    // Set while a callback runs: what leaves one is the caller's, not the
    // statement's failure.
    bool inCallback = false;
    try {
        return conn().step(
            sql, params,
            [&](const QStringList& columns) {
                if (onColumns) {
                    inCallback = true;
                    onColumns(columns);
                    inCallback = false;
                }
            },
            [&](const RowView& row) {
                if (onRow) {
                    inCallback = true;
                    onRow(row);
                    inCallback = false;
                }
            });
    } catch (const AppError& e) {
        // An error thrown by onColumns or onRow goes back to the caller unchanged instead of being
        // shown as the statement's error; the flag stays set after such a throw because its reset
        // is skipped.
        if (inCallback)
            throw;
        showRecordsetError(e, sql);
        return -1;
    }
}

QVariant GetSQLValue(const QString& sql, const SqlParams& params)
{
    const QVariant v = firstValue(sql, params);
    // A missing row and a Null field both come back as an empty text instead of an invalid
    // QVariant.
    return isNull(v) ? QVariant(QString()) : v;
}

long ExecSQL(const QString& sql, bool silent, bool reraise)
{
    return ExecSQL(sql, SqlParams{}, silent, reraise);
}

long ExecSQL(const QString& sql, const SqlParams& params, bool silent, bool reraise)
{
    try {
        // silent suppresses the box and reraise passes the error on after it; otherwise 0 is
        // returned, so a failure looks like a statement that changed no rows.
        return conn().exec(sql, params);
    } catch (const AppError& e) {
        if (!silent)
            ShowExecError(e);
        if (reraise)
            throw;
        return 0;
    }
}

void ShowExecError(const AppError& e)
{
    // The clerk's value waited for another computer and was not stored.
    if (e.number() == DbErrorNumber::Busy) {
        MsgWarn(QStringLiteral("다른 컴퓨터가 데이터베이스를 사용하고 있어 입력한 값을 저장하지 못했습니다.\r\n"
                               "잠시 후 다시 입력하세요."));
        return;
    }
    // Extended result codes keep the primary code in their low eight bits, so every read-only
    // variant gets the read-only message.
    const bool readOnly = (e.number() & 0xff) == SQLITE_READONLY;
    MsgBox(readOnly ? QStringLiteral("읽기전용으로 DB가 열렸기 때문에 쓰기를 할 수 없습니다.")
                    : QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(": ")
                          + e.description());
}

void RunInTransaction(const std::function<void()>& body)
{
    Connection& c = conn();
    // BEGIN IMMEDIATE takes the write lock at the start, so a busy database fails here before body
    // runs, with nothing to roll back.
    c.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        body();
        c.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            // A failed COMMIT or anything thrown by body, AppError or not, leads here; a rollback
            // error is swallowed so that the original exception is the one rethrown.
            c.exec(QStringLiteral("ROLLBACK"));
        } catch (const AppError&) {
            // A transaction the failure already ended has nothing to roll back.
        }
        throw;
    }
}

QueryResult QueryRows(const QString& sql, const SqlParams& params)
{
    return conn().query(sql, params);
}

long GetRecordCount(const QString& table, const QString& where, const SqlParams& params)
{
    const QString sql = withWhere(QStringLiteral("SELECT COUNT(*) FROM ") + table, where,
                                  QStringLiteral(" WHERE "));
    // COUNT(*) always gives exactly one row, even for an empty table.
    return long(firstValue(sql, params).toLongLong());
}

long GetNextNo(const QString& table, const QString& field, const QString& where,
               const SqlParams& params)
{
    const QString sql = withWhere(
        QStringLiteral("SELECT MAX(") + field + QStringLiteral(") FROM ") + table, where,
        QStringLiteral(" WHERE "));
    const QVariant v = firstValue(sql, params);
    // MAX over no rows is Null, so an empty table gives 1; a largest value of "41" gives 42,
    // because text that reads as a number also counts.
    return isNull(v) ? 1 : long(readNumber(v) + 1);
}

QString GetNextCode(const QString& table, const QString& field, int width, const QString& where,
                    const SqlParams& params)
{
    // Only values exactly width characters long that ISNUMERIC accepts take part; with width 4, a
    // largest value of "0041" gives "0042" and none gives "0001".
    const QString sql = withWhere(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE LEN(%1) = %3 AND ISNUMERIC(%1)")
                                      .arg(field, table)
                                      .arg(width),
                                  where, QStringLiteral(" AND "));
    const QVariant v = firstValue(sql, params);
    return digits(isNull(v) ? 1 : readNumber(v) + 1, width);
}

QString GetNextPrefixCode(const QString& table, const QString& field, int width,
                          const QString& prefix, const QString& where, const SqlParams& params)
{
    // A prefix that already fills the width leaves no room for digits and is returned as it is.
    if (prefix.size() >= width)
        return prefix;
    const int n = width - int(prefix.size());
    const QString zeros(n, QLatin1Char('0'));
    const QString nines(n, QLatin1Char('9'));
    QString sql;
    if (prefix.isEmpty()) {
        // With no prefix, the code is all digits: n characters between n zeros and n nines.
        sql = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 BETWEEN '%3' AND '%4' AND LEN(%1) = %5 AND ISNUMERIC(%1)")
                  .arg(field, table, zeros, nines)
                  .arg(n);
    } else {
        // The typed prefix is spliced in last, so that nothing in it is read
        // as a placeholder; its wildcards match only themselves.
        sql = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE substr(%1, -%3) BETWEEN '%4' AND '%5' AND %1 LIKE '")
                  .arg(field, table)
                  .arg(n)
                  .arg(zeros, nines)
              + SQLText(LikeEscape(prefix)) + QStringLiteral("%' ESCAPE '\\'");
    }
    sql = withWhere(sql, where, QStringLiteral(" AND "));
    const QVariant v = firstValue(sql, params);
    // Only the last n characters are read as the number, so prefix "A", width 4 and a largest
    // value of "A041" give "A042".
    const long long number = isNull(v) ? 1 : readNumber(v.toString().right(n)) + 1;
    const QString result = prefix + digits(number, n);
    // When the number outgrows n digits, as "999" becoming "1000" with n 3, the result is longer
    // than width and an empty string is returned after the message.
    if (result.size() > width) {
        MsgInfo(QStringLiteral("해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다.(") + table
                + QLatin1Char('.') + field + QLatin1Char(')'));
        return QString();
    }
    return result;
}

bool IsDupValue(const QString& table, const QString& field, const QString& value,
                const QString& where, bool ask, const QString& kind, const QString& shown)
{
    // Only the value is quoted through SQLText; the field and where are spliced in as they stand.
    QString cond = field + QStringLiteral("='") + SQLText(value) + QLatin1Char('\'');
    if (!where.isEmpty())
        cond += QStringLiteral(" AND ") + where;
    if (GetRecordCount(table, cond) == 0)
        return false;
    if (!ask)
        return true;
    const int answer = MsgYesNo(QStringLiteral("『") + (shown.isEmpty() ? value : shown)
                                    + QStringLiteral("』는 이미 등록된 ") + kind
                                    + QStringLiteral("입니다.\r\n\r\n그래도, 등록하시겠습니까?"),
                                QStringLiteral("동일 ") + kind + QStringLiteral(" 발견"));
    // The question asks whether to register anyway, so the value counts as a duplicate only when
    // the user answers No.
    return answer == MsgNo;
}

bool ExistsNumValue(const QString& table, const QString& field, long number, const QString& where)
{
    // The number is written unquoted, so the field is compared as a number.
    QString cond = field + QLatin1Char('=') + QString::number(number);
    if (!where.isEmpty())
        cond += QStringLiteral(" AND ") + where;
    return GetRecordCount(table, cond) != 0;
}

long GetIdentity()
{
    // The row id is narrowed to qint32 before it becomes a long.
    return static_cast<qint32>(conn().lastInsertRowId());
}

QString SQLText(const QString& text)
{
    QString s = text;
    // Text is cut at the first NUL character and each single quote is doubled, so O'Neil becomes
    // O''Neil for use between quotes.
    const qsizetype nul = s.indexOf(QChar(0));
    if (nul >= 0)
        s.truncate(nul);
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return s;
}

QString LikeEscape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Backslash is the escape character that GetNextPrefixCode names in ESCAPE, so "50%_a"
        // becomes "50\%\_a".
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    return out;
}

void CloseAdoObject(Recordset& rs)
{
    // Closes the recordset it is given.
    rs.close();
}
