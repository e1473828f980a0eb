#pragma once

#include "core/forms/FormRegistry.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QSize>
#include <QTest>
#include <QToolBar>

// The main window that the voucher windows open in: the child-window area
// and the toolbar, registered as the program's main form, shown and active.
// It is unregistered again when it goes.
struct VoucherMainWindow {
    QMainWindow window;
    QMdiArea* area = nullptr;

    explicit VoucherMainWindow(QSize size)
    {
        window.setObjectName(QStringLiteral("frmMain"));
        area = new QMdiArea(&window);
        window.setCentralWidget(area);
        SetMainForm(&window, area, window.addToolBar(QStringLiteral("Toolbar1")));
        window.resize(size);
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the main window is not active");
    }
    ~VoucherMainWindow() { SetMainForm(nullptr, nullptr, nullptr); }
};
