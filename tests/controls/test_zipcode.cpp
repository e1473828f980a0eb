/*
 * Drives the postal-code lookup end to end: SetZipAddress and FindZipCode against a database file
 * rebuilt for each test, and the frmZipcode dialog by keys and clicks. init creates a fresh
 * TestApp, whose message log, settings and launcher record the tests use, then the database and a
 * window with code, address and next boxes; cleanup releases the shared lookup connection before
 * both are destroyed. Because the dialog is modal, onDialog queues a callback that runs inside its
 * event loop, and m_dialogSeen shows whether that callback finished.
 */
#include "controls/HCText.h"
#include "support/TestApp.h"

#include "core/db/DatabaseCreator.h"
#include "controls/zipcode/frmZipcode.h"
#include "platform/Launcher.h"
#include "platform/Settings.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

// The postal-code lookup over a small fixture directory: 0, 1 and many
// matches, codes with and without hyphens, quotes, the dialog's keys and
// buttons, a missing directory, and the connection opened again after the
// download command.
class TestZipcode : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<TestApp>();
        // Rows are inserted out of code order, so the sorted list in
        // severalMatchesAreChosenInTheDialog shows the lookup sorts; the row with an empty code is
        // the one noMatchAndAMatchWithoutCode looks up.
        makePostDb({{"135082", "서울", "강남구", "역삼2동", ""},
                    {"135080", "서울", "강남구", "역삼동", "1~100"},
                    {"135081", "서울", "강남구", "역삼1동", ""},
                    {"100011", "서울", "중구", "을지로1가", ""},
                    {"612020", "부산", "해운대구", "우동", ""},
                    {"06236", "서울", "강남구", "테헤란동", ""},
                    {"999999", "경기", "파주시", "O'동", ""},
                    {"", "경기", "파주시", "빈코드동", ""}});
        m_window = std::make_unique<QWidget>();
        m_code = new HCText(m_window.get());
        m_addr = new HCText(m_window.get());
        m_next = new QLineEdit(m_window.get());
        m_code->move(0, 0);
        m_addr->move(0, 30);
        m_next->move(0, 60);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup()
    {
        // The connection goes first; the next init deletes and recreates the database file.
        ReleaseZipcodeConnection();
        m_window.reset();
        m_app.reset();
    }

    void singleMatchFillsTheBoxesWithoutAWindow_data();
    void singleMatchFillsTheBoxesWithoutAWindow();
    void severalMatchesAreChosenInTheDialog();
    void emptyCodeOpensAnEmptyListAndEscChangesNothing();
    void noMatchAndAMatchWithoutCode();
    void dialogKeysAndButtons();
    void missingDirectoryIsReportedAndFoundLater();
    void emptyDirectoryIsSaidToBeEmpty();
    void downloadLetsTheFileGoAndTheNextLookupOpensItAgain();
    void downloadOpensOnlyAWebAddress();

private:
    QString postPath() const { return m_app->path("DBS/dbPost.db"); }
    void makePostDb(const QList<QStringList>& rows)
    {
        // Each call starts from the schema script with an empty Post table; every row needs five
        // entries, bound to ZIPCODE, SIDO, GUGUN, DONG and BUNJI in that order, and an empty list
        // leaves the table empty.
        QFile::remove(postPath());
        DatabaseCreator::create(postPath(), schemaDir() + "/post_schema.sql");
        auto c = Connection::open(postPath());
        for (const QStringList& r : rows)
            c->exec("INSERT INTO Post (ZIPCODE, SIDO, GUGUN, DONG, BUNJI) VALUES (?, ?, ?, ?, ?)",
                    {r[0], r[1], r[2], r[3], r[4]});
    }
    // Runs f on the dialog once it is shown modally.
    void onDialog(std::function<void(frmZipcode*)> f)
    {
        // The zero-delay timer is queued before the call that opens the dialog and fires from the
        // dialog's own event loop, which is why the active modal widget is the dialog.
        QTimer::singleShot(0, this, [this, f] {
            auto* d = qobject_cast<frmZipcode*>(QApplication::activeModalWidget());
            QVERIFY(d);
            // Waits until the dialog has placed its initial focus, in the list or the search box.
            QTRY_VERIFY(d->spList->hasFocus() || d->txtInput->hasFocus());
            f(d);
            // A failed check inside f returns from the lambda early, so the flag stays false and
            // the test's own check of it fails.
            m_dialogSeen = true;
        });
    }

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<QWidget> m_window;
    HCText* m_code = nullptr;
    HCText* m_addr = nullptr;
    QLineEdit* m_next = nullptr;
    // Set only by a completed onDialog callback; the single-match test checks it stays false.
    bool m_dialogSeen = false;
};

void TestZipcode::singleMatchFillsTheBoxesWithoutAWindow_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("address");
    // Six-digit codes come back as 3-3 with a hyphen whether typed with one or not, five-digit
    // codes stay as they are, and the address joins SIDO, GUGUN and DONG with spaces.
    QTest::newRow("town prefix") << "을지" << "100-011" << "서울 중구 을지로1가";
    QTest::newRow("code digits") << "612020" << "612-020" << "부산 해운대구 우동";
    QTest::newRow("code with hyphen") << "612-020" << "612-020" << "부산 해운대구 우동";
    QTest::newRow("five-digit code") << "06236" << "06236" << "서울 강남구 테헤란동";
    QTest::newRow("quote in the word") << "O'" << "999-999" << "경기 파주시 O'동";
}

void TestZipcode::singleMatchFillsTheBoxesWithoutAWindow()
{
    QFETCH(QString, word);
    QFETCH(QString, code);
    QFETCH(QString, address);
    m_code->setText(word);
    m_addr->setText("old");
    SetZipAddress(m_code, m_addr, m_next);
    QCOMPARE(m_code->text(), code);
    QCOMPARE(m_addr->text(), address);
    // One match needs no dialog: focus moves straight to the next box and nothing is shown.
    QVERIFY(m_next->hasFocus());
    QCOMPARE(m_app->messages().count(), 0);
    QVERIFY(!m_dialogSeen);
}

void TestZipcode::severalMatchesAreChosenInTheDialog()
{
    QStringList codes;
    onDialog([&](frmZipcode* d) {
        QVERIFY(d->spList->hasFocus());
        const GridStore& g = d->spList->store();
        for (int r = 1; r <= g.maxRows(); ++r)
            codes << g.text(1, r);
        // The list opens on the first row, 135080; two Down keys reach the third, 135082, so the
        // code box gets 135-082 and the address ends in 역삼2동.
        QTest::keyClick(d->spList, Qt::Key_Down);
        QTest::keyClick(d->spList, Qt::Key_Down);
        QTest::keyClick(d->spList, Qt::Key_Return);
    });
    m_code->setText("역삼");
    SetZipAddress(m_code, m_addr, m_next);
    QVERIFY(m_dialogSeen);
    QCOMPARE(codes, (QStringList{"135080", "135081", "135082"}));
    QCOMPARE(m_code->text(), QString("135-082"));
    QCOMPARE(m_addr->text(), QString("서울 강남구 역삼2동"));
    QCOMPARE(m_window->focusWidget(), m_next);   // it gets the focus when its window is active again
}

void TestZipcode::emptyCodeOpensAnEmptyListAndEscChangesNothing()
{
    onDialog([](frmZipcode* d) {
        QCOMPARE(d->windowTitle(), QString("우편번호 검색"));
        QCOMPARE(d->spList->store().maxRows(), 0);
        QVERIFY(d->txtInput->hasFocus());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    m_addr->setText("그대로");
    // Focus is put on the next box first, to show that a cancelled dialog sends it back to the
    // code box's inner text box instead.
    m_next->setFocus();
    SetZipAddress(m_code, m_addr, m_next);
    QVERIFY(m_dialogSeen);
    QCOMPARE(m_code->text(), QString());
    QCOMPARE(m_addr->text(), QString("그대로"));
    QCOMPARE(m_window->focusWidget(), m_code->txtBox());
    QCOMPARE(m_app->messages().count(), 0);
}

void TestZipcode::noMatchAndAMatchWithoutCode()
{
    QString code = "x", address = "y";
    // A miss returns false, shows the not-found message and leaves both output strings as they
    // were.
    QVERIFY(!FindZipCode("없는동", code, address));
    QCOMPARE(m_app->messages().last().text, QString("해당 주소를 찾을 수 없습니다."));
    QCOMPARE(code, QString("x"));

    m_app->messages().clear();
    m_code->setText("빈코드");
    // The town matches but its code is empty: a data-problem message comes before the not-found
    // one, the typed word stays in the code box and focus returns to it.
    SetZipAddress(m_code, m_addr, m_next);
    const auto shown = m_app->messages().shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text, QString("데이터에 문제가 있어 우편번호를 찾을 수 없습니다."));
    QCOMPARE(shown[1].text, QString("해당 주소를 찾을 수 없습니다."));
    QCOMPARE(m_code->text(), QString("빈코드"));
    QVERIFY(m_code->txtBox()->hasFocus());
}

void TestZipcode::dialogKeysAndButtons()
{
    // The main window is hidden so the dialog, shown modelessly here, can become the active
    // window.
    m_window->hide();
    frmZipcode d;
    QCOMPARE(d.InitForm(QString()), quint8(2));
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    auto& msgs = m_app->messages();

    // Enter in an empty search box, then a word with no town.
    d.txtInput->setFocus();
    QTest::keyClick(d.txtInput, Qt::Key_Return);
    QCOMPARE(msgs.last().text, QString("검색어를 입력하세요."));
    d.txtInput->setText("xyz");
    QTest::keyClick(d.txtInput, Qt::Key_Return);
    QCOMPARE(msgs.last().text, QString("'xyz' 를 찾을 수 없습니다."));
    QVERIFY(d.txtInput->hasFocus());
    // Select with no row picked only warns; the dialog stays open.
    QTest::mouseClick(d.btnSel, Qt::LeftButton);
    QCOMPARE(msgs.last().text, QString("리스트에서 선택하세요."));
    QVERIFY(d.isVisible());

    // A found word puts the focus in the list; F3 brings it back.
    d.txtInput->setText("역삼");
    QTest::keyClick(d.txtInput, Qt::Key_Return);
    QCOMPARE(d.spList->store().maxRows(), 3);
    QVERIFY(d.spList->hasFocus());
    QTest::keyClick(d.spList, Qt::Key_F3);
    QVERIFY(d.txtInput->hasFocus());
    QTRY_COMPARE(d.txtInput->selectedText(), QString("역삼"));

    // A double click on the second row takes it.
    GridView* g = d.spList;
    // The view's model index is 0-based, so row 1 is the second grid row, 135081.
    const QRect cell = g->visualRect(g->model()->index(1, 0));
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(!d.isVisible());
    QCOMPARE(d.Post(), QString("135-081"));
    QCOMPARE(d.Addr(), QString("서울 강남구 역삼1동"));
    // Only the three warnings above were shown; the successful search and the pick add none.
    QCOMPARE(msgs.count(), 3);
}

void TestZipcode::missingDirectoryIsReportedAndFoundLater()
{
    // With the file gone, one lookup shows three messages in order: the missing-file warning
    // naming the path, a database error titled MDB 오류, and the usual not-found.
    QVERIFY(QFile::remove(postPath()));
    QString code, address;
    QVERIFY(!FindZipCode("을지", code, address));
    const auto shown = m_app->messages().shown();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0].text, "우편번호 DB를 찾을 수 없습니다.\r\n" + postPath());
    QCOMPARE(shown[0].icon, MsgIcon::Exclamation);
    QVERIFY(shown[1].text.startsWith("Data Base MDB가 선언되지 않았습니다.\r"));
    QCOMPARE(shown[1].title, QString("MDB 오류"));
    QCOMPARE(shown[2].text, QString("해당 주소를 찾을 수 없습니다."));

    // Once the file is there, the next lookup finds it.
    makePostDb({{"100011", "서울", "중구", "을지로1가", ""}});
    m_app->messages().clear();
    // A failed open leaves nothing that blocks the next lookup, which opens the new file and stays
    // silent.
    QVERIFY(FindZipCode("을지", code, address));
    QCOMPARE(code, QString("100-011"));
    QCOMPARE(m_app->messages().count(), 0);
}

void TestZipcode::emptyDirectoryIsSaidToBeEmpty()
{
    // The directory as a new installation ships it: the table without rows.
    makePostDb({});
    const QString empty = "우편번호 목록(DBS/dbPost.db)이 비어 있습니다.\r\n"
                          "\"최신 우편번호 다운로드\"로 받은 우편번호 파일로 바꾼 뒤 다시 검색하십시오.";
    QString code, address;
    // An empty table gets one message of its own, naming the file and the download command,
    // instead of the not-found one; the dialog's search shows the same text.
    QVERIFY(!FindZipCode("을지", code, address));
    QCOMPARE(m_app->messages().count(), 1);
    QCOMPARE(m_app->messages().last().text, empty);

    m_window->hide();
    frmZipcode d;
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.txtInput->setText("역삼");
    QTest::keyClick(d.txtInput, Qt::Key_Return);
    QCOMPARE(m_app->messages().last().text, empty);
}

void TestZipcode::downloadLetsTheFileGoAndTheNextLookupOpensItAgain()
{
    m_app->settings().save("Tessara", "Config", "PostDB_URL", "https://example.com/dbPost.zip");
    QString code, address;
    // This lookup leaves the shared connection open, so the later success after the file is
    // rewritten shows that the download step let the connection go.
    QVERIFY(FindZipCode("을지", code, address));   // the connection is open now

    onDialog([this](frmZipcode* d) {
        m_app->messages().queueAnswer(MsgYes);
        QTest::mouseClick(d->btnDBUpdate, Qt::LeftButton);
    });
    // An empty word opens the dialog; nothing is picked, so the call returns false.
    QVERIFY(!FindZipCode(QString(), code, address));
    QVERIFY(m_dialogSeen);
    const MessageRequest q = m_app->messages().last();
    QCOMPARE(q.text, QString("정말 최신 우편번호를 다운로드 하시겠습니까?"));
    QCOMPARE(q.defaultButton, 1);   // No
    QCOMPARE(m_app->launcher().opened, QStringList{"https://example.com/dbPost.zip"});

    // The user puts the new directory in place; the next lookup reads it.
    makePostDb({{"413120", "경기", "파주시", "새동", ""}});
    m_app->messages().clear();
    QVERIFY(FindZipCode("새동", code, address));
    QCOMPARE(code, QString("413-120"));
    QCOMPARE(address, QString("경기 파주시 새동"));
    QCOMPARE(m_app->messages().count(), 0);
}

void TestZipcode::downloadOpensOnlyAWebAddress()
{
    // A URL with a non-web scheme is refused after the Yes: nothing is launched, a message names
    // the URL, and the dialog stays until Esc closes it.
    m_app->settings().save("Tessara", "Config", "PostDB_URL", "file:///etc/passwd");
    QString code, address;
    onDialog([this](frmZipcode* d) {
        m_app->messages().queueAnswer(MsgYes);
        QTest::mouseClick(d->btnDBUpdate, Qt::LeftButton);
        QVERIFY(d->isVisible());   // refused: the dialog stays
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QVERIFY(!FindZipCode(QString(), code, address));
    QVERIFY(m_dialogSeen);
    QVERIFY(m_app->launcher().opened.isEmpty());
    QCOMPARE(m_app->messages().last().text, QString("웹 주소가 올바르지 않습니다.\r\nfile:///etc/passwd"));
}

QTEST_MAIN(TestZipcode)
#include "test_zipcode.moc"
