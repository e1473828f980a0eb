/*
 * Checks IsDataInUse against a small main database of stations referred to by course stops, plus a
 * course master. Each case asks whether a key value is still referred to in a table, optionally
 * under a further SQL condition, and whether the message naming the screen appears. Numeric keys
 * go unquoted, and one that is no number fails with an AppError and shows nothing.
 */
#include "support/TestApp.h"

#include "core/AppError.h"
#include "core/db/DataAccess.h"
#include "gridservices/search/SearchConditions.h"

#include <QTest>

// The delete guard: one count per referring table, the message naming where
// the record is used, text and numeric keys.
class TestDeleteGuard : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<TestApp>();
        QVERIFY(m_app->openMainDb());
        Connection& c = *app().conn();
        // '001' and the code holding a quote are referred to by course stops, but '002' is not.
        // The doubled quote in the literal stores O'K.
        c.exec("INSERT INTO station (code, stname) VALUES ('001', '시청'), ('O''K', '오케이'), "
               "('002', '역')");
        // Course master code1 7 is the numeric key given as text. The course_d rows use mno 1, so
        // mno 2 is unused.
        c.exec("INSERT INTO course_m (code1, code2, csname) VALUES (7, 1, '순환')");
        c.exec("INSERT INTO course_d (mno, seq, stcode, stime) VALUES (1, 1, '001', '08:00'), "
               "(1, 2, 'O''K', '09:00')");
    }
    void cleanup() { m_app.reset(); }

    void cases_data();
    void cases();
    void numericKeyThatIsNotANumberFailsToTheCaller();

private:
    std::unique_ptr<TestApp> m_app;
};

void TestDeleteGuard::cases_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("quoted");
    QTest::addColumn<bool>("show");
    QTest::addColumn<QString>("further");
    QTest::addColumn<bool>("inUse");
    // Columns: table and column searched, key value, whether the key is quoted as text, whether to
    // show the message, a further SQL condition and the expected answer.
    QTest::newRow("not referred") << "course_d" << "stcode" << QVariant("002") << true << true
                                  << "" << false;
    QTest::newRow("referred") << "course_d" << "stcode" << QVariant("001") << true << true << ""
                              << true;
    QTest::newRow("referred, no message") << "course_d" << "stcode" << QVariant("001") << true
                                          << false << "" << true;
    // The further condition narrows the referring rows: '001' stops only at 08:00, so 09:00 finds
    // none.
    QTest::newRow("further condition meets") << "course_d" << "stcode" << QVariant("001") << true
                                             << true << "stime = '08:00'" << true;
    QTest::newRow("further condition fails") << "course_d" << "stcode" << QVariant("001") << true
                                             << true << "stime = '09:00'" << false;
    QTest::newRow("quote in the key") << "course_d" << "stcode" << QVariant("O'K") << true << true
                                      << "" << true;
    QTest::newRow("numeric key") << "course_d" << "mno" << QVariant(1) << false << true << ""
                                 << true;
    QTest::newRow("numeric key as text") << "course_m" << "code1" << QVariant("7") << false
                                         << true << "" << true;
    QTest::newRow("numeric key unused") << "course_d" << "mno" << QVariant(2) << false << true
                                        << "" << false;
}

void TestDeleteGuard::cases()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(bool, quoted);
    QFETCH(bool, show);
    QFETCH(QString, further);
    QFETCH(bool, inUse);
    QCOMPARE(IsDataInUse(table, column, value, quoted, "코스노선 등록", show, further), inUse);
    auto& msgs = m_app->messages();
    // The message appears only when the record is in use and show is set. Otherwise nothing is
    // shown.
    if (inUse && show) {
        QCOMPARE(msgs.count(), 1);
        QCOMPARE(msgs.last().text,
                 QString("해당 데이터가 「코스노선 등록」에서 사용중이기 때문에 삭제할 수 없습니다."));
        QCOMPARE(msgs.last().icon, MsgIcon::Information);
        QCOMPARE(msgs.last().title, QString("Tessara"));
    } else {
        QCOMPARE(msgs.count(), 0);
    }
}

void TestDeleteGuard::numericKeyThatIsNotANumberFailsToTheCaller()
{
    // An unquoted key that is no number fails with AppError, and no message reaches the user.
    QVERIFY_THROWS_EXCEPTION(AppError, IsDataInUse("course_d", "mno", "1 OR 1=1", false, "x"));
    QCOMPARE(m_app->messages().count(), 0);
}

QTEST_MAIN(TestDeleteGuard)
#include "test_deleteguard.moc"
