#include "app/MasterDataDesktop.h"
#include "support/CloseLeftOpen.h"
#include "support/GridFill.h"
#include "support/RealMessageBoxes.h"
#include "support/TwoBoxWindow.h"

#include "controls/HCText.h"
#include "core/db/DataAccess.h"
#include "masterdata/editors/MasterEditKinds.h"
#include "masterdata/editors/MasterRecordDialog.h"
#include "masterdata/lists/MasterListWindow.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <functional>
#include <xcb/xcb.h>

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
    void aCloseOfTheWindowUnderTheDialogDoesNothing_data();
    void aCloseOfTheWindowUnderTheDialogDoesNothing();
    void altF4TypedAheadThenAnotherAltChord_data();
    void altF4TypedAheadThenAnotherAltChord();
    void keysTypedRightAfterAltF4OnTheDialog_data();
    void keysTypedRightAfterAltF4OnTheDialog();
    void aKeyHeldDownRepeatsAsTheKeyboardMadeIt();
    void aBurstTypedWhileTheProgramIsBusyReachesTheDialogItOpens();

private:
    static void addPaceColumns();
    // Types the keys at the row's pace, the window manager held up across
    // them when the row says so.
    static bool typeAtRowPace(const QStringList& keys);
    // The list opened and holding the keyboard; null if it never got it.
    static MasterListWindow* openList(const QString& name)
    {
        MasterListWindow* w = openForm<MasterListWindow>(name);
        if (w && !QTest::qWaitFor([w] { return w->isAncestorOf(QApplication::focusWidget()); },
                                  XDesktop::WindowUpMs)) {
            qWarning("The list %s never got the keyboard", qPrintable(name));
            return nullptr;
        }
        return w;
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
    // Every stop, "name|remark" by name.
    static QString allStops()
    {
        return GetSQLValue("SELECT group_concat(stname || '|' || ifnull(bigo, ''), ',') FROM "
                           "(SELECT stname, bigo FROM station ORDER BY stname)")
            .toString();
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
    QVERIFY(XDesktop::current()->setWindowManagerTakesClicks(true));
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
    RealMessageBoxes boxes;
    CloseLeftOpen leftOpen(10000);
    const QStringList answerAndSearch = QStringList{"y", "F3"} + keyNames("X9\n");
    if (holdOnceTheBoxIsUp) {
        // The keys after F4 start once the box has the keyboard.
        QVERIFY(MasterDataDesktop::typeIntoTheDialog<QMessageBox>(
            {"F4"}, [&](QMessageBox*) { return answerAndSearch; }, 40, true));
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

// openbox takes a click on a window for itself first, to give it the
// keyboard: a busy one lets it go late, after keys typed later, and those
// the program has taken meanwhile land before it (README). Here openbox
// leaves the clicks to the windows: the click comes in the order it was
// made, also while openbox is held up, and the program keeps that order.
void TestDesktopKeys::keysBeforeAClickLandBeforeIt_data()
{
    addPaceColumns();
    for (int delay : {0, 10, 40})
        QTest::addRow("%d ms", delay) << delay << false;
    for (int delay : {0, 10})
        QTest::addRow("window manager held, %d ms", delay) << delay << true;
}

// The stop dialog up, 계속 등록하기 on: a stop typed and stored by F2, the
// next one's name typed at once while the first is saved, a click into the
// remark box, the remark and F2: each stop stored as typed.
void TestDesktopKeys::keysBeforeAClickLandBeforeIt()
{
    QFETCH(int, delayMs);
    QFETCH(bool, holdWindowManager);
    QVERIFY(XDesktop::current()->setWindowManagerTakesClicks(false));
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha')");
    MasterListWindow* w = openList("FBStop_admin");
    QVERIFY(w);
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

// Two boxes; Enter in the first one saves for a while. Digits, Enter, more
// digits and a click into the second box typed into it while it saves: the
// digits stay in the first box, the click takes the keyboard to the second,
// and letters typed then go there. (openbox holds a click for itself until
// it has raised the window: keys typed meanwhile, when none waits in the
// program, land before the click, as with Qt alone. The letters wait for
// the click to land.)
void TestDesktopKeys::keysAndAClickAroundASlowSave()
{
    QFETCH(int, delayMs);
    QFETCH(int, saveMs);
    TwoBoxWindow boxes;
    QLineEdit* first = boxes.first;
    QLineEdit* second = boxes.second;
    connect(first, &QLineEdit::returnPressed, [saveMs] { QThread::msleep(saveMs); });
    QVERIFY(boxes.showWithKeyboardInFirst());
    QVERIFY(XDesktop::current()->type(keyNames("12345\n678") + QStringList{clickAt(second)}, delayMs));
    // Both boxes in one: a failure shows where the keys went.
    QTRY_COMPARE_WITH_TIMEOUT(first->text() + " | " + QString(second->hasFocus() ? "focus" : "no focus"),
                              QString("12345678 | focus"), XDesktop::WindowUpMs);
    QVERIFY(XDesktop::current()->type(keyNames("XY"), delayMs));
    QTRY_COMPARE(first->text() + " | " + second->text(), QString("12345678 | XY"));
}

// The window manager held up: F2, a name, a click where the dialog's remark
// box is about to appear, the remark and F2: stored as typed. (openbox
// leaves the click to the window: it reaches the program at once, on the
// list the dialog is about to cover, and waits there with the keys for the
// dialog. A click that openbox held for itself would come when openbox goes
// on, which may be after it has put the dialog up and the keys typed later
// have gone to it.)
void TestDesktopKeys::clickWhereTheDialogIsAboutToAppear()
{
    QVERIFY(XDesktop::current()->setWindowManagerTakesClicks(false));
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha')");
    MasterListWindow* w = openList("FBStop_admin");
    QVERIFY(w);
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
    CloseLeftOpen leftOpen(10000);
    QVERIFY(typeAtRowPace(QStringList{"alt+e", "alt+F4", "F3"} + keyNames("01\n")));
    QTRY_COMPARE_WITH_TIMEOUT(column(w, 2), QStringList{"Alpha"}, 10000);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(w->htName->text(), QString("01"));
    QCOMPARE(GetSQLValue("SELECT group_concat(stname, ',') FROM station ORDER BY code").toString(),
             QString("Alpha,Xray"));
}

void TestDesktopKeys::aCloseOfTheWindowUnderTheDialogDoesNothing_data()
{
    QTest::addColumn<bool>("byClick");
    addPaceColumns();
    QTest::addRow("close button, 40 ms") << true << 40 << false;
    // The window manager sees the click when it goes on, after the keys
    // typed later have closed the dialog.
    for (int delay : {0, 10, 40})
        QTest::addRow("close button, window manager held, %d ms", delay) << true << delay << true;
    // As a task bar asks: no time, after an Alt chord that the window
    // manager took (Alt+Tab).
    QTest::addRow("request without a time after Alt+Tab") << false << 40 << false;
}

// The stop's edit dialog up: a close of the main window, which the dialog
// blocks, closes nothing, whenever it arrives; End, a letter and F2 typed
// after it change the stop.
void TestDesktopKeys::aCloseOfTheWindowUnderTheDialogDoesNothing()
{
    QFETCH(bool, byClick);
    QFETCH(int, delayMs);
    QFETCH(bool, holdWindowManager);
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha')");
    MasterListWindow* w = openList("FBStop_admin");
    QVERIFY(w);
    CloseLeftOpen leftOpen(10000);
    CloseRequests closes;
    // The close button ends the title bar, on its right.
    const QRect frame = m_desktop.mainWindow().frameGeometry();
    const int titleBar = m_desktop.mainWindow().geometry().top() - frame.top();
    QVERIFY(titleBar > 0);
    const QPoint closeButton(frame.right() - titleBar / 2, frame.top() + titleBar / 2);
    QVERIFY(typeIntoTheDialog({"alt+e"}, [&](MasterRecordDialog*) {
        const QStringList change{"End", "X", "F2"};
        if (byClick)
            return QStringList{clickAt(closeButton)} + change;
        if (XDesktop::current()->type({"alt+Tab"}, delayMs))
            CloseRequests::sendWithoutTime(&m_desktop.mainWindow());
        return change;
    }, delayMs, holdWindowManager));
    QTRY_COMPARE_WITH_TIMEOUT(closes.count(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    QCOMPARE(GetSQLValue("SELECT stname FROM station").toString(), QString("AlphaX"));
    // What the close would do is done by now.
    QTest::qWait(100);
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
    CloseLeftOpen leftOpen(10000);
    QVERIFY(typeAtRowPace(QStringList{"F2", "alt+F4", "F2", "shift+z", "u", "l", "u", "F2", "alt+c"}));
    QTRY_COMPARE_WITH_TIMEOUT(storedStops(), QStringList{"Zulu|"}, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 5000);
    QCOMPARE(m_desktop.testApp().messages().count(), 0);
}

void TestDesktopKeys::keysTypedRightAfterAltF4OnTheDialog_data()
{
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("stops");
    QTest::addColumn<QString>("searched");
    addPaceColumns();
    const struct {
        const char* name;
        QStringList after;
        const char* stops;
        const char* searched;
    } cases[] = {
        // The list's F2 opens the dialog again; the stop typed is stored by
        // the dialog's F2, and Alt+C closes it.
        {"add again", QStringList{"F2"} + keyNames("Que1") + QStringList{"F2", "alt+c"}, "Alpha|,Que1|,Xray|", ""},
        // The list's F3 searches it for the code typed.
        {"search", QStringList{"F3"} + keyNames("01\n"), "Alpha|,Xray|", "01"},
    };
    for (const auto& c : cases) {
        for (int run = 1; run <= 3; ++run)
            QTest::addRow("%s, all at once, %d", c.name, run)
                << c.after << QString(c.stops) << QString(c.searched) << 0 << false;
        // The window manager takes Alt+F4 and sends its close when it goes
        // on, after the keys typed later.
        QTest::addRow("%s, window manager held", c.name)
            << c.after << QString(c.stops) << QString(c.searched) << 0 << true;
    }
}

// The stop list's add dialog up (계속 등록하기 on): Alt+F4 closes it, and
// the keys typed at once after it are the list's.
void TestDesktopKeys::keysTypedRightAfterAltF4OnTheDialog()
{
    QFETCH(QStringList, after);
    QFETCH(QString, stops);
    QFETCH(QString, searched);
    QFETCH(int, delayMs);
    QFETCH(bool, holdWindowManager);
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha'), ('X9', 'Xray')");
    MasterListWindow* w = openList("FBStop_admin");
    QVERIFY(w);
    CloseLeftOpen leftOpen(10000);
    QVERIFY(typeIntoTheDialog({"F2"}, [&](MasterRecordDialog*) { return QStringList{"alt+F4"} + after; },
                              delayMs, holdWindowManager));
    if (!searched.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(column(w, 2), QStringList{"Alpha"}, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(allStops(), stops, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    if (!searched.isEmpty())
        QCOMPARE(w->htName->text(), searched);
    QCOMPARE(allStops(), stops);
    QCOMPARE(m_desktop.testApp().messages().count(), 0);
}

// A letter held down in the stop dialog's name box, typed with F2 in one
// stream while the window manager is held up: the keys wait for the dialog
// to get the keyboard. Each repeat reaches it marked as one, as the keyboard
// made it (its release and the next press at one time; a key's handlers
// tell a held key from keys typed again), and types its letter.
void TestDesktopKeys::aKeyHeldDownRepeatsAsTheKeyboardMadeIt()
{
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha')");
    MasterListWindow* w = openList("FBStop_admin");
    QVERIFY(w);
    CloseLeftOpen leftOpen(15000);
    // The repeats as the X server makes them, and as the window gets them.
    struct Repeats : QObject, QAbstractNativeEventFilter {
        int made = 0, presses = 0, repeatedPresses = 0, releases = 0, repeatedReleases = 0;
        xcb_key_release_event_t lastRelease{};
        bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
        {
            if (eventType != "xcb_generic_event_t")
                return false;
            const auto* key = static_cast<const xcb_key_press_event_t*>(message);
            if (key->response_type == XCB_KEY_RELEASE)   // not sent again
                lastRelease = *key;
            else if (key->response_type == XCB_KEY_PRESS)
                made += key->detail == lastRelease.detail && key->time == lastRelease.time;
            return false;
        }
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            if (!watched->isWindowType() || (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
                || static_cast<QKeyEvent*>(e)->key() != Qt::Key_X)
                return false;
            const bool repeated = static_cast<QKeyEvent*>(e)->isAutoRepeat();
            (e->type() == QEvent::KeyPress ? presses : releases) += 1;
            (e->type() == QEvent::KeyPress ? repeatedPresses : repeatedReleases) += repeated;
            return false;
        }
    } repeats;
    qApp->installNativeEventFilter(&repeats);
    qApp->installEventFilter(&repeats);
    QVERIFY(XDesktop::current()->type({"F2", holdKey("x", XDesktop::RepeatDelayMs + 600), "F2", "alt+c"}, 0, true));
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    qApp->removeEventFilter(&repeats);
    qApp->removeNativeEventFilter(&repeats);
    QVERIFY2(repeats.made >= 3, "the keyboard repeated the key");
    QCOMPARE(allStops(), "Alpha|," + QString(repeats.presses, QLatin1Char('x')) + "|");
    // Qt finds the press behind a release only once its reader has queued
    // it; now and then it has not yet (one in some hundred repeats on a busy
    // machine, also for keys that never wait).
    QVERIFY2(repeats.repeatedPresses >= repeats.made - 1 && repeats.repeatedPresses <= repeats.made,
             qPrintable(QStringLiteral("%1 of %2 presses marked").arg(repeats.repeatedPresses).arg(repeats.made)));
    QCOMPARE(repeats.repeatedReleases, repeats.repeatedPresses);
}

// F2 and a name typed in one burst while the program is busy: Qt reads
// them all at once, and the name reaches the dialog that F2 opens.
void TestDesktopKeys::aBurstTypedWhileTheProgramIsBusyReachesTheDialogItOpens()
{
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha')");
    MasterListWindow* w = openList("FBStop_admin");
    QVERIFY(w);
    CloseLeftOpen leftOpen(10000);
    QVERIFY(XDesktop::current()->typeWhileBusy(QStringList{"F2", "x", "y", "z", "F2", "alt+c"}));
    QTRY_COMPARE_WITH_TIMEOUT(allStops(), QString("Alpha|,xyz|"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 5000);
}

TESSARA_DESKTOP_TEST_MAIN(TestDesktopKeys)
#include "test_desktopkeys.moc"
