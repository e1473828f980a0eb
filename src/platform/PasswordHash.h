#pragma once

#include <QString>

// Salted password hashes (Argon2id). A stored value counts as a hash only
// when it parses as one.
namespace PasswordHash {
// Initialises the crypto library; safe to call more than once.
bool init();
// The hash of the password exactly as given.
QString hash(const QString& password);
bool isHash(const QString& stored);
bool verify(const QString& stored, const QString& password);
// A random password of the given length from unambiguous letters and digits.
QString randomPassword(int length = 12);
}
