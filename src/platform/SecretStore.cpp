/*
 * Keeps secrets encrypted with libsodium secretbox under a per-user key file. loadKey reads the
 * key and creates it only when protect asks and no file exists. protect seals the UTF-8 text
 * behind a fresh nonce and the "$sb1$" mark; unprotect reverses it. The setting helpers pick a
 * form by that mark, decode older Base64 values and rewrite unprotected ones. Key and plain bytes
 * are zeroed after use.
 */
#include "platform/SecretStore.h"

#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QLatin1String kMark("$sb1$");
constexpr int kKeyBytes = crypto_secretbox_KEYBYTES;

// Reads exactly n bytes; false on a short read.
bool readAll(int fd, unsigned char* out, size_t n)
{
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, out + got, n - got);
        // Interrupted reads are retried; end of file before n bytes counts as a short read.
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        got += size_t(r);
    }
    unsigned char extra;
    return ::read(fd, &extra, 1) == 0;   // a longer file is not our key
}

bool writeAll(int fd, const unsigned char* data, size_t n)
{
    size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd, data + done, n - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        done += size_t(w);
    }
    return true;
}

// A key file that others could read or that is not the user's own protects
// nothing; it is not used.
QByteArray readKeyFile(const QByteArray& path)
{
    // O_NOFOLLOW refuses a key file that is a symbolic link.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    struct stat st {};
    // The key file must also be a regular file owned by the running user, with no group or other
    // permission bits, holding exactly kKeyBytes bytes.
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid()
                    && (st.st_mode & 077) == 0
                    && readAll(fd, reinterpret_cast<unsigned char*>(key.data()), kKeyBytes);
    ::close(fd);
    if (!ok) {
        sodium_memzero(key.data(), size_t(key.size()));
        return {};
    }
    return key;
}

// Creates the key file with a fresh random key; another process that wins
// the race leaves its key, which is then read.
QByteArray createKeyFile(const QByteArray& path)
{
    // O_EXCL fails when the file already exists, so only one process creates it; it is created
    // readable and writable by the owner only.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return errno == EEXIST ? readKeyFile(path) : QByteArray();
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    const bool ok = writeAll(fd, reinterpret_cast<const unsigned char*>(key.constData()),
                             kKeyBytes)
                    && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(path.constData());
        sodium_memzero(key.data(), size_t(key.size()));
        return {};
    }
    return key;
}

void wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}
}

SecretStore::SecretStore(QString folder) : m_folder(std::move(folder)) {}

QString SecretStore::keyFile() const
{
    return m_folder + QStringLiteral("/secret.key");
}

bool SecretStore::isProtected(const QString& stored)
{
    return stored.startsWith(kMark);
}

QByteArray SecretStore::loadKey(bool create) const
{
    if (sodium_init() < 0)
        return {};
    const QByteArray path = QFile::encodeName(keyFile());
    QByteArray key = readKeyFile(path);
    // An existing file that fails the checks is left alone and gives no key; only a missing one is
    // created, after making the folder.
    if (key.isEmpty() && create && !QFile::exists(keyFile()) && QDir().mkpath(m_folder))
        key = createKeyFile(path);
    return key;
}

std::optional<QString> SecretStore::protect(const QString& plain) const
{
    // An empty secret gives the empty text without loading the key, so it never creates a key
    // file.
    if (plain.isEmpty())
        return QString();
    QByteArray key = loadKey(true);
    if (key.isEmpty())
        return std::nullopt;
    QByteArray message = plain.toUtf8();
    // Layout: the 24-byte nonce, then the 16-byte MAC and the ciphertext. A 5-byte UTF-8 secret
    // makes 45 bytes, 60 Base64 characters, and 65 with the mark.
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                   Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          quint64(message.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    wipe(key);
    wipe(message);
    return kMark + QString::fromLatin1(out.toBase64());
}

std::optional<QString> SecretStore::unprotect(const QString& stored) const
{
    if (stored.isEmpty())
        return QString();
    // Any non-empty text without the mark is refused, older Base64 values included; the setting
    // helpers below decide what to do with those.
    if (!isProtected(stored))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kMark.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray box = *decoded;
    // Anything shorter than a nonce plus a MAC cannot be a box; this also keeps the plaintext size
    // below from going negative.
    if (box.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    // Reading never creates a key, since a new key could not open values sealed before.
    QByteArray key = loadKey(false);
    if (key.isEmpty())
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    const qsizetype cipherLen = box.size() - crypto_secretbox_NONCEBYTES;
    QByteArray plain(cipherLen - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    const int rc = crypto_secretbox_open_easy(
        reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
        quint64(cipherLen), nonce, reinterpret_cast<const unsigned char*>(key.constData()));
    wipe(key);
    // Nonzero when the MAC does not match: an altered value or a different key.
    if (rc != 0)
        return std::nullopt;
    const QString result = QString::fromUtf8(plain);
    wipe(plain);
    return result;
}

std::optional<QString> decodeLegacyBase64(const QString& text)
{
    static const QLatin1String alphabet(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    QString out;
    const qsizetype full = text.size() / 4 * 4;
    for (qsizetype i = 0; i < full; i += 4) {
        int pad = 0;
        quint32 bits = 0;
        for (int j = 0; j < 4; ++j) {
            const QChar c = text[i + j];
            int v = 0;
            // '=' counts as padding only in the last two places, and '=' in the third place needs
            // '=' in the fourth; in the first two places it fails the lookup.
            if (c == QLatin1Char('=') && j >= 2) {
                // padding only at the end of a group: "x=" or "=="
                if (j == 2 && text[i + 3] != QLatin1Char('='))
                    return std::nullopt;
                ++pad;
            } else {
                if (pad)
                    return std::nullopt;
                v = int(alphabet.indexOf(c));
                if (v < 0)
                    return std::nullopt;
            }
            // Padding adds zero bits. For "QQ==" the values are 16, 16, 0, 0; the top byte is 65,
            // and pad 2 keeps only that byte, "A".
            bits = (bits << 6) | quint32(v);
        }
        const char bytes[3] = {char(bits >> 16), char(bits >> 8), char(bits)};
        // One byte per character; the older program's characters were
        // single-byte, read here as Latin-1.
        out += QString::fromLatin1(bytes, 3 - pad);
    }
    // Characters that do not complete a last group are ignored.
    return out;
}

std::optional<QString> readSecretSetting(Settings& settings, const SecretStore& store,
                                         const QString& app, const QString& section,
                                         const QString& key)
{
    const QString stored = settings.value(app, section, key);
    if (stored.isEmpty())
        return QString();
    if (SecretStore::isProtected(stored))
        return store.unprotect(stored);
    const std::optional<QString> legacy = decodeLegacyBase64(stored);
    // A legacy value is rewritten at once through saveSecretSetting, which clears it when
    // protection fails. The decoded secret is returned even when the rewrite fails; an unreadable
    // value stays in place and gives nullopt.
    if (legacy)
        saveSecretSetting(settings, store, app, section, key, *legacy);
    return legacy;
}

std::optional<QString> readSecretOrPlainSetting(Settings& settings, const SecretStore& store,
                                                const QString& app, const QString& section,
                                                const QString& key)
{
    const QString stored = settings.value(app, section, key);
    if (stored.isEmpty())
        return QString();
    if (SecretStore::isProtected(stored))
        return store.unprotect(stored);
    // The text is the secret as written; a failed protect or save leaves it plain, and it is still
    // returned.
    if (const std::optional<QString> protectedText = store.protect(stored))
        settings.save(app, section, key, *protectedText);
    return stored;
}

bool saveSecretSetting(Settings& settings, const SecretStore& store, const QString& app,
                       const QString& section, const QString& key, const QString& plain,
                       bool* written)
{
    const std::optional<QString> protectedText = store.protect(plain);
    // Without a protected form the setting is overwritten with the empty text, so no older plain
    // or legacy value stays behind.
    const bool saved = settings.save(app, section, key, protectedText.value_or(QString()));
    if (written)
        *written = saved;
    return saved && protectedText.has_value();
}
