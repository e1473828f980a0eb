/*
 * Checks that Settings keeps values by program, section and key in a file under one directory,
 * that a key saved empty counts as present while a missing one falls back to the default, and that
 * each save reaches the file at once. When a write fails, the call returns false and the earlier
 * value stays, in memory and on disk.
 */
#include "platform/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void missingIsNotEmptyAndKoreanNamesRoundTrip()
    {
        QTemporaryDir dir;
        {
            Settings s(dir.path());
            QVERIFY(!s.find("Tessara", "Config", "DB경로").has_value());
            QCOMPARE(s.value("Tessara", "Config", "DB경로", "기본"), QString("기본"));
            s.save("Tessara", "Config", "DB경로", "");
            QVERIFY(s.find("Tessara", "Config", "DB경로").has_value());
            // Saved as an empty string, the key now shadows the default.
            QCOMPARE(s.value("Tessara", "Config", "DB경로", "기본"), QString());
            s.save("Tessara", "환경설정", "네트웍드라이브", "Z:");
            s.save("Korvell공통", "메인배경", "색", "12345");
        }
        Settings again(dir.path());   // written at once, read by a new instance
        QCOMPARE(again.value("Tessara", "환경설정", "네트웍드라이브"), QString("Z:"));
        QCOMPARE(again.value("Korvell공통", "메인배경", "색"), QString("12345"));
        // Keys are kept per program: the other program's section is not seen here.
        QVERIFY(!again.contains("Tessara", "메인배경", "색"));
        again.remove("Tessara", "환경설정", "네트웍드라이브");
        QVERIFY(!again.contains("Tessara", "환경설정", "네트웍드라이브"));
    }

    void failedWriteIsReportedAndNotReadBack()
    {
        QTemporaryDir dir;
        Settings s(dir.path());
        // A name so long that no temporary file can be made beside it: the
        // write fails even for the superuser.
        const QString app(249, QLatin1Char('a'));
        QFile file(s.filePath(app));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Config]\nSavePWD=1\n");
        file.close();

        // A refused save leaves no value behind for a later read.
        QVERIFY(!s.save(app, "Config", "DB경로", "new"));
        QVERIFY(!s.contains(app, "Config", "DB경로"));
        QVERIFY(!s.save(app, "Config", "SavePWD", "0"));
        QCOMPARE(s.value(app, "Config", "SavePWD"), QString("1"));
        QVERIFY(!s.remove(app, "Config", "SavePWD"));
        QCOMPARE(s.value(app, "Config", "SavePWD"), QString("1"));
        // A fresh instance reads the file and sees the value written by hand.
        QCOMPARE(Settings(dir.path()).value(app, "Config", "SavePWD"), QString("1"));
    }
};

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
