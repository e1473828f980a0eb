#pragma once

#include "core/AppContext.h"
#include "core/db/Connection.h"
#include "core/db/DataAccess.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// The baseline the report benchmarks compare with: the statement run bare on
// the program's connection, every row stepped and every column touched, with
// nothing kept. Returns the row count.
inline long BareQuery(const QByteArray& sql, const SqlParams& params)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(app().conn()->handle(), sql.constData(), -1, &stmt, nullptr);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
            sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        } else {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
    }
    long rows = 0;
    long long sink = 0;
    const int cols = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < cols; ++i) {
            if (sqlite3_column_type(stmt, i) == SQLITE_TEXT)
                sink += sqlite3_column_bytes(stmt, i);
            else
                sink += sqlite3_column_int64(stmt, i);
        }
        ++rows;
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(sink);
    return rows;
}
