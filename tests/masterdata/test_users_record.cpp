/*
 * Checks the user-record layer directly, with no windows. UserRights decides from a login code
 * what a user may search, add, delete, open and edit, and UserRecord, built on those rights, saves
 * and shows local_user rows through SaveRec and DispRec. Each test starts from three seeded users,
 * '00', '01' and '02', whose passwords are stored as UserPassword hashes. Results are read back
 * with plain SQL through storedHash or through fieldsOf. SaveRec's result depends on the mode set
 * before each call: the tests use 1 for a new record and 2 for an existing one.
 */
#include "support/TestApp.h"

#include "core/UserPassword.h"
#include "core/db/DataAccess.h"
#include "masterdata/users/UserRecord.h"
#include "masterdata/users/UserRights.h"

#include <QTest>

// The users' rights, the user record's save and delete, and how passwords
// reach local_user.
class TestUsersRecord : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function. The DELETE empties the table first, so the three seeded rows
    // are the only ones, whatever the database held before.
    void init()
    {
        m_app = std::make_unique<TestApp>();
        QVERIFY(m_app->openMainDb());
        Connection& c = *app().conn();
        c.exec("DELETE FROM local_user");
        // Passwords go in as hashes bound to the three placeholders in row order, so
        // UserPassword::verify can check them later, just as it checks hashes written by SaveRec.
        c.exec("INSERT INTO local_user (code, loginid, name, loginpwd) VALUES "
               "('00', 'ADMIN', '관리자', ?), ('01', 'KIM', '김철수', ?), ('02', 'LEE', '이영희', ?)",
               {UserPassword::hash("ADMINPW"), UserPassword::hash("KIMPW"),
                UserPassword::hash("LEEPW")});
    }
    void cleanup() { m_app.reset(); }

    void rights_data();
    void rights();
    void passwords_data();
    void passwords();
    void newUserAndDuplicates();
    void otherUserWritesOnlyPasswordAndClosedFlag();
    void otherUserCannotSaveAnotherRecord();

private:
    // Reads the raw loginpwd column without going through UserRecord, so the tests see exactly
    // what was written.
    QString storedHash(const QString& code)
    {
        return GetSQLValue("SELECT loginpwd FROM local_user WHERE code = ?", {code}).toString();
    }
    // Always reads under the rights of '00', whatever rights the test saved with.
    UserFields fieldsOf(const QString& code)
    {
        UserRights r(QStringLiteral("00"));
        UserRecord rec(r);
        UserFields f;
        rec.DispRec(code, f);
        return f;
    }

    std::unique_ptr<TestApp> m_app;
};

// Each row gives a login, a record code and the expected answers. Per the rows, '00' may search,
// add and delete in general, but may not delete its own record or edit its details. '01' may not
// search, add or delete, may open only its own record, and has its list narrowed to '01'. No one
// may open an empty record code, yet '00' may edit details there.
void TestUsersRecord::rights_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("search");
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("deleteAny");
    QTest::addColumn<bool>("deleteRecord");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("details");
    QTest::addColumn<QString>("listOnly");
    QTest::newRow("system user, own record") << "00" << "00" << true << true << true << false
                                             << true << false << "";
    QTest::newRow("system user, other record") << "00" << "01" << true << true << true << true
                                               << true << true << "";
    QTest::newRow("other user, own record") << "01" << "01" << false << false << false << false
                                            << true << false << "01";
    QTest::newRow("other user, another record") << "01" << "02" << false << false << false
                                                << false << false << false << "01";
    QTest::newRow("other user, system record") << "01" << "00" << false << false << false << false
                                               << false << false << "01";
    QTest::newRow("no record") << "00" << "" << true << true << true << false << false << true
                               << "";
}

void TestUsersRecord::rights()
{
    QFETCH(QString, login);
    QFETCH(QString, record);
    // Rights are built from the login code alone; the record code is passed to each query.
    const UserRights r(login);
    QTEST(r.canSearch(), "search");
    QTEST(r.canAdd(), "add");
    QTEST(r.canDelete(), "deleteAny");
    QTEST(r.canDelete(record), "deleteRecord");
    QTEST(r.canOpen(record), "open");
    QTEST(r.canEditDetails(record), "details");
    QTEST(r.listOnlyCode(), "listOnly");
}

// The rows show that verify ignores letter case in both directions. An empty password is hashed
// too, and it matches only an empty try.
void TestUsersRecord::passwords_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("tried");
    QTest::addColumn<bool>("verifies");
    QTest::newRow("small letters typed, capitals tried") << "secret1" << "SECRET1" << true;
    QTest::newRow("capitals typed, small letters tried") << "SECRET1" << "secret1" << true;
    QTest::newRow("wrong password") << "secret1" << "secret2" << false;
    QTest::newRow("empty password") << "" << "" << true;
    QTest::newRow("empty password, something tried") << "" << "x" << false;
}

void TestUsersRecord::passwords()
{
    QFETCH(QString, typed);
    QFETCH(QString, tried);
    QFETCH(bool, verifies);
    const UserRights r(QStringLiteral("00"));
    UserRecord rec(r);
    // Mode 1 makes SaveRec insert '05' as a new user.
    rec.mode = 1;
    UserFields f{"05", "PARK", typed, "박", "", false};
    QVERIFY(rec.SaveRec(f));
    const QString stored = storedHash("05");
    // Even the empty password is stored as a hash, not left blank.
    QVERIFY(UserPassword::isHash(stored));
    if (!typed.isEmpty()) {
        // The hash must not contain the typed text in any letter case, so the password cannot be
        // read from the column.
        QVERIFY(!stored.contains(typed, Qt::CaseInsensitive));
    }
    QCOMPARE(UserPassword::verify(stored, tried), verifies);

    // Stored again, the same password gets a new salt.
    rec.mode = 2;
    // An empty box keeps the stored hash rather than hashing again (checked below), so the
    // empty-password row saves 'again' to force a new hash.
    f.password = typed.isEmpty() ? "again" : typed;
    QVERIFY(rec.SaveRec(f));
    const QString again = storedHash("05");
    QVERIFY(again != stored);
    QVERIFY(UserPassword::verify(again, f.password));
    // An empty box keeps the stored hash.
    f.password.clear();
    f.name = "박민수";
    QVERIFY(rec.SaveRec(f));
    QCOMPARE(storedHash("05"), again);
    QCOMPARE(fieldsOf("05").name, QString("박민수"));
    // DispRec returns no password, even though a hash is stored.
    QVERIFY(fieldsOf("05").password.isEmpty());
}

void TestUsersRecord::newUserAndDuplicates()
{
    const UserRights r(QStringLiteral("00"));
    UserRecord rec(r);
    rec.mode = 1;
    auto& msgs = m_app->messages();
    UserRecord::Focus focus = UserRecord::Focus::None;

    // A login id another user has, in other letter case.
    QVERIFY(!rec.SaveRec({"05", "kim", "", "김", "", false}, &focus));
    QCOMPARE(msgs.last().text, QString("『kim』는 이미 존재하는 아이디입니다."));
    // Focus tells the caller which box to return to: the login id here, and the code after the
    // next refused save.
    QCOMPARE(focus, UserRecord::Focus::LoginId);
    QVERIFY(!rec.SaveRec({"01", "PARK", "", "박", "", false}, &focus));
    QCOMPARE(msgs.last().text, QString("『01』는 이미 존재하는 코드입니다."));
    QCOMPARE(focus, UserRecord::Focus::Code);
    // Neither refused save inserted a row.
    QCOMPARE(GetRecordCount("local_user"), 3L);

    // Quotes in the name and memo must come back unchanged. The last field, true, is the hidden
    // flag that fieldsOf reads back.
    QVERIFY(rec.SaveRec({"05", "PARK", "pw", "O'Brien", "메모 '1'", true}, &focus));
    const UserFields f = fieldsOf("05");
    QCOMPARE(f.name, QString("O'Brien"));
    QCOMPARE(f.memo, QString("메모 '1'"));
    QVERIFY(f.hidden);

    // In edit mode the user's own login id is no duplicate.
    rec.mode = 2;
    // The password is empty here, so the stored hash for '01' is kept.
    QVERIFY(rec.SaveRec({"01", "KIM", "", "김철수", "", false}, &focus));
}

// Login '01' saving its own record. Only the password and the hidden flag are written, and the new
// password is hashed so that a try in capitals verifies.
void TestUsersRecord::otherUserWritesOnlyPasswordAndClosedFlag()
{
    const UserRights r(QStringLiteral("01"));
    UserRecord rec(r);
    rec.mode = 2;
    // Whatever the boxes hold, only the password and the closed flag change.
    QVERIFY(rec.SaveRec({"01", "HACKED", "newpw", "바뀐이름", "바뀐메모", true}));
    const UserFields f = fieldsOf("01");
    QCOMPARE(f.loginId, QString("KIM"));
    QCOMPARE(f.name, QString("김철수"));
    // The memo stays empty because the seed never set one.
    QVERIFY(f.memo.isEmpty());
    QVERIFY(f.hidden);
    // 'newpw' was typed and 'NEWPW' is tried, which relies on verify ignoring case.
    QVERIFY(UserPassword::verify(storedHash("01"), "NEWPW"));

    // The system user's own record "00" keeps its details too.
    const UserRights sys(QStringLiteral("00"));
    UserRecord admin(sys);
    admin.mode = 2;
    // The empty password keeps the hash of 'ADMINPW', so 'adminpw' still verifies. The typed login
    // id 'ROOT' is not written.
    QVERIFY(admin.SaveRec({"00", "ROOT", "", "다른이름", "", false}));
    QCOMPARE(fieldsOf("00").loginId, QString("ADMIN"));
    QVERIFY(UserPassword::verify(storedHash("00"), "adminpw"));
}

// Login '01' may neither edit '02' in mode 2 nor add '09' in mode 1. Both saves return false, and
// the hash, the hidden flag and the row count stay as they were.
void TestUsersRecord::otherUserCannotSaveAnotherRecord()
{
    const UserRights r(QStringLiteral("01"));
    UserRecord rec(r);
    const QString before = storedHash("02");
    rec.mode = 2;
    QVERIFY(!rec.SaveRec({"02", "LEE", "x", "이영희", "", true}));
    rec.mode = 1;
    QVERIFY(!rec.SaveRec({"09", "NEW", "x", "새사람", "", false}));
    QCOMPARE(storedHash("02"), before);
    QVERIFY(!fieldsOf("02").hidden);
    QCOMPARE(GetRecordCount("local_user"), 3L);
}

QTEST_MAIN(TestUsersRecord)
#include "test_users_record.moc"
