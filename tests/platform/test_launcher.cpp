#include "support/OpenerScript.h"

#include "platform/Launcher.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

// The desktop launcher over an opener program: what it hands the opener, and
// which of the opener's endings count as opened.
class TestLauncher : public QObject {
    Q_OBJECT
private slots:
    void openerEndings_data();
    void openerEndings();
    void openerThatCannotStartHasNotOpened();
};

void TestLauncher::openerEndings_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("opened");
    QTest::newRow("handed over") << "exit 0" << true;
    QTest::newRow("no program for the file type") << "exit 3" << false;
    QTest::newRow("the opener failed") << "exit 4" << false;
    QTest::newRow("killed") << "kill -9 $$" << false;
    // An opener that runs the program itself is still running when the wait
    // is over: taken as showing it, and the wait stays short.
    QTest::newRow("still showing it") << "sleep 3" << true;
}

void TestLauncher::openerEndings()
{
    QFETCH(QString, ending);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    const OpenerScript opener(dir.path(), ending);
    const QString book = dir.filePath("엑셀 Exp261214_100000.xlsx");
    QFile file(book);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    DesktopLauncher launcher(opener.path, 500);
    QElapsedTimer took;
    took.start();
    QCOMPARE(launcher.openUrl(book), opened);
    QVERIFY(took.elapsed() < 2500);
    QCOMPARE(opener.handed(), book);
    QCOMPARE(launcher.openUrl("https://help.korvell.co.kr/tessara?a=1"), opened);
    QCOMPARE(opener.handed(), QString("https://help.korvell.co.kr/tessara?a=1"));
}

void TestLauncher::openerThatCannotStartHasNotOpened()
{
    QTemporaryDir dir;
    DesktopLauncher missing(dir.filePath("no-such-opener"), 500);
    QVERIFY(!missing.openUrl("https://help.korvell.co.kr/tessara"));
    QFile notExecutable(dir.filePath("opener.txt"));
    QVERIFY(notExecutable.open(QIODevice::WriteOnly));
    notExecutable.write("exit 0\n");
    notExecutable.close();
    DesktopLauncher refused(notExecutable.fileName(), 500);
    QVERIFY(!refused.openUrl("https://help.korvell.co.kr/tessara"));
}

QTEST_GUILESS_MAIN(TestLauncher)
#include "test_launcher.moc"
