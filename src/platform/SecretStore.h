#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class Settings;

// Protects small secrets (a remembered password, the database password) so
// that only the same computer user can read them back: libsodium secretbox
// under a random key kept in a file of the user's settings folder that only
// the user may read (mode 0600).
// The protected text is "$sb1$" + Base64(nonce + box); '$' is not a Base64
// character, so it is never mistaken for the older Base64-only form.
class SecretStore {
public:
    // folder: where the key file lives (the settings folder).
    explicit SecretStore(QString folder);

    static bool isProtected(const QString& stored);

    // The protected text; the empty text for an empty secret; nullopt when
    // the key cannot be made or read, in which case nothing may be stored.
    std::optional<QString> protect(const QString& plain) const;
    // The secret; the empty text for an empty stored value; nullopt when the
    // value is not in the protected form, was altered, or the key is gone.
    std::optional<QString> unprotect(const QString& stored) const;

    QString keyFile() const;

private:
    // The key (created when missing and create is set); empty when unusable.
    QByteArray loadKey(bool create) const;

    QString m_folder;
};

// The older form of a remembered password: standard Base64 of one byte per
// character. Groups of four are decoded; characters that do not complete a
// last group are ignored; a character outside the alphabet makes the value
// unreadable (nullopt).
std::optional<QString> decodeLegacyBase64(const QString& text);

// A secret kept in a per-user setting. Reading accepts the protected form
// and, once, the older Base64 form, which it rewrites protected at once (or
// clears when protection cannot work). nullopt: the value cannot be read.
std::optional<QString> readSecretSetting(Settings& settings, const SecretStore& store,
                                         const QString& app, const QString& section,
                                         const QString& key);
// A secret that an administrator may write into the setting as plain text.
// Reading accepts the protected form, or any other text as the secret itself
// (never guessed to be Base64), which it then rewrites protected when
// protection works and leaves as it is otherwise.
std::optional<QString> readSecretOrPlainSetting(Settings& settings, const SecretStore& store,
                                                const QString& app, const QString& section,
                                                const QString& key);
// Saves the protected form; when protection cannot work the empty text is
// saved instead and the result is false. written (when given) tells whether
// the settings file took the value; the result is false when it did not.
bool saveSecretSetting(Settings& settings, const SecretStore& store, const QString& app,
                       const QString& section, const QString& key, const QString& plain,
                       bool* written = nullptr);
