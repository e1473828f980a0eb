/*
 * Tests HCCombo, a combo that keeps a display text and a parallel code for each item. It exposes
 * the selection by index, text or code, and emits Click whenever an item is set. Form places the
 * combo between two line edits, fills it with three coded items and selects the first, and show()
 * tabs from the box before into the inner QComboBox. Keyboard tests cover AutoTab movement,
 * KeyDown handlers that cancel a key by zeroing its code, and the list that AutoShowItem opens on
 * focus. Others cover item data parsed from numeric texts, the list size in twips and the focus
 * colour.
 */
#include "controls/HCCombo.h"
#include "ControlWindow.h"
#include "support/TestApp.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {
struct Form {
    QWidget window;
    QLineEdit* before;
    HCCombo* combo;
    QLineEdit* after;

    // autoShow is set before show(), since the list opens when the focus arrives.
    explicit Form(bool autoShow = false)
    {
        before = new QLineEdit(&window);
        combo = new HCCombo(&window);
        after = new QLineEdit(&window);
        stackIn(window, {before, combo, after});
        combo->setAutoShowItem(autoShow);
        combo->AddItem(QStringLiteral("코드"), QStringLiteral("u.code"));
        combo->AddItem(QStringLiteral("성명"), QStringLiteral("u.name"));
        combo->AddItem(QStringLiteral("전화"), QStringLiteral("u.tel"));
        combo->setListIndex(0);
    }
    bool show()
    {
        return showAndTabIn(window, before, list());
    }
    QComboBox* list() const { return combo->cmbMain(); }
};
}

class TestHCCombo : public QObject {
    Q_OBJECT
private slots:
    void init() { m_app = std::make_unique<TestApp>(); }
    void cleanup() { m_app.reset(); }

    void itemWithCodeAndClickOnListIndex();
    void itemDataFromNumericTexts_data();
    void itemDataFromNumericTexts();
    void findCodeTakesTheFirstExactCode();
    void text2WriteChangesOnlyTheCurrentCode();
    void enterAndRightMoveOnLeftMovesBack_data();
    void enterAndRightMoveOnLeftMovesBack();
    void withoutAutoTabEnterStaysInTheList();
    void keyDownSeenFirstCanKeepTheFocus();
    void upAndDownChangeTheItem();
    void listOpensOnFocusAndEnterTakesTheHighlightedItem();
    void listOpensOnceTheWindowIsActiveAgain();
    void listSizeInTwips();
    void focusColour();

private:
    std::unique_ptr<TestApp> m_app;
};

void TestHCCombo::itemWithCodeAndClickOnListIndex()
{
    HCCombo combo;
    QSignalSpy click(&combo, &HCCombo::Click);
    // Position -1 appends. Adding sets newIndex but selects nothing and emits no Click.
    combo.AddItem(QStringLiteral("코드"), -1, QStringLiteral("u.code"));
    QCOMPARE(combo.listIndex(), -1);
    QCOMPARE(combo.listCount(), 1);
    QCOMPARE(combo.newIndex(), 0);
    QCOMPARE(click.count(), 0);
    combo.setListIndex(0);
    QCOMPARE(combo.text(), QStringLiteral("코드"));
    QCOMPARE(combo.text2(), QStringLiteral("u.code"));
    QCOMPARE(combo.itemData(), 0);
    QCOMPARE(click.count(), 1);
    // Setting the item that is already current is a Click too: a window's
    // load code relies on it.
    combo.setListIndex(0);
    QCOMPARE(click.count(), 2);
    combo.setText(QStringLiteral("코드"));
    QCOMPARE(click.count(), 3);
    QCOMPARE(combo.FindCODE(QStringLiteral("u.code"), true), 0);
    QCOMPARE(click.count(), 4);
    combo.setListIndex(5);   // no such item: nothing is set
    QCOMPARE(click.count(), 4);

    // Inserted in front: both lists stay parallel.
    combo.AddItem(QStringLiteral("첫째"), 0, QStringLiteral("first"));
    QCOMPARE(combo.newIndex(), 0);
    QCOMPARE(combo.list(0), QStringLiteral("첫째"));
    QCOMPARE(combo.list2(0), QStringLiteral("first"));
    QCOMPARE(combo.list2(1), QStringLiteral("u.code"));
    // The current item moved to index 1 together with its code, so text2 is unchanged.
    QCOMPARE(combo.text2(), QStringLiteral("u.code"));

    combo.setText(QStringLiteral("첫째"));
    QCOMPARE(combo.text2(), QStringLiteral("first"));
    // Clear empties both lists and the selection, and text2 reads empty.
    combo.Clear();
    QCOMPARE(combo.listCount(), 0);
    QCOMPARE(combo.listIndex(), -1);
    QCOMPARE(combo.text2(), QString());
}

void TestHCCombo::itemDataFromNumericTexts_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("datum");
    QTest::newRow("ten") << "10" << 10;
    QTest::newRow("separators") << "1,234" << 1234;
    QTest::newRow("negative") << "-7" << -7;
    // Fractional texts round half to even, so 2.5 gives 2 and 3.5 gives 4.
    QTest::newRow("half to even down") << "2.5" << 2;
    QTest::newRow("half to even up") << "3.5" << 4;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // One past the int maximum yields 0, the same as a non-numeric text, rather than wrapping.
    QTest::newRow("too large") << "2147483648" << 0;
    QTest::newRow("text") << "코드" << 0;
}

void TestHCCombo::itemDataFromNumericTexts()
{
    QFETCH(QString, item);
    QFETCH(int, datum);
    HCCombo combo;
    combo.AddItem(item);
    QCOMPARE(combo.itemData(0), datum);
    // Items added without a code have an empty list2 entry.
    QCOMPARE(combo.list2(0), QString());
    // FindItemData finds index 0 for every row, the zero data included, since the item is the only
    // one.
    QCOMPARE(combo.FindItemData(datum), 0);
}

void TestHCCombo::findCodeTakesTheFirstExactCode()
{
    HCCombo combo;
    combo.AddItem(QStringLiteral("a"), QStringLiteral("x"));
    combo.AddItem(QStringLiteral("b"), QStringLiteral("dup"));
    combo.AddItem(QStringLiteral("c"), QStringLiteral("dup"));
    QSignalSpy click(&combo, &HCCombo::Click);
    // Without the second argument, FindCODE only returns the first match and leaves the selection
    // and Click alone.
    QCOMPARE(combo.FindCODE(QStringLiteral("dup")), 1);
    QCOMPARE(combo.listIndex(), -1);
    QCOMPARE(click.count(), 0);
    QCOMPARE(combo.FindCODE(QStringLiteral("dup"), true), 1);
    QCOMPARE(combo.listIndex(), 1);
    QCOMPARE(combo.text2(), QStringLiteral("dup"));
    QCOMPARE(click.count(), 1);
    // Codes match case-sensitively; a miss returns -1 and keeps the current item.
    QCOMPARE(combo.FindCODE(QStringLiteral("DUP"), true), -1);
    QCOMPARE(combo.listIndex(), 1);
    QCOMPARE(combo.FindItemData(5), -1);
}

void TestHCCombo::text2WriteChangesOnlyTheCurrentCode()
{
    Form f;
    // setText2 overrides only the current code: list2 keeps the stored code, and selecting another
    // item reads its stored code again.
    f.combo->setText2(QStringLiteral("other"));
    QCOMPARE(f.combo->text2(), QStringLiteral("other"));
    QCOMPARE(f.combo->list2(0), QStringLiteral("u.code"));
    f.combo->setListIndex(1);
    QCOMPARE(f.combo->text2(), QStringLiteral("u.name"));
}

void TestHCCombo::enterAndRightMoveOnLeftMovesBack_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("forward");
    QTest::newRow("enter") << int(Qt::Key_Return) << true;
    QTest::newRow("right") << int(Qt::Key_Right) << true;
    QTest::newRow("left") << int(Qt::Key_Left) << false;
}

void TestHCCombo::enterAndRightMoveOnLeftMovesBack()
{
    QFETCH(int, key);
    QFETCH(bool, forward);
    Form f;
    QVERIFY(f.show());
    QTest::keyClick(f.list(), Qt::Key(key));
    // Under the default AutoTab, Enter and Right go to the next box and Left to the previous one;
    // the item is unchanged and the list closed.
    QVERIFY((forward ? f.after : f.before)->hasFocus());
    QCOMPARE(f.combo->listIndex(), 0);
    QVERIFY(!f.list()->view()->isVisible());
}

void TestHCCombo::withoutAutoTabEnterStaysInTheList()
{
    Form f;
    f.combo->setAutoTab(false);
    QVERIFY(f.show());
    QTest::keyClick(f.list(), Qt::Key_Right);
    QTest::keyClick(f.list(), Qt::Key_Left);
    // With AutoTab off, Right and Left stay inside the combo.
    QVERIFY(f.list()->hasFocus());
}

void TestHCCombo::keyDownSeenFirstCanKeepTheFocus()
{
    Form f;
    QVERIFY(f.show());
    QList<int> seen;
    // KeyDown fires before the combo acts. Setting keyCode to 0 cancels Right and Down, so the
    // focus and the item stay, while Return still moves on.
    connect(f.combo, &HCCombo::KeyDown, this, [&](KeyArgs& a) {
        seen << a.keyCode;
        if (a.keyCode == WinKey::Right || a.keyCode == WinKey::Down)
            a.keyCode = 0;
    });
    QTest::keyClick(f.list(), Qt::Key_Right);
    QVERIFY(f.list()->hasFocus());
    QTest::keyClick(f.list(), Qt::Key_Down);
    QCOMPARE(f.combo->listIndex(), 0);
    QTest::keyClick(f.list(), Qt::Key_Return);
    QVERIFY(f.after->hasFocus());
    // The handler saw all three keys as WinKey codes, the cancelled ones included.
    QCOMPARE(seen, (QList<int>{WinKey::Right, WinKey::Down, WinKey::Return}));
}

void TestHCCombo::upAndDownChangeTheItem()
{
    Form f;
    QVERIFY(f.show());
    QSignalSpy click(f.combo, &HCCombo::Click);
    QTest::keyClick(f.list(), Qt::Key_Down);
    QTest::keyClick(f.list(), Qt::Key_Down);
    QCOMPARE(f.combo->listIndex(), 2);
    QCOMPARE(f.combo->text2(), QStringLiteral("u.tel"));
    QTest::keyClick(f.list(), Qt::Key_Up);
    QCOMPARE(f.combo->text(), QStringLiteral("성명"));
    // Each arrow step that changes the item emits Click, so two Downs and one Up give 3.
    QCOMPARE(click.count(), 3);
    QVERIFY(f.list()->hasFocus());
}

void TestHCCombo::listOpensOnFocusAndEnterTakesTheHighlightedItem()
{
    Form f(true);
    QVERIFY(f.show());
    // The list opens only after the focus has arrived, so it is polled rather than checked at
    // once.
    QTRY_VERIFY(f.list()->view()->isVisible());
    QAbstractItemView* view = f.list()->view();
    // Keys go to the popup view: two Downs highlight the third item, and Return selects it and
    // closes the list.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(!view->isVisible());
    QCOMPARE(f.combo->listIndex(), 2);
    QCOMPARE(f.combo->text2(), QStringLiteral("u.tel"));
    QTRY_VERIFY(f.after->hasFocus());
    // Coming back opens the list again; closing it does not reopen it.
    QTest::keyClick(f.after, Qt::Key_Backtab);
    QTRY_VERIFY(view->isVisible());
    f.list()->hidePopup();
    // hidePopup, followed by event processing, must not reopen the list while the focus is still
    // in the combo.
    QCoreApplication::processEvents();
    QVERIFY(!view->isVisible());
}

// The window loses the activation a moment as the box gets the focus (the
// window manager taking it, under load): the list opens once the window is
// active again, and only then.
void TestHCCombo::listOpensOnceTheWindowIsActiveAgain()
{
    Form f(true);
    QVERIFY(f.show());
    // The activation is dropped while the combo has the focus, and the list must not open yet.
    QApplication::setActiveWindow(nullptr);
    QCoreApplication::processEvents();
    QAbstractItemView* view = f.list()->view();
    QVERIFY(!view->isVisible());
    QApplication::setActiveWindow(&f.window);
    QTRY_VERIFY(view->isVisible());
}

void TestHCCombo::listSizeInTwips()
{
    Form f;
    f.combo->SetListSize(1900, 5000);
    // The expected sizes match 15 twips per pixel with fractions dropped: 1900/15 ≈ 126.7 gives
    // 126, and 5000/15 ≈ 333.3 gives 333.
    QCOMPARE(f.combo->droppedWidth(), 126);
    QCOMPARE(f.combo->droppedHeight(), 333);
    // The popup view is widened to at least the dropped width.
    QVERIFY(f.list()->view()->minimumWidth() >= 126);
}

void TestHCCombo::focusColour()
{
    Form f;
    f.combo->setFocusEffect(true);
    QVERIFY(f.show());
    // With FocusEffect on, the focused combo shows this colour, and leaving by Tab brings back
    // white.
    QCOMPARE(f.combo->backColor(), QColor(255, 224, 192));
    QTest::keyClick(f.list(), Qt::Key_Tab);
    QCOMPARE(f.combo->backColor(), QColor(255, 255, 255));
}

QTEST_MAIN(TestHCCombo)
#include "test_hccombo.moc"
