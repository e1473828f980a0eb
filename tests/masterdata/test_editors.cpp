/*
 * Drives MasterRecordSave directly for the stop, driver and vehicle kinds, against a fresh main
 * database in each test. Each test fills an EditValues and calls save, read or checkKeyBox. It
 * then compares the returned SaveOutcome, the key box left in the values, the message boxes the
 * TestApp recorded, and the rows the table now holds. init sets the user code to "07" so that
 * saved rows can be checked for their writer, and cleanup drops the TestApp so the next test
 * starts from an empty database.
 */
#include "support/TestApp.h"

#include "core/db/DataAccess.h"
#include "masterdata/editors/MasterRecordSave.h"

#include <QTest>

// The save sequence of the stop, driver and vehicle kinds without a window:
// the order of the checks (first message, focus, what is written), drawn
// keys and their overflow, the record handed back, the key box's check and
// texts with quotes kept exactly.
class TestEditors : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<TestApp>();
        QVERIFY(m_app->openMainDb());
        // saveSequence compares the writer column of every saved row with this code.
        m_app->context().gUserCode = QStringLiteral("07");
    }
    void cleanup() { m_app.reset(); }

    void saveSequence_data();
    void saveSequence();
    void overflowOfDrawnKeys_data();
    void overflowOfDrawnKeys();
    void editModeKeepsKeyAndWriterAndAllowsOwnName();
    void keyBoxCheck_data();
    void keyBoxCheck();
    void quotesRoundTripInEveryTextField();
    void missingRecordAndFailedUpdate();
    void autoCodeSetting();

private:
    // Any name other than stop or driver, a misspelt one included, falls through to the vehicle
    // kind.
    static const MasterEditKind& kindOf(const QString& name)
    {
        if (name == QLatin1String("stop"))
            return EditKinds::stop();
        if (name == QLatin1String("driver"))
            return EditKinds::driver();
        return EditKinds::vehicle();
    }
    // A negative result fails the current test through QVERIFY, which returns only from this
    // helper, so the calling test goes on running.
    void exec(const QString& sql) { QVERIFY(app().conn()->exec(sql) >= 0); }
    // Reads a single value, such as one column of a saved row, as text.
    QString value(const QString& sql) { return GetSQLValue(sql).toString(); }

    std::unique_ptr<TestApp> m_app;
};

using Boxes = QHash<int, QString>;

// Each row: the kind, mode, "자동(&A)", the boxes and the driver code typed,
// the rows already there; then the first message (empty: none), the focus,
// whether a row was written, and the key that the key box holds afterwards.
void TestEditors::saveSequence_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("autoCode");
    QTest::addColumn<Boxes>("boxes");
    QTest::addColumn<QString>("lookupCode");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("keyAfter");

    // The empty string means no fixture, no driver code or no expected message, depending on the
    // column.
    const QString none;
    // One open all-digit key, one closed all-digit key and one letter key. The first row expects
    // 08, one past 07, so a closed row still counts and AB does not.
    const QString stops = "INSERT INTO station (code, stname, hidden) VALUES "
                          "('01', '역전', 0), ('07', '시장', 1), ('AB', '터미널', 0)";
    QTest::newRow("stop: drawn key after the largest all-digit one")
        << "stop" << 1 << true << Boxes{{1, "공단"}} << none << stops << none << -1 << true << "08";
    QTest::newRow("stop: first key is 01")
        << "stop" << 1 << true << Boxes{{1, "공단"}} << none << none << none << -1 << true << "01";
    QTest::newRow("stop: typed key required")
        << "stop" << 1 << false << Boxes{{1, "공단"}} << none << stops
        << "[코드]은(는) 필수 입력 사항입니다." << 0 << false << "";
    // Key 01 and the name of a closed stop are both taken. The expected message is the name one,
    // with the focus on box 1, so the name is checked before the key and closed names count.
    QTest::newRow("stop: name of a closed stop before a taken key")
        << "stop" << 1 << false << Boxes{{0, "01"}, {1, "시장"}} << none << stops
        << "『시장』는 이미 존재하는 정류장명입니다." << 1 << false << "01";
    // The typed ab collides with the stored AB, so the key comparison ignores letter case, and the
    // focus goes back to box 0.
    QTest::newRow("stop: taken key, other letter case")
        << "stop" << 1 << false << Boxes{{0, "ab"}, {1, "공단"}} << none << stops
        << "『ab』는 이미 존재하는 정류장코드입니다." << 0 << false << "ab";
    QTest::newRow("stop: typed letters saved")
        << "stop" << 1 << false << Boxes{{0, "X1"}, {1, "공단"}} << none << stops << none << -1
        << true << "X1";

    const QString drivers = "INSERT INTO driver (code, name) VALUES ('0001', '김철수'), ('K001', '이영희')";
    // Auto-code is on, yet the key box stays empty: the name check on box 2 fails before any key
    // is drawn.
    QTest::newRow("driver: name first, no key drawn yet")
        << "driver" << 1 << true << Boxes{} << none << drivers
        << "[성명]은(는) 필수 입력 사항입니다." << 2 << false << "";
    // One past the largest all-digit code 0001 gives 0002; the letter code K001 is not counted.
    QTest::newRow("driver: drawn key, names may repeat")
        << "driver" << 1 << true << Boxes{{2, "김철수"}} << none << drivers << none << -1 << true
        << "0002";
    QTest::newRow("driver: taken key")
        << "driver" << 1 << false << Boxes{{0, "K001"}, {2, "박"}} << none << drivers
        << "『K001』는 이미 존재하는 코드입니다." << 0 << false << "K001";
    // In mode 2 an empty key box gets the key-required message with the focus on box 0.
    QTest::newRow("driver: key required in edit mode too")
        << "driver" << 2 << false << Boxes{{2, "박"}} << none << drivers
        << "[코드]은(는) 필수 입력 사항입니다." << 0 << false << "";

    const QString cars = "INSERT INTO car (code, carno, dvcode) VALUES ('0003', '서울12가3456', '0001')";
    // Only box 0 is set, so box 1 is empty. saveSequence then checks that carno equals that empty
    // box and that dvcode equals the driver code.
    QTest::newRow("vehicle: typed key becomes the empty registration number")
        << "vehicle" << 1 << false << Boxes{{0, "0007"}} << "0001" << cars << none << -1 << true
        << "0007";
    QTest::newRow("vehicle: drawn key leaves the registration number empty")
        << "vehicle" << 1 << true << Boxes{} << "0001" << cars << none << -1 << true << "0004";
    // The driver code is empty. The key box already holds 0004, one past 0003, so the key is drawn
    // before the driver is checked. The expected focus is -2, unlike the box indexes of the other
    // rows.
    QTest::newRow("vehicle: driver required after the key is drawn")
        << "vehicle" << 1 << true << Boxes{{1, "부산1"}} << none << cars
        << "운전자는 필수 입력 사항입니다." << -2 << false << "0004";
    // Here a failed save expects focus -1, the same value a successful save gives.
    QTest::newRow("vehicle: taken key, the focus stays")
        << "vehicle" << 1 << false << Boxes{{0, "0003"}, {1, "x"}} << "0001" << cars
        << "『0003』는 이미 존재하는 차량코드입니다." << -1 << false << "0003";
    QTest::newRow("vehicle: registration numbers may repeat")
        << "vehicle" << 1 << false << Boxes{{0, "0009"}, {1, "서울12가3456"}} << "0001" << cars
        << none << -1 << true << "0009";
}

void TestEditors::saveSequence()
{
    QFETCH(QString, kind);
    QFETCH(int, mode);
    QFETCH(bool, autoCode);
    QFETCH(Boxes, boxes);
    QFETCH(QString, lookupCode);
    QFETCH(QString, fixture);
    QFETCH(QString, message);
    QFETCH(int, focus);
    QFETCH(bool, saved);
    QFETCH(QString, keyAfter);
    // An empty fixture column inserts nothing before the save.
    if (!fixture.isEmpty())
        exec(fixture);
    const MasterEditKind& k = kindOf(kind);
    // Only a successful mode-1 save adds a row; a mode-2 update leaves the count unchanged.
    const long before = GetRecordCount(k.table);

    EditValues v;
    v.mode = mode;
    v.autoCode = autoCode;
    v.boxes = boxes;
    v.lookupCode = lookupCode;
    // save may write into v: the drawn key, or the emptied key box, is read back from v below.
    const SaveOutcome out = MasterRecordSave(k).save(v);

    auto& shown = m_app->messages().shown();
    // Only the first box shown is compared. An empty expected message requires that no box was
    // shown at all.
    QCOMPARE(shown.isEmpty() ? QString() : shown.first().text, message);
    QCOMPARE(out.saved, saved);
    // A successful save always reports -1, whatever the focus column holds.
    QCOMPARE(out.focus, saved ? -1 : focus);
    QCOMPARE(v.box(EditBox::Key), keyAfter);
    QCOMPARE(GetRecordCount(k.table), before + (saved && mode == 1 ? 1 : 0));
    if (saved) {
        // The saved row is found again by the key the box holds after the save.
        const QString where = " WHERE code = '" + keyAfter + "'";
        QCOMPARE(value("SELECT writer FROM " + k.table + where), QStringLiteral("07"));
        // The key and the kind's name box are joined by a NUL character, e.g. "08", NUL, "공단" for
        // the first stop row.
        QCOMPARE(out.addedRec, keyAfter + QChar(u'\0') + v.box(k.nameBox));
        if (kind == QLatin1String("vehicle")) {
            QCOMPARE(value("SELECT carno FROM car" + where), v.box(1));
            QCOMPARE(value("SELECT dvcode FROM car" + where), lookupCode);
        }
    } else {
        // A failed save never hands back a record.
        QVERIFY(out.addedRec.isEmpty());
    }
}

void TestEditors::overflowOfDrawnKeys_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("messages");
    // The single row holds the largest two-digit stop key, so the next drawn key would need a
    // third digit.
    QTest::newRow("stops after 99")
        << "stop" << "INSERT INTO station (code, stname) VALUES ('99', 'a')"
        << QStringList{"해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다.(station.code)"};
    QTest::newRow("vehicles after 9999")
        << "vehicle" << "INSERT INTO car (code, dvcode) VALUES ('9999', '0001')"
        << QStringList{"해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다.(car.code)"};
    // For drivers the emptied key box then fails the required check as well, so two messages
    // follow in order; stops and vehicles show only the first.
    QTest::newRow("drivers after 9999: the generator's message, then the key is required")
        << "driver" << "INSERT INTO driver (code, name) VALUES ('9999', 'a')"
        << QStringList{"해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다.(driver.code)",
                       "[코드]은(는) 필수 입력 사항입니다."};
}

// A drawn key one digit wider than its column is never taken: the key box is
// emptied and nothing is written.
void TestEditors::overflowOfDrawnKeys()
{
    QFETCH(QString, kind);
    QFETCH(QString, fixture);
    QFETCH(QStringList, messages);
    exec(fixture);
    const MasterEditKind& k = kindOf(kind);
    EditValues v;
    v.mode = 1;
    // Only the name box is filled, so the name check passes and the failure can come only from
    // drawing the key.
    v.boxes = {{k.nameBox, "이름"}};
    // The driver code is set so that the vehicle's driver check is not what stops the save.
    v.lookupCode = "0001";
    const SaveOutcome out = MasterRecordSave(k).save(v);
    QVERIFY(!out.saved);
    QVERIFY(v.box(EditBox::Key).isEmpty());
    QStringList texts;
    for (const MessageRequest& m : m_app->messages().shown())
        texts << m.text;
    QCOMPARE(texts, messages);
    // The fixture row is still the only row.
    QCOMPARE(GetRecordCount(k.table), 1L);
}

void TestEditors::editModeKeepsKeyAndWriterAndAllowsOwnName()
{
    // Both rows belong to writer 00 while the test user is 07, so the check below shows that an
    // update keeps the original writer.
    exec("INSERT INTO station (code, writer, stname, bigo) VALUES ('05', '00', '역전', 'm'), "
         "('06', '00', '시장', '')");
    MasterRecordSave save(EditKinds::stop());
    EditValues v;
    // read fills v from row 05, its name box included, which lets the later save change only what
    // the test alters.
    QVERIFY(save.read("05", v));
    v.mode = 2;
    v.hidden = true;
    SaveOutcome out = save.save(v);   // unchanged name: its own row does not count
    QVERIFY(out.saved);
    QVERIFY(out.addedRec.isEmpty());
    // writer || hidden gives 001: the writer 00 is kept and hidden is stored as 1.
    QCOMPARE(value("SELECT writer || hidden FROM station WHERE code = '05'"), QStringLiteral("001"));

    // Renaming 05 to the name held by row 06 is refused as a duplicate, although saving its own
    // unchanged name was allowed.
    v.boxes[1] = "시장";
    out = save.save(v);
    QVERIFY(!out.saved);
    QCOMPARE(m_app->messages().last().text, QStringLiteral("『시장』는 이미 존재하는 정류장명입니다."));
}

void TestEditors::keyBoxCheck_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("leaves");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");
    // keyBoxCheck's fixture holds drivers 0001, A009 and AX01 and stop 01. An empty box gets one
    // past the largest all-digit code: 0002.
    QTest::newRow("driver: empty box gets the next four digits")
        << "driver" << "" << true << "0002" << "";
    // A short prefix is completed with the next number among the codes that start with it. K has
    // none, which gives K001; A has A009, which gives A010.
    QTest::newRow("driver: a prefix without codes")
        << "driver" << "K" << true << "K001" << "";
    QTest::newRow("driver: a prefix with codes") << "driver" << "A" << true << "A010" << "";
    // The expected _001 shows that no existing code, such as 0001 or A009, is counted as starting
    // with _.
    QTest::newRow("driver: a prefix with a wildcard matches itself")
        << "driver" << "_" << true << "_001" << "";
    // A code of full length is checked, not completed: a taken one returns false and stays in the
    // box next to the duplicate message.
    QTest::newRow("driver: a taken full code stays")
        << "driver" << "0001" << false << "0001" << "『0001』는 이미 존재하는 코드입니다.";
    QTest::newRow("driver: a free full code") << "driver" << "Z123" << true << "Z123" << "";
    QTest::newRow("stop: a taken code")
        << "stop" << "01" << false << "01" << "『01』는 이미 존재하는 정류장코드입니다.";
    QTest::newRow("vehicle: a free code") << "vehicle" << "0001" << true << "0001" << "";
}

void TestEditors::keyBoxCheck()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(bool, leaves);
    QFETCH(QString, after);
    QFETCH(QString, message);
    exec("INSERT INTO driver (code, name) VALUES ('0001', 'a'), ('A009', 'b'), ('AX01', 'c')");
    exec("INSERT INTO station (code, stname) VALUES ('01', 'a')");
    EditValues v;
    v.mode = 1;
    v.autoCode = false;
    // Only the key box is set, in mode 1 with auto-code off, as when the key is typed by hand.
    v.boxes[EditBox::Key] = typed;
    QCOMPARE(MasterRecordSave(kindOf(kind)).checkKeyBox(v), leaves);
    QCOMPARE(v.box(EditBox::Key), after);
    QCOMPARE(m_app->messages().last().text, message);
}

void TestEditors::quotesRoundTripInEveryTextField()
{
    // In each kind, the key gets Q' and every other box gets single and double quotes, a doubled
    // quote, % and _, and Hangul, followed by the column name so that no two boxes hold the same
    // text.
    for (const MasterEditKind* k : {&EditKinds::stop(), &EditKinds::driver(), &EditKinds::vehicle()}) {
        MasterRecordSave save(*k);
        EditValues v;
        v.mode = 1;
        v.autoCode = false;
        v.lookupCode = "D'1";
        for (const EditBoxSpec& b : k->boxes)
            v.boxes[b.index] = b.index == EditBox::Key ? "Q'" : "O'Neil '' \"x\" %_ 한글" + b.column;
        QVERIFY2(save.save(v).saved, qPrintable(k->table));
        EditValues back;
        // Reading by the quoted key must find the row, and each box must come back character for
        // character.
        QVERIFY(save.read("Q'", back));
        for (const EditBoxSpec& b : k->boxes)
            QCOMPARE(back.box(b.index), v.box(b.index));
        if (k->hasLookup)
            QCOMPARE(back.lookupCode, QStringLiteral("D'1"));
    }
    // No box may be shown across the saves and reads of all three kinds.
    QCOMPARE(m_app->messages().count(), 0);
}

void TestEditors::missingRecordAndFailedUpdate()
{
    MasterRecordSave save(EditKinds::stop());
    EditValues v;
    // read of a key that is absent returns false and leaves the boxes untouched.
    QVERIFY(!save.read("42", v));
    QVERIFY(v.boxes.isEmpty());
    // Deleted meanwhile on another computer: the update changes no row.
    v.mode = 2;
    v.boxes = {{0, "42"}, {1, "x"}};
    // A mode-2 save of a row that does not exist changes nothing and fails with the
    // no-change-or-failed message.
    QVERIFY(!save.save(v).saved);
    QCOMPARE(m_app->messages().last().text,
             QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
}

void TestEditors::autoCodeSetting()
{
    // A setting never stored reads as true.
    QVERIFY(LoadAutoCodeSetting("FBStop_save"));
    SaveAutoCodeSetting("FBStop_save", false);
    QVERIFY(!LoadAutoCodeSetting("FBStop_save"));
    // Storing the stop dialog's setting leaves the vehicle dialog's setting at its default.
    QVERIFY(LoadAutoCodeSetting("FBCar_save"));
    // The stored false reads back as the text 0, under the dialog name followed by _AutoCode in
    // the Config section.
    QCOMPARE(m_app->settings().value("Tessara", "Config", "FBStop_save_AutoCode"), QStringLiteral("0"));
}

QTEST_MAIN(TestEditors)
#include "test_editors.moc"
