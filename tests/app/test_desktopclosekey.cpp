#include "app/MasterDataDesktop.h"
#include "support/CloseLeftOpen.h"
#include "support/GridFill.h"

#include "controls/HCText.h"
#include "core/db/DataAccess.h"
#include "masterdata/editors/MasterRecordDialog.h"
#include "masterdata/lists/MasterListWindow.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "platform/grid/GridView.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Alt+F4 on a desktop whose window manager leaves the chord to the program
// (openbox without that binding): the program closes the window that has
// the keyboard itself, once, and runs no F4; the keys typed at once after
// it land where the close leaves the keyboard. Ctrl+F4, which no window
// manager takes, closes the list and runs no F4 either.
class TestDesktopCloseKey : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_desktop.open()); }
    void cleanup() { m_desktop.close(); }

    void altF4ClosesTheDialogAndASearchFollows_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::newRow("all at once") << 0;
        QTest::newRow("10 ms") << 10;
        QTest::newRow("40 ms") << 40;
    }
    // The stop list's add dialog up: Alt+F4 closes it, and F3, a code and
    // Enter typed at once after it search the list. Nothing is stored.
    void altF4ClosesTheDialogAndASearchFollows()
    {
        QFETCH(int, delayMs);
        ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha'), ('X9', 'Xray')");
        MasterListWindow* w = openList();
        QVERIFY(w);
        const CloseLeftOpen leftOpen(10000);
        const CloseRequests closes;
        QVERIFY(MasterDataDesktop::typeIntoTheDialog<MasterRecordDialog>(
            {"F2"}, [](MasterRecordDialog*) { return QStringList{"alt+F4", "F3"} + keyNames("01\n"); }, delayMs,
            false));
        QTRY_COMPARE_WITH_TIMEOUT(columnTexts(w->spList->store(), 2), QStringList{"Alpha"}, 10000);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(w->htName->text(), QString("01"));
        QCOMPARE(closes.count(), 0);   // the window manager closed nothing
        QVERIFY(m_desktop.mainWindow().isVisible());
        QCOMPARE(allStops(), QString("Alpha,Xray"));
        QCOMPARE(m_desktop.testApp().messages().count(), 0);
    }

    void closeChordOnTheListDeletesNothing_data()
    {
        QTest::addColumn<QString>("chord");
        QTest::addColumn<bool>("mainClosed");   // else the list alone
        QTest::newRow("Alt+F4") << "alt+F4" << true;
        QTest::newRow("Alt+Shift+F4") << "alt+shift+F4" << true;
        QTest::newRow("Ctrl+F4") << "ctrl+F4" << false;
    }
    // The clerk on a stop of the list: Alt+F4 closes the main window,
    // Ctrl+F4 the list, and neither deletes anything.
    void closeChordOnTheListDeletesNothing()
    {
        QFETCH(QString, chord);
        QFETCH(bool, mainClosed);
        ExecSQL("INSERT INTO station (code, stname) VALUES ('01', 'Alpha'), ('X9', 'Xray')");
        MasterListWindow* w = openList();
        QVERIFY(w);
        w->spList->store().setActiveCell(1, 2);
        const CloseLeftOpen leftOpen(10000);
        QVERIFY(XDesktop::current()->type({chord}));
        if (mainClosed)
            QTRY_VERIFY_WITH_TIMEOUT(!m_desktop.mainWindow().isVisible(), 10000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(!IsFormLoaded(QStringLiteral("FBStop_admin")), 10000);
        QCOMPARE(m_desktop.mainWindow().isVisible(), !mainClosed);
        QCOMPARE(allStops(), QString("Alpha,Xray"));
        QCOMPARE(m_desktop.testApp().messages().count(), 0);
    }

private:
    // The stop list opened and holding the keyboard; null if it never got it.
    static MasterListWindow* openList()
    {
        MasterListWindow* w = openForm<MasterListWindow>(QStringLiteral("FBStop_admin"));
        if (w && !QTest::qWaitFor([w] { return w->isAncestorOf(QApplication::focusWidget()); }))
            return nullptr;
        return w;
    }
    static QString allStops()
    {
        return GetSQLValue("SELECT group_concat(stname, ',') FROM (SELECT stname FROM station ORDER BY stname)")
            .toString();
    }

    MasterDataDesktop m_desktop;
};

// openbox reads its keys from $XDG_CONFIG_HOME/openbox/rc.xml when there is
// one: the desktop's own, without the chord's binding.
static QString leaveAltF4ToThePrograms(const QTemporaryDir& config)
{
    QFile system(QStringLiteral("/etc/xdg/openbox/rc.xml"));
    if (!config.isValid() || !system.open(QIODevice::ReadOnly))
        return QStringLiteral("no openbox configuration to start from");
    QString rc = QString::fromUtf8(system.readAll());
    const QRegularExpression binding(QStringLiteral("<keybind key=\"A-F4\">.*?</keybind>"),
                                     QRegularExpression::DotMatchesEverythingOption);
    if (rc.remove(binding).contains(QLatin1String("\"A-F4\"")))
        return QStringLiteral("Alt+F4 stays bound in openbox's configuration");
    QFile own(config.filePath(QStringLiteral("openbox/rc.xml")));
    if (!QDir().mkpath(config.filePath(QStringLiteral("openbox"))) || !own.open(QIODevice::WriteOnly)
        || own.write(rc.toUtf8()) < 0)
        return QStringLiteral("openbox's configuration cannot be written");
    setenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()).constData(), 1);
    return {};
}

int main(int argc, char** argv)
{
    const QTemporaryDir config;
    QString error = leaveAltF4ToThePrograms(config);
    XDesktop desktop;
    if (error.isEmpty())
        error = desktop.start();
    if (!error.isEmpty()) {
        fprintf(stderr, "No desktop: %s\n", qPrintable(error));
        return 1;
    }
    InputOrder::prepare();
    QApplication app(argc, argv);
    TestDesktopCloseKey tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "test_desktopclosekey.moc"
