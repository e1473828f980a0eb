#include "core/db/SqliteLibrary.h"

#include <sqlite3.h>

namespace {
// A voucher statement in a long transaction journals at most some 80 KB
// (19 pages). A journal that passes the mark is written to its file in one
// piece, and the unix files of SQLite 3.40 take at most 128 KiB in one write
// (they keep the low 17 bits of its length) and call the rest a full disk:
// a larger mark would refuse every statement whose journal passes it.
// Below 128 KiB the one allocation of each journal also stays off mmap.
constexpr int StatementJournalInMemoryBytes = 120 * 1024;
static_assert(StatementJournalInMemoryBytes < 128 * 1024);
}

void ConfigureSqliteLibrary()
{
    // Fails harmlessly when the library is in use already.
    static const int rc = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, StatementJournalInMemoryBytes);
    (void)rc;
}
