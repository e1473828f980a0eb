/*
 * Table-driven QtTest checks for the text helpers: number formatting, the zero test on a leading
 * number, telephone grouping, two-step time entry, code-page byte lengths with cutting, and the
 * range limits of DateText. Each _data slot fills a table whose rows QtTest feeds, one at a time,
 * to the slot of the same name, which fetches the columns by name.
 */
#include "controls/ByteLength.h"
#include "controls/DateText.h"
#include "core/text/TextFormat.h"

#include <QtTest>

class TestTextFormat : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void leadingNumber_data();
    void leadingNumber();
    void telephone_data();
    void telephone();
    void times_data();
    void times();
    void koreanByteLengths_data();
    void koreanByteLengths();
    void dateTextRange();
};

void TestTextFormat::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("groups");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("formatted");
    // With groups on, commas go every three digits left of the point; with it off, commas in the
    // input are dropped, so the second row reads back the first one's output.
    QTest::newRow("groups") << "1234567" << true << 0 << "1,234,567";
    QTest::newRow("groups read back") << "1,234,567" << false << 0 << "1234567";
    QTest::newRow("decimals added") << "1" << true << 2 << "1.00";
    // Halves round away from zero on both signs: 2.5 gives 3 and -2.5 gives -3.
    QTest::newRow("rounded half up") << "2.5" << false << 0 << "3";
    QTest::newRow("negative rounded away") << "-2.5" << true << 0 << "-3";
    // The carry runs through every digit: 999.995 to two places becomes 1000.00, which then needs
    // a group comma.
    QTest::newRow("rounding carries") << "999.995" << true << 2 << "1,000.00";
    QTest::newRow("negative zero") << "-0.4" << true << 0 << "0";
    QTest::newRow("leading zeros") << "0012" << true << 0 << "12";
    QTest::newRow("point only at end") << "12." << false << 1 << "12.0";
    QTest::newRow("point first") << ".5" << false << 0 << "1";
    // Twenty digits exceed a signed 64-bit integer and the exact range of a double, so this only
    // passes if every digit is kept.
    QTest::newRow("long number kept") << "12345678901234567890" << true << 0
                                      << "12,345,678,901,234,567,890";
    QTest::newRow("blanks around") << " 12 " << true << 0 << "12";
    // Input that is not one number, including the empty string, comes back exactly as given.
    QTest::newRow("minus alone unchanged") << "-" << true << 0 << "-";
    QTest::newRow("text unchanged") << "1a" << true << 0 << "1a";
    QTest::newRow("two points unchanged") << "1.2.3" << true << 0 << "1.2.3";
    QTest::newRow("empty unchanged") << "" << true << 0 << "";
}

void TestTextFormat::numbers()
{
    QFETCH(QString, text);
    QFETCH(bool, groups);
    QFETCH(int, decimals);
    QFETCH(QString, formatted);
    QCOMPARE(formatNumber(text, {groups, decimals}), formatted);
}

void TestTextFormat::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("zero");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("minus") << "-" << true;
    QTest::newRow("minus zero") << "-0" << true;
    QTest::newRow("zero decimals") << "0.00" << true;
    // Reading stops at the comma, so only the 0 counts; the same rule reads 1,000 as 1.
    QTest::newRow("stops at comma") << "0,5" << true;
    QTest::newRow("one") << "1" << false;
    QTest::newRow("separated thousand") << "1,000" << false;
    QTest::newRow("half") << "0.5" << false;
}

void TestTextFormat::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, zero);
    QCOMPARE(leadingNumberIsZero(text), zero);
}

void TestTextFormat::telephone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("formatted");
    QTest::newRow("pasted with hyphens") << "02-123-4567" << "02-123-4567";
    // Any separator after the area code becomes a hyphen, and 02 followed by eight digits splits
    // 2-4-4.
    QTest::newRow("pasted with brackets") << "02)1234-5678" << "02-1234-5678";
    QTest::newRow("area code 031") << "0311234567" << "031-123-4567";
    QTest::newRow("eight digits with 0") << "01234567" << "0123-4567";
    // The two rows without digits differ in length: four characters come back unchanged, seven
    // come back empty.
    QTest::newRow("short text unchanged") << "전화번호" << "전화번호";
    QTest::newRow("no digits") << "전화번호 없음" << "";
    QTest::newRow("four digits left") << "ab-1234" << "1234";
}

void TestTextFormat::telephone()
{
    QFETCH(QString, text);
    QFETCH(QString, formatted);
    QCOMPARE(formatTelNo(text), formatted);
}

void TestTextFormat::times_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shaped");
    QTest::addColumn<QString>("time");
    QTest::newRow("zero") << "0" << "00:00" << "00:00";
    QTest::newRow("14") << "14" << "14:00" << "14:00";
    QTest::newRow("point") << "14.25" << "14:25" << "14:25";
    // Shaping only inserts the colon; ranges are checked by validTimeText, so 12:60 and 25:61 pass
    // the first step and fail the second.
    QTest::newRow("minute 60") << "1260" << "12:60" << "";
    QTest::newRow("hour 25") << "2561" << "25:61" << "";
    QTest::newRow("three") << "930" << "" << "";
    QTest::newRow("six") << "093000" << "" << "";
    QTest::newRow("letters") << "ab:cd" << "ab:cd" << "";
}

void TestTextFormat::times()
{
    QFETCH(QString, typed);
    QFETCH(QString, shaped);
    QFETCH(QString, time);
    QCOMPARE(timeShape(typed), shaped);
    // validTimeText gets the shaped text, not the typed one, so each row checks the two steps
    // chained in order.
    QCOMPARE(validTimeText(shaped), time);
}

void TestTextFormat::koreanByteLengths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("cutTo");
    QTest::addColumn<QString>("cut");
    QTest::newRow("ascii") << "abc" << 3 << 2 << "ab";
    // Hangul counts two bytes, so a 5-byte cut would split the third syllable; it is dropped
    // whole, leaving 4 bytes.
    QTest::newRow("hangul split dropped") << "가나다" << 6 << 5 << "가나";
    QTest::newRow("mixed") << "a가b" << 4 << 3 << "a가";
    QTest::newRow("hanja") << "漢字" << 4 << 3 << "漢";
    QTest::newRow("full-width digit") << "１" << 2 << 1 << "";
    // The whole string counts as 2 bytes, so a 2-byte cut returns it unchanged.
    QTest::newRow("not in the code page") << QString::fromUtf8("a\xF0\x9F\x98\x80") << 2 << 2
                                          << QString::fromUtf8("a\xF0\x9F\x98\x80");
}

void TestTextFormat::koreanByteLengths()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QFETCH(int, cutTo);
    QFETCH(QString, cut);
    QCOMPARE(cp949ByteLength(text), bytes);
    QCOMPARE(cp949Left(text, cutTo), cut);
}

void TestTextFormat::dateTextRange()
{
    QCOMPARE(DateText::of(QDate(987, 6, 5)), QStringLiteral("0987-06-05"));
    // The accepted range starts at 0100-01-01; the day before is rejected.
    QVERIFY(DateText::isDate(QStringLiteral("0100-01-01")));
    QVERIFY(!DateText::isDate(QStringLiteral("0099-12-31")));
    // Stepping past 9999-12-31 yields a result that tests false; shiftPeriod and quickRange also
    // fail for these arguments.
    QVERIFY(!DateText::addDays(QDate(9999, 12, 31), 1));
    QVERIFY(!DateText::shiftPeriod(7, QDate(9999, 3, 1), QDate(9999, 3, 2)));
    QVERIFY(!DateText::quickRange(27, QDate(2024, 1, 1)));
}

QTEST_MAIN(TestTextFormat)
#include "test_textformat.moc"
