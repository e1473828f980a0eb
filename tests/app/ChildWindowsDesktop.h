#pragma once

#include "support/GridFill.h"
#include "support/TestApp.h"
#include "support/TitleBarPart.h"
#include "support/XDesktop.h"
#include "vouchers/ExpenseWindowFixture.h"
#include "vouchers/TripWindowFixture.h"

#include "app/mainwindow/frmMain.h"
#include "core/db/DataAccess.h"
#include "masterdata/MasterDataForms.h"
#include "masterdata/lists/MasterListWindow.h"
#include "platform/grid/GridView.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QTest>

// The program's main window on the test's own desktop with several of its
// child windows open: the stop and vehicle lists and both vouchers over the
// masters of TripFixture.h. A test class derives from it beside QObject and
// calls openMain in its init and closeMain in its cleanup.
namespace ChildWindows {
const QString Trip = QStringLiteral("FSSale_save"), Expense = QStringLiteral("FSExp_save"),
              Stops = QStringLiteral("FBStop_admin"), Cars = QStringLiteral("FBCar_admin");
// The stops of TripFixture.h, as the stop list shows them.
const QStringList AllStops{"터미널", "시청", "역전", "공항"};

// Where the child window's style draws that part of its title bar.
inline QPoint titleBarPoint(QMdiSubWindow* sub, QStyle::SubControl part)
{
    return sub->mapToGlobal(titleBarPart(sub, part).center());
}

inline QMdiSubWindow* frameOf(const QWidget* form)
{
    return form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
}

inline QWidget* loaded(const QString& form)
{
    return FormRegistry::instance().loadedInstance(form);
}
}

class ChildWindowsDesktop : protected TripWindowFixture {
protected:
    void openMain()
    {
        signIn();
        m_main = new frmMain;
        m_main->resize(1200, 900);
        m_main->show();
        QVERIFY(XDesktop::activate(m_main));
        m_voucherNo.clear();
    }
    void closeMain()
    {
        XDesktop::current()->releaseWindowManager();
        delete m_main;
        for (const QString& name : FormRegistry::instance().registeredNames())
            FormRegistry::instance().unregisterForm(name);
        m_app.reset();
        QVERIFY(XDesktop::current()->setWindowManagerTakesClicks(true));
    }

    MasterListWindow* openList(const QString& name)
    {
        auto* w = openForm<MasterListWindow>(name);
        if (w && !QTest::qWaitFor([w] { return w->isAncestorOf(QApplication::focusWidget()); }, XDesktop::WindowUpMs)) {
            qWarning("The list %s never got the keyboard", qPrintable(name));
            return nullptr;
        }
        return w;
    }

    // One of the child windows, opened as the menu opens it: a voucher with
    // one stored line and the keyboard on its number cell, a list with the
    // keyboard in it.
    bool openChild(const QString& form)
    {
        using namespace ChildWindows;
        if (form == Stops || form == Cars) {
            MasterListWindow* list = openList(form);
            if (form == Stops)
                m_stops = list;
            return list;
        }
        FormFocus(form);
        QWidget* w = loaded(form);
        GridView* grid = nullptr;
        int col = 0;
        if (auto* trip = qobject_cast<FSSale_save*>(w)) {
            m_w = trip;
            m_voucherNo[form] = typeFirstStop();
            grid = trip->spList;
            col = TripCol::Price;
        } else if (auto* expense = qobject_cast<FSExp_save*>(w)) {
            m_voucherNo[form] = ExpenseWindowFixture::typeLine(expense, "C1", "D1", "01-1");
            grid = expense->spList;
            col = ExpCol::Amount;
        }
        if (!grid || m_voucherNo.value(form) <= 0)
            return false;
        grid->store().setActiveCell(col, 1);
        grid->setFocus();
        QCoreApplication::processEvents();
        return true;
    }

    // The topmost child window that is shown and not minimised.
    QMdiSubWindow* topWindow() const
    {
        QMdiSubWindow* top = nullptr;
        for (QMdiSubWindow* sub : m_main->mdiArea()->subWindowList(QMdiArea::StackingOrder))
            if (sub->isVisible() && !sub->isMinimized())
                top = sub;
        return top;
    }

    QStringList stopsShown() const { return columnTexts(m_stops->spList->store(), 2); }

    QPointer<frmMain> m_main;
    QPointer<MasterListWindow> m_stops;
    QHash<QString, long> m_voucherNo;
};
