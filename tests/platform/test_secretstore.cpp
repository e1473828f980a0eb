/*
 * Tests SecretStore and the helpers that keep secrets in Settings. SecretStore seals a secret into
 * text that starts with $sb1$ and is followed by Base64. It does this under a 32-byte key file in
 * the folder it is given, and that file is created by the first protect. The helpers also read
 * older plain Base64 values and write them back sealed. Each test uses its own temporary folder,
 * so each store has its own key.
 */
#include "platform/SecretStore.h"
#include "platform/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestSecretStore : public QObject {
    Q_OBJECT
private slots:
    void roundTripUnderOwnKeyOnly();
    void keyFileIsPrivate();
    void alteredOrForeignValuesDoNotOpen();
    void unusableKeyFileProtectsNothing();
    void legacyBase64_data();
    void legacyBase64();
    void legacySettingIsRewrittenProtected();
};

void TestSecretStore::roundTripUnderOwnKeyOnly()
{
    QTemporaryDir dir;
    SecretStore store(dir.path());
    for (const QString& secret : {QStringLiteral("PASS1234"), QStringLiteral("비밀번호!'%")}) {
        // protect returns an empty optional on failure, so the result is checked before use.
        const auto sealed = store.protect(secret);
        QVERIFY(sealed);
        QVERIFY(sealed->startsWith(QLatin1String("$sb1$")));
        QVERIFY(!sealed->contains(secret));
        QCOMPARE(store.unprotect(*sealed).value_or(QString()), secret);
        // A fresh nonce every time.
        QVERIFY(store.protect(secret) != sealed);
    }
    // An empty secret seals to an empty string and an empty string opens to one, and neither call
    // fails.
    QCOMPARE(store.protect(QString()).value_or(QStringLiteral("x")), QString());
    QCOMPARE(store.unprotect(QString()).value_or(QStringLiteral("x")), QString());
}

void TestSecretStore::keyFileIsPrivate()
{
    QTemporaryDir dir;
    SecretStore store(dir.path() + QStringLiteral("/cfg"));
    QVERIFY(!QFile::exists(store.keyFile()));
    // Reading creates no key.
    QVERIFY(!store.unprotect(QStringLiteral("$sb1$AAAA")));
    QVERIFY(!QFile::exists(store.keyFile()));
    QVERIFY(store.protect(QStringLiteral("x")));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(store.keyFile()).constData(), &st), 0);
    // The key file is readable and writable by its owner only, and is 32 bytes long.
    QCOMPARE(int(st.st_mode & 0777), 0600);
    QCOMPARE(QFileInfo(store.keyFile()).size(), qint64(32));
}

void TestSecretStore::alteredOrForeignValuesDoNotOpen()
{
    QTemporaryDir a, b;
    SecretStore mine(a.path()), other(b.path());
    QVERIFY(other.protect(QStringLiteral("y")));   // the other user has a key too
    const QString sealed = *mine.protect(QStringLiteral("secret"));

    // A store with a different key cannot open the value.
    QVERIFY(!other.unprotect(sealed));
    // Flip one bit of the sealed bytes (not of the Base64 text, whose last
    // character may carry unused bits).
    QByteArray bytes = QByteArray::fromBase64(sealed.mid(5).toLatin1());
    // Flips the lowest bit of the middle byte of the sealed bytes that follow the five-character
    // $sb1$ mark.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
    const QString altered = QStringLiteral("$sb1$") + QString::fromLatin1(bytes.toBase64());
    QVERIFY(!mine.unprotect(altered));
    QVERIFY(!mine.unprotect(QStringLiteral("$sb1$!!notbase64!!")));
    QVERIFY(!mine.unprotect(QStringLiteral("$sb1$AAAA")));
    // Base64 without the mark is refused as well.
    QVERIFY(!mine.unprotect(QStringLiteral("c2VjcmV0")));   // not the protected form
}

void TestSecretStore::unusableKeyFileProtectsNothing()
{
    QTemporaryDir dir;
    SecretStore store(dir.path());
    const QString sealed = *store.protect(QStringLiteral("secret"));

    // A key that others may read is not trusted.
    QVERIFY(QFile::setPermissions(store.keyFile(), QFile::ReadOwner | QFile::WriteOwner
                                                       | QFile::ReadGroup | QFile::ReadOther));
    // Once group and others may read the key, both protect and unprotect fail, even for a value
    // sealed earlier.
    QVERIFY(!store.protect(QStringLiteral("secret")));
    QVERIFY(!store.unprotect(sealed));

    // Nor is a key of the wrong length.
    QVERIFY(QFile::remove(store.keyFile()));
    QFile f(store.keyFile());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("short");
    f.close();
    QVERIFY(QFile::setPermissions(store.keyFile(), QFile::ReadOwner | QFile::WriteOwner));
    // A 5-byte key fails as well.
    QVERIFY(!store.protect(QStringLiteral("secret")));

    // Nothing reaches the setting in the clear then.
    Settings settings(dir.path());
    QVERIFY(!saveSecretSetting(settings, store, QStringLiteral("T"), QStringLiteral("Config"),
                               QStringLiteral("passwd"), QStringLiteral("secret")));
    // The setting is left empty instead of holding the secret.
    QCOMPARE(settings.find(QStringLiteral("T"), QStringLiteral("Config"), QStringLiteral("passwd")),
             std::optional<QString>(QString()));
}

void TestSecretStore::legacyBase64_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("plain");
    QTest::newRow("four bytes") << "UEFTUw==" << true << "PASS";
    QTest::newRow("one byte") << "QQ==" << true << "A";
    QTest::newRow("two bytes") << "QUI=" << true << "AB";
    QTest::newRow("three bytes") << "QUJD" << true << "ABC";
    // Decoding works in groups of four characters and ignores a trailing group of two, so QUJDRA
    // reads like QUJD.
    QTest::newRow("incomplete group ignored") << "QUJDRA" << true << "ABC";
    QTest::newRow("too short for a group") << "QQ" << true << "";
    // A byte above 127 becomes the character with the same code, as the expected QChar(0xff)
    // shows.
    QTest::newRow("byte above 127") << "/w==" << true << QString(QChar(0xff));
    QTest::newRow("character outside alphabet") << "QU*D" << false << "";
    QTest::newRow("padding inside a group") << "Q=JD" << false << "";
    QTest::newRow("single padding before data") << "QU=D" << false << "";
    // A value that carries the protected mark is not taken as legacy Base64.
    QTest::newRow("protected mark") << "$sb1$QUJD" << false << "";
}

void TestSecretStore::legacyBase64()
{
    QFETCH(QString, stored);
    QFETCH(bool, readable);
    QFETCH(QString, plain);
    const auto decoded = decodeLegacyBase64(stored);
    QCOMPARE(decoded.has_value(), readable);
    if (readable)
        QCOMPARE(*decoded, plain);
}

void TestSecretStore::legacySettingIsRewrittenProtected()
{
    QTemporaryDir dir;
    Settings settings(dir.path());
    SecretStore store(dir.path());
    const QString app = QStringLiteral("Tessara"), sec = QStringLiteral("Config"),
                  key = QStringLiteral("passwd");

    settings.save(app, sec, key, QStringLiteral("UEFTUw=="));
    // Reading a legacy value returns its plain text and writes the setting back in protected form.
    QCOMPARE(readSecretSetting(settings, store, app, sec, key).value_or(QString()),
             QStringLiteral("PASS"));
    const QString now = settings.value(app, sec, key);
    QVERIFY(SecretStore::isProtected(now));
    // The second read opens the protected value and leaves the stored text as it was, so no newly
    // sealed text replaces it.
    QCOMPARE(readSecretSetting(settings, store, app, sec, key).value_or(QString()),
             QStringLiteral("PASS"));
    QCOMPARE(settings.value(app, sec, key), now);

    // An unreadable value is left alone and reads as nothing.
    settings.save(app, sec, key, QStringLiteral("@@@@"));
    QVERIFY(!readSecretSetting(settings, store, app, sec, key));
    QCOMPARE(settings.value(app, sec, key), QStringLiteral("@@@@"));
}

QTEST_MAIN(TestSecretStore)
#include "test_secretstore.moc"
