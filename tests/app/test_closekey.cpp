#include "masterdata/MasterFixture.h"
#include "support/CloseLeftOpen.h"
#include "support/Typist.h"
#include "vouchers/TripWindowFixture.h"

#include "app/backup/Backup.h"
#include "app/mainwindow/frmMain.h"
#include "core/db/DataAccess.h"
#include "gridservices/LayoutFiles.h"
#include "masterdata/lists/MasterDataWindows.h"
#include "masterdata/lists/MasterListWindow.h"
#include "masterdata/routes/FBRute_save.h"
#include "masterdata/routes/RouteStopRows.h"

#include <QFile>
#include <QPointer>
#include <QtTest>

namespace {
const QKeySequence AltF4(Qt::ALT | Qt::Key_F4);

// How often the exit box ("데이터 백업") was shown.
class ExitBoxes : public QObject {
public:
    ExitBoxes() { qApp->installEventFilter(this); }
    ~ExitBoxes() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        shown += e->type() == QEvent::Show && !e->spontaneous() && qobject_cast<frmMsgBackUp*>(o);
        return false;
    }
};
}

// Alt+F4 that reaches the program (no window manager takes it) closes the
// window that has the keyboard, as a window manager's close does, and
// Ctrl+F4 the active child window, as its close box does; neither runs F4's
// deletes: on the stop list in the main window, on a trip voucher's line,
// in the route dialog.
class TestCloseKey : public QObject, public TripWindowFixture {
    Q_OBJECT
private slots:
    void cleanup()
    {
        delete m_program;
        closeTripWindow();
    }

    void altF4OnTheStopListAsksAboutTheBackup_data()
    {
        QTest::addColumn<QKeySequence>("chord");
        QTest::addColumn<QKeySequence>("answer");
        QTest::addColumn<bool>("closed");
        // The exit box's default, 하드백업: the backup starts, the program ends.
        QTest::newRow("Enter") << AltF4 << QKeySequence(Qt::Key_Return) << true;
        // The exit box's own close box: the program stays.
        QTest::newRow("Alt+F4 again") << AltF4 << AltF4 << false;
        QTest::newRow("Alt+Shift+F4, Enter") << QKeySequence("Alt+Shift+F4") << QKeySequence(Qt::Key_Return)
                                             << true;
    }
    // The clerk on a stop of the list in the main window: F4 with Alt asks
    // about the backup as the main window's close does, and no stop goes.
    void altF4OnTheStopListAsksAboutTheBackup()
    {
        QFETCH(QKeySequence, chord);
        QFETCH(QKeySequence, answer);
        QFETCH(bool, closed);
        MasterListWindow* list = openStopList();
        QVERIFY(list);

        const CloseLeftOpen leftOpen;
        const ExitBoxes exitBoxes;
        Typist keys;
        keys.queueKey(chord).queueKey(answer);
        QVERIFY(keys.drain());
        if (closed)
            QVERIFY(m_app->openMainDb());   // the program closed its database as it ended
        QCOMPARE(GetRecordCount("station"), 3L);
        QCOMPARE(m_app->messages().count(), 0);   // no question to delete
        QCOMPARE(exitBoxes.shown, 1);
        QCOMPARE(m_program->isVisible(), !closed);
        QCOMPARE(m_app->launcher().started.size(), closed ? 1 : 0);
    }

    void ctrlF4ClosesTheStopList_data()
    {
        QTest::addColumn<QKeySequence>("chord");
        QTest::newRow("Ctrl+F4") << QKeySequence("Ctrl+F4");
        QTest::newRow("Ctrl+Shift+F4") << QKeySequence("Ctrl+Shift+F4");
    }
    // The clerk on a stop of the list, the list moved: Ctrl+F4 then Enter
    // closes the list as its close button does, its layout saved, and no
    // stop goes; the program stays without asking about the backup.
    void ctrlF4ClosesTheStopList()
    {
        QFETCH(QKeySequence, chord);
        MasterListWindow* list = openStopList();
        QVERIFY(list);
        FormFrame(list)->move(FormFrame(list)->pos() + QPoint(30, 20));
        QCoreApplication::processEvents();

        const CloseLeftOpen leftOpen;
        const ExitBoxes exitBoxes;
        Typist keys;
        keys.queueKey(chord).queueKey(QKeySequence(Qt::Key_Return));
        QVERIFY(keys.drain());
        QCOMPARE(GetRecordCount("station"), 3L);
        QCOMPARE(m_app->messages().count(), 0);
        QVERIFY(!IsFormLoaded(QStringLiteral("FBStop_admin")));
        QVERIFY(QFile::exists(FormIniPath(QStringLiteral("FBStop_admin"))));
        QCOMPARE(exitBoxes.shown, 0);
        QVERIFY(m_program->isVisible());
    }

    void closeChordOnAVoucherLineDeletesNothing_data()
    {
        QTest::addColumn<QKeySequence>("chord");
        QTest::addColumn<bool>("mainClosed");   // else the voucher's window alone
        QTest::newRow("Alt+F4") << AltF4 << true;
        QTest::newRow("Alt+Shift+F4") << QKeySequence("Alt+Shift+F4") << true;
        QTest::newRow("Ctrl+F4") << QKeySequence("Ctrl+F4") << false;
        QTest::newRow("Ctrl+Shift+F4") << QKeySequence("Ctrl+Shift+F4") << false;
    }
    // The clerk typing a fare into a stored line of a trip voucher: the
    // chord then Enter deletes no line, and the window closes as by its
    // close box, the fare stored as the edit ends.
    void closeChordOnAVoucherLineDeletesNothing()
    {
        QFETCH(QKeySequence, chord);
        QFETCH(bool, mainClosed);
        openTripWindow();
        const long sno = typeFirstStop();
        QVERIFY(sno > 0);
        m_w->spList->store().setActiveCell(TripCol::Price, 1);
        QCoreApplication::processEvents();
        QVERIFY(editor());
        QVERIFY(Typist::now(QStringLiteral("1200")));
        m_app->messages().clear();

        const CloseLeftOpen leftOpen;
        Typist keys;
        keys.queueKey(chord).queue(QStringLiteral("\n"));
        QVERIFY(keys.drain());
        QCOMPARE(storedLines(sno), QStringList{"1 S1 08:00 1200 0 0 0 0"});
        QCOMPARE(m_app->messages().count(), 0);
        QCOMPARE(m_main->window().isVisible(), !mainClosed);
        QCOMPARE(IsFormLoaded(QStringLiteral("FSSale_save")), mainClosed);
    }

    // A date that is no date being typed into the voucher's date box: Alt+F4
    // closes as the close box does, without the box's check, and stores
    // nothing.
    void altF4ClosesOverADateThatIsNoDate()
    {
        openTripWindow();
        m_w->hdField0->meDate()->setFocus();
        m_w->hdField0->meDate()->selectAll();
        QVERIFY(Typist::now(QStringLiteral("20261399")));
        m_app->messages().clear();

        const CloseLeftOpen leftOpen;
        QVERIFY(Typist::now(AltF4));
        QCOMPARE(m_app->messages().count(), 0);
        QVERIFY(!m_main->window().isVisible());
        QCOMPARE(GetRecordCount("sale_m"), 0L);
    }

    void closeChordClosesTheRouteDialogAsItsCloseBox_data()
    {
        QTest::addColumn<QKeySequence>("chord");
        for (const char* chord : {"Alt+F4", "Alt+Shift+F4", "Ctrl+F4"})
            QTest::newRow(chord) << QKeySequence(chord);
    }
    // The route dialog, the clerk on a stop row (where F4 deletes the row):
    // Alt+F4 closes the dialog as its close box does, and the row stays.
    // Ctrl+F4 closes the dialog too: it is the window the clerk works in.
    void closeChordClosesTheRouteDialogAsItsCloseBox()
    {
        QFETCH(QKeySequence, chord);
        m_app = openMasterApp();
        QVERIFY(m_app);
        ExecSQL("INSERT INTO course_d (mno, seq, stcode, stime) VALUES (1, 1, '01', '08:00'), (1, 2, '02', '08:30')");
        FBRute_save dialog;
        dialog.SetFormMode(2, nullptr, QStringLiteral("1"));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.spList->setFocus();
        dialog.spList->store().setActiveCell(RouteStopRows::Code, 1);
        QCoreApplication::processEvents();

        const CloseLeftOpen leftOpen;
        QVERIFY(Typist::now(chord));
        QCOMPARE(dialog.stops().stopCount(), 2);
        QCOMPARE(m_app->messages().count(), 0);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

private:
    // The program's main window over stops 01, 02 and 03, their list open
    // from the menu and the clerk on its second row; null if it did not
    // open.
    MasterListWindow* openStopList()
    {
        m_app = std::make_unique<TestApp>();
        if (!m_app->openMainDb())
            return nullptr;
        app().gUserCode = QStringLiteral("00");
        if (!writeFile(m_app->path(QStringLiteral("Nimbrel.exe")))
            || !writeFile(m_app->path(QStringLiteral("Brisvel.EXE"))))
            return nullptr;
        ExecSQL("INSERT INTO station (code, stname) VALUES ('01', '역전'), ('02', '시장'), ('03', '터미널')");
        RegisterMasterDataForms();
        RegisterMasterDataWindows();
        m_program = new frmMain;
        m_program->resize(1200, 800);
        m_program->show();
        QApplication::setActiveWindow(m_program);
        if (!QTest::qWaitForWindowActive(m_program))
            return nullptr;
        m_program->action(QStringLiteral("mnu1_1(30)"))->trigger();
        auto* list = qobject_cast<MasterListWindow*>(FormRegistry::instance().loadedInstance("FBStop_admin"));
        if (!list)
            return nullptr;
        list->spList->setFocus();
        list->spList->store().setActiveCell(1, 2);
        QCoreApplication::processEvents();
        return list;
    }

    QPointer<frmMain> m_program;
};

QTEST_MAIN(TestCloseKey)
#include "test_closekey.moc"
