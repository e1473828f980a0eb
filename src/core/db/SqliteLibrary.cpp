#include "core/db/SqliteLibrary.h"

#include <sqlite3.h>

namespace {
constexpr int StatementJournalInMemoryBytes = 16 * 1024 * 1024;
}

void ConfigureSqliteLibrary()
{
    // Fails harmlessly when the library is in use already.
    static const int rc = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, StatementJournalInMemoryBytes);
    (void)rc;
}
