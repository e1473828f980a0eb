/*
 * Both hashing and verifying upper-case the password first, so they always work on the same text.
 */
#include "core/UserPassword.h"

#include "platform/PasswordHash.h"

namespace UserPassword {
QString hash(const QString& password)
{
    return PasswordHash::hash(password.toUpper());
}

bool verify(const QString& stored, const QString& password)
{
    return PasswordHash::verify(stored, password.toUpper());
}

bool isHash(const QString& stored)
{
    return PasswordHash::isHash(stored);
}
}
