#pragma once

#include "core/db/Connection.h"
#include "core/db/Recordset.h"

#include <functional>

// The program's data-access procedures over the one connection (gConn).
// Statements are SQL text; values a user typed go in as bound parameters or,
// for text between quotes, through SQLText.

// The component check: the SQLite library's version, behind a seam so that a
// test can pretend an old one.
QString GetMDACVersion();
void setComponentVersionSource(std::function<QString()> source);

// Opens the main database as gConn. False after its "DB 연결 실패" box (or the
// component question).
bool OpenDB(const QString& file, const QString& password);
void CloseDB();

// Opens rs on the statement; the record count, or -1 after the error box.
long OpenRecordset(Recordset& rs, const QString& sql, long cursorType = 0, long lockType = 1,
                   long options = 1, const SqlParams& params = {});
long OpenRecordset(Recordset& rs, const QString& sql, const SqlParams& params);

// Steps through the statement's rows without keeping them: onColumns gets the
// column names once, then onRow each row in turn. The number of rows, or -1
// after the same error box as OpenRecordset's. What a callback throws goes
// through to the caller untouched.
long StepRecords(const QString& sql, const SqlParams& params,
                 const std::function<void(const QStringList& columns)>& onColumns,
                 const std::function<void(const RowView& row)>& onRow);

// First field of the first row; "" for no row or Null. Throws AppError.
QVariant GetSQLValue(const QString& sql, const SqlParams& params = {});

// Runs one action statement; the rows affected. On failure an error box
// (unless silent) and 0, or the AppError rethrown with reraise.
long ExecSQL(const QString& sql, bool silent = false, bool reraise = false);
long ExecSQL(const QString& sql, const SqlParams& params, bool silent = false,
             bool reraise = false);

// The box ExecSQL shows for a failed action statement.
void ShowExecError(const AppError& e);

// Runs body between BEGIN IMMEDIATE and COMMIT: every statement of it is
// kept, or none when body or the commit throws (the AppError goes on to the
// caller, after the rollback). Nothing that waits for the user belongs in
// body: the other computers wait while it runs.
void RunInTransaction(const std::function<void()>& body);

// These trap nothing: a failure throws AppError to the caller.
QueryResult QueryRows(const QString& sql, const SqlParams& params = {});
long GetRecordCount(const QString& table, const QString& where = QString(),
                    const SqlParams& params = {});
long GetNextNo(const QString& table, const QString& field, const QString& where = QString(),
               const SqlParams& params = {});
QString GetNextCode(const QString& table, const QString& field, int width,
                    const QString& where = QString(), const SqlParams& params = {});
QString GetNextPrefixCode(const QString& table, const QString& field, int width,
                          const QString& prefix, const QString& where = QString(),
                          const SqlParams& params = {});
bool IsDupValue(const QString& table, const QString& field, const QString& value,
                const QString& where = QString(), bool ask = false,
                const QString& kind = QString(), const QString& shown = QString());
bool ExistsNumValue(const QString& table, const QString& field, long number,
                    const QString& where = QString());
long GetIdentity();

// The text made safe between single quotes: cut at the first NUL, quotes doubled.
QString SQLText(const QString& text);
// A LIKE pattern that matches the text itself: %, _ and the backslash escaped
// with a backslash (use with ESCAPE '\'); the result still goes through SQLText.
QString LikeEscape(const QString& text);

void CloseAdoObject(Recordset& rs);
