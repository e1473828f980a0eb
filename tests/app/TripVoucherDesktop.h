#pragma once

#include "support/XDesktop.h"
#include "vouchers/TripWindowFixture.h"

#include "core/db/DataAccess.h"

// The trip voucher in a main window on the test program's own desktop, its
// header chosen and the keyboard on the entry row's stop, as the clerk
// begins typing lines. A test class derives from it beside QObject and
// calls openOnTheDesktop in its init and closeOnTheDesktop in its cleanup.
class TripVoucherDesktop : protected TripWindowFixture {
protected:
    void openOnTheDesktop()
    {
        signIn();
        m_main = std::make_unique<MainWindowHost>(QSize(1280, 960));
        QVERIFY(XDesktop::activate(&m_main->window()));
        m_w = openForm<FSSale_save>(QStringLiteral("FSSale_save"));
        QVERIFY(m_w);
        QTRY_VERIFY_WITH_TIMEOUT(m_w->isAncestorOf(QApplication::focusWidget()), XDesktop::WindowUpMs);
        chooseHeader();
        m_w->spList->setFocus();
        QTRY_VERIFY(m_w->spList->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(m_w->spList->store().activeCol(), int(TripCol::Stop));
        QCOMPARE(m_w->spList->store().activeRow(), 1);
    }
    // The window manager and the input method let go, should a failed case
    // have left them held up.
    void closeOnTheDesktop()
    {
        XDesktop::current()->releaseWindowManager();
        XDesktop::current()->releaseInputMethod();
        closeTripWindow();
    }

    // A line's keys as the clerk types them: the stop and Enter, the fare,
    // Tab, the tickets, Tab past the amount, the cash, Tab past the total
    // onto the next line's stop.
    static QStringList lineKeys(const QString& stop, const QString& fare, const QString& tickets, const QString& cash)
    {
        return keyNames(stop + '\n' + fare + '\t' + tickets + "\t\t" + cash + "\t\t");
    }
    // The grid's active cell, column and row: where the last key typed
    // left it, once every key was handled.
    QPoint activeCell() const
    {
        return m_w ? QPoint(m_w->spList->store().activeCol(), m_w->spList->store().activeRow()) : QPoint();
    }
    // The lines of the voucher stored last, as storedLines writes them.
    static QStringList lastVoucherLines()
    {
        return storedLines(GetSQLValue(QStringLiteral("SELECT max(sno) FROM sale_m")).toLongLong());
    }
};
