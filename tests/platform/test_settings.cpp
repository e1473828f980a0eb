#include "platform/Settings.h"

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
            QCOMPARE(s.value("Tessara", "Config", "DB경로", "기본"), QString());
            s.save("Tessara", "환경설정", "네트웍드라이브", "Z:");
            s.save("Korvell공통", "메인배경", "색", "12345");
        }
        Settings again(dir.path());   // written at once, read by a new instance
        QCOMPARE(again.value("Tessara", "환경설정", "네트웍드라이브"), QString("Z:"));
        QCOMPARE(again.value("Korvell공통", "메인배경", "색"), QString("12345"));
        QVERIFY(!again.contains("Tessara", "메인배경", "색"));
        again.remove("Tessara", "환경설정", "네트웍드라이브");
        QVERIFY(!again.contains("Tessara", "환경설정", "네트웍드라이브"));
    }
};

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
