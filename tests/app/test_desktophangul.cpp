#include "app/MasterDataDesktop.h"
#include "support/CloseLeftOpen.h"

#include "masterdata/lists/MasterListWindow.h"

#include <QApplication>
#include <QTest>

// Korean typed through the desktop's input method (ibus with its Hangul
// engine) on a real X server with a window manager, also held up: every
// syllable reaches the box it was typed for, once.
class TestDesktopHangul : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void stopTypedInHangulAtOnceAfterAdd_data();
    void stopTypedInHangulAtOnceAfterAdd();

private:
    MasterDataDesktop m_desktop;
};

void TestDesktopHangul::init()
{
    QVERIFY(m_desktop.open());
}

void TestDesktopHangul::cleanup()
{
    m_desktop.close();
}

void TestDesktopHangul::stopTypedInHangulAtOnceAfterAdd_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("holdWindowManager");
    for (int delay : {10, 40})
        QTest::addRow("%d ms", delay) << delay << false;
    // The input method's answers crossed the keys sent on in some runs out
    // of six: a few runs each.
    for (int run = 1; run <= 4; ++run)
        QTest::addRow("window manager held, %d", run) << 40 << true;
}

// 추가 by F2; Hangul mode on, a name (대전역) and a remark (비고) typed at
// once into the dialog as it opens, F2 to store, Alt+C to close.
void TestDesktopHangul::stopTypedInHangulAtOnceAfterAdd()
{
    QFETCH(int, delayMs);
    QFETCH(bool, holdWindowManager);
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha')");
    auto* w = openForm<MasterListWindow>("FBStop_admin");
    QVERIFY(w);
    QTRY_VERIFY(w->isAncestorOf(QApplication::focusWidget()));
    CloseLeftOpen leftOpen(10000);
    const QStringList keys = QStringList{"F2", "shift+space"} + keyNames("eowjsdur\tqlrh")
                             + QStringList{"F2", "shift+space", "alt+c"};
    QVERIFY(XDesktop::current()->type(keys, delayMs, holdWindowManager));
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    QCOMPARE(GetSQLValue("SELECT stname || '|' || bigo FROM station WHERE code <> '01'").toString(),
             QString("대전역|비고"));
}

TESSARA_DESKTOP_TEST_MAIN_WITH(TestDesktopHangul, Hangul)
#include "test_desktophangul.moc"
