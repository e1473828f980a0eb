#include "support/CloseLeftOpen.h"
#include "support/Typist.h"
#include "vouchers/ExpenseWindowFixture.h"
#include "vouchers/TripWindowFixture.h"

#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "core/db/DataAccess.h"
#include "controls/HCCombo.h"
#include "masterdata/editors/MasterRecordDialog.h"
#include "masterdata/lists/MasterDataWindows.h"
#include "masterdata/lists/MasterListWindow.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "vouchers/expense/ExpenseVoucher.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <variant>

// The program's own message boxes while it lives.
class RealBoxes {
public:
    explicit RealBoxes(TestApp& t) : m_t(t) { m_t.context().setMessages(m_boxes); }
    ~RealBoxes() { m_t.context().setMessages(m_t.messages()); }

private:
    TestApp& m_t;
    DialogMessageService m_boxes;
    CloseLeftOpen m_leftOpen;
};

// Keys typed right after a button's access key, at once or at a typist's
// pace: the command has run before the next key is handled, and the keys
// land where it leaves the focus.
class TestAccessKeys : public QObject, private TripWindowFixture {
    Q_OBJECT
private slots:
    void cleanup() { closeTripWindow(); }

    void keysTypedAfterNewVoucher_data();
    void keysTypedAfterNewVoucher();
    void keysTypedAfterAnsweringABox_data();
    void keysTypedAfterAnsweringABox();
    void keysTypedAfterADialogsAccessKey_data();
    void keysTypedAfterADialogsAccessKey();
    void altWithALetterNoButtonTakesTypesNothing_data();
    void altWithALetterNoButtonTakesTypesNothing();
    void altKeysTypeNothingInAVoucher_data();
    void altKeysTypeNothingInAVoucher();
    void heldAltEOnAListRowOpensTheEditDialogOnly();
    void aShortcutOfAWindowABoxBlocksDoesNothing();

private:
    // A chord ("Alt+N") or a text typed key by key.
    using Keys = std::variant<QKeySequence, QString>;
    // The keys at the pace of the row: -1 all at once, else queued that
    // many milliseconds apart.
    static bool type(int pauseMs, std::initializer_list<Keys> keys)
    {
        Typist typist(std::max(pauseMs, 0));
        for (const Keys& k : keys) {
            const auto* chord = std::get_if<QKeySequence>(&k);
            if (pauseMs >= 0)
                chord ? typist.queueKey(*chord) : typist.queue(std::get<QString>(k));
            else if (!(chord ? Typist::now(*chord) : Typist::now(std::get<QString>(k))))
                return false;
        }
        return typist.drain();
    }
    // The master data's world, logged in as the system user, its notices
    // recorded; false when its database did not open.
    bool openMasterData()
    {
        m_app = std::make_unique<TestApp>();
        if (!m_app->openMainDb())
            return false;
        app().gUserCode = QStringLiteral("00");
        return writeFile(m_app->path("Nimbrel.exe"));
    }
    // Keys typed at once: "<Alt+N>" a chord, anything else its text.
    static bool typeNow(const QStringList& keys)
    {
        for (const QString& k : keys) {
            const bool chord = k.startsWith('<') && k.endsWith('>') && k.size() > 2;
            if (!(chord ? Typist::now(QKeySequence(k.mid(1, k.size() - 2))) : Typist::now(k)))
                return false;
        }
        return true;
    }
};

void TestAccessKeys::keysTypedAfterNewVoucher_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("pauseMs");
    for (const char* window : {"trip", "expense"})
        for (int pause : {-1, 30, 60, 90})
            QTest::addRow("%s, %d ms", window, pause) << QString(window) << pause;
}

// 새전표 by Alt+N from a stored line's cell editor, then the next voucher's
// date: the new voucher is stored with the date typed.
void TestAccessKeys::keysTypedAfterNewVoucher()
{
    QFETCH(QString, window);
    QFETCH(int, pauseMs);
    if (window == "trip") {
        openTripWindow();
        const long first = typeFirstStop();
        QVERIFY(first > 0);
        QVERIFY(editor());
        QVERIFY(type(pauseMs, {QKeySequence("Alt+N"), QString("20261211")}));
        QCOMPARE(m_w->hdField0->text(), QString("2026-12-11"));
        const long next = typeFirstStop();
        QVERIFY(next > first);
        QCOMPARE(row(QString("SELECT dealdate FROM sale_m WHERE sno = %1").arg(next)), QString("2026-12-11"));
        return;
    }
    ExpenseWindowFixture f;
    QApplication::setActiveWindow(&f.main->window());
    FSExp_save* w = f.openExpense();
    QVERIFY(w);
    const long first = ExpenseWindowFixture::typeLine(w);
    QVERIFY(first > 0);
    w->spList->store().setActiveCell(ExpCol::Amount, 1);
    QCoreApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), "500");
    QVERIFY(type(pauseMs, {QKeySequence("Alt+N"), QString("20261211")}));
    QCOMPARE(w->hdField0->text(), QString("2026-12-11"));
    const long next = ExpenseWindowFixture::typeLine(w);
    QVERIFY(next > first);
    QCOMPARE(GetSQLValue(QString("SELECT dealdate FROM expense_m WHERE sno = %1").arg(next)).toString(),
             QString("2026-12-11"));
    QCOMPARE(GetSQLValue(QString("SELECT total FROM expense_d WHERE mno = %1").arg(first)).toString(),
             QString("500"));
}

void TestAccessKeys::keysTypedAfterAnsweringABox_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("pauseMs");
    for (const char* answer : {"Alt+Y", "Y"})
        for (int pause : {30, 60, 90})
            QTest::addRow("%s, %d ms", answer, pause) << QString(answer) << pause;
}

// The line delete's question, answered in the real box by Alt+Y or by the
// letter alone, as a box takes it: the line goes, and the stop typed next
// is the entry row's. (The box takes a moment to come up: the keys come at
// a typist's pace.)
void TestAccessKeys::keysTypedAfterAnsweringABox()
{
    QFETCH(QString, answer);
    QFETCH(int, pauseMs);
    openTripWindow();
    const long sno = typeFirstStop();
    QVERIFY(sno > 0);
    {
        RealBoxes boxes(*m_app);
        QVERIFY(type(pauseMs, {QKeySequence("F4"), QKeySequence(answer), QString("s3\n")}));
    }
    QCOMPARE(storedLines(sno), QStringList{"1 S3 09:10 0 0 0 0 0"});
}

void TestAccessKeys::keysTypedAfterADialogsAccessKey_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("pauseMs");
    for (int pause : {-1, 30, 60, 90})
        QTest::addRow("stop, 자동, %d ms", pause) << QString("stop") << pause;
    // The picker comes up as a modal box: keys at a typist's pace.
    for (int pause : {30, 60, 90})
        QTest::addRow("vehicle's driver picker, 선택, %d ms", pause) << QString("vehicle") << pause;
}

// A master dialog's 자동 (Alt+A) then the stop's own code and name, and a
// picker's 선택 (Alt+S) then the vehicle's number: stored as typed.
void TestAccessKeys::keysTypedAfterADialogsAccessKey()
{
    QFETCH(QString, dialog);
    QFETCH(int, pauseMs);
    QVERIFY(openMasterData());
    RegisterMasterDataForms();
    ExecSQL("INSERT INTO driver (code, name) VALUES ('0001', 'KIM A'), ('0002', 'KIM B')");
    std::unique_ptr<MasterRecordDialog> d;
    if (dialog == "stop")
        d = std::make_unique<FBStop_save>();
    else
        d = std::make_unique<FBCar_save>();
    d->SetFormMode(1, nullptr, QString());
    d->show();
    QApplication::setActiveWindow(d.get());
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    if (dialog == "stop") {
        QCOMPARE(QApplication::focusWidget(), d->htField(1)->txtBox());
        QVERIFY(type(pauseMs, {QKeySequence("Alt+A"), QString("x9\tDelta"), QKeySequence("F2")}));
        QCOMPARE(GetSQLValue("SELECT code || '|' || stname FROM station").toString(), QString("X9|Delta"));
    } else {
        QCOMPARE(QApplication::focusWidget(), static_cast<FBCar_save*>(d.get())->ufDriv->txtName);
        CloseLeftOpen leftOpen;
        QVERIFY(type(pauseMs, {QString("KIM"), QKeySequence("Return"), QKeySequence("Alt+S"),
                               QString("78BA1234"), QKeySequence("F2")}));
        QCOMPARE(GetSQLValue("SELECT carno || '|' || dvcode FROM car").toString(), QString("78BA1234|0001"));
    }
    QCOMPARE(m_app->messages().count(), 0);
}

void TestAccessKeys::altWithALetterNoButtonTakesTypesNothing_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("계속 등록하기 hidden: Alt+N") << QStringList{"<End>", "<Alt+N>", "<F2>"};
    QTest::newRow("자동 disabled: Alt+A, no button: Alt+S, Alt+Y")
        << QStringList{"<End>", "<Alt+A>", "<Alt+S>", "<Alt+Y>", "<F2>"};
}

// The stop's edit dialog, the caret in the name: Alt with the letter of a
// hidden or disabled button, or of none, types nothing; F2 stores the name
// as it was.
void TestAccessKeys::altWithALetterNoButtonTakesTypesNothing()
{
    QFETCH(QStringList, keys);
    QVERIFY(openMasterData());
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Zulu4')");
    FBStop_save d;
    d.SetFormMode(2, nullptr, "01");
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QVERIFY(d.chkContinueAdd()->isHidden());
    QVERIFY(!d.chkAutoCode->isEnabled());
    QCOMPARE(QApplication::focusWidget(), d.htField(1)->txtBox());
    QVERIFY(typeNow(keys));
    QVERIFY(!d.isVisible());
    QCOMPARE(GetSQLValue("SELECT stname FROM station").toString(), QString("Zulu4"));
    QCOMPARE(m_app->messages().count(), 0);
}

void TestAccessKeys::altKeysTypeNothingInAVoucher_data()
{
    // "box": what is read afterwards: the date box, the vehicle box, or the
    // stored line (its stop typed first, the fare cell being edited).
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date box") << "date" << QStringList{"<Alt+2>", "\t"} << "2026-12-14";
    QTest::newRow("lookup box") << "vehicle" << QStringList{"\t\tC", "<Alt+S>", "1"} << "C1";
    QTest::newRow("cell edit") << "line" << QStringList{"12", "<Alt+7>", "<Alt+Y>", "00\n"}
                               << "1 S1 08:00 1200 0 0 0 0";
}

// A trip voucher's date box, lookup box and grid cell: Alt with a digit or a
// letter that no button takes types nothing.
void TestAccessKeys::altKeysTypeNothingInAVoucher()
{
    QFETCH(QString, box);
    QFETCH(QStringList, keys);
    QFETCH(QString, expected);
    openTripWindow();
    const long sno = box == "line" ? typeFirstStop() : 0;
    QVERIFY(box != "line" || sno > 0);
    QVERIFY(typeNow(keys));
    if (box == "date")
        QCOMPARE(m_w->hdField0->text(), expected);
    else if (box == "vehicle")
        QCOMPARE(m_w->ufCar->txtName->text(), expected);
    else
        QCOMPARE(storedLines(sno), QStringList{expected});
    QCOMPARE(m_app->messages().count(), 0);
}

// The stop list: Alt+E held down on a row opens its edit dialog, and the
// keyboard's repeats type nothing over the name; Alt+S in the operator
// drop-down picks no operator.
void TestAccessKeys::heldAltEOnAListRowOpensTheEditDialogOnly()
{
    QVERIFY(openMasterData());
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Zulu4')");
    RegisterMasterDataWindows();
    m_main = std::make_unique<MainWindowHost>();
    auto* list = openForm<MasterListWindow>("FBStop_admin");
    QVERIFY(list);
    list->spList->setFocus();   // the clerk is on the row
    {
        CloseLeftOpen leftOpen;
        Typist clerk(30);
        clerk.queueHeld(QKeySequence("Alt+E"), 6).queueKey(QKeySequence("End")).queue("X");
        clerk.queueKey(QKeySequence("F2"));
        QVERIFY(clerk.drain());
    }
    QCOMPARE(GetSQLValue("SELECT stname FROM station").toString(), QString("Zulu4X"));
    QCOMPARE(m_app->messages().count(), 0);

    const int op = list->cmbFindOP->listIndex();
    QVERIFY(typeNow({"<Ctrl+F3>", "<Alt+S>"}));
    QCOMPARE(list->cmbFindOP->listIndex(), op);
}

// The stop list's 닫기 (Alt+C) typed while its edit dialog runs and the
// window system has not yet moved the activation to the dialog (Qt matches
// a button's access key against the active window): the list stays, and
// the dialog goes on until it is closed.
void TestAccessKeys::aShortcutOfAWindowABoxBlocksDoesNothing()
{
    QVERIFY(openMasterData());
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Zulu4')");
    RegisterMasterDataWindows();
    m_main = std::make_unique<MainWindowHost>();
    const QPointer<MasterListWindow> list = openForm<MasterListWindow>("FBStop_admin");
    QVERIFY(list);
    list->spList->setFocus();
    QPointer<QWidget> dialog;
    bool typed = false;
    QTimer dialogUp;
    connect(&dialogUp, &QTimer::timeout, [&] {
        dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        dialogUp.stop();
        QApplication::setActiveWindow(&m_main->window());
        typed = Typist::now(QKeySequence("Alt+C"));
        QTest::qWait(0);
        if (dialog && list)
            qobject_cast<QDialog*>(dialog.data())->reject();
    });
    dialogUp.start(10);
    CloseLeftOpen leftOpen;
    QVERIFY(Typist::now(QKeySequence("F2")));
    QVERIFY(typed);
    QVERIFY(dialog.isNull());
    QVERIFY(list);
    QVERIFY(list->isVisible());
}

QTEST_MAIN(TestAccessKeys)
#include "test_accesskeys.moc"
