#include "masterdata/MasterFixture.h"
#include "support/CloseLeftOpen.h"
#include "support/Typist.h"
#include "vouchers/TripWindowFixture.h"

#include "app/backup/Backup.h"
#include "app/mainwindow/frmMain.h"
#include "core/db/DataAccess.h"
#include "masterdata/lists/MasterDataWindows.h"
#include "masterdata/lists/MasterListWindow.h"
#include "masterdata/routes/FBRute_save.h"
#include "masterdata/routes/RouteStopRows.h"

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
// window that has the keyboard, as a window manager's close does, and runs
// none of F4's deletes: on the stop list in the main window, on a trip
// voucher's line, in the route dialog.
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
        QTest::addColumn<QKeySequence>("answer");
        QTest::addColumn<bool>("closed");
        // The exit box's default, 하드백업: the backup starts, the program ends.
        QTest::newRow("Enter") << QKeySequence(Qt::Key_Return) << true;
        // The exit box's own close box: the program stays.
        QTest::newRow("Alt+F4 again") << AltF4 << false;
    }
    // The clerk on a stop of the list in the main window: Alt+F4 asks about
    // the backup as the main window's close does, and no stop goes.
    void altF4OnTheStopListAsksAboutTheBackup()
    {
        QFETCH(QKeySequence, answer);
        QFETCH(bool, closed);
        m_app = std::make_unique<TestApp>();
        QVERIFY(m_app->openMainDb());
        app().gUserCode = QStringLiteral("00");
        QVERIFY(writeFile(m_app->path(QStringLiteral("Nimbrel.exe"))));
        QVERIFY(writeFile(m_app->path(QStringLiteral("Brisvel.EXE"))));
        ExecSQL("INSERT INTO station (code, stname) VALUES ('01', '역전'), ('02', '시장'), ('03', '터미널')");
        RegisterMasterDataForms();
        RegisterMasterDataWindows();
        m_program = new frmMain;
        m_program->resize(1200, 800);
        m_program->show();
        QApplication::setActiveWindow(m_program);
        QVERIFY(QTest::qWaitForWindowActive(m_program));
        m_program->action(QStringLiteral("mnu1_1(30)"))->trigger();
        auto* list = qobject_cast<MasterListWindow*>(FormRegistry::instance().loadedInstance("FBStop_admin"));
        QVERIFY(list);
        list->spList->setFocus();
        list->spList->store().setActiveCell(1, 2);
        QCoreApplication::processEvents();

        const CloseLeftOpen leftOpen;
        const ExitBoxes exitBoxes;
        Typist keys;
        keys.queueKey(AltF4).queueKey(answer);
        QVERIFY(keys.drain());
        if (closed)
            QVERIFY(m_app->openMainDb());   // the program closed its database as it ended
        QCOMPARE(GetRecordCount("station"), 3L);
        QCOMPARE(m_app->messages().count(), 0);   // no question to delete
        QCOMPARE(exitBoxes.shown, 1);
        QCOMPARE(m_program->isVisible(), !closed);
        QCOMPARE(m_app->launcher().started.size(), closed ? 1 : 0);
    }

    // The clerk on a stored line of a trip voucher: Alt+F4 then Enter
    // deletes no line; the main window closes.
    void altF4OnAVoucherLineDeletesNothing()
    {
        openTripWindow();
        const long sno = typeFirstStop();
        QVERIFY(sno > 0);
        m_w->spList->store().setActiveCell(TripCol::Stop, 1);
        QCoreApplication::processEvents();
        m_app->messages().clear();

        const CloseLeftOpen leftOpen;
        Typist keys;
        keys.queueKey(AltF4).queue(QStringLiteral("\n"));
        QVERIFY(keys.drain());
        QCOMPARE(GetRecordCount("sale_d", QStringLiteral("mno = %1").arg(sno)), 1L);
        QCOMPARE(m_app->messages().count(), 0);
        QVERIFY(!m_main->window().isVisible());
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

    // The route dialog, the clerk on a stop row (where F4 deletes the row):
    // Alt+F4 closes the dialog as its close box does, and the row stays.
    void altF4ClosesTheRouteDialogAsItsCloseBox()
    {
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
        QVERIFY(Typist::now(AltF4));
        QCOMPARE(dialog.stops().stopCount(), 2);
        QCOMPARE(m_app->messages().count(), 0);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

private:
    QPointer<frmMain> m_program;
};

QTEST_MAIN(TestCloseKey)
#include "test_closekey.moc"
