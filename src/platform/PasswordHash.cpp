/*
 * Argon2id hashing through libsodium, with a replaceable hash function for tests; the library is
 * initialised before each use.
 */
#include "platform/PasswordHash.h"

#include <QStringList>
#include <sodium.h>

namespace PasswordHash {

namespace {
std::function<QString(const QString&)>& hashHook()
{
    // Empty until setHashHook sets it, so hash uses libsodium by default.
    static std::function<QString(const QString&)> hook;
    return hook;
}
}

bool init()
{
    return sodium_init() >= 0;
}

void setHashHook(std::function<QString(const QString&)> hook)
{
    hashHook() = std::move(hook);
}

QString hash(const QString& password)
{
    if (hashHook())
        return hashHook()(password);
    init();
    const QByteArray utf8 = password.toUtf8();
    // The buffer holds the encoded hash with its terminating NUL; a failure gives the empty text.
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits: a login must not keep a clerk waiting.
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool isHash(const QString& stored)
{
    // The encoded form names its algorithm and parameters: $argon2id$v=19$m=..,t=..,p=..$salt$hash
    if (!stored.startsWith(QLatin1String("$argon2id$v=")) || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    // A value of STRBYTES characters or more cannot have come from that buffer; the leading '$'
    // adds an empty first part, so the five-field form splits into 6.
    return stored.split(QLatin1Char('$')).size() == 6;
}

bool verify(const QString& stored, const QString& password)
{
    if (!isHash(stored))
        return false;
    init();
    const QByteArray s = stored.toLatin1();
    const QByteArray p = password.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), p.constData(), quint64(p.size())) == 0;
}

QString randomPassword(int length)
{
    init();
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    // 32 characters, without I, O, 0 and 1; sizeof minus one drops the NUL, so randombytes_uniform
    // picks 0 to 31 evenly. A length of zero or less gives the empty text.
    for (int i = 0; i < length; ++i)
        out.append(QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]));
    return out;
}
}
