/*
 * Checks ShowTransientNotice, which starts a companion program found in the TestApp's directory
 * through the recording launcher. It passes the text and "/T" plus the time as one argument.
 * Whether the program exists is settled on the first call and kept for the rest of the run. If it
 * is missing, one OK-only box with no icon names the path it looked for. touch creates the file so
 * that lookup succeeds. The last test runs the built companion itself and times how long it stays
 * up.
 */
#include "support/TestApp.h"

#include "core/notice/TransientNotice.h"
#include "platform/Launcher.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {
QString builtProgram(const QString& name)
{
    // The built companion sits in the build tree's src/programs directory, found from the test
    // binary's own directory.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../src/programs/") + name;
}
}

class TestNotice : public QObject {
    Q_OBJECT

private slots:
    void init() { m_app = std::make_unique<TestApp>(); }
    void cleanup() { m_app.reset(); }

    void startsProgramWithTextAndTime()
    {
        touch(QStringLiteral("Nimbrel.exe"));
        // Two calls give two launches in order and no box.
        ShowTransientNotice(QStringLiteral("검색된 결과가 없습니다."), 500);
        ShowTransientNotice(QStringLiteral("자료가 저장되었습니다."), 500);
        QCOMPARE(m_app->messages().count(), 0);
        QCOMPARE(m_app->launcher().started.size(), 2);
        QCOMPARE(m_app->launcher().started[0].program, m_app->path(QStringLiteral("Nimbrel.exe")));
        // The text reaches the program whole, blanks included, with "/T"
        // and the time right after it: one argument, no shell.
        QCOMPARE(m_app->launcher().started[0].arguments,
                 QStringList{QStringLiteral("검색된 결과가 없습니다./T500")});
        QCOMPARE(m_app->launcher().started[1].arguments,
                 QStringList{QStringLiteral("자료가 저장되었습니다./T500")});
    }

    void shellCharactersStayText()
    {
        touch(QStringLiteral("Nimbrel.exe"));
        // Separators, substitutions, pipes and quotes must reach the program as literal
        // characters, because no shell parses the argument.
        const QString text = QStringLiteral("A; rm -rf / \"$(x)\" | 'b'");
        ShowTransientNotice(text, 500);
        QCOMPARE(m_app->launcher().started.first().arguments, QStringList{text + QStringLiteral("/T500")});
    }

    void missingProgramIsReportedOnce()
    {
        // No touch first, so the program is absent.
        ShowTransientNotice(QStringLiteral("자료가 저장되었습니다."), 500);
        QCOMPARE(m_app->messages().count(), 1);
        const MessageRequest box = m_app->messages().last();
        QCOMPARE(box.text, QStringLiteral("플로팅 메시지박스 파일을 찾을 수 없습니다.\r\n")
                               + m_app->path(QStringLiteral("Nimbrel.exe")));
        QCOMPARE(box.title, QStringLiteral("Tessara"));
        // The missing-program box has no icon and only an OK button.
        QCOMPARE(box.icon, MsgIcon::None);
        QCOMPARE(box.buttons, MsgButtons::Ok);

        // Not looked for again in this run, even once it is there.
        touch(QStringLiteral("Nimbrel.exe"));
        ShowTransientNotice(QStringLiteral("자료를 삭제하였습니다."), 500);
        QCOMPARE(m_app->messages().count(), 1);
        QVERIFY(m_app->launcher().started.isEmpty());
    }

    void foundProgramIsNotLookedForAgain()
    {
        touch(QStringLiteral("Nimbrel.exe"));
        ShowTransientNotice(QStringLiteral("a"), 500);
        // Removing the file after the first call does not stop the second launch, because the
        // lookup's result was kept.
        QFile::remove(m_app->path(QStringLiteral("Nimbrel.exe")));
        ShowTransientNotice(QStringLiteral("b"), 500);
        QCOMPARE(m_app->messages().count(), 0);
        QCOMPARE(m_app->launcher().started.size(), 2);
    }

    void companionShowsForTheTimeAndExits_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("atLeastMs");
        QTest::newRow("one argument") << QStringList{QStringLiteral("검색된 결과가 없습니다./T300")} << 300;
        // Even with the text split at its blank into two arguments, the program must still honour
        // the 200 ms after "/T".
        QTest::newRow("split at blanks") << QStringList{QStringLiteral("자료가"), QStringLiteral("저장되었습니다./T200")} << 200;
        // Without "/T" the program must stay up at least 500 ms.
        QTest::newRow("no time") << QStringList{QStringLiteral("설정이 저장되었습니다.")} << 500;
        // Both a zero time and no arguments at all set no lower bound; they only check a clean
        // exit.
        QTest::newRow("zero") << QStringList{QStringLiteral("x/T0")} << 0;
        QTest::newRow("nothing") << QStringList{} << 0;
    }

    void companionShowsForTheTimeAndExits()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, atLeastMs);
        const QString program = builtProgram(QStringLiteral("Nimbrel.exe"));
        QVERIFY2(QFile::exists(program), qPrintable(program + QStringLiteral(" is not built")));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the companion show its window without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        p.start(program, arguments);
        // Twenty seconds is the limit; a process still running after that fails the row.
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // Only a lower bound is checked, since starting and ending the process adds time.
        QVERIFY(clock.elapsed() >= atLeastMs);
    }

private:
    void touch(const QString& name)
    {
        // Only the file's existence matters to the lookup, not its contents.
        QVERIFY(writeFile(m_app->path(name)));
    }

    std::unique_ptr<TestApp> m_app;
};

QTEST_MAIN(TestNotice)
#include "test_notice.moc"
