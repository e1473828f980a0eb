#include "app/MasterDataDesktop.h"

#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/db/DataAccess.h"
#include "masterdata/lists/MasterListWindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
// How often a drop-down's list was opened and closed, and which widget the
// release of a marker key reached: where the keyboard is once every key
// typed before it was handled.
class ListWatch : public QObject {
public:
    explicit ListWatch(const QList<HCCombo*>& boxes)
    {
        for (HCCombo* b : boxes) {
            m_opened.insert(b->cmbMain()->view()->window(), 0);
            m_closed.insert(b->cmbMain()->view()->window(), 0);
        }
        qApp->installEventFilter(this);
    }
    ~ListWatch() override { qApp->removeEventFilter(this); }

    int opened(const HCCombo* box) const { return m_opened.value(box->cmbMain()->view()->window()); }
    int closed(const HCCombo* box) const { return m_closed.value(box->cmbMain()->view()->window()); }
    void expectMarker() { m_marker = nullptr; m_markerSeen = false; }
    bool markerSeen() const { return m_markerSeen; }
    QObject* marker() const { return m_marker; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && m_opened.contains(watched))
            ++m_opened[watched];
        if (event->type() == QEvent::Hide && m_closed.contains(watched))
            ++m_closed[watched];
        if (event->type() == QEvent::KeyRelease && !m_markerSeen && watched->isWidgetType()
            && static_cast<QKeyEvent*>(event)->key() == MarkerKey) {
            m_marker = watched;
            m_markerSeen = true;
        }
        return false;
    }

    static constexpr Qt::Key MarkerKey = Qt::Key_Shift;

private:
    QHash<QObject*, int> m_opened;
    QHash<QObject*, int> m_closed;
    QObject* m_marker = nullptr;
    bool m_markerSeen = false;
};

bool listOpen(const HCCombo* box)
{
    return box->cmbMain()->view()->isVisible();
}
}

// The search bar of the stop list on the program's own desktop: its two
// drop-downs open their lists when the focus arrives from another control
// (a click, Tab, Enter, the F3 chords), and a list closed by Escape, by a
// pick with a click or Enter, or by a close chord stays closed. Under X11
// the focus coming back from the list reaches the box otherwise than
// offscreen, which is why this runs through the X server.
class TestDesktopCombo : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_desktop.open());
        ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha')");
        m_list = openForm<MasterListWindow>(QStringLiteral("FBStop_admin"));
        QVERIFY(m_list);
        QVERIFY(QTest::qWaitFor([this] { return m_list->isAncestorOf(QApplication::focusWidget()); },
                                XDesktop::WindowUpMs));
    }
    void cleanup()
    {
        m_list = nullptr;
        m_desktop.close();
    }

    void aClosedListStaysClosed_data();
    void aClosedListStaysClosed();
    void theListOpensWhenTheFocusArrives_data();
    void theListOpensWhenTheFocusArrives();

private:
    // Types the keys, then waits (bounded) until `done` holds.
    static bool typeUntil(const QStringList& keys, const std::function<bool()>& done, const char* what);
    static bool waitUntil(const std::function<bool()>& done, const char* what);
    // Types the marker key and waits until its release was handled, then
    // until what its handling queued has run.
    static bool typeMarker(ListWatch& watch);

    HCCombo* key() const { return m_list->cmbFindKey; }
    HCCombo* op() const { return m_list->cmbFindOP; }

    MasterDataDesktop m_desktop;
    MasterListWindow* m_list = nullptr;
};

bool TestDesktopCombo::typeUntil(const QStringList& keys, const std::function<bool()>& done, const char* what)
{
    if (!XDesktop::current()->type(keys))
        return false;
    if (XDesktop::processEventsWhile([&] { return !done(); }, XDesktop::WindowUpMs))
        return true;
    qWarning("After %s: no %s within %d s", qPrintable(keys.join(QLatin1Char(' '))), what,
             XDesktop::WindowUpMs / 1000);
    return false;
}

bool TestDesktopCombo::waitUntil(const std::function<bool()>& done, const char* what)
{
    if (XDesktop::processEventsWhile([&] { return !done(); }, XDesktop::WindowUpMs))
        return true;
    qWarning("No %s within %d s", what, XDesktop::WindowUpMs / 1000);
    return false;
}

bool TestDesktopCombo::typeMarker(ListWatch& watch)
{
    watch.expectMarker();
    if (!typeUntil({"shift"}, [&] { return watch.markerSeen(); }, "marker key"))
        return false;
    // A zero timer of the program queued before the marker ran first.
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    return XDesktop::processEventsWhile([&] { return !ran; }, XDesktop::WindowUpMs);
}

void TestDesktopCombo::aClosedListStaysClosed_data()
{
    QTest::addColumn<QString>("closing");
    QTest::addColumn<int>("pick");
    QTest::addColumn<bool>("movesOn");   // to the operator box, which opens its list
    QTest::newRow("Escape") << "Escape" << 0 << false;
    QTest::newRow("click on an item") << "click" << 1 << false;
    QTest::newRow("Enter on an item") << "Down Return" << 1 << true;
    QTest::newRow("Ctrl+F4") << "ctrl+F4" << 0 << false;
    QTest::newRow("Alt+F4") << "alt+F4" << 0 << false;
}

// The search key's list opened by a click and closed: it stays closed, the
// pick is kept, and the keys typed next reach the box the focus is in. Enter
// moves on to the operator box, whose list opens (an arrival) and stays
// closed after Escape. Coming back by Shift+F3 opens the list once more.
void TestDesktopCombo::aClosedListStaysClosed()
{
    QFETCH(QString, closing);
    QFETCH(int, pick);
    QFETCH(bool, movesOn);
    ListWatch watch({key(), op()});
    QComboBox* list = key()->cmbMain();
    QVERIFY(typeUntil({clickAt(list)}, [&] { return listOpen(key()); }, "open list"));
    QCOMPARE(watch.opened(key()), 1);

    QStringList keys = closing.split(QLatin1Char(' '));
    if (closing == "click") {
        QAbstractItemView* view = list->view();
        const QRect item = view->visualRect(list->model()->index(pick, 0));
        keys = {clickAt(view->viewport()->mapToGlobal(item.center()))};
    }
    HCCombo* lands = movesOn ? op() : key();
    QVERIFY(typeUntil(keys, [&] { return watch.closed(key()) == 1; }, "closed list"));
    if (movesOn) {
        QVERIFY(waitUntil([&] { return listOpen(op()); }, "operator list"));
        QVERIFY(typeUntil({"Escape"}, [&] { return watch.closed(op()) == 1; }, "closed operator list"));
    }
    QVERIFY(typeMarker(watch));
    QVERIFY2(!listOpen(key()) && !listOpen(op()), "A closed list opened again");
    QCOMPARE(watch.opened(key()), 1);
    QCOMPARE(watch.opened(op()), movesOn ? 1 : 0);
    QCOMPARE(watch.marker(), static_cast<QObject*>(lands->cmbMain()));
    QCOMPARE(key()->listIndex(), pick);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lands->cmbMain()));
    QVERIFY(m_list->isVisible());

    // A real arrival after the close opens the list again.
    QVERIFY(typeUntil({"F3"}, [&] { return m_list->htName->txtBox()->hasFocus(); }, "search word"));
    QVERIFY(typeUntil({"shift+F3"}, [&] { return listOpen(key()); }, "list open again"));
    QCOMPARE(watch.opened(key()), 2);
}

void TestDesktopCombo::theListOpensWhenTheFocusArrives_data()
{
    QTest::addColumn<bool>("fromClosedKeyBox");   // else from the search word
    QTest::addColumn<QString>("arriving");
    QTest::addColumn<bool>("keyBoxOpens");   // else the operator box
    QTest::newRow("Shift+F3") << false << "shift+F3" << true;
    QTest::newRow("Ctrl+F3") << false << "ctrl+F3" << false;
    QTest::newRow("Shift+Tab") << false << "shift+Tab" << false;
    QTest::newRow("click") << false << "click" << true;
    QTest::newRow("Tab") << true << "Tab" << false;
    QTest::newRow("Enter") << true << "Return" << false;
}

// From the search word, or from the search key's box after its list was
// closed, the focus arrives at a drop-down: its list opens, once.
void TestDesktopCombo::theListOpensWhenTheFocusArrives()
{
    QFETCH(bool, fromClosedKeyBox);
    QFETCH(QString, arriving);
    QFETCH(bool, keyBoxOpens);
    ListWatch watch({key(), op()});
    QVERIFY(typeUntil({"F3"}, [&] { return m_list->htName->txtBox()->hasFocus(); }, "search word"));
    if (fromClosedKeyBox) {
        QVERIFY(typeUntil({"shift+F3"}, [&] { return listOpen(key()); }, "open list"));
        QVERIFY(typeUntil({"Escape"}, [&] { return watch.closed(key()) == 1; }, "closed list"));
        QVERIFY(typeMarker(watch));
        QVERIFY2(!listOpen(key()), "The list closed by Escape opened again");
    }
    const int keyOpenedBefore = watch.opened(key());
    HCCombo* opens = keyBoxOpens ? key() : op();
    const QString keys = arriving == "click" ? clickAt(key()->cmbMain()) : arriving;
    QVERIFY(typeUntil({keys}, [&] { return listOpen(opens); }, "open list"));
    QVERIFY(typeMarker(watch));
    QVERIFY(listOpen(opens));
    QCOMPARE(watch.marker(), static_cast<QObject*>(opens->cmbMain()->view()));
    QCOMPARE(watch.opened(key()), keyOpenedBefore + (keyBoxOpens ? 1 : 0));
    QCOMPARE(watch.opened(op()), keyBoxOpens ? 0 : 1);
}

TESSARA_DESKTOP_TEST_MAIN(TestDesktopCombo)
#include "test_desktopcombo.moc"
