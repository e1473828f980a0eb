#pragma once

#include "core/forms/FormRegistry.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QTest>

// What the tests that drive the master-data windows share: a main window
// whose window area holds the child windows as in the program, opening a
// child window by its name, and a key typed into a control.

// A key typed into the control, which has the focus as when the user types.
inline void press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    target->setFocus();
    QTest::keyClick(target, key, modifiers);
}

// The main window with its window area, shown and registered while it lives;
// its end unloads every child window first.
class MdiMainWindow {
public:
    MdiMainWindow()
    {
        auto* area = new QMdiArea(&m_main);
        m_main.setCentralWidget(area);
        m_main.resize(1200, 900);
        m_main.show();
        SetMainForm(&m_main, area, nullptr);
    }
    ~MdiMainWindow()
    {
        UnloadFormsExcept(QString());
        QTest::qWait(0);
        SetMainForm(nullptr, nullptr, nullptr);
    }
    MdiMainWindow(const MdiMainWindow&) = delete;
    MdiMainWindow& operator=(const MdiMainWindow&) = delete;

    QMainWindow& window() { return m_main; }

private:
    QMainWindow m_main;
};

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
