#pragma once

#include <QString>

// The login's questions to the user table. Ids match without regard to
// letter case; so do passwords (the stored hash is made of the password in
// capitals). Both throw AppError when the table cannot be read.

// True when a local_user row of the id accepts the password: an empty
// stored password accepts only the empty password, a hash the password that
// verifies against it, and any other stored text (a plain password of an
// earlier installation) the same text, after which that row holds the hash.
// acceptedCode receives the code of the row that accepted.
bool CheckLogin(const QString& id, const QString& password, QString* acceptedCode = nullptr);

// True when the id's stored password is empty, or no row has the id.
bool IsEmptyPassword(const QString& id);
