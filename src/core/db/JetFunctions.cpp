/*
 * Adds SQL functions to a SQLite handle: LEN, LEFT and RIGHT that count characters, a lenient
 * ISNUMERIC, and a WEEKDAY that starts on Sunday. Each callback reads text through argText, which
 * decodes the UTF-8 that SQLite gives. Each answers text through resultText, which hands back
 * UTF-8 for SQLite to copy. registerJetFunctions installs them all as deterministic and stops at
 * the first registration that fails.
 */
#include "core/db/JetFunctions.h"

#include "core/text/NumberText.h"

#include <QDate>
#include <QString>
#include <sqlite3.h>

namespace {
QString argText(sqlite3_value* v)
{
    // sqlite3_value_text is called before sqlite3_value_bytes so that the byte count is the UTF-8
    // form's. A NULL value gives a null pointer and so an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is freed when this returns.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Characters, not bytes: a Hangul syllable is one.
void lenFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, argText(argv[0]).size());
}

// LEFT and RIGHT: the first or last n characters; a count below 0 takes none.
void endText(sqlite3_context* ctx, sqlite3_value** argv, bool fromRight)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The count is clamped to 0..INT_MAX so that a 64-bit count fits: LEFT('abc', -2) gives '' and
    // LEFT('abc', 5) gives 'abc'.
    const qint64 n = qMax<qint64>(0, sqlite3_value_int64(argv[1]));
    const int count = int(qMin<qint64>(n, INT_MAX));
    const QString text = argText(argv[0]);
    resultText(ctx, fromRight ? text.right(count) : text.left(count));
}

void leftFunc(sqlite3_context* ctx, int, sqlite3_value** argv) { endText(ctx, argv, false); }
void rightFunc(sqlite3_context* ctx, int, sqlite3_value** argv) { endText(ctx, argv, true); }

void isNumericFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    // NULL is reported as not numeric (0), not as NULL.
    case SQLITE_NULL: sqlite3_result_int(ctx, 0); return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: sqlite3_result_int(ctx, 1); return;
    default: sqlite3_result_int(ctx, isLenientNumber(argText(argv[0])) ? 1 : 0);
    }
}

// Sunday = 1 ... Saturday = 7; Null for anything that is not a date.
// A report calls it once per row of a year's lines: a date written the
// program's way, "YYYY-MM-DD", is read from its digits at once.
void weekdayFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    auto digits = [&](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            if (p[i] < '0' || p[i] > '9')
                return -1;
            n = n * 10 + (p[i] - '0');
        }
        return n;
    };
    // The fast path needs at least ten bytes, with dashes at bytes 4 and 7. Because of that length
    // check, the digit reads never go past the text.
    if (p && sqlite3_value_bytes(argv[0]) >= 10 && p[4] == '-' && p[7] == '-') {
        const int y = digits(0, 4), m = digits(5, 2), day = digits(8, 2);
        if (y >= 0 && m >= 0 && day >= 0) {
            const QDate d(y, m, day);
            // Qt numbers Monday 1 to Sunday 7, so % 7 + 1 turns Sunday's 7 into 1 and Saturday's 6
            // into 7. A well-formed but impossible date, such as month 13, gives Null without the
            // slower parse.
            if (d.isValid())
                sqlite3_result_int(ctx, d.dayOfWeek() % 7 + 1);
            else
                sqlite3_result_null(ctx);
            return;
        }
    }
    // Text that failed the digit test goes to QDate's own parse of its first ten characters with
    // the same pattern; what that rejects is Null.
    const QDate d = QDate::fromString(argText(argv[0]).left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, d.dayOfWeek() % 7 + 1);
}
}

int registerJetFunctions(sqlite3* db)
{
    struct Fn {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    static const Fn fns[] = {
        {"LEN", 1, lenFunc},         {"LEFT", 2, leftFunc},       {"RIGHT", 2, rightFunc},
        {"ISNUMERIC", 1, isNumericFunc}, {"WEEKDAY", 1, weekdayFunc},
    };
    for (const Fn& f : fns) {
        // SQLITE_DETERMINISTIC tells SQLite that equal arguments always give equal results, so it
        // may reuse a call's value.
        const int rc = sqlite3_create_function_v2(db, f.name, f.args,
                                                  SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                                  f.fn, nullptr, nullptr, nullptr);
        // The first failing code is returned at once, and the functions already registered stay on
        // the handle.
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}
