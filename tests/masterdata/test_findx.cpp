/*
 * Exercises the name lookups and the Find functions over the master fixture, with each record
 * kind's edit dialog built as a StandInDialog that counts itself in m_dialogs. A Find call takes a
 * word, a key out-parameter, a parent, a number and an add-new flag, and returns the display text.
 * The tests compare that text, the key, the message boxes the TestApp recorded and whether a
 * picker or edit dialog opened. Modal windows are handled by actOnModal callbacks set up before
 * the call, which reject, close or drive them. cleanup clears the factories before the app is
 * dropped, because each factory captures this.
 */
#include "MasterFixture.h"
#include "StandInDialog.h"
#include "support/ModalDialog.h"

#include "core/AppError.h"
#include "masterdata/kinds/MasterPicker.h"
#include "masterdata/lookup/NameLookups.h"
#include "masterdata/lookup/RecordFinders.h"
#include "masterdata/pickers/MasterSelForm.h"
#include "platform/grid/GridView.h"

#include <QLineEdit>
#include <QtTest>

using Driver = QString (*)(const QString&, QString&, QWidget*, int, bool);
// Registering the function-pointer type as a metatype lets matrix_data carry the Find function to
// call as a data column.
Q_DECLARE_METATYPE(Driver)

class TestFindX : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void nameLookups_data();
    void nameLookups();
    void nameLookupFailureGoesToTheCaller();
    void matrix_data();
    void matrix();
    void severalMatchesShowThePickerToChooseFrom();
    void closingTheShownPickerChoosesNothing();
    void aRouteReturnsItsNameAndCode();
    void registeringPassesTheWordAndReturnsTheAddedRecord();
    void registeringNothingReturnsNothing();
    void aFailedQueryEndsWithoutChoiceOrFurtherMessage();
    void findUserFindsNothing();

private:
    std::unique_ptr<TestApp> m_app;
    int m_dialogs = 0;   // stand-in dialogs built
};

void TestFindX::init()
{
    m_app = std::make_unique<TestApp>();
    QVERIFY(m_app->openMainDb());
    insertMasterFixture();
    RegisterMasterDataForms();
    m_dialogs = 0;
    for (RecordKind kind : AllRecordKinds)
        RegisterEditDialog(kind, [this, kind](QWidget* p) {
            ++m_dialogs;
            return new StandInDialog(kind, p);
        });
}

void TestFindX::cleanup()
{
    for (RecordKind kind : AllRecordKinds)
        RegisterEditDialog(kind, {});
    m_app.reset();
}

void TestFindX::nameLookups_data()
{
    QTest::addColumn<QString>("lookup");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    // Closed records are still named, so the lookups ignore hidden.
    QTest::newRow("driver") << "driv" << "0001" << "김철수";
    QTest::newRow("closed driver") << "driv" << "0009" << "박퇴사";
    QTest::newRow("no driver") << "driv" << "0005" << "";
    QTest::newRow("vehicle") << "car" << "0002" << "서울70가5678";
    QTest::newRow("closed vehicle") << "car" << "0009" << "서울70가9999";
    QTest::newRow("route") << "rute" << "2" << "서울-대전";
    QTest::newRow("closed route") << "rute" << "3" << "부산-대구";
    QTest::newRow("no route") << "rute" << "99" << "";
    // A route key that is not a number, and a stop key holding quotes, give an empty name and no
    // box rather than matching a row.
    QTest::newRow("route key not a number") << "rute" << "1 OR 1=1" << "";
    QTest::newRow("user") << "user" << "01" << "김사원";
    // The doubled quote in the fixture's SQL stores It's, and the lookup returns it as stored.
    QTest::newRow("stop") << "stop" << "03" << "It's 역";
    QTest::newRow("closed stop") << "stop" << "09" << "폐쇄정류장";
    QTest::newRow("quote in the key") << "stop" << "0' OR '1'='1" << "";
}

void TestFindX::nameLookups()
{
    QFETCH(QString, lookup);
    QFETCH(QString, key);
    const QHash<QString, QString (*)(const QString&)> lookups{
        {"driv", GetDrivName}, {"car", GetCarNo}, {"rute", GetRuteName},
        {"user", GetUserName}, {"stop", GetStopName}};
    QTEST(lookups[lookup](key), "name");
    // No lookup shows a box, including when the key is missing.
    QCOMPARE(m_app->messages().count(), 0);
}

void TestFindX::nameLookupFailureGoesToTheCaller()
{
    // Renaming the table makes the lookup's query fail, and the failure reaches the caller as a
    // thrown AppError.
    ExecSQL("ALTER TABLE driver RENAME TO driver_old");
    QVERIFY_THROWS_EXCEPTION(AppError, GetDrivName("0001"));
}

// Count of matches x add-new x empty word: what is said, whether a dialog
// opens, and what comes back. Two open vehicles exist; "0001" matches one,
// "없는차" none; "all closed" closes every vehicle first.
void TestFindX::matrix_data()
{
    QTest::addColumn<Driver>("driver");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("closeAll");
    QTest::addColumn<bool>("addNew");
    QTest::addColumn<int>("answer");      // to the registration question
    QTest::addColumn<QString>("text");    // the one box shown, or empty for none
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("dialogs");     // edit dialogs opened
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("display");

    // Icons are held as ints so that the columns stay plain.
    const int info = int(MsgIcon::Information), question = int(MsgIcon::Question);
    const Driver car = FindCar, driv = FindDriv, stop = FindStop, rute = FindRute;
    // With a single match no box is shown and no dialog opens, whatever add-new says; key and
    // display come straight from the match.
    QTest::newRow("one, add-new off") << car << "0001" << false << false << 0 << "" << "" << 0 << 0
                                      << "0001" << "서울70가1234";
    QTest::newRow("one, add-new on") << car << "0001" << false << true << 0 << "" << "" << 0 << 0
                                     << "0001" << "서울70가1234";
    // For this row matrix closes every stop except 01, so an empty word finds exactly one record.
    QTest::newRow("one left, empty word") << stop << "터미널" << false << true << 0 << "" << "" << 0
                                          << 0 << "01" << "터미널";
    // With add-new off the box is informational. A word says that the searched record is missing;
    // an empty word with every vehicle closed says that none are registered.
    QTest::newRow("none, add-new off, word")
        << car << "없는차" << false << false << 0 << "검색한 차량이(가) 등록되어 있지 않습니다."
        << "차량 검색" << info << 0 << "" << "";
    QTest::newRow("none, add-new off, empty word")
        << car << "" << true << false << 0 << "등록된 차량이(가) 없습니다." << "차량 검색" << info
        << 0 << "" << "";
    // With add-new on the box becomes a question, and answering No opens no dialog and returns
    // nothing.
    QTest::newRow("none, add-new on, word, answer No")
        << car << "없는차" << false << true << int(MsgNo)
        << "검색한 차량이 등록되어 있지 않습니다.\r\n신규 등록하겠습니까?" << "차량 검색" << question
        << 0 << "" << "";
    QTest::newRow("none, add-new on, empty word, answer No")
        << car << "" << true << true << int(MsgNo)
        << "등록된 차량이 없습니다.\r\n신규 등록하겠습니까?" << "차량 검색" << question << 0 << ""
        << "";
    QTest::newRow("driver, none, add-new on, word")
        << driv << "없는사람" << false << true << int(MsgNo)
        << "검색한 운전자가 등록되어 있지 않습니다.\r\n신규 등록하겠습니까?" << "운전자 검색"
        << question << 0 << "" << "";
    QTest::newRow("driver, none, add-new off, word")
        << driv << "없는사람" << false << false << 0
        << "검색한 운전자이(가) 등록되어 있지 않습니다." << "운전자 검색" << info << 0 << "" << "";
    QTest::newRow("stop, none, add-new on, answer Yes, nothing saved")
        << stop << "새정류장" << false << true << int(MsgYes)
        << "검색한 정류장이 등록되어 있지 않습니다.\r\n신규 등록하겠습니까?" << "정류장 검색"
        << question << 1 << "" << "";
    QTest::newRow("route, none, add-new off")
        << rute << "99-9" << false << false << 0 << "검색한 코스노선이(가) 등록되어 있지 않습니다."
        << "코스노선 검색" << info << 0 << "" << "";
    // Typing the exact code of the closed vehicle 0009 still finds no match.
    QTest::newRow("closed code typed exactly")
        << car << "0009" << false << false << 0 << "검색한 차량이(가) 등록되어 있지 않습니다."
        << "차량 검색" << info << 0 << "" << "";
}

void TestFindX::matrix()
{
    QFETCH(Driver, driver);
    QFETCH(QString, word);
    QFETCH(bool, closeAll);
    QFETCH(bool, addNew);
    QFETCH(int, answer);
    QFETCH(QString, text);
    if (closeAll)
        ExecSQL("UPDATE car SET hidden = 1");
    // The data tag alone selects this extra closing step.
    if (QTest::currentDataTag() == QLatin1String("one left, empty word"))
        ExecSQL("UPDATE station SET hidden = 1 WHERE code <> '01'");
    // An answer of 0 means no question is expected, so nothing is queued.
    if (answer)
        m_app->messages().queueAnswer(answer);

    bool pickerSeen = false;
    // Any picker is rejected, and the check below requires that none appeared, since no row has
    // several matches.
    actOnModal<MasterPicker>(this, pickerSeen, [](MasterPicker* p) { p->reject(); });
    // A dialog that opens is closed without saving; how it was opened is
    // read while it is open, as the driver deletes it once it closes.
    bool dialogSeen = false;
    int dialogMode = 0;
    bool dialogOpener = false;
    QString dialogParam;
    actOnModal<MasterEditDialog>(this, dialogSeen, [&](MasterEditDialog* d) {
        const auto* s = static_cast<StandInDialog*>(d);
        dialogMode = s->mode();
        dialogOpener = s->opener() != nullptr;
        dialogParam = s->param();
        d->reject();
    });

    // key starts as stale so that the rows expecting an empty key show it was cleared rather than
    // left alone.
    QString key = "stale";
    const QString display = driver(word, key, nullptr, 2, addNew);
    // Pending events run before pickerSeen is read, so that any queued modal callback has had its
    // turn.
    QCoreApplication::processEvents();
    QVERIFY(!pickerSeen);

    if (text.isEmpty()) {
        QCOMPARE(m_app->messages().count(), 0);
    } else {
        QCOMPARE(m_app->messages().count(), 1);
        const MessageRequest box = m_app->messages().last();
        QCOMPARE(box.text, text);
        QTEST(box.title, "title");
        QTEST(int(box.icon), "icon");
        // A question must offer Yes and No, with Yes, button 0, as the default.
        if (box.icon == MsgIcon::Question) {
            QCOMPARE(box.buttons, MsgButtons::YesNo);
            QCOMPARE(box.defaultButton, 0);   // Yes
        }
    }
    QTEST(m_dialogs, "dialogs");
    QCOMPARE(dialogSeen, m_dialogs > 0);
    if (dialogSeen) {
        // A dialog opened by a search is in mode 1, has no opener and is given the searched word.
        QCOMPARE(dialogMode, 1);
        QVERIFY(!dialogOpener);
        QCOMPARE(dialogParam, word);
    }
    QTEST(key, "key");
    QTEST(display, "display");
}

void TestFindX::severalMatchesShowThePickerToChooseFrom()
{
    bool seen = false;
    QStringList listed;
    // The picker lists codes in column 1, rows 1 to maxRows. Down then Return chooses the second
    // listed row, 02.
    actOnModal<MasterPicker>(this, seen, [&](MasterPicker* p) {
        auto* picker = static_cast<MasterSelForm*>(p);
        QCOMPARE(picker->objectName(), QString("FBStop_sel"));
        const GridStore& g = picker->spList->store();
        for (int r = 1; r <= g.maxRows(); ++r)
            listed << g.text(1, r);
        QTest::keyClick(picker->spList, Qt::Key_Down);
        QTest::keyClick(picker->spList, Qt::Key_Return);
    });
    QString key;
    // An empty word with add-new on matches the open stops 01, 02 and 03, so the picker opens
    // instead of a box; the closed 09 is not listed.
    const QString display = FindStop("", key, nullptr, 2, true);
    QVERIFY(seen);
    QCOMPARE(listed, (QStringList{"01", "02", "03"}));
    QCOMPARE(key, QString("02"));
    QCOMPARE(display, QString("시청앞"));
    QCOMPARE(m_app->messages().count(), 0);
}

void TestFindX::closingTheShownPickerChoosesNothing()
{
    bool seen = false;
    actOnModal<MasterPicker>(this, seen, [](MasterPicker* p) {
        auto* picker = static_cast<MasterSelForm*>(p);
        // Filtering by name in the picker leaves one row, yet closing it without choosing still
        // returns empty and clears key.
        picker->txtinput->setText("김철수");
        QTest::keyClick(picker->txtinput, Qt::Key_Return);   // one row now
        picker->close();
    });
    QString key = "stale";
    QCOMPARE(FindDriv("", key, nullptr, 2, true), QString());
    QVERIFY(seen);
    QCOMPARE(key, QString());
    QCOMPARE(m_app->messages().count(), 0);
}

void TestFindX::aRouteReturnsItsNameAndCode()
{
    QString key;
    // Only sn 4 is left for 02, since sn 3 is closed. The key is the sn, and the display joins
    // csname and code3 with a NUL.
    QCOMPARE(FindRute("02", key, nullptr, 2, true), recordKey("대구-광주", "02-2"));
    QCOMPARE(key, QString("4"));
}

void TestFindX::registeringPassesTheWordAndReturnsTheAddedRecord()
{
    m_app->messages().queueAnswer(MsgYes);
    bool seen = false;
    QString param;
    actOnModal<MasterEditDialog>(this, seen, [&](MasterEditDialog* d) {
        auto* s = static_cast<StandInDialog*>(d);
        param = s->param();
        // A dialog opened by a search keeps its continue-adding box hidden.
        QVERIFY(!s->chkContinueAdd()->isVisible());
        s->sn = 5;
        s->fields[1] = "광주-목포";
        s->code3 = "03-1";
        // save builds AddedRec from sn, field 1 and code3, and the Find call then returns that
        // record: key 5 and display 광주-목포, NUL, 03-1.
        s->save();
    });
    QString key;
    const QString display = FindRute("목포", key, nullptr, 2, true);
    QVERIFY(seen);
    QCOMPARE(param, QString("목포"));
    QCOMPARE(key, QString("5"));
    QCOMPARE(display, recordKey("광주-목포", "03-1"));
}

void TestFindX::registeringNothingReturnsNothing()
{
    // Without an edit dialog for the kind, Yes opens nothing and chooses nothing.
    RegisterEditDialog(RecordKind::Driver, {});
    m_app->messages().queueAnswer(MsgYes);
    QString key = "stale";
    QCOMPARE(FindDriv("없는사람", key, nullptr, 2, true), QString());
    QCOMPARE(key, QString());
    // The empty factory builds nothing, so m_dialogs stays 0.
    QCOMPARE(m_dialogs, 0);
}

void TestFindX::aFailedQueryEndsWithoutChoiceOrFurtherMessage()
{
    // With the table renamed the search query fails: key is cleared, and no question, picker or
    // dialog follows the one box.
    ExecSQL("ALTER TABLE car RENAME TO car_old");
    QString key = "stale";
    QCOMPARE(FindCar("0001", key, nullptr, 2, true), QString());
    QCOMPARE(key, QString());
    QCOMPARE(m_app->messages().count(), 1);   // the data layer's own error box
    QCOMPARE(m_dialogs, 0);
}

void TestFindX::findUserFindsNothing()
{
    QString key = "kept";
    QCOMPARE(FindUser("김사원", key, nullptr, 2, true), QString());
    // Users have no search. Unlike the other kinds, which clear key, both calls return empty and
    // leave key as it was.
    QCOMPARE(FindByKind(RecordKind::User, "", key, nullptr, 2, true), QString());
    QCOMPARE(key, QString("kept"));
    QCOMPARE(m_app->messages().count(), 0);
    QCOMPARE(m_dialogs, 0);
}

QTEST_MAIN(TestFindX)
#include "test_findx.moc"
