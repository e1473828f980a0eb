#pragma once

#include "core/forms/FormRegistry.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QSize>
#include <QTest>
#include <QToolBar>

// The main window that a test's child windows open in, as in the program:
// the child-window area and the toolbar, registered as the main form, shown
// and active. Going, it unloads every child window and unregisters itself.
class MainWindowHost {
public:
    explicit MainWindowHost(QSize size = QSize(1200, 900))
    {
        m_window.setObjectName(QStringLiteral("frmMain"));
        m_area = new QMdiArea(&m_window);
        m_window.setCentralWidget(m_area);
        SetMainForm(&m_window, m_area, m_window.addToolBar(QStringLiteral("Toolbar1")));
        m_window.resize(size);
        m_window.show();
        // Keys reach the active window only (under a bare X server too).
        m_window.activateWindow();
        QApplication::setActiveWindow(&m_window);
        m_active = QTest::qWaitForWindowActive(&m_window);
    }
    ~MainWindowHost()
    {
        UnloadFormsExcept(QStringLiteral("frmMain"));
        QTest::qWait(0);
        SetMainForm(nullptr, nullptr, nullptr);
    }
    MainWindowHost(const MainWindowHost&) = delete;
    MainWindowHost& operator=(const MainWindowHost&) = delete;

    QMainWindow& window() { return m_window; }
    QMdiArea* area() const { return m_area; }
    // Whether the window became active when shown.
    bool isActive() const { return m_active; }

private:
    QMainWindow m_window;
    QMdiArea* m_area = nullptr;
    bool m_active = false;
};

// A key typed into the control, which has the focus as when the user types.
inline void press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    target->setFocus();
    QTest::keyClick(target, key, modifiers);
}

// Opens the child window of that name as the menu does and lets the rest of
// its load run; null when no such window is loaded.
template <typename Window>
Window* openForm(const QString& name)
{
    FormFocus(name);
    auto* w = qobject_cast<Window*>(FormRegistry::instance().loadedInstance(name));
    if (w)
        QTest::qWait(0);
    return w;
}
