#pragma once

#include <QString>
#include <functional>

// Salted password hashes (Argon2id). A stored value counts as a hash only
// when it parses as one.
namespace PasswordHash {
// Initialises the crypto library; safe to call more than once.
bool init();
// The hash of the password exactly as given, or an empty text when the
// library could not make one (it may fail to get its memory). Callers store
// a result only when isHash accepts it.
QString hash(const QString& password);
// Replaces the hashing (tests make it fail); an empty function restores the
// library's own.
void setHashHook(std::function<QString(const QString&)> hook);
bool isHash(const QString& stored);
bool verify(const QString& stored, const QString& password);
// A random password of the given length from unambiguous letters and digits.
QString randomPassword(int length = 12);
}
