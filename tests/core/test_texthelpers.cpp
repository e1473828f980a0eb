/*
 * Checks the text helpers with table-driven Qt tests: phone numbers formatted whole and as their
 * local part, typed times checked and rewritten in place together with the message a refusal
 * shows, weekday names and null-to-text conversion, and which texts count as lenient numbers. Each
 * test slot runs once per row of its _data slot, and each run gets a TestApp of its own from init,
 * so the messages a row counts are only those it caused.
 */
#include "core/text/NumberText.h"
#include "core/text/TextHelpers.h"
#include "support/TestApp.h"

#include <QTest>

class TestTextHelpers : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> t;

private slots:
    void init() { t = std::make_unique<TestApp>(); }
    void cleanup() { t.reset(); }

    void formatPhoneNo_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("local");
        // The area code is split off first (02 alone, three digits otherwise, as the rows show),
        // then the last four digits; whatever lies between is the middle part, and local is the
        // text without the area code.
        QTest::newRow("seoul") << "0212345678" << "02-1234-5678" << "1234-5678";
        QTest::newRow("area 3") << "0311234567" << "031-123-4567" << "123-4567";
        QTest::newRow("mobile") << "01012345678" << "010-1234-5678" << "1234-5678";
        QTest::newRow("no area") << "12345678" << "1234-5678" << "1234-5678";
        QTest::newRow("dashed") << "02-1234-5678" << "02-1234-5678" << "1234-5678";
        QTest::newRow("parenthesis") << "02)123-4567" << "02-123-4567" << "123-4567";
        // Seven digits: 02, then the last four 2345, leaving 1 as the middle part, so 02-1-2345.
        QTest::newRow("short seoul") << "0212345" << "02-1-2345" << "1-2345";
        // Too short to have a part between the area code and the last four.
        QTest::newRow("seoul, five digits") << "02-123" << "02-123" << "unset";
        // Even with a parenthesis as separator, the input comes back exactly as typed and got
        // keeps its sentinel.
        QTest::newRow("seoul, six digits") << "02)1234" << "02)1234" << "unset";
        // A space is taken as a separator too; its digits 0212345 give the same result as the
        // short seoul row.
        QTest::newRow("seoul, seven digits typed") << "02 12345" << "02-1-2345" << "1-2345";
        QTest::newRow("four") << "1234" << "1234" << "unset";
        QTest::newRow("five") << "12-34" << "12-34" << "unset";
        // Text without digits gives an empty result, and local is not written.
        QTest::newRow("letters") << "abcdefg" << "" << "unset";
    }
    void formatPhoneNo()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QString, local);
        // Seeded with a sentinel so a row can show that FormatPhoneNo left the local part
        // untouched.
        QString got = "unset";
        QCOMPARE(FormatPhoneNo(in, &got), out);
        QCOMPARE(got, local);
    }

    void verifyTime_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("named");   // the text the refusal names; "" = no message
        // One or two digits are the hour alone; with three or four the last two are minutes, so
        // 105 becomes 01:05 and 930 becomes 09:30.
        QTest::newRow("0") << "0" << true << "00:00" << "";
        QTest::newRow("9") << "9" << true << "09:00" << "";
        QTest::newRow("14") << "14" << true << "14:00" << "";
        QTest::newRow("105") << "105" << true << "01:05" << "";
        QTest::newRow("930") << "930" << true << "09:30" << "";
        QTest::newRow("1425") << "1425" << true << "14:25" << "";
        QTest::newRow("14:25") << "14:25" << true << "14:25" << "";
        QTest::newRow("14.25") << "14.25" << true << "14:25" << "";
        // A refused time stays in text as typed; only input that splits into an hour and minutes
        // names them in the message, as [12:60], while six digits or empty text are refused
        // without one.
        QTest::newRow("1260") << "1260" << false << "1260" << "[12:60]";
        QTest::newRow("2561") << "2561" << false << "2561" << "[25:61]";
        QTest::newRow("six") << "123456" << false << "123456" << "";
        QTest::newRow("empty") << "" << false << "" << "";
    }
    void verifyTime()
    {
        QFETCH(QString, in);
        QFETCH(bool, ok);
        QFETCH(QString, out);
        QFETCH(QString, named);
        // VerifyTime rewrites its argument, so a copy is passed and compared afterwards.
        QString text = in;
        QCOMPARE(VerifyTime(text), ok);
        QCOMPARE(text, out);
        if (named.isEmpty()) {
            QCOMPARE(t->messages().count(), 0);
        } else {
            QCOMPARE(t->messages().count(), 1);
            // The message names the hour and minutes as read, then shows the accepted shapes on
            // lines joined by CRLF.
            QCOMPARE(t->messages().last().text,
                     named + "는 시간형식이 아닙니다.\r\n시:분 방식으로 입력하세요.\r\n"
                             "예) 14:25 또는 1425\r\n     01:05 또는 0105 또는 105");
            QCOMPARE(t->messages().last().title, QString("Tessara"));
        }
    }

    void weekdayAndNulls()
    {
        QCOMPARE(GetWeekdayText(QDate(2026, 12, 13), true), QString("일"));
        QCOMPARE(GetWeekdayText(QDate(2026, 12, 14), false), QString("월요일"));
        // Korean whatever locale the process has.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString sunday = GetWeekdayText(QDate(2026, 12, 13), true);
        // Restored before comparing, so a failed compare cannot leave the English default for
        // later tests.
        QLocale::setDefault(before);
        QCOMPARE(sunday, QString("일"));
        // A null QVariant and a null QString both give an empty string, but 0 gives "0", not
        // empty.
        QCOMPARE(NullToStr(QVariant()), QString());
        QCOMPARE(NullToStr(QVariant(0)), QString("0"));
        QCOMPARE(NullToStr(QVariant(QString())), QString());
    }

    void lenientNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        // Accepted: surrounding spaces, thousands separators, an exponent, &H hex, a trailing
        // minus and a leading point.
        for (const char* yes : {"12", " 12 ", "-1.5", "1,234", "1e3", "&H1F", "5-", ".5"})
            QTest::newRow(yes) << QString(yes) << true;
        // Refused: empty text, a leading letter, two points, phone-like text, an exponent without
        // digits, a lone minus and trailing letters.
        for (const char* no : {"", "A1", "1.2.3", "02)1234", "1e", "-", "12a"})
            QTest::newRow(no) << QString(no) << false;
    }
    void lenientNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(isLenientNumber(text), number);
    }
};

QTEST_MAIN(TestTextHelpers)
#include "test_texthelpers.moc"
