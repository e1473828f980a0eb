#pragma once

struct sqlite3;

// Registers the Jet functions that the program's statements use:
// LEN(x), LEFT(x, n), RIGHT(x, n), ISNUMERIC(x), WEEKDAY('YYYY-MM-DD').
// LEFT and RIGHT are keywords in SQLite: call them quoted, "LEFT"(x, n), or
// write substr(x, 1, n) instead.
// Returns a SQLite result code.
int registerJetFunctions(sqlite3* db);
