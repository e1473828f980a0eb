#pragma once

#include <QString>

// Makes new database files from the schema files. The program itself never
// creates or alters a table; the run script and the tests do it through here.
namespace DatabaseCreator {
// Creates the file (which must not exist yet) and runs the schema script in it.
// Throws AppError; a half-made file is removed.
void create(const QString& file, const QString& schemaFile);
// Inserts the system user "00" with login id "ADMIN" and the given password.
// Throws AppError, and inserts nothing, when the password cannot be hashed.
void addSystemUser(const QString& file, const QString& password);
}
