#pragma once

#include "core/db/Connection.h"
#include "core/db/Recordset.h"

#include <memory>

// Connection helpers for a database other than the main one (the postal-code
// directory): the caller owns the connection and the recordset.

// Opens the file read-only into conn. On failure the warning "DB 연결 실패"
// with the error, conn empty and false.
bool OpenConnection(std::unique_ptr<Connection>& conn, const QString& source);

// Runs the statement on conn into rs (closing what rs held). On failure one
// information box by error number (91 no connection, 3261 busy, any other)
// with the statement, rs closed and false.
bool OpenAdoRecordset(Connection* conn, Recordset& rs, const QString& sql,
                      const SqlParams& params = {});
