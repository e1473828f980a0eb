/*
 * Drives a lookup box and a route box by keyboard and by direct calls, then checks the key, the
 * shown text, the code panels and the AfterFind signals they raise. Each test gets a fresh TestApp
 * with the main database opened and the master fixture inserted, plus a fresh BoxWindow that is
 * shown and active, so focus and synthetic keys reach real widgets. BoxWindow records every
 * AfterFind value in emission order, so tests compare whole sequences. Tests clear those lists
 * just before the step under check, which drops the signals raised while typing during setup.
 * cleanup unregisters every edit dialog before destroying the window and then the app, so a
 * factory registered by one test is not left for the next.
 */
#include "MasterFixture.h"
#include "StandInDialog.h"
#include "support/ModalDialog.h"
#include "support/Typist.h"

#include "masterdata/kinds/MasterPicker.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "masterdata/lookupboxes/ucRuteBox.h"
#include "masterdata/pickers/MasterSelForm.h"
#include "platform/WinColor.h"
#include "platform/grid/GridView.h"
#include "platform/widgets/Panel3D.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// A window with a text box before and after the lookup box.
struct BoxWindow {
    // Declared first so it exists when the member initialisers below parent their widgets to it;
    // destroying the struct deletes those children with the window.
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    ucFindBox* box = new ucFindBox(&window);
    ucRuteBox* route = new ucRuteBox(&window);
    QLineEdit* after = new QLineEdit(&window);
    // Each AfterFind argument is appended as it arrives, so a typed word followed by a successful
    // Enter reads {false, ..., false, true}.
    QList<bool> finds;       // AfterFind of the lookup box
    QList<bool> routeFinds;  // AfterFind of the route box

    BoxWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        // Creation order, matched here by layout order, gives the default Tab chain before, box,
        // route, after; tests rely on focus moving from the lookup box to the route box's text
        // field, and back to before on Up.
        for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(box),
                           static_cast<QWidget*>(route), static_cast<QWidget*>(after)})
            layout->addWidget(w);
        // The lambdas capture this, so a BoxWindow must keep one address; the test holds it
        // through a unique_ptr and never copies it.
        QObject::connect(box, &ucFindBox::AfterFind, [this](bool s) { finds << s; });
        QObject::connect(route, &ucRuteBox::AfterFind, [this](bool s) { routeFinds << s; });
    }
    bool show()
    {
        window.show();
        // Returns false if the window does not become active in time, and init turns that into a
        // failure before any key is sent.
        return QTest::qWaitForWindowActive(&window);
    }
};
}

class TestLookupBoxes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typingEmptiesTheKeyAtEveryCharacter();
    void everyTypedCharacterArrives_data();
    void everyTypedCharacterArrives();
    void keysTypedAtOnceAfterArrivingAreKept();
    void enterFindsOneRecordAndMovesOn();
    void enterInAChosenBoxOnlyMovesOn();
    void typingOverAFoundValueClearsTheKey();
    void nothingFoundStaysInTheBox();
    void registeringANewRecordFromTheBox();
    void severalMatchesAreChosenInThePicker();
    void keyDownMayCancelEnter();
    void withoutAutoTabTheFocusStays();
    void findNameShowsAStoredRecord();
    void userBoxShowsNamesAndFindsNothing();
    void enabledAndCodePanel();
    void routeBoxShowsTheDisplayCode();
    void routeBoxClearsItsCodeWithTheKey();

private:
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<BoxWindow> m_w;
};

// The database is opened before the fixture rows are inserted, and the window is built and shown
// last so every test starts with focusable boxes.
void TestLookupBoxes::init()
{
    m_app = std::make_unique<TestApp>();
    QVERIFY(m_app->openMainDb());
    insertMasterFixture();
    RegisterMasterDataForms();
    m_w = std::make_unique<BoxWindow>();
    QVERIFY(m_w->show());
}

// The window is reset before the app, so the boxes are destroyed while the app they were built
// under still exists.
void TestLookupBoxes::cleanup()
{
    for (RecordKind kind : AllRecordKinds)
        RegisterEditDialog(kind, {});
    m_w.reset();
    m_app.reset();
}

// setCode puts a key in place first; every typed character must then emit AfterFind(false) and
// empty both the key and the code panel while keeping the text, so two keys give {false, false}
// and "ab".
void TestLookupBoxes::typingEmptiesTheKeyAtEveryCharacter()
{
    ucFindBox* box = m_w->box;
    box->setFocus();
    box->setCode("0001");
    QTest::keyClick(box->txtName, 'a');
    QTest::keyClick(box->txtName, 'b');
    QCOMPARE(m_w->finds, (QList<bool>{false, false}));
    QCOMPARE(box->code(), QString());
    QCOMPARE(box->pnlCCode->caption(), QString());
    QCOMPARE(box->Text(), QString("ab"));
}

void TestLookupBoxes::everyTypedCharacterArrives_data()
{
    // The key column is cast to Qt::Key when sent; 0 means the event carries text with no key
    // number.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    // Keys without a key number of their own: Hangul committed as a key,
    // and punctuation typed with Shift.
    QTest::newRow("hangul") << 0 << "서";
    // The same syllable, now with a nonzero key number.
    QTest::newRow("hangul with its key") << int(0xC11C) << "서";
    QTest::newRow("parenthesis") << int(Qt::Key_ParenLeft) << "(";
    QTest::newRow("exclamation") << int(Qt::Key_Exclam) << "!";
}

void TestLookupBoxes::everyTypedCharacterArrives()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    ucFindBox* box = m_w->box;
    box->setFocus();
    QList<int> keyDowns;
    // Records keyCode from every KeyDown. The plain 'a' arrives as 'A', and the row's event must
    // add nothing. The connection ends when the box is destroyed in cleanup, so the captured local
    // list is not used after this test.
    connect(box, &ucFindBox::KeyDown, this, [&](KeyArgs& k) { keyDowns << k.keyCode; });
    QTest::keyClick(box->txtName, 'a');
    // Sent raw so the text and key number are exactly the row's values, rather than one being
    // derived from the other.
    QTest::sendKeyEvent(QTest::Click, box->txtName, Qt::Key(key), text, Qt::NoModifier);
    QCOMPARE(box->Text(), "a" + text);
    QCOMPARE(keyDowns, QList<int>{'A'});   // a key without a number raises no KeyDown
}

// The box's text is selected as the focus arrives, not a pass of the event
// loop later: the keys typed right after Tab are never selected over.
void TestLookupBoxes::keysTypedAtOnceAfterArrivingAreKept()
{
    // Prefilled text that the focus arriving must select; if the select came later, the result
    // would be "oldc1" or would lose the typed characters.
    m_w->box->txtName->setText(QStringLiteral("old"));
    m_w->before->setFocus();
    // Lets the focus change to before settle, so the queued Tab is what moves focus into the box.
    QCoreApplication::processEvents();
    Typist clerk;
    // Tab and "c1" go into one queue that drain then delivers; drain returning false fails the
    // test.
    clerk.queueKey(QKeySequence(Qt::Key_Tab)).queue(QStringLiteral("c1"));
    QVERIFY(clerk.drain());
    QCOMPARE(m_w->box->Text(), QString("c1"));
}

void TestLookupBoxes::enterFindsOneRecordAndMovesOn()
{
    ucFindBox* box = m_w->box;
    box->setFindType(2);
    box->setFocus();
    QTest::keyClicks(box->txtName, "0001");
    // Drops the four AfterFind(false) values from typing "0001", so only the signals of Enter are
    // compared.
    m_w->finds.clear();
    QTest::keyClick(box->txtName, Qt::Key_Return);
    QCOMPARE(m_w->finds, (QList<bool>{false, true}));   // the written name, then the find
    QCOMPARE(box->code(), QString("0001"));
    QCOMPARE(box->pnlCCode->caption(), QString("0001"));
    QCOMPARE(box->Text(), QString("서울70가1234"));
    // AutoTab is on by default, so a successful find moves focus to the next box in the chain, the
    // route box's text field.
    QVERIFY(m_w->route->ufRoute->txtName->hasFocus());
    // A single match is taken directly, with no picker and no message.
    QCOMPARE(m_app->messages().count(), 0);
}

void TestLookupBoxes::enterInAChosenBoxOnlyMovesOn()
{
    ucFindBox* box = m_w->box;
    box->setFindType(4);
    // FindName sets the key and the text directly, so the box already holds a choice when Enter is
    // pressed.
    box->FindName("01");
    box->setFocus();
    m_w->finds.clear();
    ExecSQL("DELETE FROM station");   // a search would now find nothing
    QTest::keyClick(box->txtName, Qt::Key_Return);
    // With a key already set, Enter skips the search: no AfterFind at all, the key is kept and
    // focus still moves on.
    QVERIFY(m_w->finds.isEmpty());
    QCOMPARE(box->code(), QString("01"));
    QVERIFY(m_w->route->ufRoute->txtName->hasFocus());
    QCOMPARE(m_app->messages().count(), 0);
}

void TestLookupBoxes::typingOverAFoundValueClearsTheKey()
{
    ucFindBox* box = m_w->box;
    box->setFindType(0);
    box->setFocus();
    QTest::keyClicks(box->txtName, "0002");
    // This find type resolves "0002" to one record and shows its name, which the Backspace below
    // then edits.
    QTest::keyClick(box->txtName, Qt::Key_Return);
    QCOMPARE(box->code(), QString("0002"));
    box->setFocus();
    m_w->finds.clear();
    QTest::keyClick(box->txtName, Qt::Key_End);
    QTest::keyClick(box->txtName, Qt::Key_Backspace);
    QCOMPARE(m_w->finds, QList<bool>{false});
    QCOMPARE(box->code(), QString());
    // Deleting the last character of the found name drops the key and emits exactly one
    // AfterFind(false).
    QCOMPARE(box->Text(), QString("이영"));
}

void TestLookupBoxes::nothingFoundStaysInTheBox()
{
    ucFindBox* box = m_w->box;
    box->setFindType(2);
    // With bAddNew set, a failed search asks whether to register a new record.
    box->setBAddNew(true);
    box->setFocus();
    QTest::keyClicks(box->txtName, "zz");
    m_w->finds.clear();
    // The queued No answers that question, so no edit dialog opens.
    m_app->messages().queueAnswer(MsgNo);
    QTest::keyClick(box->txtName, Qt::Key_Return);
    QCOMPARE(m_w->finds, QList<bool>{false});
    QCOMPARE(m_app->messages().last().text,
             QString("검색한 차량이 등록되어 있지 않습니다.\r\n신규 등록하겠습니까?"));
    QCOMPARE(box->code(), QString());
    QCOMPARE(box->Text(), QString("zz"));
    // Focus stays in the box, so the word can be corrected.
    QVERIFY(box->txtName->hasFocus());
}

void TestLookupBoxes::registeringANewRecordFromTheBox()
{
    // Only the Driver kind gets a dialog factory here; cleanup removes it again.
    RegisterEditDialog(RecordKind::Driver, [](QWidget* p) { return new StandInDialog(RecordKind::Driver, p); });
    ucFindBox* box = m_w->box;
    box->setFindType(0);
    box->setBAddNew(true);
    box->setFocus();
    QTest::keyClicks(box->txtName, "choi");
    m_w->finds.clear();
    m_app->messages().queueAnswer(MsgYes);
    bool seen = false;
    // actOnModal sets seen when the dialog runs. The typed word reaches the dialog as param, and
    // the saved fields become the box's new key and name.
    actOnModal<MasterEditDialog>(this, seen, [](MasterEditDialog* d) {
        auto* s = static_cast<StandInDialog*>(d);
        QCOMPARE(s->param(), QString("choi"));
        s->fields = {{0, "0003"}, {1, "최기사"}};
        s->save();
    });
    QTest::keyClick(box->txtName, Qt::Key_Return);
    QVERIFY(seen);
    // The failed match gives false, and the record saved from the dialog is then taken in as a
    // find, giving true.
    QCOMPARE(m_w->finds, (QList<bool>{false, true}));
    QCOMPARE(box->code(), QString("0003"));
    QCOMPARE(box->Text(), QString("최기사"));
}

void TestLookupBoxes::severalMatchesAreChosenInThePicker()
{
    ucFindBox* box = m_w->box;
    box->setFindType(4);
    box->setFocus();
    bool seen = false;
    // Among the three open stops, Down twice from the first row lands on the third, code 03, and
    // Return chooses it.
    actOnModal<MasterPicker>(this, seen, [](MasterPicker* p) {
        auto* picker = static_cast<MasterSelForm*>(p);
        QTest::keyClick(picker->spList, Qt::Key_Down);
        QTest::keyClick(picker->spList, Qt::Key_Down);
        QTest::keyClick(picker->spList, Qt::Key_Return);
    });
    QTest::keyClick(box->txtName, Qt::Key_Return);   // empty word: every open stop
    QVERIFY(seen);
    QCOMPARE(m_w->finds, (QList<bool>{false, true}));
    QCOMPARE(box->code(), QString("03"));
    QCOMPARE(box->Text(), QString("It's 역"));
}

void TestLookupBoxes::keyDownMayCancelEnter()
{
    ucFindBox* box = m_w->box;
    box->setFindType(2);
    QList<int> keys;
    // Setting keyCode to 0 cancels the key, so F2 and Return both reach this handler but neither
    // starts a search, a dialog or a focus move.
    connect(box, &ucFindBox::KeyDown, this, [&](KeyArgs& k) {
        keys << k.keyCode;
        if (k.keyCode == WinKey::Return || k.keyCode == WinKey::F2)
            k.keyCode = 0;
    });
    box->setFocus();
    QTest::keyClick(box->txtName, Qt::Key_F2);
    QTest::keyClick(box->txtName, Qt::Key_Return);
    QCOMPARE(keys, (QList<int>{WinKey::F2, WinKey::Return}));
    QVERIFY(m_w->finds.isEmpty());
    QVERIFY(box->txtName->hasFocus());
    QCOMPARE(m_app->messages().count(), 0);
}

void TestLookupBoxes::withoutAutoTabTheFocusStays()
{
    ucFindBox* box = m_w->box;
    box->setFindType(2);
    // With AutoTab off, neither a successful find nor Up or Down moves focus out of the box.
    box->setAutoTab(false);
    box->setFocus();
    QTest::keyClicks(box->txtName, "0002");
    QTest::keyClick(box->txtName, Qt::Key_Return);
    QCOMPARE(box->code(), QString("0002"));
    QVERIFY(box->txtName->hasFocus());
    QTest::keyClick(box->txtName, Qt::Key_Down);
    QTest::keyClick(box->txtName, Qt::Key_Up);
    QVERIFY(box->txtName->hasFocus());

    // Turning AutoTab back on makes Up move focus to the previous widget in the chain.
    box->setAutoTab(true);
    QTest::keyClick(box->txtName, Qt::Key_Up);
    QVERIFY(m_w->before->hasFocus());
}

void TestLookupBoxes::findNameShowsAStoredRecord()
{
    ucFindBox* box = m_w->box;
    box->setFindType(2);
    box->FindName("0009");   // closed, still shown
    QCOMPARE(box->Text(), QString("서울70가9999"));
    QCOMPARE(box->code(), QString("0009"));
    QCOMPARE(m_w->finds, QList<bool>{false});   // no AfterFind(true)
    box->FindName("0404");   // no row: empty name, key set
    QCOMPARE(box->Text(), QString());
    QCOMPARE(box->code(), QString("0404"));
    box->FindName("");
    QCOMPARE(box->Text(), QString());
    QCOMPARE(box->code(), QString());
    // None of these FindName calls raises AfterFind(true); only a find made from the keyboard
    // does.
    QVERIFY(!m_w->finds.contains(true));

    box->FindName("0001");
    box->setText("");   // how a window clears its boxes
    QCOMPARE(box->code(), QString());
    QCOMPARE(box->pnlCCode->caption(), QString());
}

void TestLookupBoxes::userBoxShowsNamesAndFindsNothing()
{
    ucFindBox* box = m_w->box;
    box->setFindType(1);
    box->FindName("01");
    QCOMPARE(box->Text(), QString("김사원"));
    // Text that no longer matches the stored name. Enter must give a single AfterFind(false) with
    // no message, and focus stays.
    box->setText("김사원x");
    box->setFocus();
    m_w->finds.clear();
    QTest::keyClick(box->txtName, Qt::Key_Return);
    QCOMPARE(m_w->finds, QList<bool>{false});
    QCOMPARE(m_app->messages().count(), 0);
    QVERIFY(box->txtName->hasFocus());
}

void TestLookupBoxes::enabledAndCodePanel()
{
    ucFindBox* box = m_w->box;
    // A new box has filter value "0", AutoTab and CodeShow on, bAddNew off and find type 0.
    QCOMPARE(box->FilterVal(), QString("0"));
    QVERIFY(box->AutoTab() && box->CodeShow() && !box->bAddNew() && box->FindType() == 0);
    box->SetEnabled(false);
    QVERIFY(!box->Enabled());
    // Disabling sets a fixed non-white back colour, and enabling restores white.
    QCOMPARE(winColorValue(box->BackColor()), 14737632);
    box->SetEnabled(true);
    QCOMPARE(box->BackColor(), QColor(Qt::white));

    box->resize(300, 24);
    // While the code panel is shown, the text field starts to its right and ends at the box's
    // right edge.
    QVERIFY(box->txtName->x() > box->pnlCCode->width());
    QCOMPARE(box->txtName->geometry().right(), box->width() - 1);
    // Hiding the code panel gives the text field the box's whole area.
    box->setCodeShow(false);
    QVERIFY(box->pnlCCode->isHidden());
    QCOMPARE(box->txtName->geometry(), QRect(0, 0, 300, 24));
}

void TestLookupBoxes::routeBoxShowsTheDisplayCode()
{
    ucRuteBox* route = m_w->route;
    // The route box hides the inner box's own code panel and shows the display code in pnlRuteCode
    // instead.
    QVERIFY(route->ufRoute->pnlCCode->isHidden());
    route->setFocus();
    QTest::keyClicks(route->ufRoute->txtName, "02");
    m_w->routeFinds.clear();
    QTest::keyClick(route->ufRoute->txtName, Qt::Key_Return);
    QCOMPARE(m_w->routeFinds, (QList<bool>{false, true}));
    // Typing "02" finds route key "4"; the key, the name and the display code come back
    // separately.
    QCOMPARE(route->code(), QString("4"));
    QCOMPARE(route->Text(), QString("대구-광주"));   // no NUL, no display code
    QCOMPARE(route->Code2(), QString("02-2"));
    QCOMPARE(route->pnlRuteCode->caption(), QString("02-2"));

    route->FindName("3");   // a closed route is still shown
    QCOMPARE(route->Text(), QString("부산-대구"));
    QCOMPARE(route->Code2(), QString("02-1"));
    // mid(2) skips the two signals raised by the Enter find above.
    QVERIFY(!m_w->routeFinds.mid(2).contains(true));
}

void TestLookupBoxes::routeBoxClearsItsCodeWithTheKey()
{
    ucRuteBox* route = m_w->route;
    // Typing, setText(""), setCode("") and FindName("") must each leave Code2 empty.
    route->FindName("1");
    QCOMPARE(route->Code2(), QString("01-1"));
    route->setFocus();
    QTest::keyClick(route->ufRoute->txtName, Qt::Key_End);
    QTest::keyClick(route->ufRoute->txtName, 'x');
    QCOMPARE(route->code(), QString());
    QCOMPARE(route->Code2(), QString());   // never a stale bound for a report

    route->FindName("2");
    route->setText("");
    QCOMPARE(route->Code2(), QString());
    route->FindName("2");
    route->setCode("");
    QCOMPARE(route->Code2(), QString());
    route->FindName("");
    QCOMPARE(route->Text(), QString());
    QCOMPARE(route->Code2(), QString());
}

QTEST_MAIN(TestLookupBoxes)
#include "test_lookupboxes.moc"
