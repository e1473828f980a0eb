/*
 * Checks the record-kind table and its helpers, and the edit-dialog registry. Find-type numbers 0
 * to 4 must map to RecordKind values whose info rows carry the expected word, particle and window
 * names, and numbers outside that range map to no kind. SplitCodeName, DisplayName and
 * DisplayExtra are checked on text whose parts are joined by a NUL. The registry tests register a
 * factory, build a dialog through CreateEditDialog and save it, so that SyncUpdate reaches the
 * opener. Opener logs each callback it gets, so the order in which SyncUpdate dispatches can be
 * compared as one list.
 */
#include "StandInDialog.h"
#include "support/TestApp.h"

#include "masterdata/kinds/MasterPicker.h"
#include "masterdata/kinds/RecordKinds.h"

#include <QtTest>

namespace {
// The NUL character that separates a key from its display text in the strings under test.
const QChar Nul(u'\0');

// A window that records the save callbacks it receives.
class Opener : public QWidget, public MasterSyncTarget {
public:
    // Each entry reads "<kind> <field 0 text> <mode>", for example "Stop 07 1". Tests compare the
    // whole list, so both the order and the number of calls matter.
    QStringList calls;
    void SyncUpdateStop(MasterEditDialog* f, int m) override { record("Stop", f, m); }
    void SyncUpdateDriv(MasterEditDialog* f, int m) override { record("Driv", f, m); }
    void SyncUpdateCar(MasterEditDialog* f, int m) override { record("Car", f, m); }
    void SyncUpdateRute(MasterEditDialog* f, int m) override { record("Rute", f, m); }
    void SyncUpdateUser(MasterEditDialog* f, int m) override { record("User", f, m); }

private:
    // Reads field 0 of the dialog it is given, so every callback needs a non-null dialog.
    void record(const char* name, MasterEditDialog* f, int m)
    {
        calls << QStringLiteral("%1 %2 %3").arg(QLatin1String(name), f->FieldText(0)).arg(m);
    }
};
}

class TestKinds : public QObject {
    Q_OBJECT
private slots:
    void kindTable_data();
    void kindTable();
    void findTypeOutsideRangeHasNoKind();
    void splitCodeName_data();
    void splitCodeName();
    void displayNameStopsAtNul();
    void registeredDialogIsCreatedAndSyncsItsOpener();
    void syncUpdateCallsTheCallbackOfTheDialogsKind();
    void syncUpdateAnyTakesTheCallbacksLeftAlone();
    void syncUpdateIgnoresOpenersWithoutCallbacks();
    void unregisteredKindsGiveNoWindow();
};

void TestKinds::kindTable_data()
{
    QTest::addColumn<int>("findType");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("particle");
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("sync");
    QTest::newRow("driver") << 0 << "운전자" << "가" << "FBDriv_sel" << "FBDriv_save" << "SyncUpdateDriv";
    // Find type 1 has an edit window and a sync callback, but an empty word, particle and picker
    // name.
    QTest::newRow("user") << 1 << "" << "" << "" << "FBUser_save" << "SyncUpdateUser";
    QTest::newRow("vehicle") << 2 << "차량" << "이" << "FBCar_sel" << "FBCar_save" << "SyncUpdateCar";
    QTest::newRow("route") << 3 << "코스노선" << "이" << "FBRute_sel" << "FBRute_save" << "SyncUpdateRute";
    QTest::newRow("stop") << 4 << "정류장" << "이" << "FBStop_sel" << "FBStop_save" << "SyncUpdateStop";
}

void TestKinds::kindTable()
{
    QFETCH(int, findType);
    // KindFromFindType returns an optional. The QCOMPARE on int(info.kind) then shows that each
    // enum value equals its find-type number.
    const auto kind = KindFromFindType(findType);
    QVERIFY(kind.has_value());
    const RecordKindInfo& info = KindInfo(*kind);
    QCOMPARE(int(info.kind), findType);
    QTEST(info.word, "word");
    QTEST(info.particle, "particle");
    QTEST(info.pickerName, "picker");
    QTEST(info.editName, "edit");
    QTEST(info.syncName, "sync");
}

void TestKinds::findTypeOutsideRangeHasNoKind()
{
    // -1 and 5 lie just outside 0 to 4, the range that the table rows cover.
    QVERIFY(!KindFromFindType(-1));
    QVERIFY(!KindFromFindType(5));
}

void TestKinds::splitCodeName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("split");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("display");
    QTest::newRow("stop") << QString("01" + QString(Nul) + "터미널") << true << "01" << "터미널";
    // Only the first NUL splits the text. Key "7" comes off the front, and the second NUL before
    // "01-2" stays inside the display text.
    QTest::newRow("route keeps its second NUL")
        << MakeRouteKey(7, "서울-부산", "01-2") << true << "7"
        << QString("서울-부산" + QString(Nul) + "01-2");
    QTest::newRow("empty display") << QString("05" + QString(Nul)) << true << "05" << "";
    // In the rows where split is false, key and display must keep their prior values. These cases
    // are no NUL, a NUL at the start (which would leave an empty key) and empty text.
    QTest::newRow("no NUL") << "01터미널" << false << "old key" << "old name";
    QTest::newRow("NUL first") << QString(QString(Nul) + "터미널") << false << "old key" << "old name";
    QTest::newRow("empty") << "" << false << "old key" << "old name";
}

void TestKinds::splitCodeName()
{
    QFETCH(QString, text);
    // Presetting the outputs lets the failing rows prove that SplitCodeName leaves them untouched.
    QString key = "old key", display = "old name";
    QTEST(SplitCodeName(text, key, display), "split");
    QTEST(key, "key");
    QTEST(display, "display");
}

void TestKinds::displayNameStopsAtNul()
{
    const QString routeDisplay = "서울-부산" + QString(Nul) + "01-2";
    // DisplayName keeps the text before the first NUL and DisplayExtra the text after it. Text
    // without a NUL gives itself and an empty extra.
    QCOMPARE(DisplayName(routeDisplay), QString("서울-부산"));
    QCOMPARE(DisplayExtra(routeDisplay), QString("01-2"));
    QCOMPARE(DisplayName("터미널"), QString("터미널"));
    QCOMPARE(DisplayExtra("터미널"), QString());
}

void TestKinds::registeredDialogIsCreatedAndSyncsItsOpener()
{
    TestApp app;
    RegisterEditDialog(RecordKind::Stop, [](QWidget* p) { return new StandInDialog(RecordKind::Stop, p); });
    Opener opener;
    std::unique_ptr<MasterEditDialog> d(CreateEditDialog(RecordKind::Stop, &opener));
    QVERIFY(d);
    QCOMPARE(d->kind(), RecordKind::Stop);
    QVERIFY(d->AddedRec().isEmpty());
    // Mode 1 given here comes back as the last number of the recorded callback.
    d->SetFormMode(1, &opener, "터미널");
    auto* s = static_cast<StandInDialog*>(d.get());
    s->fields = {{0, "07"}, {1, "터미널"}};
    // Saving fires SyncUpdateStop on the opener with field 0 "07". AddedRec then equals
    // MakeRecordKey built from fields 0 and 1.
    s->save();
    QCOMPARE(opener.calls, QStringList{"Stop 07 1"});
    QCOMPARE(d->AddedRec(), MakeRecordKey("07", "터미널"));
    // An empty factory clears the registration, so later tests do not inherit this one.
    RegisterEditDialog(RecordKind::Stop, {});
}

void TestKinds::syncUpdateCallsTheCallbackOfTheDialogsKind()
{
    TestApp app;
    Opener opener;
    // The expected order is the order of AllRecordKinds: driver, user, vehicle, route, stop. This
    // matches find types 0 to 4.
    const QStringList expected{"Driv x 2", "User x 2", "Car x 2", "Rute x 2", "Stop x 2"};
    for (RecordKind kind : AllRecordKinds) {
        StandInDialog d(kind);
        d.fields[0] = "x";
        SyncUpdate(&opener, &d, 2);
    }
    QCOMPARE(opener.calls, expected);
}

// An opener that treats every kind alike gets each one's save once.
void TestKinds::syncUpdateAnyTakesTheCallbacksLeftAlone()
{
    TestApp app;
    struct AnyOpener : QWidget, MasterSyncTarget {
        QStringList calls;
        void SyncUpdateRute(MasterEditDialog*, int) override { calls << "Rute"; }
        // Each kind without its own override lands here. Route overrides SyncUpdateRute, so kind 3
        // logs "Rute" where "Any 3 1" would otherwise appear.
        void SyncUpdateAny(MasterEditDialog* f, int m) override
        {
            calls << QStringLiteral("Any %1 %2").arg(int(f->kind())).arg(m);
        }
    } opener;
    for (RecordKind kind : AllRecordKinds) {
        StandInDialog d(kind);
        SyncUpdate(&opener, &d, 1);
    }
    QCOMPARE(opener.calls, (QStringList{"Any 0 1", "Any 1 1", "Any 2 1", "Rute", "Any 4 1"}));
}

void TestKinds::syncUpdateIgnoresOpenersWithoutCallbacks()
{
    TestApp app;
    // A plain QWidget is no MasterSyncTarget. The test passes if none of the three calls crashes,
    // including the null opener and the null dialog.
    QWidget plain;
    StandInDialog d(RecordKind::Vehicle);
    SyncUpdate(&plain, &d, 1);
    SyncUpdate(nullptr, &d, 1);
    SyncUpdate(&plain, nullptr, 1);
}

void TestKinds::unregisteredKindsGiveNoWindow()
{
    TestApp app;
    // Clearing both registrations first makes the checks independent of anything earlier tests
    // registered.
    RegisterEditDialog(RecordKind::User, {});
    RegisterPicker(RecordKind::User, {});
    QVERIFY(!HasEditDialog(RecordKind::User));
    QVERIFY(!CreateEditDialog(RecordKind::User));
    QVERIFY(!HasPicker(RecordKind::User));
    QVERIFY(!CreatePicker(RecordKind::User));
}

QTEST_MAIN(TestKinds)
#include "test_kinds.moc"
