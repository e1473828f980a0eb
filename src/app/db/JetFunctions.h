#pragma once

struct sqlite3;

// Registers the Jet functions that the program's statements use:
// LEN(x), LEFT(x, n), RIGHT(x, n), ISNUMERIC(x), WEEKDAY('YYYY-MM-DD').
// Returns a SQLite result code.
int registerJetFunctions(sqlite3* db);
