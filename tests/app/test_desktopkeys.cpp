#include "app/MasterDataDesktop.h"
#include "support/CloseLeftOpen.h"
#include "support/GridFill.h"
#include "support/RealMessageBoxes.h"

#include "controls/HCText.h"
#include "core/db/DataAccess.h"
#include "masterdata/editors/MasterEditKinds.h"
#include "masterdata/editors/MasterRecordDialog.h"
#include "masterdata/lists/MasterListWindow.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>

// Keys typed through a real X server with a window manager, at a typist's
// pace, while modal windows open and close: the window system decides which
// window each key reaches, and the window manager is also held up across
// the keys, as on a busy desktop. What was typed is what is stored.
class TestDesktopKeys : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void recordTypedAtOnceAfterAddInAList_data();
    void recordTypedAtOnceAfterAddInAList();
    void driverChosenInAPickerThenTheRecord_data();
    void driverChosenInAPickerThenTheRecord();
    void searchTypedAfterAnsweringTheDeleteQuestion_data();
    void searchTypedAfterAnsweringTheDeleteQuestion();
    void altWithALetterTypesNothing();
    void keysBeforeAClickLandBeforeIt_data();
    void keysBeforeAClickLandBeforeIt();
    void keysAndAClickAroundASlowSave_data();
    void keysAndAClickAroundASlowSave();
    void clickWhereTheDialogIsAboutToAppear();
    void altF4TypedAheadClosesTheDialog_data();
    void altF4TypedAheadClosesTheDialog();
    void theCloseButtonOfAWindowABoxBlocksDoesNothing();
    void altF4TypedAheadThenAnotherAltChord_data();
    void altF4TypedAheadThenAnotherAltChord();

private:
    static void addPaceColumns();
    // Types the keys at the row's pace, the window manager held up across
    // them when the row says so.
    static bool typeAtRowPace(const QStringList& keys);
    static MasterListWindow* openList(const QString& name)
    {
        return openForm<MasterListWindow>(name);
    }
    static QStringList column(MasterListWindow* w, int col) { return columnTexts(w->spList->store(), col); }
    // `opening` typed, then, from inside the loop of the modal dialog it
    // opens, once the dialog is up and active, the keys made for it.
    static bool typeIntoTheDialog(const QStringList& opening,
                                  const std::function<QStringList(MasterRecordDialog*)>& keysFor,
                                  int delayMs, bool holdWindowManager);
    static QStringList storedStops()
    {
        return GetSQLValue("SELECT group_concat(stname || '|' || bigo, ',') FROM "
                           "(SELECT stname, bigo FROM station WHERE code <> '01' ORDER BY code)")
            .toString()
            .split(',');
    }

    MasterDataDesktop m_desktop;
};

void TestDesktopKeys::init()
{
    QVERIFY(m_desktop.open());
}

void TestDesktopKeys::cleanup()
{
    m_desktop.close();
}

void TestDesktopKeys::addPaceColumns()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("holdWindowManager");
}

bool TestDesktopKeys::typeAtRowPace(const QStringList& keys)
{
    QFETCH(int, delayMs);
    QFETCH(bool, holdWindowManager);
    return XDesktop::current()->type(keys, delayMs, holdWindowManager);
}

void TestDesktopKeys::recordTypedAtOnceAfterAddInAList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("stored");
    addPaceColumns();
    const struct {
        const char* list;
        const char* typed;
        const char* query;
        const char* stored;
    } lists[] = {
        {"FBStop_admin", "Kilo1 stop\tkm1", "SELECT stname || '|' || bigo FROM station WHERE code <> '01'",
         "Kilo1 stop|km1"},
        {"FBDriv_admin", "MIKE1", "SELECT name FROM driver WHERE code <> '0001'", "MIKE1"},
    };
    for (const auto& l : lists) {
        for (int delay : {30, 40})
            QTest::addRow("%s, %d ms", l.list, delay) << l.list << l.typed << l.query << l.stored << delay << false;
        QTest::addRow("%s, window manager held", l.list)
            << l.list << l.typed << l.query << l.stored << 40 << true;
    }
}

// 추가 by F2, the record typed at once into the dialog as it opens, F2 to
// store it and Alt+C to close the dialog: stored as typed.
void TestDesktopKeys::recordTypedAtOnceAfterAddInAList()
{
    QFETCH(QString, list);
    QFETCH(QString, typed);
    QFETCH(QString, query);
    QFETCH(QString, stored);
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha')");
    ExecSQL("INSERT INTO driver (code, name) VALUES ('0001', 'ALPHA')");
    MasterListWindow* w = openList(list);
    QVERIFY(w);
    QTRY_VERIFY(w->isAncestorOf(QApplication::focusWidget()));
    CloseLeftOpen leftOpen(10000);
    QVERIFY(typeAtRowPace(QStringList{"F2"} + keyNames(typed) + QStringList{"F2", "alt+c"}));
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    QCOMPARE(GetSQLValue(query).toString(), stored);
    QCOMPARE(GetRecordCount(list == "FBStop_admin" ? "station" : "driver"), 2L);
}

void TestDesktopKeys::driverChosenInAPickerThenTheRecord_data()
{
    QTest::addColumn<QStringList>("choice");
    QTest::addColumn<QString>("driver");
    addPaceColumns();
    const struct {
        const char* name;
        QStringList choice;
        const char* driver;
    } choices[] = {
        // Enter opens the picker on every driver, Down goes to the second.
        {"second row", {"Return", "Down", "alt+s"}, "0002"},
        // The picker opens on the drivers whose name begins with the text.
        {"searched", QStringList{"K", "I", "M", "space", "B", "Return", "alt+s"}, "0002"},
    };
    for (const auto& c : choices) {
        for (int delay : {30, 40})
            QTest::addRow("%s, %d ms", c.name, delay) << c.choice << c.driver << delay << false;
        QTest::addRow("%s, window manager held", c.name) << c.choice << c.driver << 40 << true;
    }
}

// In the vehicle dialog's empty driver box, the driver chosen in the
// picker by 선택 (Alt+S), then the vehicle's number and remark typed at
// once: stored with the driver chosen.
void TestDesktopKeys::driverChosenInAPickerThenTheRecord()
{
    QFETCH(QStringList, choice);
    QFETCH(QString, driver);
    ExecSQL("INSERT INTO driver (code, name) VALUES ('0001', 'KIM A'), ('0002', 'KIM B')");
    FBCar_save d;
    d.SetFormMode(1, nullptr, QString());
    d.show();
    QVERIFY(XDesktop::activate(&d));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.ufDriv->txtName));
    CloseLeftOpen leftOpen(10000);
    QVERIFY(typeAtRowPace(choice + keyNames("78BA0006\tfast6") + QStringList{"F2"}));
    QTRY_COMPARE_WITH_TIMEOUT(GetSQLValue("SELECT carno || '|' || dvcode || '|' || bigo FROM car").toString(),
                              "78BA0006|" + driver + "|fast6", 10000);
    QCOMPARE(m_desktop.testApp().messages().count(), 0);
}

void TestDesktopKeys::searchTypedAfterAnsweringTheDeleteQuestion_data()
{
    addPaceColumns();
    QTest::addColumn<bool>("holdOnceTheBoxIsUp");
    for (int delay : {30, 40})
        QTest::addRow("%d ms", delay) << delay << false << false;
    QTest::addRow("window manager held") << 40 << true << false;
    // The window manager gave the box the keyboard, then got busy: the box
    // goes with nobody left to give the keyboard back but the program.
    QTest::addRow("window manager held once the box is up") << 40 << false << true;
}

// F4 asks in a real box whether to delete the row, `y` answers it, and F3
// and a code typed at once search the list.
void TestDesktopKeys::searchTypedAfterAnsweringTheDeleteQuestion()
{
    QFETCH(bool, holdOnceTheBoxIsUp);
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha'), ('X9', 'Xray'), ('Z1', 'Zulu')");
    MasterListWindow* w = openList("FBStop_admin");
    QVERIFY(w);
    QTRY_VERIFY(w->isAncestorOf(QApplication::focusWidget()));
    RealMessageBoxes boxes;
    const QStringList answerAndSearch = QStringList{"y", "F3"} + keyNames("X9\n");
    if (holdOnceTheBoxIsUp) {
        // The keys after F4 start once the box has the keyboard.
        QTimer boxUp;
        bool started = false;
        connect(&boxUp, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (box && box->isActiveWindow()) {
                boxUp.stop();
                started = XDesktop::current()->startTyping(answerAndSearch, 40, true);
            }
        });
        boxUp.start(10);
        QVERIFY(XDesktop::current()->type({"F4"}));
        QVERIFY(started);
    } else {
        QVERIFY(typeAtRowPace(QStringList{"F4"} + answerAndSearch));
    }
    QTRY_COMPARE_WITH_TIMEOUT(column(w, 2), QStringList{"Xray"}, 10000);
    QCOMPARE(GetSQLValue("SELECT group_concat(stname, ',') FROM station ORDER BY code").toString(),
             QString("Xray,Zulu"));
    QCOMPARE(w->htName->text(), QString("X9"));
    QCOMPARE(boxes.shown(), 1);
}

// The stop's edit dialog opened by Alt+E from the list, and Alt with
// letters that no button of it takes (계속 등록하기 is hidden, 자동 off):
// the name is stored as it was.
void TestDesktopKeys::altWithALetterTypesNothing()
{
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Zulu4')");
    MasterListWindow* w = openList("FBStop_admin");
    QVERIFY(w);
    QTRY_VERIFY(w->isAncestorOf(QApplication::focusWidget()));
    CloseLeftOpen leftOpen(10000);
    QVERIFY(XDesktop::current()->type({"alt+e", "End", "alt+n", "alt+a", "alt+s", "alt+y", "F2"}));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(GetSQLValue("SELECT stname FROM station").toString(), QString("Zulu4"));
}

bool TestDesktopKeys::typeIntoTheDialog(const QStringList& opening,
                                        const std::function<QStringList(MasterRecordDialog*)>& keysFor,
                                        int delayMs, bool holdWindowManager)
{
    return MasterDataDesktop::typeIntoTheDialog<MasterRecordDialog>(opening, keysFor, delayMs, holdWindowManager);
}

// With the window manager held up, the X server keeps the click for it
// (openbox takes every click on a window to give it the keyboard first)
// until it goes on: the program gets the click after the keys typed later.
void TestDesktopKeys::keysBeforeAClickLandBeforeIt_data()
{
    addPaceColumns();
    for (int delay : {0, 10, 40})
        QTest::addRow("%d ms", delay) << delay << false;
}

// The stop dialog up, 계속 등록하기 on: a stop typed and stored by F2, the
// next one's name typed at once while the first is saved, a click into the
// remark box, the remark and F2: each stop stored as typed.
void TestDesktopKeys::keysBeforeAClickLandBeforeIt()
{
    QFETCH(int, delayMs);
    QFETCH(bool, holdWindowManager);
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha')");
    MasterListWindow* w = openList("FBStop_admin");
    QVERIFY(w);
    QTRY_VERIFY(w->isAncestorOf(QApplication::focusWidget()));
    CloseLeftOpen leftOpen(10000);
    QVERIFY(typeIntoTheDialog({"F2"}, [](MasterRecordDialog* d) {
        return keyNames("Kilo1\tkm1") + QStringList{"F2"} + keyNames("Lima2")
               + QStringList{clickAt(d->htField(EditBox::Memo))} + keyNames("rem") + QStringList{"F2", "alt+c"};
    }, delayMs, holdWindowManager));
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    QCOMPARE(storedStops(), QStringList({"Kilo1|km1", "Lima2|rem"}));
    QCOMPARE(m_desktop.testApp().messages().count(), 0);
}

void TestDesktopKeys::keysAndAClickAroundASlowSave_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("saveMs");
    QTest::addRow("30 ms a key, a save of 300 ms") << 30 << 300;
    QTest::addRow("10 ms a key, a save of 300 ms") << 10 << 300;
    QTest::addRow("all at once, a save of 60 ms") << 0 << 60;
}

// Two boxes; Enter in the first one saves for a while. Digits, Enter and
// more digits typed into it, then a click into the second box and letters:
// the digits stay in the first box, the letters go to the second.
void TestDesktopKeys::keysAndAClickAroundASlowSave()
{
    QFETCH(int, delayMs);
    QFETCH(int, saveMs);
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    first->setGeometry(10, 10, 200, 30);
    second->setGeometry(10, 60, 200, 30);
    connect(first, &QLineEdit::returnPressed, [saveMs] { QThread::msleep(saveMs); });
    window.resize(240, 110);
    window.show();
    QVERIFY(XDesktop::activate(&window));
    first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(first));
    QVERIFY(XDesktop::current()->type(keyNames("12345\n678") + QStringList{clickAt(second)} + keyNames("XY"),
                                      delayMs));
    QTRY_COMPARE(second->text(), QString("XY"));
    QCOMPARE(first->text(), QString("12345678"));
}

// The window manager held up: F2, a name, a click where the dialog's remark
// box is about to appear, the remark and F2: stored as typed. (The X server
// hands the click over when the window manager goes on, after the keys
// typed later, which still wait for the dialog.)
void TestDesktopKeys::clickWhereTheDialogIsAboutToAppear()
{
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha')");
    MasterListWindow* w = openList("FBStop_admin");
    QVERIFY(w);
    QTRY_VERIFY(w->isAncestorOf(QApplication::focusWidget()));
    CloseLeftOpen leftOpen(10000);
    // Where the dialog puts its remark box: seen once, the dialog closed.
    QPoint remark;
    QVERIFY(typeIntoTheDialog({"F2"}, [&](MasterRecordDialog* d) {
        const QWidget* box = d->htField(EditBox::Memo);
        remark = box->mapToGlobal(box->rect().center());
        return QStringList{"alt+c"};
    }, 40, false));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(XDesktop::current()->type(QStringList{"F2"} + keyNames("Nova2") + QStringList{clickAt(remark)}
                                          + keyNames("mm3") + QStringList{"F2", "alt+c"},
                                      40, true));
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    QCOMPARE(storedStops(), QStringList{"Nova2|mm3"});
}

void TestDesktopKeys::altF4TypedAheadClosesTheDialog_data()
{
    addPaceColumns();
    for (int run = 1; run <= 3; ++run) {
        QTest::addRow("all at once, %d", run) << 0 << false;
        QTest::addRow("10 ms, %d", run) << 10 << false;
    }
    QTest::addRow("40 ms") << 40 << false;
    // The window manager sees Alt+F4 when it goes on, after the keys typed
    // later, and closes the window it had active then.
    for (int delay : {10, 40})
        QTest::addRow("window manager held, %d ms", delay) << delay << true;
}

// A stop found in the list: Alt+E opens its edit dialog, Alt+F4 typed at
// once closes it, and F3, a code and Enter typed after search the list.
// Nothing is stored.
void TestDesktopKeys::altF4TypedAheadClosesTheDialog()
{
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha'), ('X9', 'Xray')");
    MasterListWindow* w = openList("FBStop_admin");
    QVERIFY(w);
    QTRY_VERIFY(w->isAncestorOf(QApplication::focusWidget()));
    CloseLeftOpen leftOpen(10000);
    QVERIFY(typeAtRowPace(QStringList{"alt+e", "alt+F4", "F3"} + keyNames("01\n")));
    QTRY_COMPARE_WITH_TIMEOUT(column(w, 2), QStringList{"Alpha"}, 10000);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(w->htName->text(), QString("01"));
    QCOMPARE(GetSQLValue("SELECT group_concat(stname, ',') FROM station ORDER BY code").toString(),
             QString("Alpha,Xray"));
}

// The stop's edit dialog up: a click on the close button that the window
// manager draws on the main window, which the dialog blocks, closes
// nothing; End, a letter and F2 typed after it change the stop.
void TestDesktopKeys::theCloseButtonOfAWindowABoxBlocksDoesNothing()
{
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha')");
    MasterListWindow* w = openList("FBStop_admin");
    QVERIFY(w);
    QTRY_VERIFY(w->isAncestorOf(QApplication::focusWidget()));
    CloseLeftOpen leftOpen(10000);
    // The close button ends the title bar, on its right.
    const QRect frame = m_desktop.mainWindow().frameGeometry();
    const int titleBar = m_desktop.mainWindow().geometry().top() - frame.top();
    QVERIFY(titleBar > 0);
    const QPoint closeButton(frame.right() - titleBar / 2, frame.top() + titleBar / 2);
    QVERIFY(typeIntoTheDialog({"alt+e"}, [&](MasterRecordDialog*) {
        return QStringList{clickAt(closeButton), "End", "X", "F2"};
    }, 40, false));
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    QCOMPARE(GetSQLValue("SELECT stname FROM station").toString(), QString("AlphaX"));
    QVERIFY(m_desktop.mainWindow().isVisible());
    QVERIFY(w->isVisible());
}

void TestDesktopKeys::altF4TypedAheadThenAnotherAltChord_data()
{
    addPaceColumns();
    for (int delay : {10, 40})
        QTest::addRow("window manager held, %d ms", delay) << delay << true;
    QTest::addRow("all at once") << 0 << false;
}

// F2 opens the stop dialog, Alt+F4 closes it, F2 opens another, a stop is
// typed and stored, and Alt+C closes the dialog: the later Alt chord does
// not hide the earlier one from the window manager's close. One stop.
void TestDesktopKeys::altF4TypedAheadThenAnotherAltChord()
{
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha')");
    MasterListWindow* w = openList("FBStop_admin");
    QVERIFY(w);
    QTRY_VERIFY(w->isAncestorOf(QApplication::focusWidget()));
    CloseLeftOpen leftOpen(10000);
    QVERIFY(typeAtRowPace(QStringList{"F2", "alt+F4", "F2", "shift+z", "u", "l", "u", "F2", "alt+c"}));
    QTRY_COMPARE_WITH_TIMEOUT(storedStops(), QStringList{"Zulu|"}, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 5000);
    QCOMPARE(m_desktop.testApp().messages().count(), 0);
}

TESSARA_DESKTOP_TEST_MAIN(TestDesktopKeys)
#include "test_desktopkeys.moc"
