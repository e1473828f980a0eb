/*
 * Tests the SQL conditions that MakeFindCond and MakeLikeExpr build, both as text and by running
 * them with codesWhere against a driver table that init fills. It also covers how FillFindOpCombo
 * fills a QComboBox and an HCCombo. The FrmFindFldList chooser is built by driverPicker: five
 * fields, default operators, fields 0 and 1 ticked by default, then ReadSetting. ReadSetting
 * applies per-user ticks and operators stored under Tessara/Config as FBDriv_sel_<index> and
 * FBDriv_sel_<index>_OP.
 */
#include "controls/HCCombo.h"
#include "support/TestApp.h"

#include "core/db/DataAccess.h"
#include "gridservices/search/FrmFindFldList.h"
#include "gridservices/search/SearchConditions.h"
#include "gridservices/search/FindOpCombo.h"
#include "platform/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

// Search conditions: the text they build, the rows they find in a real
// table (quotes, %, _, brackets, Hangul, telephone numbers), the operator
// box, and the search-field chooser with its per-user choices.
class TestSearchCond : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<TestApp>();
        // Each test gets a freshly opened main database. The nine drivers are inserted with bound
        // parameters, so quotes, %, _, brackets and backslashes are stored as typed.
        QVERIFY(m_app->openMainDb());
        const QList<QStringList> drivers{
            {"D01", "O'Neil", "02-123-4567", ""},    {"D02", "김철수", "", "010-1234-5678"},
            {"D03", "50% 할인", "", ""},             {"D04", "a_b", "", ""},
            {"D05", "axb", "", ""},                  {"D06", "[A]팀", "", ""},
            {"D07", "Kim", "000-123-4567", ""},      {"D08", "박김", "", ""},
            {"D09", "a\\b", "", ""}};
        for (const QStringList& d : drivers)
            app().conn()->exec("INSERT INTO driver (code, name, telno, hpno) VALUES (?, ?, ?, ?)",
                               {d[0], d[1], d[2], d[3]});
    }
    void cleanup() { m_app.reset(); }

    void conditionText_data();
    void conditionText();
    void conditionsFindExactlyTheirRows_data();
    void conditionsFindExactlyTheirRows();
    void unknownOperatorSaysFixme();
    void operatorBoxIsFilledInOrder();
    void chooserBuildsTheConditionOfTickedFields();
    void chooserKeepsTheUsersChoicesAndIgnoresForeignOperators();
    void chooserStoresWhatTheUserChangesWhileShown();

private:
    // Returns "<error>" when the query fails to open. A condition that does not parse therefore
    // fails the comparison instead of passing as an empty match.
    QStringList codesWhere(const QString& cond)
    {
        Recordset rs;
        QStringList out;
        if (OpenRecordset(rs, "SELECT code FROM driver WHERE " + cond + " ORDER BY code") < 0)
            return {"<error>"};
        for (; !rs.eof(); rs.moveNext())
            out << rs.field(0).toString();
        return out;
    }
    // Call order matters: every field is added first, then the default ticks are set, then
    // ReadSetting overrides them with stored choices. The third field spans two columns. The
    // caller owns the returned widget.
    FrmFindFldList* driverPicker(QWidget* parent = nullptr)
    {
        auto* f = new FrmFindFldList(parent);
        f->setParentName("FBDriv_sel");
        f->AddFItem("코드", "code", "=");
        f->AddFItem("성명", "name", "*s*");
        f->AddFItem("전화번호", "telno,hpno", "*s");
        f->AddFItem("번지", "addr2", "*s*");
        f->AddFItem("메모", "bigo", "*s*");
        f->SelDefFItem(0);
        f->SelDefFItem(1);
        f->ReadSetting();
        return f;
    }
    QString stored(const QString& key) const
    {
        return m_app->settings().value("Tessara", "Config", key, "<none>");
    }

    std::unique_ptr<TestApp> m_app;
};

void TestSearchCond::conditionText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");
    // An operator can be the bare code or the full combo caption. Only the code part decides the
    // condition.
    QTest::newRow("quote") << "name" << "*s*: 검색어를 포함" << "O'Neil"
                           << "name LIKE '%O''Neil%' ESCAPE '\\'";
    QTest::newRow("equals by code") << "code" << "=" << "kim" << "code = 'kim'";
    // With =, nothing is escaped and there is no ESCAPE clause; only the quote doubling of the
    // quote row applies.
    QTest::newRow("equals keeps brackets") << "name" << "=  : 검색어와 일치" << "[A]"
                                           << "name = '[A]'";
    // A worked example: "50%_" with s* becomes '50\%\_%'. The word's % and _ are escaped with the
    // ESCAPE character, and the trailing bare % is the starts-with wildcard.
    QTest::newRow("starts, wildcards escaped") << "name" << "s* : 검색어로 시작" << "50%_"
                                               << "name LIKE '50\\%\\_%' ESCAPE '\\'";
    QTest::newRow("backslash escaped") << "name" << "*s" << "a\\b"
                                       << "name LIKE '%a\\\\b' ESCAPE '\\'";
    QTest::newRow("cut at NUL") << "name" << "*s*" << QString("ab") + QChar(0) + "cd"
                                << "name LIKE '%ab%' ESCAPE '\\'";
    // Fields separated by a comma each get the same test, joined by OR inside parentheses.
    QTest::newRow("two columns") << "telno,hpno" << "*s : 검색어로 끝남" << "1234"
                                 << "(telno LIKE '%1234' ESCAPE '\\' OR hpno LIKE '%1234' ESCAPE '\\')";
    QTest::newRow("alias kept") << "c.code3" << "=" << "가" << "c.code3 = '가'";
}

void TestSearchCond::conditionText()
{
    QFETCH(QString, field);
    QFETCH(QString, op);
    QFETCH(QString, word);
    QFETCH(QString, expected);
    QCOMPARE(MakeFindCond(field, word, op), expected);
    // Valid operators raise no message box.
    QCOMPARE(m_app->messages().count(), 0);
}

void TestSearchCond::conditionsFindExactlyTheirRows_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("quote equals") << "name" << "=" << "O'Neil" << QStringList{"D01"};
    QTest::newRow("quote contains") << "name" << "*s*" << "'" << QStringList{"D01"};
    QTest::newRow("percent is itself") << "name" << "*s*" << "%" << QStringList{"D03"};
    QTest::newRow("underscore is itself") << "name" << "*s*" << "a_b" << QStringList{"D04"};
    QTest::newRow("brackets are themselves") << "name" << "s*" << "[A]" << QStringList{"D06"};
    QTest::newRow("bracket alone") << "name" << "*s*" << "[" << QStringList{"D06"};
    QTest::newRow("backslash is itself") << "name" << "*s*" << "\\" << QStringList{"D09"};
    QTest::newRow("hangul contains") << "name" << "*s*" << "김" << QStringList{"D02", "D08"};
    QTest::newRow("hangul starts") << "name" << "s*" << "김" << QStringList{"D02"};
    QTest::newRow("hangul ends") << "name" << "*s" << "김" << QStringList{"D08"};
    // Equality ignores letter case here, so KIM finds Kim (D07).
    QTest::newRow("letter case ignored") << "name" << "=" << "KIM" << QStringList{"D07"};
    // Only D01 and D07 end in 4567. D02's mobile number ends in 5678, so it is not found.
    QTest::newRow("telephone either column") << "telno,hpno" << "*s" << "4567"
                                             << QStringList{"D01", "D07"};
    // The quote is doubled, so the whole text stays one literal word. The query still parses, and
    // the list is empty rather than "<error>".
    QTest::newRow("injection stays a word") << "name" << "*s*" << "x' OR '1'='1"
                                            << QStringList{};
}

void TestSearchCond::conditionsFindExactlyTheirRows()
{
    QFETCH(QString, field);
    QFETCH(QString, op);
    QFETCH(QString, word);
    QFETCH(QStringList, codes);
    QCOMPARE(codesWhere(MakeFindCond(field, word, op)), codes);
}

void TestSearchCond::unknownOperatorSaysFixme()
{
    QCOMPARE(MakeLikeExpr("<>", "x"), QString());
    QCOMPARE(m_app->messages().last().text, QString("fixme"));
}

void TestSearchCond::operatorBoxIsFilledInOrder()
{
    // The "old" item proves that filling replaces the existing items instead of appending to them.
    QComboBox cmb;
    cmb.addItem("old");
    FillFindOpCombo(&cmb, 0);
    QCOMPARE(cmb.count(), 4);
    QCOMPARE(cmb.itemText(0), QString("*s*: 검색어를 포함"));
    QCOMPARE(cmb.itemText(1), QString("s* : 검색어로 시작"));
    QCOMPARE(cmb.itemText(2), QString("*s : 검색어로 끝남"));
    QCOMPARE(cmb.itemText(3), QString("=  : 검색어와 일치"));
    QCOMPARE(cmb.currentIndex(), 0);
    QCOMPARE(FindOpCode(cmb.itemText(3)), QString("="));
    // Index 4 is past the four items, so nothing is selected.
    FillFindOpCombo(&cmb, 4);
    QCOMPARE(cmb.count(), 4);
    QCOMPARE(cmb.currentIndex(), -1);

    // The program's own drop-down gets the same items.
    HCCombo hc;
    hc.AddItem("old");
    FillFindOpCombo(&hc, 0);
    QCOMPARE(hc.listCount(), 4);
    QCOMPARE(hc.listIndex(), 0);
    QCOMPARE(hc.text(), QString("*s*: 검색어를 포함"));
    FillFindOpCombo(&hc, 4);
    QCOMPARE(hc.listIndex(), -1);
}

void TestSearchCond::chooserBuildsTheConditionOfTickedFields()
{
    std::unique_ptr<FrmFindFldList> f(driverPicker());
    QCOMPARE(f->SelCount(), 2);
    // The ticked fields' conditions are joined by OR with no outer parentheses, each built with
    // its own default operator.
    QCOMPARE(f->GetSQL("kim"), QString("code = 'kim' OR name LIKE '%kim%' ESCAPE '\\'"));
    QCOMPARE(codesWhere(f->GetSQL("kim")), QStringList{"D07"});
    // Ticks set before the chooser was ever shown are not stored.
    QCOMPARE(stored("FBDriv_sel_0"), QString("<none>"));

    // Only the telephone field: a long word is written as a telephone number.
    m_app->settings().save("Tessara", "Config", "FBDriv_sel_0", "0");
    m_app->settings().save("Tessara", "Config", "FBDriv_sel_1", "0");
    m_app->settings().save("Tessara", "Config", "FBDriv_sel_2", "1");
    f.reset(driverPicker());
    QCOMPARE(f->SelCount(), 1);
    // The ten digits 0001234567 become 000-123-4567. 021234567 also finds D01, whose number is
    // stored with hyphens, so it too is rewritten. The short word 2222 is left as typed.
    QCOMPARE(f->GetSQL("0001234567"),
             QString("(telno LIKE '%000-123-4567' ESCAPE '\\' OR hpno LIKE '%000-123-4567' ESCAPE '\\')"));
    QCOMPARE(codesWhere(f->GetSQL("0001234567")), QStringList{"D07"});
    QCOMPARE(codesWhere(f->GetSQL("021234567")), QStringList{"D01"});
    QCOMPARE(f->GetSQL("2222"),
             QString("(telno LIKE '%2222' ESCAPE '\\' OR hpno LIKE '%2222' ESCAPE '\\')"));

    m_app->settings().save("Tessara", "Config", "FBDriv_sel_2", "0");
    f.reset(driverPicker());
    QCOMPARE(f->SelCount(), 0);
    // With nothing ticked, SelCount is 0 and GetSQL returns an empty string.
    QCOMPARE(f->GetSQL("kim"), QString());
}

void TestSearchCond::chooserKeepsTheUsersChoicesAndIgnoresForeignOperators()
{
    auto& s = m_app->settings();
    s.save("Tessara", "Config", "FBDriv_sel_1", "0");       // the user unticked a default
    s.save("Tessara", "Config", "FBDriv_sel_3", "1");
    // The s* operator stored for field 1 is accepted. Field 3's stored text is no known operator,
    // so field 3 keeps its default *s*.
    s.save("Tessara", "Config", "FBDriv_sel_1_OP", "s*");
    s.save("Tessara", "Config", "FBDriv_sel_3_OP", "*s*' OR 1=1 --");
    std::unique_ptr<FrmFindFldList> f(driverPicker());
    QVERIFY(f->isTicked(0));
    QVERIFY(!f->isTicked(1));
    QVERIFY(f->isTicked(3));
    QCOMPARE(f->opCode(1), QString("s*"));
    QCOMPARE(f->opCode(3), QString("*s*"));
    QVERIFY(!f->chkAll->isChecked());
    // Field 1 is unticked, so its stored operator does not appear. Only code and addr2 make up the
    // condition.
    QCOMPARE(f->GetSQL("x"),
             QString("code = 'x' OR addr2 LIKE '%x%' ESCAPE '\\'"));

    // When all five ticks are stored, chkAll reads as checked when the chooser is built.
    for (int i = 0; i < 5; ++i)
        s.save("Tessara", "Config", QString("FBDriv_sel_%1").arg(i), "1");
    f.reset(driverPicker());
    QVERIFY(f->chkAll->isChecked());
}

void TestSearchCond::chooserStoresWhatTheUserChangesWhileShown()
{
    std::unique_ptr<FrmFindFldList> f(driverPicker());
    QCOMPARE(f->windowTitle(), QString("검색범위 선택"));
    // The window has no close button, so btnClose is the only way to close it.
    QVERIFY(!(f->windowFlags() & Qt::WindowCloseButtonHint));
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));

    // Highlighting a field shows its operator, storing nothing.
    f->lstFindFld->setCurrentRow(0);
    // Index 3 is the = item and index 2 is the *s item, matching each field's default operator.
    QCOMPARE(f->cmbFindOP->currentIndex(), 3);
    f->lstFindFld->setCurrentRow(2);
    QCOMPARE(f->cmbFindOP->currentIndex(), 2);
    QCOMPARE(stored("FBDriv_sel_2_OP"), QString("<none>"));

    // Space ticks the highlighted field.
    f->lstFindFld->setFocus();
    QTest::keyClick(f->lstFindFld, Qt::Key_Space);
    QVERIFY(f->isTicked(2));
    QCOMPARE(stored("FBDriv_sel_2"), QString("1"));

    // Choosing an operator gives it to the highlighted field at once.
    f->cmbFindOP->setFocus();
    // Down moves the combo from index 2 to index 3, which is =. The new operator is applied to
    // field 2 and stored at once.
    QTest::keyClick(f->cmbFindOP, Qt::Key_Down);
    QCOMPARE(f->opCode(2), QString("="));
    QCOMPARE(stored("FBDriv_sel_2_OP"), QString("="));

    // The all-box ticks every field and stores those it changed.
    QTest::mouseClick(f->chkAll, Qt::LeftButton, {}, QPoint(6, f->chkAll->height() / 2));
    QCOMPARE(f->SelCount(), 5);
    // Field 0 was already ticked by default, so the all-box did not change it and nothing was
    // written for it.
    QCOMPARE(stored("FBDriv_sel_0"), QString("<none>"));   // ticked by default already
    QCOMPARE(stored("FBDriv_sel_3"), QString("1"));
    QCOMPARE(stored("FBDriv_sel_4"), QString("1"));
    QTest::mouseClick(f->chkAll, Qt::LeftButton, {}, QPoint(6, f->chkAll->height() / 2));
    QCOMPARE(f->SelCount(), 0);
    // Unticking everything changes all five fields, so all five keys now hold "0".
    for (int i = 0; i < 5; ++i)
        QCOMPARE(stored(QString("FBDriv_sel_%1").arg(i)), QString("0"));

    QTest::mouseClick(f->btnClose, Qt::LeftButton);
    QVERIFY(!f->isVisible());

    // A new chooser for the same picker shows the user's choice.
    std::unique_ptr<FrmFindFldList> again(driverPicker());
    QCOMPARE(again->SelCount(), 0);
    QCOMPARE(again->opCode(2), QString("="));
}

QTEST_MAIN(TestSearchCond)
#include "test_searchcond.moc"
