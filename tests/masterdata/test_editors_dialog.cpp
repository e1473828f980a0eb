#include "support/MainWindowHost.h"
#include "support/TestApp.h"

#include "core/db/DataAccess.h"
#include "core/db/DatabaseCreator.h"
#include "controls/HCText.h"
#include "controls/zipcode/frmZipcode.h"
#include "masterdata/editors/MasterRecordDialog.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "platform/widgets/PictureButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

// The edit dialogs as windows: the register-new path and AddedRec, the
// automatic-code box and its setting, the driver's key completion and
// postal-code box, keys that do nothing, and the vehicle's driver kept for
// the next record.
class TestEditorsDialog : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<TestApp>();
        QVERIFY(m_app->openMainDb());
        m_app->context().gUserCode = QStringLiteral("00");
        QVERIFY(writeFile(m_app->path("Nimbrel.exe")));
    }
    void cleanup()
    {
        ReleaseZipcodeConnection();
        m_app.reset();
    }

    void registerNewPathHandsBackTheRecord();
    void autoCodeBoxAndItsSetting();
    void driverKeyCompletedOnLeaving();
    void postalCodeBox();
    void escapeDoesNothingAndCloseDiscards();
    void vehicleKeepsItsDriverForTheNextRecord();
    void saveKeyEndsTheBoxBeingTyped();

private:
    void exec(const QString& sql) { QVERIFY(app().conn()->exec(sql) >= 0); }
    // Shows the dialog as its openers do, without waiting for it.
    static void show(MasterRecordDialog& d)
    {
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
    }
    std::unique_ptr<TestApp> m_app;
};

void TestEditorsDialog::registerNewPathHandsBackTheRecord()
{
    FBStop_save first;
    first.SetFormMode(1, nullptr, "신정류장");
    QCOMPARE(first.windowTitle(), QStringLiteral("정류장 - 『신규입력』"));
    QCOMPARE(first.FieldText(1), QStringLiteral("신정류장"));
    QVERIFY(!first.chkContinueAdd()->isVisible());
    show(first);
    QVERIFY(first.Save());
    QVERIFY(!first.isVisible());   // not continuing: the dialog closes
    QCOMPARE(first.AddedRec(), QStringLiteral("01") + QChar(u'\0') + QStringLiteral("신정류장"));

    FBStop_save second;   // a new opening starts empty, whatever the last one saved
    second.SetFormMode(1, nullptr, "x");
    show(second);
    second.btnClose->click();
    QVERIFY(second.AddedRec().isEmpty());

    // A record saved closed is stored but never handed back to the caller.
    FBStop_save closed;
    closed.SetFormMode(1, nullptr, "닫은정류장");
    show(closed);
    closed.chkHidden->setChecked(true);
    QVERIFY(closed.Save());
    QVERIFY(closed.AddedRec().isEmpty());
    QCOMPARE(GetSQLValue("SELECT hidden FROM station WHERE stname = '닫은정류장'").toInt(), 1);

    FBDriv_save driver;
    driver.SetFormMode(1, nullptr, "홍길동");
    QCOMPARE(driver.FieldText(2), QStringLiteral("홍길동"));
    FBCar_save car;
    car.SetFormMode(1, nullptr, "서울");
    QVERIFY(car.FieldText(1).isEmpty());
}

void TestEditorsDialog::autoCodeBoxAndItsSetting()
{
    FBStop_save d;
    d.SetFormMode(1, nullptr, QString());
    QVERIFY(d.htField(0)->locked());
    show(d);
    QCOMPARE(d.focusWidget(), d.htField(1)->txtBox());
    d.chkAutoCode->click();   // unticked while visible: stored, key box open and focused
    QCOMPARE(m_app->settings().value("Tessara", "Config", "FBStop_save_AutoCode"), QStringLiteral("0"));
    QVERIFY(!d.htField(0)->locked());
    QCOMPARE(d.focusWidget(), d.htField(0)->txtBox());
    QTest::keyClicks(d.htField(0)->txtBox(), "ab");
    QCOMPARE(d.FieldText(0), QStringLiteral("AB"));   // capitals
    d.chkAutoCode->click();
    QVERIFY(d.htField(0)->locked());
    QVERIFY(d.FieldText(0).isEmpty());
    d.chkAutoCode->click();
    d.close();

    // The next opening takes the stored state at load without storing it.
    FBStop_save next;
    QVERIFY(!next.chkAutoCode->isChecked());
    QVERIFY(!next.htField(0)->locked());
    next.SetFormMode(2, nullptr, "99");   // edit mode locks the key and the box
    QVERIFY(next.htField(0)->locked());
    QVERIFY(!next.chkAutoCode->isEnabled());
}

void TestEditorsDialog::driverKeyCompletedOnLeaving()
{
    exec("INSERT INTO driver (code, name) VALUES ('0001', 'a')");
    SaveAutoCodeSetting("FBDriv_save", false);
    FBDriv_save d;
    d.SetFormMode(1, nullptr, QString());
    show(d);
    QCOMPARE(d.focusWidget(), d.htField(0)->txtBox());
    QTest::keyClicks(d.htField(0)->txtBox(), "k");
    press(d.htField(0)->txtBox(), Qt::Key_Tab);
    QCOMPARE(d.FieldText(0), QStringLiteral("K001"));
    QCOMPARE(d.focusWidget(), d.htField(2)->txtBox());

    d.htField(0)->setText("0001");
    d.htField(0)->txtBox()->setFocus();
    press(d.htField(0)->txtBox(), Qt::Key_Tab);
    QCOMPARE(m_app->messages().last().text, QStringLiteral("『0001』는 이미 존재하는 코드입니다."));
    QCOMPARE(d.focusWidget(), d.htField(0)->txtBox());
    d.htField(0)->setText(QString());
    press(d.htField(0)->txtBox(), Qt::Key_Tab);
    QCOMPARE(d.FieldText(0), QStringLiteral("0002"));
}

void TestEditorsDialog::postalCodeBox()
{
    const QString post = m_app->path("DBS/dbPost.db");
    DatabaseCreator::create(post, schemaDir() + "/post_schema.sql");
    {
        auto c = Connection::open(post);
        c->exec("INSERT INTO Post (ZIPCODE, SIDO, GUGUN, DONG, BUNJI) VALUES "
                "('612020', '부산', '해운대구', '우동', '')");
    }
    exec("INSERT INTO driver (code, name, zipcode, addr1, addr2) VALUES "
         "('0001', '김', '100-011', '서울 중구', '1번지')");
    FBDriv_save d;
    d.SetFormMode(2, nullptr, "0001");
    QCOMPARE(d.FieldText(11), QStringLiteral("서울 중구"));   // shown although the code was set first
    show(d);
    QLineEdit* zip = d.htField(10)->txtBox();
    zip->setFocus();
    press(zip, Qt::Key_Return);   // an address is there: on to the memo
    QCOMPARE(d.focusWidget(), d.htField(13)->txtBox());

    d.htField(10)->setText("612020");
    QVERIFY(d.FieldText(11).isEmpty());   // a new code asks for a new address
    zip->setFocus();
    press(zip, Qt::Key_Return);
    QCOMPARE(d.FieldText(10), QStringLiteral("612-020"));
    QVERIFY(d.FieldText(11).startsWith(QStringLiteral("부산 해운대구 우동")));
    QCOMPARE(d.focusWidget(), d.htField(12)->txtBox());
    QVERIFY(d.Save());
    QCOMPARE(GetSQLValue("SELECT zipcode || '|' || addr2 FROM driver").toString(),
             QStringLiteral("612-020|1번지"));
}

void TestEditorsDialog::escapeDoesNothingAndCloseDiscards()
{
    FBStop_save d;
    d.SetFormMode(1, nullptr, QString());
    show(d);
    d.htField(1)->setText("버려질 이름");
    press(d.htField(1)->txtBox(), Qt::Key_Escape);
    QVERIFY(d.isVisible());
    d.btnClose->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(GetRecordCount("station"), 0L);
    QCOMPARE(m_app->messages().count(), 0);
}

void TestEditorsDialog::vehicleKeepsItsDriverForTheNextRecord()
{
    exec("INSERT INTO driver (code, name) VALUES ('0001', '김철수')");
    FBCar_save d;
    d.SetFormMode(1, nullptr, QString());
    d.chkContinueAdd()->setVisible(true);
    d.chkContinueAdd()->setChecked(true);
    show(d);
    QCOMPARE(d.focusWidget(), d.ufDriv->txtName);   // the key box is locked
    d.ufDriv->FindName("0001");
    d.htField(1)->setText("서울1");
    press(d.htField(13)->txtBox(), Qt::Key_F2);
    QVERIFY(d.isVisible());
    QVERIFY(d.FieldText(1).isEmpty());
    QCOMPARE(d.focusWidget(), d.htField(1)->txtBox());
    QCOMPARE(d.ufDriv->code(), QStringLiteral("0001"));
    d.htField(1)->setText("서울2");
    QVERIFY(d.Save());
    QCOMPARE(GetSQLValue("SELECT group_concat(code || dvcode, ',') FROM car").toString(),
             QStringLiteral("00010001,00020001"));
    QCOMPARE(d.AddedRec(), QStringLiteral("0002") + QChar(u'\0') + QStringLiteral("서울2"));
}

// F2 with the caret still in the phone box stores the number formatted, as
// after Tab.
void TestEditorsDialog::saveKeyEndsTheBoxBeingTyped()
{
    FBDriv_save d;
    d.SetFormMode(1, nullptr, "홍길동");
    show(d);
    QLineEdit* tel = d.htField(3)->txtBox();
    tel->setFocus();
    QTest::keyClicks(tel, "0212345678");
    QTest::keyClick(tel, Qt::Key_F2);
    QCOMPARE(GetSQLValue("SELECT telno FROM driver WHERE name = '홍길동'").toString(),
             QStringLiteral("02-1234-5678"));
}

QTEST_MAIN(TestEditorsDialog)
#include "test_editors_dialog.moc"
