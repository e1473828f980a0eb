/*
 * Tests HCText, a control around a QLineEdit (txtBox) whose behaviour comes from an HCTextDesign
 * read when it is built: the kind of input, thousands separators, decimals, a byte limit, case
 * conversion, auto tab and colours. Form stacks the control between two plain boxes, so leaving by
 * Tab or Enter should land on the box after it. Each test gets a fresh TestApp that records
 * message requests and a beep hook that counts beeps. The tests then check the text the box shows,
 * the value text() gives (no separators), the focus and how many messages and beeps each key,
 * paste or command caused.
 */
#include "controls/Beep.h"
#include "controls/HCText.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/OpenEdit.h"
#include "ControlWindow.h"
#include "support/EditMenu.h"
#include "support/TestApp.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// A window with the text box under test between two plain boxes.
struct Form {
    QWidget window;
    QLineEdit* before;
    HCText* text;
    QLineEdit* after;

    // The design is read after the three boxes are stacked; a default design gives a plain,
    // left-aligned, empty text box.
    explicit Form(const HCTextDesign& design = {})
    {
        before = new QLineEdit(&window);
        text = new HCText(&window);
        after = new QLineEdit(&window);
        stackIn(window, {before, text, after});
        text->readProperties(design);
    }
    bool show()
    {
        // Also used within a test to enter the box again, where the re-entry matters:
        // negativeNumberBegunAndLeft and changedFlagFollowsTheFocus rely on it.
        return showAndTabIn(window, before, text->txtBox());
    }
    QLineEdit* box() const { return text->txtBox(); }
    // Keys go to the inner line edit, not to the HCText around it.
    void type(const QString& keys) { QTest::keyClicks(box(), keys); }
    void leave() { QTest::keyClick(box(), Qt::Key_Tab); }
};

// numberDesign sets the number kind, separators and decimals; kindDesign sets only the kind and
// leaves the rest at the design's defaults.
HCTextDesign numberDesign(bool separators, int decimals)
{
    HCTextDesign d;
    d.acceptType = HCText::Number;
    d.showSeparate = separators;
    d.decPlace = decimals;
    return d;
}

HCTextDesign kindDesign(int kind)
{
    HCTextDesign d;
    d.acceptType = kind;
    return d;
}
}

class TestHCText : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<TestApp>();
        m_beeps = 0;
        // Each test counts beeps from zero through its own hook; cleanup clears the hook before
        // the app goes, so the lambda holding this is not called after the test.
        setBeepHook([this] { ++m_beeps; });
    }
    void cleanup()
    {
        setBeepHook({});
        m_app.reset();
    }

    void numberBoxBuiltRightAlignedWithZero();
    void separatorsFollowTyping();
    void decimalsAreTypedOver();
    void negativeNumberBegunAndLeft_data();
    void negativeNumberBegunAndLeft();
    void numberSetByCodeIsFormattedAndRaisesChange();
    void leavingFormatsByKind_data();
    void leavingFormatsByKind();
    void timeThatIsNoTimeShowsTheMessage();
    void byteLimitCutsOnKeyRelease();
    void byteLimitOnLeavingShowsTheMessage();
    void byteLimitNeverCutsTextWrittenByCode();
    void enterAndArrowsMoveTheFocus();
    void enterWithoutAutoTabIsSwallowed();
    void keyFilterOfTheKinds_data();
    void keyFilterOfTheKinds();
    void clipboardKeysRefusedInFilteredKinds();
    void pastedFractionRefusedInAWholeNumberBox();
    void typedFractionRefusedWhenTheEditEnds_data();
    void typedFractionRefusedWhenTheEditEnds();
    void typedFractionBeforeACommand();
    void menuPasteTakesTheNumberCheck();
    void keyPressHandlerChangesOrCancelsTheKey();
    void keyDownComesAfterTheBoxMovedOn();
    void hangulFromTheInputMethod();
    void validateCancelKeepsTheFocus();
    void changedFlagFollowsTheFocus();
    void enabledAndFocusColours();
    void negativeDecPlaceRefused();
    void checkRequiredReadsTheBoxAndFocusesIt();

private:
    std::unique_ptr<TestApp> m_app;
    int m_beeps = 0;
};

// A number box with no text shows "0", right-aligned. With 1234567 and separators it shows
// "1,234,567" while text() gives the bare digits, and text given in the design does not set
// bChanged.
void TestHCText::numberBoxBuiltRightAlignedWithZero()
{
    Form f(numberDesign(false, 0));
    QCOMPARE(f.box()->text(), QStringLiteral("0"));
    QVERIFY(f.box()->alignment() & Qt::AlignRight);

    HCTextDesign d = numberDesign(true, 0);
    d.text = QStringLiteral("1234567");
    Form g(d);
    QCOMPARE(g.box()->text(), QStringLiteral("1,234,567"));
    QCOMPARE(g.text->text(), QStringLiteral("1234567"));
    QVERIFY(!g.text->bChanged());

    Form plain;
    QVERIFY(plain.box()->alignment() & Qt::AlignLeft);
    QCOMPARE(plain.box()->text(), QString());
}

// Separators are put in as digits are typed, with the cursor kept after the last digit: "1,234"
// puts it at 5. A Backspace takes the 4, and the comma with it, leaving "123" with the cursor at
// 3.
void TestHCText::separatorsFollowTyping()
{
    Form f(numberDesign(true, 0));
    QVERIFY(f.show());
    f.type(QStringLiteral("1234"));
    QCOMPARE(f.box()->text(), QStringLiteral("1,234"));
    QCOMPARE(f.box()->cursorPosition(), 5);
    QCOMPARE(f.text->text(), QStringLiteral("1234"));
    QTest::keyClick(f.box(), Qt::Key_Backspace);
    QCOMPARE(f.box()->text(), QStringLiteral("123"));
    QCOMPARE(f.box()->cursorPosition(), 3);
}

// With two decimals the first digit shows as "1.00" with the cursor before the point. A typed
// point is refused with one beep but jumps the cursor past the point to 2, and digits then type
// over the decimals: 5 gives "1.50" at 3, and 6 gives "1.56".
void TestHCText::decimalsAreTypedOver()
{
    Form f(numberDesign(true, 2));
    QVERIFY(f.show());
    f.type(QStringLiteral("1"));
    QCOMPARE(f.box()->text(), QStringLiteral("1.00"));
    QCOMPARE(f.box()->cursorPosition(), 1);
    QTest::keyClick(f.box(), Qt::Key_Period);
    QCOMPARE(f.box()->cursorPosition(), 2);
    QCOMPARE(m_beeps, 1);
    QCOMPARE(f.box()->text(), QStringLiteral("1.00"));
    f.type(QStringLiteral("5"));
    QCOMPARE(f.box()->text(), QStringLiteral("1.50"));
    QCOMPARE(f.box()->cursorPosition(), 3);
    f.type(QStringLiteral("6"));
    QCOMPARE(f.box()->text(), QStringLiteral("1.56"));
    QCOMPARE(f.text->text(), QStringLiteral("1.56"));
    // The keypad's decimal point jumps the same way.
    QTest::keyClick(f.box(), Qt::Key_Home);
    QTest::keyClick(f.box(), Qt::Key_Period, Qt::KeypadModifier);
    QCOMPARE(f.box()->cursorPosition(), 2);
}

// A lone minus or "-0" stays while typing, but leaving turns it into "0". With separators "-05"
// loses its leading zero and shows "-5", while a plain box keeps "007" even after leaving.
void TestHCText::negativeNumberBegunAndLeft_data()
{
    QTest::addColumn<bool>("separators");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("whileTyping");
    QTest::addColumn<QString>("afterLeaving");
    QTest::newRow("minus, separators") << true << "-" << "-" << "0";
    QTest::newRow("minus zero, separators") << true << "-0" << "-0" << "0";
    QTest::newRow("minus five, separators") << true << "-05" << "-5" << "-5";
    QTest::newRow("minus, plain") << false << "-" << "-" << "0";
    QTest::newRow("leading zeros, plain") << false << "007" << "007" << "007";
}

void TestHCText::negativeNumberBegunAndLeft()
{
    QFETCH(bool, separators);
    QFETCH(QString, typed);
    QFETCH(QString, whileTyping);
    QFETCH(QString, afterLeaving);
    Form f(numberDesign(separators, 0));
    QVERIFY(f.show());
    f.type(typed);
    QCOMPARE(f.box()->text(), whileTyping);
    f.leave();
    QCOMPARE(f.box()->text(), afterLeaving);

    // Emptied and left: "0".
    QVERIFY(f.show());
    QTest::keyClick(f.box(), Qt::Key_Delete);
    QCOMPARE(f.box()->text(), QString());
    f.leave();
    QCOMPARE(f.box()->text(), QStringLiteral("0"));
}

// Text written by code is formatted at once and raises Change at least once. Decimals are padded:
// "1234.5" shows "1,234.50" and text() gives "1234.50".
void TestHCText::numberSetByCodeIsFormattedAndRaisesChange()
{
    Form f(numberDesign(true, 0));
    QSignalSpy change(f.text, &HCText::Change);
    f.text->setText(QStringLiteral("1234567"));
    QCOMPARE(f.box()->text(), QStringLiteral("1,234,567"));
    QVERIFY(change.count() >= 1);
    QCOMPARE(f.text->text(), QStringLiteral("1234567"));

    Form g(numberDesign(true, 2));
    g.text->setText(QStringLiteral("1234.5"));
    QCOMPARE(g.box()->text(), QStringLiteral("1,234.50"));
    QCOMPARE(g.text->text(), QStringLiteral("1234.50"));
}

// Telephone numbers are split by area: the 02 area takes 2-4-4 for ten digits and 2-3-4 for nine,
// mobile takes 3-4-4, 0505 takes 4-4-4 and eight local digits take 4-4. Six digits after 02 leave
// an empty middle, and other lengths stay unsplit. A time of one or four digits is padded to
// hh:mm, while three digits empty the box with no message. Ten digits are zero-padded on the left
// and split 3-3-4, so "12345" becomes 000-001-2345.
void TestHCText::leavingFormatsByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    const int tel = HCText::Telephone, time = HCText::TimeOfDay, ten = HCText::TenDigits;
    QTest::newRow("tel 02 long") << tel << "0212345678" << "02-1234-5678";
    QTest::newRow("tel 02 short") << tel << "021234567" << "02-123-4567";
    QTest::newRow("tel mobile") << tel << "01012345678" << "010-1234-5678";
    QTest::newRow("tel 0505") << tel << "050512345678" << "0505-1234-5678";
    QTest::newRow("tel local") << tel << "12345678" << "1234-5678";
    QTest::newRow("tel 02 no middle") << tel << "021234" << "02--1234";
    QTest::newRow("tel 0505 short") << tel << "0505123" << "0505123";
    QTest::newRow("tel five digits") << tel << "12345" << "12345";
    QTest::newRow("time hour") << time << "9" << "09:00";
    QTest::newRow("time four") << time << "0930" << "09:30";
    QTest::newRow("time three") << time << "930" << "";
    QTest::newRow("ten digits") << ten << "0212345678" << "021-234-5678";
    QTest::newRow("ten digits short") << ten << "12345" << "000-001-2345";
    QTest::newRow("any text trimmed") << int(HCText::AnyText) << "  ab  " << "ab";
}

void TestHCText::leavingFormatsByKind()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    Form f(kindDesign(kind));
    QVERIFY(f.show());
    f.type(typed);
    f.leave();
    QCOMPARE(f.box()->text(), left);
    QCOMPARE(m_app->messages().count(), 0);
    QCOMPARE(m_beeps, 0);
}

// 2400 lies outside 00:00 to 23:59: the box is emptied and one Information message under the
// application's title quotes the value as [24:00]. FormatTime keeps a time that already has its
// colon.
void TestHCText::timeThatIsNoTimeShowsTheMessage()
{
    Form f(kindDesign(HCText::TimeOfDay));
    QVERIFY(f.show());
    f.type(QStringLiteral("2400"));
    f.leave();
    QCOMPARE(f.box()->text(), QString());
    QCOMPARE(m_app->messages().count(), 1);
    const MessageRequest m = m_app->messages().last();
    QCOMPARE(m.title, QStringLiteral("Tessara"));
    QCOMPARE(m.icon, MsgIcon::Information);
    QCOMPARE(m.text, QStringLiteral("[24:00]는 시간형식이 아닙니다.(00:00~23:59)\r\n"
                                    "시:분 방식으로 입력하세요.\r\n예) 14:25 또는 1425\r\n"
                                    "     01:05 또는 0105"));
    // A pasted time with its colon stays.
    QCOMPARE(f.text->FormatTime(QStringLiteral("09:30")), QStringLiteral("09:30"));
}

// maxLength counts bytes, two for each Hangul syllable, and the cut comes with the release of any
// key, here End, without a message. "가나다라마" is 10 bytes against a limit of 7, so three syllables
// (6 bytes) stay and the cursor is clamped to 3. "ab가나다" is 8 bytes, so its last syllable goes,
// leaving 6.
void TestHCText::byteLimitCutsOnKeyRelease()
{
    HCTextDesign d;
    d.maxLength = 7;
    Form f(d);
    QVERIFY(f.show());
    f.text->setText(QStringLiteral("가나다라마"));
    QTest::keyClick(f.box(), Qt::Key_End);
    QCOMPARE(f.box()->text(), QStringLiteral("가나다"));
    QCOMPARE(f.box()->cursorPosition(), 3);
    QCOMPARE(m_app->messages().count(), 0);

    f.text->setText(QStringLiteral("ab가나다"));   // 8 bytes: the last syllable goes
    QTest::keyClick(f.box(), Qt::Key_End);
    QCOMPARE(f.box()->text(), QStringLiteral("ab가나"));
}

// Leaving makes the same cut but also shows the message, which gives the length as 10 against a
// limit of 7, and the focus still moves on.
void TestHCText::byteLimitOnLeavingShowsTheMessage()
{
    HCTextDesign d;
    d.maxLength = 7;
    Form f(d);
    QVERIFY(f.show());
    f.text->setText(QStringLiteral("가나다라마"));
    f.leave();
    QCOMPARE(f.box()->text(), QStringLiteral("가나다"));
    QCOMPARE(m_app->messages().count(), 1);
    const MessageRequest m = m_app->messages().last();
    QCOMPARE(m.title, QStringLiteral("입력길이 초과"));
    QCOMPARE(m.text, QStringLiteral("최대 입력 길이를 초과하였습니다. 입력된 자료는 길이에 맞게 자동으로 "
                                    "짤립니다.\r\n\r\n현재 입력된 길이는 10 이며, 최대입력 길이는 7 "
                                    "입니다.\r\n(한글은 한 글자당 길이가 2입니다.)"));
    QVERIFY(f.after->hasFocus());
}

// Code may write past the limit, and text() gives all seven letters. In the number box the limit
// of 10 counts digits only, so "123,456,789", 11 characters, is shown whole. Typing at the end
// takes the 0 as the tenth digit and silently refuses the 1.
void TestHCText::byteLimitNeverCutsTextWrittenByCode()
{
    // An edit window shows a stored value longer than the box's limit.
    HCTextDesign d;
    d.maxLength = 4;
    Form plain(d);
    plain.text->setText(QStringLiteral("ABCDEFG"));
    QCOMPARE(plain.text->text(), QStringLiteral("ABCDEFG"));

    // The separators are the box's own: they do not count against the limit.
    d = numberDesign(true, 0);
    d.maxLength = 10;
    d.text = QStringLiteral("123456789");
    Form number(d);
    QCOMPARE(number.box()->text(), QStringLiteral("123,456,789"));
    number.text->setText(QStringLiteral("987654321"));
    QCOMPARE(number.box()->text(), QStringLiteral("987,654,321"));
    QVERIFY(number.show());
    QTest::keyClick(number.box(), Qt::Key_End);
    QCOMPARE(number.text->text(), QStringLiteral("987654321"));
    number.type(QStringLiteral("01"));   // the eleventh digit goes
    QCOMPARE(number.box()->text(), QStringLiteral("9,876,543,210"));
    QCOMPARE(m_app->messages().count(), 0);
}

void TestHCText::enterAndArrowsMoveTheFocus()
{
    Form f;
    verifyEnterDownUpLeave(f);
}

// Without auto tab, Enter is still reported through KeyPress as 13 but the focus stays, with no
// beep and no text. Down raises no KeyPress and does not move the focus either.
void TestHCText::enterWithoutAutoTabIsSwallowed()
{
    HCTextDesign d;
    d.autoTab = false;
    Form f(d);
    QVERIFY(f.show());
    QList<int> seen;
    connect(f.text, &HCText::KeyPress, this, [&](KeyPressArgs& a) { seen << a.keyAscii; });
    QTest::keyClick(f.box(), Qt::Key_Return);
    QTest::keyClick(f.box(), Qt::Key_Down);
    QCOMPARE(seen, QList<int>{13});
    QVERIFY(f.box()->hasFocus());
    QCOMPARE(m_beeps, 0);
    QCOMPARE(f.box()->text(), QString());
}

// By the row names, kinds 0 to 4 are any text, number, letters, telephone and time, and an unknown
// kind such as 9 acts as any text. convertCase 1 upper-cases and 2 lower-cases. Each refused key
// beeps once: "a1b" in a letters box gives "ab" and one beep.
void TestHCText::keyFilterOfTheKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("convertCase");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    QTest::newRow("letters refuse digits") << 2 << 0 << "a1b" << "ab" << 1;
    QTest::newRow("letters upper-cased") << 2 << 1 << "ab" << "AB" << 0;
    QTest::newRow("any text lower-cased") << 0 << 2 << "AbC1" << "abc1" << 0;
    QTest::newRow("telephone refuses minus") << 3 << 0 << "02-1" << "021" << 1;
    QTest::newRow("telephone ignores case") << 3 << 1 << "a1" << "1" << 1;
    QTest::newRow("time refuses colon") << 4 << 0 << "9:3" << "93" << 1;
    QTest::newRow("number takes minus anywhere") << 1 << 0 << "1-2" << "1-2" << 0;
    QTest::newRow("number refuses letters") << 1 << 0 << "1x" << "1" << 1;
    QTest::newRow("other kind as any text") << 9 << 1 << "a;" << "A;" << 0;
}

void TestHCText::keyFilterOfTheKinds()
{
    QFETCH(int, kind);
    QFETCH(int, convertCase);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    HCTextDesign d = kindDesign(kind);
    d.convertCase = convertCase;
    d.text = QString();
    Form f(d);
    QVERIFY(f.show());
    f.type(typed);
    QCOMPARE(f.box()->text(), shown);
    QCOMPARE(m_beeps, beeps);
}

// In a telephone box Ctrl+A, X, V and C are reported through KeyPress as 1, 24, 22 and 3, and each
// is refused with a beep, so the text stays and there are 4 beeps. In a box of any text they work
// and add no beep.
void TestHCText::clipboardKeysRefusedInFilteredKinds()
{
    Form f(kindDesign(HCText::Telephone));
    QVERIFY(f.show());
    f.type(QStringLiteral("123"));
    QList<int> seen;
    connect(f.text, &HCText::KeyPress, this, [&](KeyPressArgs& a) { seen << a.keyAscii; });
    QTest::keyClick(f.box(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.box(), Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(f.box(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(f.box(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(seen, (QList<int>{1, 24, 22, 3}));
    QCOMPARE(m_beeps, 4);
    QCOMPARE(f.box()->text(), QStringLiteral("123"));

    // In a box of any text Ctrl+A and Ctrl+X act as ever.
    Form g;
    QVERIFY(g.show());
    g.type(QStringLiteral("abc"));
    QTest::keyClick(g.box(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(g.box(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(g.box()->text(), QString());
    QCOMPARE(m_beeps, 4);
}

// Pasting "1.5" into a whole-number box is refused with a message and the focus kept. "1234" goes
// in at the cursor after 5, giving "51234". "12.0" over a selection is taken as "12", and "abc" is
// refused with a beep alone.
void TestHCText::pastedFractionRefusedInAWholeNumberBox()
{
    // Shift+Insert and the menu's paste never join digits around a decimal
    // point: a fraction is refused with a message, a whole number pastes.
    Form f(numberDesign(true, 0));
    QVERIFY(f.show());
    f.type(QStringLiteral("5"));
    QApplication::clipboard()->setText(QStringLiteral("1.5"));
    QTest::keyClick(f.box(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(f.box()->text(), QStringLiteral("5"));
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, QStringLiteral("소수점 없이 정수로 입력하세요."));
    QVERIFY(f.box()->hasFocus());

    QApplication::clipboard()->setText(QStringLiteral("1234"));
    QTest::keyClick(f.box(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(f.text->text(), QStringLiteral("51234"));
    QApplication::clipboard()->setText(QStringLiteral("12.0"));
    f.box()->selectAll();
    QTest::keyClick(f.box(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(f.text->text(), QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    QTest::keyClick(f.box(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(f.text->text(), QStringLiteral("12"));
    QCOMPARE(m_beeps, 1);
    QCOMPARE(m_app->messages().count(), 1);

    // A box with decimals takes the fraction.
    Form g(numberDesign(true, 2));
    QVERIFY(g.show());
    g.box()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("1.5"));
    QTest::keyClick(g.box(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(g.text->text(), QStringLiteral("1.50"));
}

// Each row gives the typed text, what shows while typing and either the message on leaving or,
// when it is empty, the text left behind. A caption leads the message. A point with only zeros
// after it, or with nothing after it, is taken on leaving: "1500.0" leaves "1,500" and "15."
// leaves "15".
void TestHCText::typedFractionRefusedWhenTheEditEnds_data()
{
    QTest::addColumn<bool>("separators");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("whileTyping");
    QTest::addColumn<QString>("message");   // empty: taken
    QTest::addColumn<QString>("left");
    QTest::newRow("fare, separators") << true << "" << "9000.7" << "9,000.7"
                                      << "소수점 없이 정수로 입력하세요." << "";
    QTest::newRow("course number, named") << false << "코스" << "1.5" << "1.5"
                                          << "코스는 소수점 없이 정수로 입력하세요." << "";
    QTest::newRow("a whole number with its point") << true << "" << "1500.0" << "1,500.0" << ""
                                                   << "1,500";
    QTest::newRow("a point at the end") << false << "" << "15." << "15." << "" << "15";
}

void TestHCText::typedFractionRefusedWhenTheEditEnds()
{
    QFETCH(bool, separators);
    QFETCH(QString, caption);
    QFETCH(QString, typed);
    QFETCH(QString, whileTyping);
    QFETCH(QString, message);
    QFETCH(QString, left);
    HCTextDesign d = numberDesign(separators, 0);
    d.caption = caption;
    Form f(d);
    QVERIFY(f.show());
    f.box()->selectAll();
    f.type(typed);
    QCOMPARE(f.box()->text(), whileTyping);
    QCOMPARE(m_beeps, 0);
    f.leave();
    if (message.isEmpty()) {
        QVERIFY(f.after->hasFocus());
        QCOMPARE(f.box()->text(), left);
        QCOMPARE(m_app->messages().count(), 0);
        return;
    }
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, message);
    // The refused fraction stays, selected so the next typing replaces it, and text() still gives
    // it as typed rather than as the digits joined without the point.
    QVERIFY(f.box()->hasFocus());
    QCOMPARE(f.box()->text(), whileTyping);
    QCOMPARE(f.box()->selectedText(), whileTyping);
    // Never joined into another number while it waits.
    QCOMPARE(f.text->text(), QString(typed));
    // A second point is refused as typed.
    QTest::keyClick(f.box(), Qt::Key_End);
    QTest::keyClick(f.box(), Qt::Key_Period);
    QCOMPARE(m_beeps, 1);
}

// A checked end returns false while the fraction waits, with one message and the focus kept. The
// second call with false returns true and adds no message. In a box with decimals the end succeeds
// and pads 2.5 to "2.50".
void TestHCText::typedFractionBeforeACommand()
{
    // A command ends the edit as leaving would and holds on the fraction; a
    // close (unchecked) lets the window go.
    Form f(numberDesign(false, 0));
    QVERIFY(f.show());
    f.box()->selectAll();
    f.type(QStringLiteral("2.5"));
    QVERIFY(!OpenEdit::end(&f.window));
    QCOMPARE(m_app->messages().count(), 1);
    QVERIFY(f.box()->hasFocus());
    QVERIFY(OpenEdit::end(&f.window, false));
    QCOMPARE(m_app->messages().count(), 1);
    // A box with decimals takes the fraction.
    Form g(numberDesign(true, 2));
    QVERIFY(g.show());
    g.box()->selectAll();
    g.type(QStringLiteral("2.5"));
    QVERIFY(OpenEdit::end(&g.window));
    QCOMPARE(g.text->text(), QStringLiteral("2.50"));
    QCOMPARE(m_app->messages().count(), 1);
}

// The menu's paste takes the same check: "9000.7" is refused with the captioned message and the
// box keeps its "0". " 9000\r\n" is trimmed and taken as 9000.
void TestHCText::menuPasteTakesTheNumberCheck()
{
    HCTextDesign d = numberDesign(true, 0);
    d.caption = QStringLiteral("단가");
    Form f(d);
    QVERIFY(f.show());
    f.box()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("9000.7"));
    QVERIFY(pasteFromEditMenu(f.box()));
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, QStringLiteral("단가는 소수점 없이 정수로 입력하세요."));
    QCOMPARE(f.text->text(), QStringLiteral("0"));
    QApplication::clipboard()->setText(QStringLiteral(" 9000\r\n"));
    QVERIFY(pasteFromEditMenu(f.box()));
    QCOMPARE(f.text->text(), QStringLiteral("9000"));
    QCOMPARE(m_app->messages().count(), 1);
}

// A KeyPress handler may rewrite keyAscii or set it to 0 to cancel the key, so "axa" gives "bb"
// without a beep. In a number box a cancelled key beeps, so "151" gives "11" and one beep. A
// locked box still raises KeyPress for each key but takes no text.
void TestHCText::keyPressHandlerChangesOrCancelsTheKey()
{
    Form f;
    QVERIFY(f.show());
    connect(f.text, &HCText::KeyPress, this, [](KeyPressArgs& a) {
        if (a.keyAscii == 'a')
            a.keyAscii = 'b';
        else if (a.keyAscii == 'x')
            a.keyAscii = 0;
    });
    f.type(QStringLiteral("axa"));
    QCOMPARE(f.box()->text(), QStringLiteral("bb"));
    QCOMPARE(m_beeps, 0);

    // In a number box a key the window cancelled is refused with a beep.
    Form g(numberDesign(false, 0));
    QVERIFY(g.show());
    connect(g.text, &HCText::KeyPress, this, [](KeyPressArgs& a) {
        if (a.keyAscii == '5')
            a.keyAscii = 0;
    });
    g.type(QStringLiteral("151"));
    QCOMPARE(g.box()->text(), QStringLiteral("11"));
    QCOMPARE(m_beeps, 1);

    // A locked box reports keys but takes none.
    Form h;
    h.text->setLocked(true);
    QVERIFY(h.show());
    int presses = 0;
    connect(h.text, &HCText::KeyPress, this, [&](KeyPressArgs&) { ++presses; });
    h.type(QStringLiteral("ab"));
    QCOMPARE(presses, 2);
    QCOMPARE(h.box()->text(), QString());
}

// KeyDown reports each key by its WinKey code, letters as capitals, and setting keyCode to 0 stops
// the Delete. Down has already moved the focus to the next box when KeyDown is raised. Only the
// first five key-ups are compared, because Down's release comes after the focus has moved to the
// next box.
void TestHCText::keyDownComesAfterTheBoxMovedOn()
{
    Form f;
    QVERIFY(f.show());
    QList<int> downs, ups;
    QWidget* focusAtDown = nullptr;
    connect(f.text, &HCText::KeyDown, this, [&](KeyArgs& a) {
        downs << a.keyCode;
        if (a.keyCode == WinKey::Down)
            focusAtDown = QApplication::focusWidget();
        if (a.keyCode == WinKey::Delete)
            a.keyCode = 0;   // the window keeps the text
    });
    connect(f.text, &HCText::KeyUp, this, [&](KeyArgs& a) { ups << a.keyCode; });
    f.type(QStringLiteral("ab"));
    QTest::keyClick(f.box(), Qt::Key_Home);
    QTest::keyClick(f.box(), Qt::Key_Delete);
    QCOMPARE(f.box()->text(), QStringLiteral("ab"));
    QTest::keyClick(f.box(), Qt::Key_F5);
    QTest::keyClick(f.box(), Qt::Key_Down);
    QCOMPARE(downs, (QList<int>{'A', 'B', WinKey::Home, WinKey::Delete, WinKey::F5, WinKey::Down}));
    QCOMPARE(ups.mid(0, 5), (QList<int>{'A', 'B', WinKey::Home, WinKey::Delete, WinKey::F5}));
    // The box moved on before the window heard of the key.
    QCOMPARE(focusAtDown, static_cast<QWidget*>(f.after));
    QVERIFY(f.after->hasFocus());

    // A window that moves the focus itself has the last word.
    f.box()->setFocus();
    // This handler is added to the first one, which still records. Up would move the focus back to
    // the box before, but this handler's setFocus comes later and stands.
    connect(f.text, &HCText::KeyDown, this, [&](KeyArgs& a) {
        if (a.keyCode == WinKey::Up)
            f.after->setFocus();
    });
    QTest::keyClick(f.box(), Qt::Key_Up);
    QVERIFY(f.after->hasFocus());
}

// A committed Hangul string goes into a box of any text. A letters box turns its input method off,
// and a commit of "a한" keeps only the "a", with one beep for the refused syllable.
void TestHCText::hangulFromTheInputMethod()
{
    Form f;
    QVERIFY(f.show());
    QInputMethodEvent commit(QString(), {});
    commit.setCommitString(QStringLiteral("한글"));
    QCoreApplication::sendEvent(f.box(), &commit);
    QCOMPARE(f.box()->text(), QStringLiteral("한글"));

    Form g(kindDesign(HCText::Letters));
    QVERIFY(g.show());
    QVERIFY(!g.box()->testAttribute(Qt::WA_InputMethodEnabled));
    QInputMethodEvent again(QString(), {});
    again.setCommitString(QStringLiteral("a한"));
    QCoreApplication::sendEvent(g.box(), &again);
    QCOMPARE(g.box()->text(), QStringLiteral("a"));
    QCOMPARE(m_beeps, 1);
}

// A Validate handler that cancels keeps the focus in the box, raises no LostFocus and leaves the
// text untrimmed. Once it allows, Enter leaves the box, Validate sees " x " still untrimmed,
// LostFocus is raised once and the text becomes "x".
void TestHCText::validateCancelKeepsTheFocus()
{
    Form f;
    QVERIFY(f.show());
    bool refuse = true;
    int lost = 0;
    QString textAtValidate;
    connect(f.text, &HCText::Validate, this, [&](bool& cancel) {
        textAtValidate = f.text->text();
        cancel = refuse;
    });
    connect(f.text, &HCText::LostFocus, this, [&] { ++lost; });
    f.type(QStringLiteral(" x "));
    f.leave();
    QVERIFY(f.box()->hasFocus());
    QCOMPARE(lost, 0);
    QCOMPARE(f.box()->text(), QStringLiteral(" x "));
    refuse = false;
    QTest::keyClick(f.box(), Qt::Key_Return);
    QVERIFY(f.after->hasFocus());
    QCOMPARE(textAtValidate, QStringLiteral(" x "));   // before the trim of leaving
    QCOMPARE(lost, 1);
    QCOMPARE(f.box()->text(), QStringLiteral("x"));
}

// bChanged is set by typing and cleared when the box is entered again; that re-entry also selects
// the whole text.
void TestHCText::changedFlagFollowsTheFocus()
{
    Form f;
    QVERIFY(f.show());
    QVERIFY(!f.text->bChanged());
    f.type(QStringLiteral("a"));
    QVERIFY(f.text->bChanged());
    f.leave();
    QVERIFY(f.show());
    QVERIFY(!f.text->bChanged());
    QCOMPARE(f.box()->selectedText(), QStringLiteral("a"));
}

// The design colour shows until the box takes the focus, the focus effect colours it (255, 224,
// 192), and leaving gives white rather than the design colour. A disabled box shows (224, 224,
// 224) even after setBackColor, and enabling it again gives white, not blue.
void TestHCText::enabledAndFocusColours()
{
    HCTextDesign d;
    d.backColor = QColor(200, 200, 200);
    d.focusEffect = true;
    Form f(d);
    QCOMPARE(f.text->backColor(), QColor(200, 200, 200));
    QVERIFY(f.show());
    QCOMPARE(f.text->backColor(), QColor(255, 224, 192));
    f.leave();
    QCOMPARE(f.text->backColor(), QColor(255, 255, 255));
    f.text->setBackColor(Qt::blue);
    f.text->setEnabled(false);
    QCOMPARE(f.text->backColor(), QColor(224, 224, 224));
    f.text->setEnabled(true);
    QCOMPARE(f.text->backColor(), QColor(255, 255, 255));
}

// The required-entry check takes the box itself: its text as the box reads
// it, and the focus into it when missing.
void TestHCText::checkRequiredReadsTheBoxAndFocusesIt()
{
    // The number box still holds its starting "0", and the call reports it missing with a message
    // and puts the focus into the inner box. After 1234 is written, the call returns false and
    // leaves the focus where it was.
    Form f(numberDesign(true, 0));
    QVERIFY(f.show());
    f.after->setFocus();
    QVERIFY(CheckRequired(f.text, QStringLiteral("코스"), true));
    QCOMPARE(m_app->messages().last().text, QStringLiteral("[코스]은(는) 필수 입력 사항입니다."));
    QCOMPARE(QApplication::focusWidget(), f.box());
    f.text->setText("1234");
    f.after->setFocus();
    QVERIFY(!CheckRequired(f.text, QStringLiteral("코스"), true));
    QCOMPARE(QApplication::focusWidget(), f.after);
}

// A negative decPlace is refused: the value stays 0, and one message with no icon appears under
// the application's title.
void TestHCText::negativeDecPlaceRefused()
{
    Form f;
    f.text->setDecPlace(-1);
    QCOMPARE(f.text->decPlace(), 0);
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, QStringLiteral("음수는 설정할 수 없습니다."));
    QCOMPARE(m_app->messages().last().icon, MsgIcon::None);
    QCOMPARE(m_app->messages().last().title, QStringLiteral("Tessara"));
}

QTEST_MAIN(TestHCText)
#include "test_hctext.moc"
