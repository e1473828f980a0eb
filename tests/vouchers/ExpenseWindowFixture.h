#pragma once

#include "core/db/DataAccess.h"
#include "core/forms/FormRegistry.h"
#include "masterdata/MasterDataForms.h"
#include "platform/grid/GridView.h"
#include "support/TestApp.h"
#include "support/MainWindowHost.h"
#include "vouchers/expense/ExpenseVoucher.h"
#include "vouchers/expense/FSExp_save.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <memory>
#include <utility>

// The world of the expense and list window tests: a main window with its
// child-window area and toolbar, the registered windows and pickers, a user,
// two vehicles, a driver and a route. "Today" is Monday 2026-12-14, 10:00.
struct ExpenseWindowFixture {
    std::unique_ptr<TestApp> t;
    std::unique_ptr<MainWindowHost> main;
    QMdiArea* area = nullptr;

    ExpenseWindowFixture()
    {
        t = std::make_unique<TestApp>();
        if (!t->openMainDb())
            qFatal("no database");
        app().gUserCode = QStringLiteral("01");
        writeFile(t->path(QStringLiteral("Nimbrel.exe")));   // the notices are recorded
        for (const char* sql :
             {"INSERT INTO local_user (code, loginid, name) VALUES ('01', 'kim', '김철수')",
              "INSERT INTO car (code, carno) VALUES ('C01', '서울12가3456')",
              "INSERT INTO car (code, carno) VALUES ('C02', '서울34나7890')",
              "INSERT INTO driver (code, name) VALUES ('D01', '홍길동')",
              "INSERT INTO course_m (sn, code1, code2, code3, csname) VALUES (5, 5, 3, '05-3', '서울-대전')"})
            ExecSQL(QString::fromUtf8(sql));
        main = std::make_unique<MainWindowHost>(QSize(1400, 900));
        area = main->area();
        RegisterMasterDataForms();
        RegisterExpenseVoucherForms();
    }
    ~ExpenseWindowFixture()
    {
        UnloadFormsExcept(QStringLiteral("frmMain"));
        for (const QString& name : FormRegistry::instance().registeredNames())
            FormRegistry::instance().unregisterForm(name);
        main.reset();
        t.reset();
    }

    template <class W> W* window(const QString& name)
    {
        return qobject_cast<W*>(FormRegistry::instance().loadedInstance(name));
    }
    FSExp_save* openExpense()
    {
        FormFocus(QStringLiteral("FSExp_save"));
        return window<FSExp_save>(QStringLiteral("FSExp_save"));
    }
    // The driver (D01), route (05-3) and vehicle typed into the entry row's
    // cells, each by keys and Enter: the voucher's number (0: not stored).
    static long typeLine(FSExp_save* w, const QString& car = QStringLiteral("C01"),
                         const QString& driver = QStringLiteral("D01"), const QString& route = QStringLiteral("05-3"))
    {
        GridStore& s = w->spList->store();
        const int row = s.maxRows();
        const std::pair<int, QString> cells[] = {{ExpCol::Driver, driver}, {ExpCol::Route, route}, {ExpCol::Car, car}};
        for (const auto& [col, text] : cells) {
            s.setActiveCell(col, row);
            w->spList->setFocus();
            QCoreApplication::processEvents();
            QTest::keyClicks(QApplication::focusWidget(), text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        return w->lblCode->text().toLong();
    }
};
