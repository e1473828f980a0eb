#include "app/MasterDataDesktop.h"
#include "support/CloseLeftOpen.h"
#include "support/RealMessageBoxes.h"
#include "support/TwoBoxWindow.h"

#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "core/db/DataAccess.h"
#include "masterdata/editors/MasterEditKinds.h"
#include "masterdata/editors/MasterRecordDialog.h"
#include "masterdata/lists/MasterListWindow.h"
#include "platform/grid/GridView.h"
#include "vouchers/expense/ExpenseVoucher.h"
#include "vouchers/expense/FSExp_save.h"
#include "vouchers/TripFixture.h"
#include "vouchers/VoucherForms.h"
#include "vouchers/trip/FSSale_save.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "masterdata/lookupboxes/ucRuteBox.h"
#include "masterdata/routes/FBRute_save.h"
#include "core/Messages.h"
#include "platform/widgets/PictureButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {
// 서울 typed in Hangul mode, 울 still being composed.
const QStringList Seoul = QStringList{"shift+space"} + keyNames("tjdnf");
// 주만, after which the mode goes back to Latin.
const QStringList Juman = keyNames("wnaks") + QStringList{"shift+space"};

// The syllable a widget shows being composed, as the input method showed it
// last.
class Composing : public QObject {
public:
    explicit Composing(QWidget* box) : m_box(box) { box->installEventFilter(this); }
    QString text() const { return m_text; }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::InputMethod)
            m_text = static_cast<QInputMethodEvent*>(e)->preeditString();
        return false;
    }

private:
    QPointer<QWidget> m_box;
    QString m_text;
};

// Where each syllable went, as the program's boxes got it: installed before
// the program's own habits, it sees what they let through. A text box that
// shows a syllable being composed is where it belongs; Qt's grids hand what
// reaches them to the cell's edit box.
class CommitLog : public QObject {
public:
    CommitLog() { qApp->installEventFilter(this); }
    ~CommitLog() override { qApp->removeEventFilter(this); }
    void clear() { m_log.clear(); }
    // "where it was composed" for each commit of the syllable that reached a
    // text box: "here" if it showed the syllable being composed, else
    // "elsewhere".
    QStringList commitsOf(const QString& syllable) const { return m_log.value(syllable); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::InputMethod || !qobject_cast<QLineEdit*>(o))
            return false;
        const auto* im = static_cast<QInputMethodEvent*>(e);
        if (!im->preeditString().isEmpty())
            m_composedIn[im->preeditString()] = o;
        for (const QChar c : im->commitString())
            m_log[QString(c)] << (m_composedIn.value(QString(c)) == o ? "here" : "elsewhere");
        return false;
    }

private:
    QHash<QString, QPointer<QObject>> m_composedIn;
    QHash<QString, QStringList> m_log;
};

// A click at the start of a text box, left of what it holds.
QString clickAtStart(const QWidget* box)
{
    return clickAt(box->mapToGlobal(QPoint(2, box->height() / 2)));
}
}

// Korean typed through ibus-hangul on a real X server with a window manager:
// the syllable being composed when something else than a key ends it (a
// click, a box that opens) is stored once, in the box it was composed in,
// and nothing of it reaches another box. Qt alone stores it twice, the
// second time wherever the keyboard is by then.
class TestDesktopComposition : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void qtAloneStoresItTwice();
    void init();
    void cleanup();
    void inADialogsBox_data();
    void inADialogsBox();
    void whileABoxOpensOverTheDialog();
    void inAVouchersCell_data();
    void inAVouchersCell();
    void aClickOnAButtonThatTakesNoKeyboard();
    void aClickOnADialogsButtonThatTakesNoKeyboard();

private:
    static QStringList storedStops()
    {
        return GetSQLValue("SELECT group_concat(stname || '|' || bigo, ',') FROM "
                           "(SELECT stname, bigo FROM station WHERE code <> '01' ORDER BY code)")
            .toString()
            .split(',');
    }
    MasterListWindow* openStops();

    // The expense voucher with one line, C01 / D01 / 05-3, no remarks, its
    // remark cell active.
    FSExp_save* openVoucher();
    static QString storedRemarks() { return GetSQLValue("SELECT remarks FROM expense_d WHERE mno = 1").toString(); }

    std::unique_ptr<CommitLog> m_log;
    MasterDataDesktop m_desktop;
};

void TestDesktopComposition::initTestCase()
{
    m_log = std::make_unique<CommitLog>();
    // openbox takes a click on a window for itself first and lets it go
    // when it has raised the window: a busy one lets it go after keys typed
    // later, which land before it (README). Here it leaves the clicks to the
    // windows: they come in the order they were made.
    QVERIFY(XDesktop::current()->setWindowManagerTakesClicks(false));
}

// Two boxes, no program: 서울 composed in the first, a click into the
// second and 주만 typed there. ibus-hangul commits 울 again when Qt resets
// it after committing it itself, and Qt hands that to the second box.
void TestDesktopComposition::qtAloneStoresItTwice()
{
    TwoBoxWindow boxes;
    QLineEdit* first = boxes.first;
    QLineEdit* second = boxes.second;
    QVERIFY(boxes.showWithKeyboardInFirst());
    Composing composing(first);
    QVERIFY(XDesktop::current()->type(Seoul));
    // Qt alone lets a click overtake the input method's answers to the keys
    // typed before it (a busy machine answers late): the click comes once
    // they are in.
    QTRY_VERIFY_WITH_TIMEOUT(first->text() == "서" && composing.text() == "울", XDesktop::WindowUpMs);
    QVERIFY(XDesktop::current()->type(QStringList{clickAt(second)} + Juman));
    QTRY_COMPARE_WITH_TIMEOUT(first->text() + '|' + second->text(), QString("서울|울주만"), XDesktop::WindowUpMs);
    QCOMPARE(m_log->commitsOf("울"), QStringList({"here", "elsewhere"}));
}

// ibus-hangul keeps its mode from one case to the next; Shift+Space turns it
// over only where a text box has the keyboard. Each case starts in Latin
// mode.
static bool latinMode()
{
    QLineEdit box;
    box.show();
    Composing composing(&box);
    if (!XDesktop::activate(&box) || !XDesktop::current()->type({"r"}))
        return false;
    if (!QTest::qWaitFor([&] { return box.text() == "r" || composing.text() == "ㄱ"; }, XDesktop::WindowUpMs)) {
        qWarning("The input method neither typed nor composed r");
        return false;
    }
    return box.text() == "r" || XDesktop::current()->type({"shift+space"});
}

void TestDesktopComposition::init()
{
    QVERIFY(latinMode());
    m_log->clear();
    if (QString(QTest::currentTestFunction()) != "qtAloneStoresItTwice")
        QVERIFY(m_desktop.open());
}

void TestDesktopComposition::cleanup()
{
    if (QString(QTest::currentTestFunction()) != "qtAloneStoresItTwice")
        m_desktop.close();
}

MasterListWindow* TestDesktopComposition::openStops()
{
    ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha')");
    auto* w = openForm<MasterListWindow>("FBStop_admin");
    if (w && !QTest::qWaitFor([w] { return w->isAncestorOf(QApplication::focusWidget()); }, XDesktop::WindowUpMs))
        return nullptr;
    return w;
}

// What ends the composing in the dialog: a key as xdotool names it, or a
// click on one of its controls.
QString endingIn(MasterRecordDialog* d, const QString& ending)
{
    if (ending == "click into the remark box")
        return clickAt(d->htField(EditBox::Memo)->txtBox());
    if (ending == "click at the name's start")
        return clickAtStart(d->htField(1)->txtBox());
    if (ending == "click on 저장")
        return clickAt(d->btnSave);
    return ending;
}

void TestDesktopComposition::inADialogsBox_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<bool>("holdWindowManager");
    const QStringList saveAndClose{"F2", "alt+c"};
    // 계속 등록하기: once stored, the dialog stays for the next stop, its
    // boxes emptied.
    const QStringList nextStop = QStringList{"shift+space", "Z"} + saveAndClose;
    QTest::newRow("a click into another box")
        << "click into the remark box" << Juman + saveAndClose << QStringList{"서울|주만"} << false;
    // The click reaches the dialog at once, the keys after it behind it.
    QTest::newRow("a click into another box, the window manager held up")
        << "click into the remark box" << Juman + saveAndClose << QStringList{"서울|주만"} << true;
    QTest::newRow("a click into the same box, at its start")
        << "click at the name's start" << QStringList{"shift+space", "Z"} + saveAndClose << QStringList{"Z서울|"}
        << false;
    QTest::newRow("a click on the save button") << "click on 저장" << nextStop << QStringList{"서울|", "Z|"} << false;
    QTest::newRow("Tab") << "Tab" << Juman + saveAndClose << QStringList{"서울|주만"} << false;
    QTest::newRow("Enter") << "Return" << Juman + saveAndClose << QStringList{"서울|주만"} << false;
    QTest::newRow("F2") << "F2" << nextStop << QStringList{"서울|", "Z|"} << false;
    QTest::newRow("Alt+C, which closes without storing") << "alt+c" << QStringList{} << QStringList{""} << false;
}

// 추가 on the stop list, 서울 composed in the name box, then what ends it:
// each stop stored as typed, and nothing typed into the list.
void TestDesktopComposition::inADialogsBox()
{
    QFETCH(QString, ending);
    QFETCH(QStringList, after);
    QFETCH(bool, holdWindowManager);
    MasterListWindow* w = openStops();
    QVERIFY(w);
    CloseLeftOpen leftOpen(10000);
    QVERIFY(MasterDataDesktop::typeIntoTheDialog<MasterRecordDialog>({"F2"}, [&](MasterRecordDialog* d) {
        d->chkContinueAdd()->setChecked(true);
        return Seoul + QStringList{endingIn(d, ending)} + after;
    }, 40, holdWindowManager));
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    QTEST(storedStops(), "stored");
    QCOMPARE(w->htName->text(), QString());
    QCOMPARE(m_log->commitsOf("울"), QStringList{"here"});
}

// A box opens over the dialog while 울 is composed (the program says
// something), and Enter closes it: 울 stays in the name box, once.
void TestDesktopComposition::whileABoxOpensOverTheDialog()
{
    MasterListWindow* w = openStops();
    QVERIFY(w);
    RealMessageBoxes boxes;
    CloseLeftOpen leftOpen(10000);
    std::unique_ptr<Composing> composing;
    QTimer composed;
    QObject::connect(&composed, &QTimer::timeout, [&] {
        if (!composing || composing->text() != "울" || XDesktop::current()->typing())
            return;
        composed.stop();
        // Typed as the box comes up.
        QTimer::singleShot(0, [] {
            XDesktop::current()->startTyping(QStringList{"Return", "Tab"} + Juman + QStringList{"F2", "alt+c"});
        });
        MsgInfo(QStringLiteral("알림"));
    });
    QVERIFY(MasterDataDesktop::typeIntoTheDialog<MasterRecordDialog>({"F2"}, [&](MasterRecordDialog* d) {
        composing = std::make_unique<Composing>(d->htField(1)->txtBox());
        composed.start(10);
        return Seoul;
    }, 40, false));
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    QCOMPARE(boxes.shown(), 1);
    QCOMPARE(storedStops(), QStringList{"서울|주만"});
    QCOMPARE(m_log->commitsOf("울"), QStringList{"here"});
}

FSExp_save* TestDesktopComposition::openVoucher()
{
    for (const char* sql : {"INSERT INTO car (code, carno) VALUES ('C01', '서울12가3456')",
                            "INSERT INTO driver (code, name) VALUES ('D01', '홍길동')",
                            "INSERT INTO course_m (sn, code1, code2, code3, csname) VALUES (5, 5, 3, '05-3', '서울-대전')",
                            "INSERT INTO expense_m (sno, writer, dealdate) VALUES (1, '00', '2026-12-14')",
                            "INSERT INTO expense_d (mno, seq, cacode, dvcode, csno) VALUES (1, 1, 'C01', 'D01', 5)"})
        ExecSQL(QString::fromUtf8(sql));
    RegisterExpenseVoucherForms();
    auto* w = openForm<FSExp_save>("FSExp_save");
    if (!w) {
        qWarning("No expense voucher");
        return nullptr;
    }
    w->DispData(1);
    // The window takes the keyboard to its date box first.
    if (!QTest::qWaitFor([w] { return w->isAncestorOf(QApplication::focusWidget()); }, XDesktop::WindowUpMs))
        return nullptr;
    QTest::qWait(0);
    w->spList->store().setActiveCell(ExpCol::Remark, 1);
    w->spList->setFocus();
    // The cell's edit box opens as the grid takes the keyboard.
    const auto inTheGrid = [w] {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == w->spList || w->spList->isAncestorOf(focus));
    };
    if (!QTest::qWaitFor(inTheGrid, XDesktop::WindowUpMs)) {
        qWarning("The voucher's grid never got the keyboard");
        return nullptr;
    }
    return w;
}

namespace {
// The middle of a cell of the voucher's grid, or its left end, on the
// screen.
QPoint cellOnScreen(FSExp_save* w, int col, int row, bool leftEnd = false)
{
    const QRect cell = w->spList->visualRect(w->spList->model()->index(row - 1, col - 1));
    return w->spList->viewport()->mapToGlobal(leftEnd ? QPoint(cell.left() + 3, cell.center().y()) : cell.center());
}

// What ends the composing in the voucher's remark cell.
QString endingIn(FSExp_save* w, const QString& ending)
{
    if (ending == "click into the entry row's remark cell")
        return clickAt(cellOnScreen(w, ExpCol::Remark, 2));
    if (ending == "click into the same cell, at its start")
        return clickAt(cellOnScreen(w, ExpCol::Remark, 1, true));
    if (ending == "click into the date box")
        return clickAt(w->hdField0);
    if (ending == "click on 새전표")
        return clickAt(w->btnNew);
    if (ending == "click on 닫기")
        return clickAt(w->btnClose);
    return ending;
}
}

void TestDesktopComposition::inAVouchersCell_data()
{
    QTest::addColumn<QString>("ending");
    // The keys after it, what the box or cell edit that has the keyboard
    // then holds (empty when none has it), the keys that end the case, and
    // the remarks stored.
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("editing");
    QTest::addColumn<QStringList>("closing");
    QTest::addColumn<QString>("remarks");
    const QStringList latin{"shift+space"}, latinZ{"shift+space", "Z"};
    QTest::newRow("a click into another cell")
        << "click into the entry row's remark cell" << latinZ << "Z" << QStringList{"Escape"} << "서울";
    QTest::newRow("a click into the same cell")
        << "click into the same cell, at its start" << latinZ << "Z서울" << QStringList{"Return"} << "Z서울";
    QTest::newRow("a click into a box") << "click into the date box" << latin << "2026-12-14" << QStringList{} << "서울";
    QTest::newRow("a click on a button that stores the line and clears the voucher")
        << "click on 새전표" << latin << "2026-12-14" << QStringList{} << "서울";
    QTest::newRow("a click that closes the window") << "click on 닫기" << QStringList{} << "" << QStringList{} << "서울";
    // The amount's cell, and the remark's again once stored.
    QTest::newRow("Tab") << "Tab" << latin << "0" << QStringList{} << "서울";
    QTest::newRow("Enter") << "Return" << latin << "서울" << QStringList{} << "서울";
    QTest::newRow("F3, which opens the list") << "F3" << latin << "" << QStringList{} << "서울";
}

// 서울 composed in the remark cell of a stored expense line, then what ends
// it: 서울 stored once, in that cell, and nothing else holds any of it.
void TestDesktopComposition::inAVouchersCell()
{
    QFETCH(QString, ending);
    QFETCH(QStringList, after);
    QFETCH(QString, editing);
    QFETCH(QStringList, closing);
    FSExp_save* w = openVoucher();
    QVERIFY(w);
    QVERIFY(XDesktop::current()->type(Seoul + QStringList{endingIn(w, ending)} + after));
    const auto edited = [] {
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return box ? box->text() : QString();
    };
    const auto where = qScopeGuard([] {
        if (QTest::currentTestFailed())
            qWarning() << "The keyboard is with" << QApplication::focusWidget();
    });
    QTRY_COMPARE_WITH_TIMEOUT(edited(), editing, XDesktop::WindowUpMs);
    QVERIFY(closing.isEmpty() || XDesktop::current()->type(closing));
    QFETCH(QString, remarks);
    QTRY_COMPARE_WITH_TIMEOUT(storedRemarks(), remarks, XDesktop::WindowUpMs);
    QCOMPARE(m_log->commitsOf("울"), QStringList{"here"});
}

// The trip voucher's 닫기 takes no keyboard, and closing ends the cell's
// edit as Enter does. 시청 typed as a stop's name on the entry row, 청
// still composed, then 닫기: the stop is looked for by the whole name (by
// 시 alone it would be one of two) and its line stored.
void TestDesktopComposition::aClickOnAButtonThatTakesNoKeyboard()
{
    addTripMasters();
    ExecSQL("INSERT INTO station (code, stname) VALUES ('S4', '시장')");
    RegisterVoucherForms();
    QPointer<FSSale_save> w = openForm<FSSale_save>("FSSale_save");
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(w->isAncestorOf(QApplication::focusWidget()), XDesktop::WindowUpMs);
    for (const auto& [box, word] : {std::pair<QLineEdit*, QString>{w->ufRute->ufRoute->txtName, "01-1"},
                                    std::pair<QLineEdit*, QString>{w->ufCar->txtName, "C1"}}) {
        box->setFocus();
        QTest::keyClicks(box, word);
        QTest::keyClick(box, Qt::Key_Return);
    }
    w->spList->setFocus();
    QTRY_VERIFY(w->spList->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(w->spList->store().activeCol(), int(TripCol::Stop));
    CloseLeftOpen leftOpen(5000);
    QVERIFY(XDesktop::current()->type(QStringList{"shift+space"} + keyNames("tlcjd") + QStringList{clickAt(w->btnClose)}));
    QTRY_VERIFY_WITH_TIMEOUT(!w, XDesktop::WindowUpMs);
    QCOMPARE(GetSQLValue("SELECT group_concat(stcode) FROM sale_d").toString(), QString("S2"));
    QCOMPARE(m_log->commitsOf("청"), QStringList{"here"});
}

// The route dialog's 닫기 takes no keyboard, and nothing around it takes
// the keyboard on the click; closing ends the stop cell's edit as Enter
// does. 시청 typed as the first stop, 청 still composed, then 닫기: the stop
// is looked up by the whole name (by 시 alone it would be one of two, and
// the picker would come up) and the dialog closes.
void TestDesktopComposition::aClickOnADialogsButtonThatTakesNoKeyboard()
{
    addTripMasters();
    ExecSQL("INSERT INTO station (code, stname) VALUES ('S4', '시장')");
    auto* w = openForm<MasterListWindow>("FBRute_admin");
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(w->isAncestorOf(QApplication::focusWidget()), XDesktop::WindowUpMs);
    CloseLeftOpen leftOpen(10000);
    QVERIFY(MasterDataDesktop::typeIntoTheDialog<FBRute_save>({"F2"}, [&](FBRute_save* d) {
        d->spList->store().setActiveCell(RouteStopRows::Code, 1);
        d->spList->setFocus();
        return QStringList{"shift+space"} + keyNames("tlcjd") + QStringList{clickAt(d->btnClose)};
    }, 40, false));
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    QCOMPARE(m_log->commitsOf("청"), QStringList{"here"});
}

TESSARA_DESKTOP_TEST_MAIN_WITH(TestDesktopComposition, Hangul)
#include "test_desktopcomposition.moc"
