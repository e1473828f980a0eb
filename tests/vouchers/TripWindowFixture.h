#pragma once

#include "support/MainWindowHost.h"
#include "support/TestApp.h"
#include "support/Typist.h"
#include "vouchers/TripFixture.h"

#include "controls/DateBox.h"
#include "controls/HCDate.h"
#include "core/forms/FormRegistry.h"
#include "masterdata/MasterDataForms.h"
#include "masterdata/lookupboxes/ucFindBox.h"
#include "masterdata/lookupboxes/ucRuteBox.h"
#include "platform/grid/GridView.h"
#include "vouchers/VoucherForms.h"
#include "vouchers/trip/FSSale_save.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

// The trip-voucher window in a main window as the clerk reaches it, over
// the masters of TripFixture.h, and the keys the window tests type. A test
// class derives from it beside QObject and calls openTripWindow in its init
// and closeTripWindow in its cleanup.
class TripWindowFixture {
protected:
    void openTripWindow()
    {
        signIn();
        open();
    }
    // The program as the clerk has it after the login: a database of its
    // own with the masters of TripFixture.h, clerk 01 signed in, the
    // windows registered by name.
    void signIn()
    {
        m_app = std::make_unique<TestApp>();
        QVERIFY(m_app->openMainDb());
        addTripMasters();
        app().gUserCode = QStringLiteral("01");
        app().gUserName = QStringLiteral("김직원");
        QVERIFY(writeFile(m_app->path(QStringLiteral("Nimbrel.exe"))));
        RegisterMasterDataForms();
        RegisterVoucherForms();
    }
    void closeTripWindow()
    {
        if (m_w)
            UnloadForm(m_w);
        QCoreApplication::processEvents();
        m_main.reset();
        m_app.reset();
    }

    // The window as the main window opens it: a child window of its area.
    void open()
    {
        if (!m_main) {
            m_main = std::make_unique<MainWindowHost>(QSize(1280, 960));
            QVERIFY(QTest::qWaitForWindowActive(&m_main->window()));
        }
        m_w = qobject_cast<FSSale_save*>(FormRegistry::instance().load("FSSale_save"));
        QVERIFY(m_w);
        QVERIFY(FormFocus(m_w));
        QCoreApplication::processEvents();
    }

    // A word typed into a lookup box and Enter.
    void choose(QLineEdit* box, const QString& word)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, word);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Route 01-1 and vehicle C1, whose usual driver D1 comes with it.
    void chooseHeader()
    {
        choose(m_w->ufRute->ufRoute->txtName, "01-1");
        choose(m_w->ufCar->txtName, "C1");
        QCOMPARE(m_w->ufDriv->code(), QString("D1"));
    }
    // Each key goes where the focus is, as the clerk's keys do (the first
    // one may open the cell's editor), then the key that ends them.
    void typeInGrid(const QString& text, Qt::Key end)
    {
        QVERIFY(QApplication::focusWidget());
        for (QChar ch : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        QTest::keyClick(QApplication::focusWidget(), end);
        QCoreApplication::processEvents();
    }
    QLineEdit* editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // A date typed over the date box's text (the box given the focus first),
    // then Tab.
    void typeDate(const QString& digits)
    {
        m_w->hdField0->meDate()->setFocus();
        m_w->hdField0->meDate()->selectAll();
        QVERIFY(Typist::now(digits + QLatin1Char('\t')));
        QCoreApplication::processEvents();
    }
    // The header chosen, the grid entered, stop S1 typed into the entry row
    // by keys: the voucher's number (0 when the grid was not on its stop).
    long typeFirstStop()
    {
        chooseHeader();
        m_w->spList->setFocus();
        if (m_w->spList->store().activeCol() != TripCol::Stop || m_w->spList->store().activeRow() != 1)
            return 0;
        typeInGrid("s1", Qt::Key_Return);
        return m_w->lblCode->text().toLong();
    }

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<MainWindowHost> m_main;
    QPointer<FSSale_save> m_w;   // a child window goes when it closes
};
