#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Windows by name. The main window opens its child windows through a
// registry: a window class registers a factory under its form name, and the
// registry keeps the one instance of each. Any other window (dialogs,
// pickers) may count itself as loaded through AddLoadedForm, so that the
// closing of all windows and IsFormLoaded see it too.

using FormFactory = std::function<QWidget*()>;

class FormRegistry : public QObject {
    Q_OBJECT
public:
    static FormRegistry& instance();

    // The factory builds the window (its load code); the registry names it,
    // makes it a child window of the main window and deletes it when closed.
    void registerForm(const QString& name, FormFactory factory);
    void unregisterForm(const QString& name);
    bool isRegistered(const QString& name) const;
    QStringList registeredNames() const;

    // The loaded instance, or null.
    QWidget* loadedInstance(const QString& name) const;
    // The loaded instance, loaded first when needed; null when no window of
    // that name is registered. Throws what the factory throws.
    QWidget* load(const QString& name);

signals:
    void formRegistered(const QString& name);
    void formUnregistered(const QString& name);
    // The maintenance commands (update, home page, remote support) changed.
    void maintenanceCommandsChanged();

private:
    FormRegistry() = default;
};

inline void RegisterForm(const QString& name, FormFactory factory)
{
    FormRegistry::instance().registerForm(name, std::move(factory));
}

// The main window, while it exists. It announces itself when it is built.
void SetMainForm(QMainWindow* main, QMdiArea* area, QWidget* toolbar);
QMainWindow* MainForm();
QMdiArea* MainMdiArea();
QWidget* MainToolbar();
// The width and height of the main window's client area (where the child
// windows live), in twips; 0 without a main window.
int MainScaleWidth();
int MainScaleHeight();

// Counts a window as loaded under its object name until it is destroyed or
// unloaded.
void AddLoadedForm(QWidget* form);
// A window that has closed but lives on (its owner keeps it) is no longer
// loaded.
void MarkFormUnloaded(QWidget* form);
// Every loaded window, the main window first.
QList<QWidget*> LoadedForms();

// Puts the window into a child window of the main window (once); the child
// frame, or null when there is no main window. Does not show it.
QMdiSubWindow* MakeChildForm(QWidget* form);
// The widget that carries the window's position and outer size: its child
// frame inside the main window, or the window itself.
QWidget* FormFrame(QWidget* form);
// A child window's own load placement: horizontally centred in the main
// window's client area at top 0, with the given outer size (twips).
void PlaceChildForm(QWidget* form, int widthTwips, int heightTwips);

// Shows the window (loading it when needed), restores it from minimised and
// gives it the focus; a failure shows the unexpected-error box. True when it
// was shown.
bool FormFocus(QWidget* form);
bool FormFocus(const QString& name);
// Closes every loaded window whose name differs (ignoring letter case).
void UnloadFormsExcept(const QString& name);
// Closes one window, running its closing code; true when it closed.
bool UnloadForm(QWidget* form);
// True when a loaded window has that name (ignoring letter case). Never loads.
bool IsFormLoaded(const QString& name);
