/*
 * Drives the user list window FBUser_admin and its edit dialog FBUser_save through keys, buttons
 * and direct calls, under login '00' and under login '01'. Each test seeds three users with hashed
 * passwords, registers the master-data forms and hosts a main window. open sets the app's user
 * code before opening the list, and that code decides which view the tests see. A modal dialog is
 * handed to actOnModal with a callback and a seen flag, which the test checks afterwards. Results
 * are read from the grid's store, the record-count label and the local_user table.
 */
#include "MasterFixture.h"
#include "support/MainWindowHost.h"
#include "support/ModalDialog.h"

#include "core/UserPassword.h"
#include "core/db/DataAccess.h"
#include "core/forms/FormRegistry.h"
#include "controls/HCText.h"
#include "masterdata/users/FBUser_admin.h"
#include "masterdata/users/FBUser_save.h"
#include "platform/grid/GridView.h"
#include "platform/widgets/PictureButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// The user windows under the two kinds of login: the system user "00" and
// another user, through every command and key of the list and the dialog.
class TestUsersWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void systemUserManagesEveryUser();
    void otherUserSeesAndChangesOnlyTheOwnRow();
    void otherUserWithAClosedRecord();
    void systemRecordIsPasswordOnly();
    void newUserWithDrawnCode();
    void deleteGuards_data();
    void deleteGuards();

private:
    FBUser_admin* open(const QString& login);
    // Reads the stored hash straight from local_user, with no window involved.
    QString hashOf(const QString& code)
    {
        return GetSQLValue("SELECT loginpwd FROM local_user WHERE code = ?", {code}).toString();
    }
    // Column 1 of each grid row holds the user code. Grid rows are 1-based, from 1 to maxRows.
    static QStringList codes(FBUser_admin* w)
    {
        QStringList out;
        for (int r = 1; r <= w->spList->store().maxRows(); ++r)
            out << w->spList->store().text(1, r);
        return out;
    }

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<MainWindowHost> m_main;
};

// Each test gets a fresh app and fresh table content, so counts such as 3 hold at the start of
// every test.
void TestUsersWindows::init()
{
    m_app = std::make_unique<TestApp>();
    QVERIFY(m_app->openMainDb());
    ExecSQL("DELETE FROM local_user");
    ExecSQL("INSERT INTO local_user (code, loginid, name, loginpwd) VALUES ('00', 'ADMIN', '관리자', ?),"
            " ('01', 'KIM', '김사원', ?), ('02', 'LEE', '이대리', ?)",
            {UserPassword::hash("ADMINPW"), UserPassword::hash("KIMPW"), UserPassword::hash("LEEPW")});
    installNoticeProgram(*m_app);
    RegisterMasterDataForms();
    m_main = std::make_unique<MainWindowHost>();
}

// Teardown runs in the reverse order of setup: the window host goes before the app it was built
// on.
void TestUsersWindows::cleanup()
{
    m_main.reset();
    m_app.reset();
}

// gUserCode is set before openForm, and that is what gives the tests below the '00' view or the
// '01' view.
FBUser_admin* TestUsersWindows::open(const QString& login)
{
    app().gUserCode = login;
    return openForm<FBUser_admin>("FBUser_admin");
}

// Login '00': all three rows are listed, the active column starts at 3, and the add, delete and
// query buttons and the name box are enabled.
void TestUsersWindows::systemUserManagesEveryUser()
{
    FBUser_admin* w = open("00");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("사용자 코드관리"));
    QCOMPARE(codes(w), (QStringList{"00", "01", "02"}));
    QCOMPARE(w->lblRecCount->text(), QString("3"));
    // Column 3 holds the name, as the later check of text(3, 2) against the edited name shows.
    QCOMPARE(w->spList->store().activeCol(), 3);
    for (QWidget* c : {static_cast<QWidget*>(w->btnAdd), static_cast<QWidget*>(w->btnDel),
                       static_cast<QWidget*>(w->btnQuery), static_cast<QWidget*>(w->htName)})
        QVERIFY(c->isEnabled());

    // F2 opens the new-user dialog with continue adding.
    bool seen = false;
    actOnModal<FBUser_save>(this, seen, [](FBUser_save* d) {
        QCOMPARE(d->mode(), 1);
        QVERIFY(d->chkContinueAdd()->isChecked());
        d->btnClose->click();
    });
    press(w->spList, Qt::Key_F2);
    QVERIFY(seen);

    // F4 on "00": refused before any question.
    auto& msgs = m_app->messages();
    // Row 1 is '00'. A count of 1 means the refusal was the only message shown.
    w->spList->store().setActiveCell(3, 1);
    press(w->spList, Qt::Key_F4);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().text, QString("시스템의 기본자료이므로 삭제할 수 없습니다.\r\n현재자료를 수정후 사용하세요."));
    // A vehicle written by 01 keeps it; 02 wrote nothing and goes.
    ExecSQL("INSERT INTO car (code, writer) VALUES ('0001', '01')");
    ExecSQL("INSERT INTO sale_m (writer) VALUES ('01')");
    // Row 2 is '01', which car and sale_m both reference. The message names the vehicle window,
    // which comes before the trip voucher window in deleteGuards' order.
    w->spList->store().setActiveCell(3, 2);
    press(w->spList, Qt::Key_F4);
    QCOMPARE(msgs.last().text, QString("해당 데이터가 「차량코드 관리」에서 사용중이기 때문에 삭제할 수 없습니다."));
    w->spList->store().setActiveCell(3, 3);
    // Row 3 is '02', which no table references. Deleting it drops the list and the count label to
    // two.
    QTest::mouseClick(w->btnDel, Qt::LeftButton);
    QCOMPARE(codes(w), (QStringList{"00", "01"}));
    QCOMPARE(w->lblRecCount->text(), QString("2"));

    // Editing another user: every box but the code, and the stored hash kept
    // when the password box stays empty.
    const QString before = hashOf("01");
    seen = false;
    // The dialog opens in mode 2 with an empty password box. Fields 1 and 2 are open, and F2 in
    // the name box saves the new name to the grid.
    actOnModal<FBUser_save>(this, seen, [](FBUser_save* d) {
        QCOMPARE(d->mode(), 2);
        QVERIFY(d->htPassword->text().isEmpty());
        QVERIFY(d->htField(1)->isEnabled());
        QVERIFY(d->htField(2)->isEnabled());
        d->htField(2)->setText("김과장");
        press(d->htField(2)->txtBox(), Qt::Key_F2);
    });
    w->spList->store().setActiveCell(3, 2);
    press(w->spList, Qt::Key_Return);
    QVERIFY(seen);
    QCOMPARE(w->spList->store().text(3, 2), QString("김과장"));
    // The hash is unchanged because the password box was left empty.
    QCOMPARE(hashOf("01"), before);
}

// Login '01': the list is narrowed to its own row, and the four controls are all disabled.
void TestUsersWindows::otherUserSeesAndChangesOnlyTheOwnRow()
{
    FBUser_admin* w = open("01");
    QCOMPARE(codes(w), QStringList{"01"});
    QCOMPARE(w->lblRecCount->text(), QString("3"));   // all users, not the row shown
    for (QWidget* c : {static_cast<QWidget*>(w->btnAdd), static_cast<QWidget*>(w->btnDel),
                       static_cast<QWidget*>(w->btnQuery), static_cast<QWidget*>(w->htName)})
        QVERIFY(!c->isEnabled());

    // F2 and F4 do nothing, whatever the keys; F5 refreshes the one row.
    bool seen = false;
    // Catches any dialog at all: if F2 showed one, seen would become true.
    actOnModal<QDialog>(this, seen, [](QDialog* d) { d->reject(); });
    press(w->spList, Qt::Key_F2);
    QCoreApplication::processEvents();
    QVERIFY(!seen);
    press(w->spList, Qt::Key_F4);
    // DeleteFlow is also called directly, and it still gives no message and deletes nothing.
    w->DeleteFlow();
    QCOMPARE(m_app->messages().count(), 0);
    QCOMPARE(GetRecordCount("local_user"), 3L);
    // A change made outside the window appears in column 3 of the single row after F5.
    ExecSQL("UPDATE local_user SET name = '김주임' WHERE code = '01'");
    press(w->spList, Qt::Key_F5);
    QCOMPARE(w->spList->store().text(3, 1), QString("김주임"));

    // The own row opens password-only; a new password is stored as its hash.
    seen = false;
    actOnModal<FBUser_save>(this, seen, [](FBUser_save* d) {
        // Fields 0, 1, 2 and 13 are greyed; only the password box and the hidden flag stay open.
        for (int n : {0, 1, 2, 13})
            QVERIFY(!d->htField(n)->isEnabled());
        QVERIFY(d->htPassword->isEnabled());
        QVERIFY(d->chkHidden->isEnabled());
        d->htField(2)->setText("바꾼이름");   // even a box changed behind the grey
        QTest::keyClicks(d->htPassword->txtBox(), "new1");
        press(d->htPassword->txtBox(), Qt::Key_F2);
    });
    press(w->spList, Qt::Key_Return);
    QVERIFY(seen);
    // 'new1' was typed and 'NEW1' verifies. The name typed into the greyed box is not written, so
    // the table keeps the name set by the UPDATE.
    QVERIFY(UserPassword::verify(hashOf("01"), "NEW1"));
    QVERIFY(!hashOf("01").contains("NEW1", Qt::CaseInsensitive));
    QCOMPARE(GetSQLValue("SELECT name FROM local_user WHERE code = '01'").toString(), QString("김주임"));

    // A dialog opened on another user's record (bypassing the list) saves nothing.
    FBUser_save other;
    // Opens '02' straight in a dialog. Under login '01', Save returns false and the hash of '02'
    // stays as it was.
    other.SetFormMode(2, nullptr, "02");
    other.htPassword->setText("HACK");
    const QString lee = hashOf("02");
    QVERIFY(!other.Save());
    QCOMPARE(hashOf("02"), lee);
}

// A closed record is left out of the list until the show-hidden box is ticked, and it then shows
// in red.
void TestUsersWindows::otherUserWithAClosedRecord()
{
    ExecSQL("UPDATE local_user SET hidden = 1 WHERE code = '01'");
    FBUser_admin* w = open("01");
    QCOMPARE(w->spList->store().maxRows(), 0);
    w->chkShowHidden->click();
    QCOMPARE(codes(w), QStringList{"01"});
    QCOMPARE(w->spList->store().foreColor(1, 1), QColor(255, 0, 0));
}

void TestUsersWindows::systemRecordIsPasswordOnly()
{
    // The system record opens with the login id box greyed. Only the password changes: 'Secret9'
    // is typed and 'secret9' verifies, and the login id stays 'ADMIN'.
    FBUser_admin* w = open("00");
    bool seen = false;
    actOnModal<FBUser_save>(this, seen, [](FBUser_save* d) {
        QVERIFY(!d->htField(1)->isEnabled());
        QVERIFY(d->htPassword->isEnabled());
        QTest::keyClicks(d->htPassword->txtBox(), "Secret9");
        press(d->htPassword->txtBox(), Qt::Key_F2);
    });
    w->spList->store().setActiveCell(3, 1);
    w->Edit();
    QVERIFY(seen);
    QVERIFY(UserPassword::verify(hashOf("00"), "secret9"));
    QCOMPARE(GetSQLValue("SELECT loginid FROM local_user WHERE code = '00'").toString(), QString("ADMIN"));
}

void TestUsersWindows::newUserWithDrawnCode()
{
    // Add opens the dialog with no code typed. With 00 to 02 taken, the saved user appears as
    // '03'.
    FBUser_admin* w = open("00");
    bool seen = false;
    actOnModal<FBUser_save>(this, seen, [&](FBUser_save* d) {
        // Required in order: login id, name.
        press(d->htField(2)->txtBox(), Qt::Key_F2);
        QCOMPARE(m_app->messages().last().text, QString("[아이디]은(는) 필수 입력 사항입니다."));
        QTest::keyClicks(d->htField(1)->txtBox(), "park");
        // The login id box turns the typed 'park' into 'PARK'.
        QCOMPARE(d->FieldText(1), QString("PARK"));
        press(d->htField(1)->txtBox(), Qt::Key_F2);
        QCOMPARE(m_app->messages().last().text, QString("[성명]은(는) 필수 입력 사항입니다."));
        d->htField(2)->setText("박신입");
        QTest::keyClicks(d->htPassword->txtBox(), "pw");
        // This third F2 saves, after which Close ends the dialog.
        press(d->htField(2)->txtBox(), Qt::Key_F2);
        d->btnClose->click();
    });
    w->Add();
    QVERIFY(seen);
    QCOMPARE(codes(w), (QStringList{"00", "01", "02", "03"}));
    // 'pw' was typed and 'PW' verifies against the stored hash.
    QVERIFY(UserPassword::verify(hashOf("03"), "PW"));
    QCOMPARE(w->lblRecCount->text(), QString("4"));
}

void TestUsersWindows::deleteGuards_data()
{
    // Each row pairs a table that records a writer with the window name that the refusal message
    // uses.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("window");
    QTest::newRow("vehicle") << "car" << "차량코드 관리";
    QTest::newRow("route") << "course_m" << "코스노선 관리";
    QTest::newRow("driver") << "driver" << "운전자코드 관리";
    QTest::newRow("expense") << "expense_m" << "여비지출 등록";
    QTest::newRow("trip voucher") << "sale_m" << "운행전표 등록";
    QTest::newRow("stop") << "station" << "정류장코드 관리";
}

// The user wrote a row of this table and of every later one: the first names it.
void TestUsersWindows::deleteGuards()
{
    QFETCH(QString, table);
    QFETCH(QString, window);
    const QStringList order{"car", "course_m", "driver", "expense_m", "sale_m", "station"};
    // Rows are written from the given table to the end of the list. For 'driver' that means
    // driver, expense_m, sale_m and station, and the message must still name the driver window.
    for (qsizetype i = order.indexOf(table); i < order.size(); ++i) {
        // Each insert sets one column besides writer: code3 for course_m, bigo for the other '_m'
        // tables, code for the rest. For example, 'expense_m' ends with '_m', so it gets bigo.
        const QString keyCol = order[i] == "course_m" ? "code3" : order[i].endsWith("_m") ? "bigo" : "code";
        ExecSQL(QStringLiteral("INSERT INTO %1 (writer, %2) VALUES ('01', 'X')").arg(order[i], keyCol));
    }
    FBUser_admin* w = open("00");
    w->spList->store().setActiveCell(3, 2);
    press(w->spList, Qt::Key_F4);
    QCOMPARE(m_app->messages().last().text,
             QStringLiteral("해당 데이터가 「") + window + QStringLiteral("」에서 사용중이기 때문에 삭제할 수 없습니다."));
    // '01' stays both in the table and in the list.
    QCOMPARE(GetRecordCount("local_user", "code = '01'"), 1L);
    QCOMPARE(codes(w), (QStringList{"00", "01", "02"}));
}

QTEST_MAIN(TestUsersWindows)
#include "test_users_windows.moc"
