#pragma once

// The SQLite library's process-wide settings, made once before its first
// use (they cannot change after it); every open of a database calls it.
//
// A write that fires a trigger keeps what it would have to undo, should it
// fail half-way, in a statement journal. SQLite keeps it in memory up to
// 64 KiB, then in a temporary file for the rest of the transaction: from
// the first statement that passes the mark, every insert of a long
// transaction (a year's vouchers, a restore) writes its pages to a file
// twice over. Here it stays in memory up to a size no single voucher
// statement comes near, yet small enough to be written out whole when a
// larger statement passes it.
void ConfigureSqliteLibrary();
