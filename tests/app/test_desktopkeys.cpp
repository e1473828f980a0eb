#include "support/CloseLeftOpen.h"
#include "support/GridFill.h"
#include "support/MainWindowHost.h"
#include "support/RealMessageBoxes.h"
#include "support/TestApp.h"
#include "support/XDesktop.h"

#include "controls/HCText.h"
#include "core/db/DataAccess.h"
#include "masterdata/MasterDataForms.h"
#include "masterdata/editors/MasterRecordDialog.h"
#include "masterdata/lists/MasterListWindow.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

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

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<MainWindowHost> m_main;
};

void TestDesktopKeys::init()
{
    m_app = std::make_unique<TestApp>();
    QVERIFY(m_app->openMainDb());
    app().gUserCode = QStringLiteral("00");
    QVERIFY(writeFile(m_app->path("Nimbrel.exe")));
    RegisterMasterDataForms();
    m_main = std::make_unique<MainWindowHost>();
    QVERIFY(XDesktop::activate(&m_main->window()));
}

void TestDesktopKeys::cleanup()
{
    XDesktop::current()->releaseWindowManager();
    m_main.reset();
    m_app.reset();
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
    QCOMPARE(m_app->messages().count(), 0);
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

TESSARA_DESKTOP_TEST_MAIN(TestDesktopKeys)
#include "test_desktopkeys.moc"
