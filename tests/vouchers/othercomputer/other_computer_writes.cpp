// Another computer on the same database file, as a program of its own: it
// writes again and again, holding the write lock for a while each time.
//
//     other_computer_writes FILE HOLD_MS EVERY_MS
//
// Every EVERY_MS it begins a write (BEGIN IMMEDIATE, waiting for the lock
// as the program does), changes a row and keeps the lock HOLD_MS before it
// commits. It says "writing" once its first write holds the lock, and
// stops when its standard input ends; it prints how many writes it made.
#include <poll.h>
#include <sqlite3.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
// Sleeps up to ms; false once standard input has ended.
bool sleepWhileAsked(int ms)
{
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, ms) <= 0)
        return true;
    char c;
    return read(STDIN_FILENO, &c, 1) > 0;
}

bool run(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    fprintf(stderr, "%s: %s\n", sql, error ? error : "?");
    sqlite3_free(error);
    return false;
}
}

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const int holdMs = atoi(argv[2]);
    const int everyMs = atoi(argv[3]);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_busy_timeout(db, 30000);
    int writes = 0;
    for (bool asked = true; asked;) {
        const auto start = std::chrono::steady_clock::now();
        if (!run(db, "BEGIN IMMEDIATE") || !run(db, "UPDATE dbinfo SET pwdhash = pwdhash"))
            return 1;
        if (writes++ == 0) {
            puts("writing");
            fflush(stdout);
        }
        asked = sleepWhileAsked(holdMs);
        if (!run(db, "COMMIT"))
            return 1;
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        asked = asked && sleepWhileAsked(everyMs > spent.count() ? int(everyMs - spent.count()) : 0);
    }
    printf("%d\n", writes);
    sqlite3_close(db);
    return 0;
}
