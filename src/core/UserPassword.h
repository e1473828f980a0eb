#pragma once

#include <QString>

// The one routine for local_user.loginpwd, shared by the login and the user
// dialog: passwords match without regard to letter case, so the hash is made
// of the password in capitals.
namespace UserPassword {
QString hash(const QString& password);
// True when stored is a hash of the password. A stored text that is not a
// hash never verifies here (a legacy plain password is the caller's case).
bool verify(const QString& stored, const QString& password);
bool isHash(const QString& stored);
}
