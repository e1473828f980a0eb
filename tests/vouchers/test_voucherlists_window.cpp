/*
 * Drives the voucher list windows as a user would, through an ExpenseWindowFixture recreated for
 * each test with its main window made active. A list is opened by form name through
 * OpenVoucherList, or from an entry window's F3 key or find button. Keys, clicks and queued
 * answers then go to the list grid spList, the period box hmDate and the buttons. Results are read
 * back from grid cells, the recorded messages and launcher calls, the form registry and the MDI
 * area. Grid cells are addressed column first, then row, with row 0 the header.
 */
#include "ExpenseWindowFixture.h"
#include "support/RealMessageBoxes.h"
#include "support/Typist.h"

#include "controls/DateBox.h"
#include "controls/HCDate.h"
#include "controls/HCTerm.h"
#include "gridservices/LayoutFiles.h"
#include "platform/Twips.h"
#include "platform/widgets/PictureButton.h"
#include "platform/grid/GridView.h"
#include "vouchers/VoucherEntry.h"
#include "vouchers/VoucherForms.h"
#include "vouchers/lists/VoucherListWindow.h"
#include "vouchers/trip/FSSale_save.h"
#include "vouchers/lists/VoucherLists.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {
// An entry window of its own kind.
class LongEntry : public QWidget, public VoucherEntry {
    Q_OBJECT
public:
    // Records every voucher number handed over, so a test sees which voucher was shown and how
    // many times.
    void DispData(long ncode) override { shown.append(ncode); }
    QList<long> shown;
};
}

// The voucher list windows: their period, keys, choosing, export and layout.
class TestVoucherListWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<ExpenseWindowFixture> f;

    // Opens the list by form name, then looks up the window of that name through the fixture;
    // callers QVERIFY the result before using it.
    VoucherListWindow* open(const QString& name)
    {
        OpenVoucherList(name);
        return f->window<VoucherListWindow>(name);
    }

private slots:
    void init()
    {
        f = std::make_unique<ExpenseWindowFixture>();
        // The key clicks and focus checks below need the main window to be the active one.
        QApplication::setActiveWindow(&f->main->window());
    }
    void cleanup() { f.reset(); }

    void periodAtLoad_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("caption");
        // The trip list starts on the first of the month and the expense list on the day before;
        // both end on 2026-12-14.
        QTest::newRow("trip: this month") << "FSSale_sel" << "2026-12-01" << "운행전표 검색";
        QTest::newRow("expense: yesterday") << "FSExp_sel" << "2026-12-13" << "여비지출 검색";
    }
    void periodAtLoad()
    {
        QFETCH(QString, name);
        QFETCH(QString, from);
        QFETCH(QString, caption);
        VoucherListWindow* list = open(name);
        QVERIFY(list);
        QCOMPARE(list->hmDate->text1(), from);
        QCOMPARE(list->hmDate->text2(), QString("2026-12-14"));
        QCOMPARE(list->windowTitle(), caption);
        // Opened by the entry window over an empty period: no notice.
        QCOMPARE(f->t->launcher().started.size(), 0);
        list->spList->setFocus();
        QTest::keyClick(list->spList, Qt::Key_F5);
        // F5 pressed on the list does start one, where loading the list did not.
        QCOMPARE(f->t->launcher().started.size(), 1);
        // F3 goes to the period box and opens nothing.
        QTest::keyClick(list->spList, Qt::Key_F3);
        QVERIFY(list->hmDate->isAncestorOf(QApplication::focusWidget()));
        // Still only two forms loaded, so F3 opened no further window.
        QCOMPARE(LoadedForms().size(), 2);
    }

    void periodTypedAtOnceAfterF3_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("trip") << "FSSale_sel";
        QTest::newRow("expense") << "FSExp_sel";
    }
    // F3 from the list, the period typed straight after, F5: both dates are
    // the typed ones, whether the start date had the focus before or not.
    void periodTypedAtOnceAfterF3()
    {
        QFETCH(QString, name);
        ExecSQL("INSERT INTO expense_m (sno, writer, dealdate) VALUES (8, '01', '2026-12-11')");
        ExecSQL("INSERT INTO sale_m (sno, writer, dealdate, csno) VALUES (8, '01', '2026-12-11', 5)");
        VoucherListWindow* list = open(name);
        QVERIFY(list);
        // Both start dates take in the voucher dated 2026-12-11, so row 1's date column shows it
        // on each pass; the second pass begins with the focus the first pass's final F3 left on
        // the start date.
        for (const char* from : {"20261211", "20261210"}) {
            QVERIFY(Typist::now(QKeySequence(Qt::Key_F3)));
            // The tab moves from the start date to the end date, with no pause between the keys.
            QVERIFY(Typist::now(QString(from) + QStringLiteral("\t20261212")));
            QVERIFY(Typist::now(QKeySequence(Qt::Key_F5)));
            QCOMPARE(list->hmDate->text1(), QDate::fromString(from, "yyyyMMdd").toString(Qt::ISODate));
            QCOMPARE(list->hmDate->text2(), QString("2026-12-12"));
            QCOMPARE(list->spList->store().text(1, 1), QString("2026-12-11"));
            // Typed again from the start date itself.
            QVERIFY(Typist::now(QKeySequence(Qt::Key_F3)));
            QVERIFY(list->hmDate->meDate(0)->hasFocus());
        }
    }

    void periodTypedAtOnceAfterTheDateBox_data()
    {
        // The keys after F3 brought the clerk to the start date, "F3" a key
        // of its own: each group queued behind the one before.
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("boxes");
        // 20261340 has month 13; Tab leaves the box and raises the check box, which Enter closes,
        // so one box is counted.
        QTest::newRow("Tab, Enter, the date") << QStringList{"20261340\t", "\n", "20261209\t"} << 1;
        QTest::newRow("Tab, Enter, F3, the date") << QStringList{"20261340\t", "\n", "F3", "20261209\t"} << 1;
        // F3 pressed without leaving the wrong date raises no box, hence 0.
        QTest::newRow("F3 over a wrong date") << QStringList{"20261340", "F3", "20261209\t"} << 0;
    }
    // A start date that does not exist: after the box "날짜입력 확인" (or F3
    // in its place) the corrected date typed at once replaces it.
    void periodTypedAtOnceAfterTheDateBox()
    {
        QFETCH(QStringList, keys);
        QFETCH(int, boxes);
        VoucherListWindow* list = open("FSSale_sel");
        QVERIFY(list);
        RealMessageBoxes shown;
        Typist clerk(40);
        // This first F3 takes the focus from the list to the start date before any group is typed.
        clerk.queueKey(QKeySequence(Qt::Key_F3));
        for (const QString& k : keys)
            k == "F3" ? clerk.queueKey(QKeySequence(Qt::Key_F3)) : clerk.queue(k);
        QVERIFY(clerk.drain());
        QCOMPARE(shown.shown(), boxes);
        QCOMPARE(list->hmDate->text1(), QString("2026-12-09"));
        // The tab that ends the last group leaves the focus on the end date.
        QCOMPARE(QApplication::focusWidget(), list->hmDate->meDate(1));
    }

    void choosingARowWithoutAVoucher_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("trip") << "FSSale_sel" << "리스트에서 자료를 선택하세요.";
        QTest::newRow("expense") << "FSExp_sel" << "리스트에서 자료를 선택하세요.(소계, 합계라인 제외)";
    }
    void choosingARowWithoutAVoucher()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        VoucherListWindow* list = open(name);
        list->btnSel->click();
        // With no rows, both lists give the same message.
        QCOMPARE(f->t->messages().last().text, QString("리스트에서 자료를 선택하세요."));
        // One row with the active cell on it but no voucher behind it: each list now gives its own
        // message and Result stays 0.
        list->spList->store().setMaxRows(1);
        list->spList->store().setActiveCell(1, 1);
        list->btnSel->click();
        QCOMPARE(f->t->messages().last().text, message);
        QCOMPARE(list->Result(), 0);
    }

    void doubleClickOpensTheVoucherAndExportWritesTheList()
    {
        ExecSQL("INSERT INTO expense_m (sno, writer, dealdate) VALUES (8, '01', '2026-12-14')");
        ExecSQL("INSERT INTO expense_d (mno, seq, cacode, dvcode, csno, total) VALUES (8, 1, 'C01', 'D01', 5, 300)");
        VoucherListWindow* list = open("FSExp_sel");
        QCOMPARE(list->spList->store().maxRows(), 1);
        emit list->spList->dblClick(1, 0);   // the header row: nothing
        QVERIFY(!IsFormLoaded("FSExp_save"));
        // Row 1 holds voucher 8, whose number the expense entry window shows in lblCode.
        emit list->spList->dblClick(1, 1);
        auto* w = f->window<FSExp_save>("FSExp_save");
        QVERIFY(w);
        QCOMPARE(w->lblCode->text(), QString("8"));

        // F8 asks before exporting; the queued Yes lets the export write its file, which the
        // launcher is then asked to open.
        f->t->messages().queueAnswer(MsgYes);
        list->spList->setFocus();
        QTest::keyClick(list->spList, Qt::Key_F8);
        QCOMPARE(f->t->launcher().opened.size(), 1);
        QVERIFY(QFile::exists(f->t->launcher().opened.first()));
    }

    void choosingLoadsAClosedEntryWindowFirst()
    {
        ExecSQL("INSERT INTO course_m (sn, csname) VALUES (9, '부산-대구')");
        ExecSQL("INSERT INTO sale_m (sno, writer, dealdate, csno) VALUES (31, '01', '2026-12-02', 9)");
        LongEntry* entry = nullptr;
        // With this factory registered under FSSale_save and no entry window loaded, choosing has
        // to create the entry through it.
        RegisterForm("FSSale_save", [&] {
            entry = new LongEntry;
            entry->setObjectName("FSSale_save");
            return entry;
        });
        VoucherListWindow* list = open("FSSale_sel");
        QCOMPARE(list->spList->store().text(3, 1), QString("부산-대구"));
        // The active cell starts on row 1, so the button picks voucher 31 without any click on the
        // grid.
        list->btnSel->click();
        QVERIFY(entry);
        QVERIFY(IsFormLoaded("FSSale_save"));
        // DispData is called once, with the chosen number.
        QCOMPARE(entry->shown, QList<long>{31});
        QCOMPARE(list->Result(), 31);
        QVERIFY(IsFormLoaded("FSSale_sel"));   // the list stays open
    }

    void tripVoucherRoundTrip()
    {
        ExecSQL("INSERT INTO sale_m (sno, writer, dealdate, csno, cacode, dvcode) "
                "VALUES (12, '01', '2026-12-03', 5, 'C01', 'D01')");
        RegisterVoucherForms();
        FormFocus("FSSale_save");
        auto* entry = f->window<FSSale_save>("FSSale_save");
        QVERIFY(entry);
        // The entry's find button opens the trip list.
        entry->btnFind->click();
        VoucherListWindow* list = f->window<VoucherListWindow>("FSSale_sel");
        QVERIFY(list);
        QCOMPARE(list->spList->store().text(3, 1), QString("서울-대전"));
        // Unloading the entry before Return checks that choosing loads it again and shows voucher
        // 12 there.
        UnloadForm(entry);
        QTest::keyClick(list->spList, Qt::Key_Return);
        entry = f->window<FSSale_save>("FSSale_save");
        QVERIFY(entry);
        QCOMPARE(entry->lblCode->text(), QString("12"));
    }

    void choosingGivesTheDateBoxTheFocus_data()
    {
        QTest::addColumn<QString>("entryName");
        QTest::addColumn<QString>("listName");
        QTest::newRow("trip") << "FSSale_save" << "FSSale_sel";
        QTest::newRow("expense") << "FSExp_save" << "FSExp_sel";
    }
    void choosingGivesTheDateBoxTheFocus()
    {
        QFETCH(QString, entryName);
        QFETCH(QString, listName);
        ExecSQL("INSERT INTO sale_m (sno, writer, dealdate, csno, cacode, dvcode) "
                "VALUES (12, '01', '2026-12-14', 5, 'C01', 'D01')");
        ExecSQL("INSERT INTO expense_m (sno, writer, dealdate) VALUES (12, '01', '2026-12-14')");
        ExecSQL("INSERT INTO expense_d (mno, seq, cacode, dvcode, csno, total) VALUES (12, 1, 'C01', 'D01', 5, 300)");
        RegisterVoucherForms();
        FormFocus(entryName);
        QWidget* entry = FormRegistry::instance().loadedInstance(entryName);
        QVERIFY(entry);
        auto* date = entry->findChild<DateBox*>("meDate");
        QVERIFY(date);
        // F3 from whatever has the focus in the entry window opens its list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        VoucherListWindow* list = f->window<VoucherListWindow>(listName);
        QVERIFY(list);
        list->spList->setFocus();
        QTest::keyClick(list->spList, Qt::Key_Return);
        // Pending events run first, so the focus given after choosing has settled before it is
        // checked.
        QCoreApplication::processEvents();
        // The entry window already loaded is reused, not created again.
        QCOMPARE(FormRegistry::instance().loadedInstance(entryName), entry);
        // The voucher is shown with the focus in its date box, ready for keys.
        QCOMPARE(QApplication::focusWidget(), date);
    }

    void keepsItsMinimumSize()
    {
        VoucherListWindow* list = open("FSExp_sel");
        // Shrinking the frame to 100 by 100 pixels does not hold: it stays at 4635 by 5000 twips,
        // converted to pixels.
        FormFrame(list)->resize(100, 100);
        QCoreApplication::processEvents();
        QCOMPARE(FormFrame(list)->width(), twipsToPixelsX(4635));
        QCOMPARE(FormFrame(list)->height(), twipsToPixelsY(5000));
    }

    void layoutIsSavedOnlyWhenMoved()
    {
        VoucherListWindow* list = open("FSExp_sel");
        // Closing a list that was never moved writes no layout file.
        list->btnClose->click();
        QVERIFY(!QFile::exists(FormIniPath("FSExp_sel")));
        list = open("FSExp_sel");
        // A move of 30 by 20 pixels is enough to have the layout written on close.
        FormFrame(list)->move(FormFrame(list)->pos() + QPoint(30, 20));
        list->btnClose->click();
        QVERIFY(QFile::exists(FormIniPath("FSExp_sel")));
    }

    // Closing a list gives the activation back to the voucher window that
    // opened it, not to the window created after that one.
    void closingAListActivatesItsOpener()
    {
        RegisterVoucherForms();
        QVERIFY(FormFocus(QStringLiteral("FSSale_save")));
        // The expense entry, opened second, is the window the closing list must not activate.
        QVERIFY(FormFocus(QStringLiteral("FSExp_save")));
        auto* trip = f->window<FSSale_save>(QStringLiteral("FSSale_save"));
        QVERIFY(FormFocus(trip));
        // F3 from the trip entry's date box opens the trip list, which becomes the active
        // subwindow.
        QTest::keyClick(trip->hdField0->meDate(), Qt::Key_F3);
        auto* list = f->window<VoucherListWindow>(QStringLiteral("FSSale_sel"));
        QVERIFY(list);
        QVERIFY(f->area->activeSubWindow() == qobject_cast<QMdiSubWindow*>(FormFrame(list)));
        // Alt+C closes the list; QTRY_VERIFY keeps polling because the unload may come after the
        // key event returns.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!IsFormLoaded(QStringLiteral("FSSale_sel")));
        QVERIFY(f->area->activeSubWindow() == qobject_cast<QMdiSubWindow*>(FormFrame(trip)));
    }
};

QTEST_MAIN(TestVoucherListWindow)
#include "test_voucherlists_window.moc"
