/*
 * Keeps the program's forms in two stores. One is a case-insensitive table of named factories,
 * each with the instance it last made. The other is a list of forms marked loaded, alongside the
 * main window, its MDI area and its toolbar. load builds a form once, wraps it in a child window
 * of the area where it can, and sets the frame to be deleted on close. FormFocus shows and
 * activates a form, and UnloadForm closes it. A form counts as loaded unless it is marked unloaded
 * or its closed frame is waiting for deletion.
 */
#include "core/forms/FormRegistry.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/forms/ChildActivation.h"
#include "platform/Twips.h"

#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace {
// name keeps the spelling used at registration. instance is a guarded pointer that becomes null
// when the form is destroyed.
struct Entry {
    QString name;
    FormFactory factory;
    QPointer<QWidget> instance;
};

QHash<QString, Entry>& entries()
{
    static QHash<QString, Entry> e;
    return e;
}

QList<QPointer<QWidget>>& loaded()
{
    static QList<QPointer<QWidget>> l;
    return l;
}

QPointer<QMainWindow> g_main;
QPointer<QMdiArea> g_area;
QPointer<QWidget> g_toolbar;

// Set on the frames that the registry deletes on close: such a frame that is
// hidden and has lost the attribute has been closed and waits for deletion.
const char* const kDeletesOnClose = "tessaraDeletesOnClose";
const char* const kUnloaded = "tessaraUnloaded";

QString key(const QString& name)
{
    return name.toLower();
}

bool closedAwaitingDelete(QWidget* w)
{
    QWidget* frame = FormFrame(w);
    // Closing a frame that has WA_DeleteOnClose clears the attribute and schedules its deletion. A
    // hidden frame that carries the marker but not the attribute has therefore already been
    // closed.
    return frame->property(kDeletesOnClose).toBool() && frame->isHidden()
           && !frame->testAttribute(Qt::WA_DeleteOnClose);
}

bool isLoaded(QWidget* w)
{
    return w && !w->property(kUnloaded).toBool() && !closedAwaitingDelete(w);
}

void setDeletesOnClose(QWidget* frame)
{
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setProperty(kDeletesOnClose, true);
}
}

FormRegistry& FormRegistry::instance()
{
    static FormRegistry registry;
    return registry;
}

void FormRegistry::registerForm(const QString& name, FormFactory factory)
{
    // Registering a name again replaces its spelling and factory but keeps any instance it already
    // made.
    Entry& e = entries()[key(name)];
    e.name = name;
    e.factory = std::move(factory);
    emit formRegistered(name);
}

void FormRegistry::unregisterForm(const QString& name)
{
    if (entries().remove(key(name)))
        emit formUnregistered(name);
}

bool FormRegistry::isRegistered(const QString& name) const
{
    return entries().contains(key(name));
}

QStringList FormRegistry::registeredNames() const
{
    QStringList names;
    for (const Entry& e : std::as_const(entries()))
        names.append(e.name);
    return names;
}

QWidget* FormRegistry::loadedInstance(const QString& name) const
{
    const auto it = entries().constFind(key(name));
    if (it == entries().constEnd() || !isLoaded(it->instance))
        return nullptr;
    return it->instance;
}

QWidget* FormRegistry::load(const QString& name)
{
    const auto it = entries().find(key(name));
    if (it == entries().end())
        return nullptr;
    // Loading a form that is already loaded returns the same instance without calling the factory.
    if (isLoaded(it->instance))
        return it->instance;
    QWidget* form = it->factory ? it->factory() : nullptr;
    if (!form)
        throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
    // The factory may have registered or unregistered windows: look again.
    Entry& e = entries()[key(name)];
    // A form without an object name takes the registered spelling. IsFormLoaded and
    // UnloadFormsExcept compare against that name.
    if (form->objectName().isEmpty())
        form->setObjectName(e.name);
    e.instance = form;
    AddLoadedForm(form);
    // The frame deleted on close is the child window when the form was wrapped, otherwise the form
    // itself.
    if (QMdiSubWindow* sub = MakeChildForm(form))
        setDeletesOnClose(sub);
    else
        setDeletesOnClose(form);
    return form;
}

void SetMainForm(QMainWindow* main, QMdiArea* area, QWidget* toolbar)
{
    g_main = main;
    g_area = area;
    g_toolbar = toolbar;
    ManageChildActivation(area);
    if (main)
        AddLoadedForm(main);
}

QMainWindow* MainForm()
{
    return g_main;
}

QMdiArea* MainMdiArea()
{
    // The area and toolbar are returned only while the main window exists.
    return g_main ? g_area.data() : nullptr;
}

QWidget* MainToolbar()
{
    return g_main ? g_toolbar.data() : nullptr;
}

int MainScaleWidth()
{
    QMdiArea* area = MainMdiArea();
    return area ? pixelsToTwipsX(area->viewport()->width()) : 0;
}

int MainScaleHeight()
{
    QMdiArea* area = MainMdiArea();
    return area ? pixelsToTwipsY(area->viewport()->height()) : 0;
}

void AddLoadedForm(QWidget* form)
{
    if (!form)
        return;
    form->setProperty(kUnloaded, QVariant());
    auto& list = loaded();
    // Destroyed forms are purged first, then the form is appended unless it is already in the
    // list.
    list.removeIf([](const QPointer<QWidget>& p) { return p.isNull(); });
    for (const auto& p : std::as_const(list))
        if (p == form)
            return;
    list.append(form);
}

void MarkFormUnloaded(QWidget* form)
{
    if (form)
        form->setProperty(kUnloaded, true);
}

QList<QWidget*> LoadedForms()
{
    QList<QWidget*> result;
    // The main window comes first, then the other forms in the order they were first added.
    if (isLoaded(g_main))
        result.append(g_main);
    for (const auto& p : std::as_const(loaded()))
        if (isLoaded(p) && p != g_main)
            result.append(p);
    return result;
}

QMdiSubWindow* MakeChildForm(QWidget* form)
{
    if (!form)
        return nullptr;
    // A form already inside a child window returns that frame, so repeated calls never wrap it
    // twice.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    QMdiArea* area = MainMdiArea();
    // Dialogs and the main window stay top-level, and so does every form when no area is set.
    if (!area || form->windowType() == Qt::Dialog || form == g_main)
        return nullptr;
    const bool wasHidden = form->isHidden();
    QMdiSubWindow* sub = area->addSubWindow(form);
    WatchChildWindow(sub);
    if (wasHidden)
        sub->hide();
    return sub;
}

QWidget* FormFrame(QWidget* form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

void PlaceChildForm(QWidget* form, int widthTwips, int heightTwips)
{
    QWidget* frame = MakeChildForm(form);
    if (!frame)
        frame = form;
    // For an area 18000 twips wide and a form 12000 twips wide, left is 3000 twips. The top is
    // always 0.
    const int left = (MainScaleWidth() - widthTwips) / 2;
    frame->setGeometry(twipsToPixelsX(left), 0, twipsToPixelsX(widthTwips),
                       twipsToPixelsY(heightTwips));
}

bool FormFocus(QWidget* form)
{
    try {
        if (!form)
            throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
        AddLoadedForm(form);
        QMdiSubWindow* sub = MakeChildForm(form);
        QWidget* frame = sub ? sub : form;
        // The child window active now called this one up: it comes back
        // when this one closes.
        if (sub && sub->mdiArea())
            RememberOpener(sub, sub->mdiArea()->currentSubWindow());
        if (frame->isMinimized())
            frame->showNormal();
        else
            frame->show();
        if (sub) {
            // The form is shown on its own as well, because showing the frame does not show a
            // child that was explicitly hidden.
            form->show();
            sub->mdiArea()->setActiveSubWindow(sub);
            // A window just loaded shows its controls after its frame has
            // become the active one.
            GiveChildKeyboard(sub);
            return true;
        }
        form->raise();
        form->activateWindow();
        // The window's own active control keeps (or gets back) the focus;
        // a window without one takes it itself.
        QWidget* active = form->focusWidget();
        if (active && form->isAncestorOf(active) && active->isVisible() && active->isEnabled())
            active->setFocus(Qt::OtherFocusReason);
        else
            form->setFocus(Qt::OtherFocusReason);
        return true;
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QStringLiteral("FormFocus"), OwnerKind::Module,
                            QStringLiteral("modFrmCtrl"));
    }
    return false;
}

bool FormFocus(const QString& name)
{
    QWidget* form = nullptr;
    try {
        // load throws when the factory fails and returns null for an unknown name, which is turned
        // into an error here. Both cases are reported and return false.
        form = FormRegistry::instance().load(name);
        if (!form)
            throw AppError(424, QStringLiteral("Object required"));
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QStringLiteral("FormFocus"), OwnerKind::Module,
                            QStringLiteral("modFrmCtrl"));
        return false;
    }
    return FormFocus(form);
}

bool UnloadForm(QWidget* form)
{
    if (!form)
        return true;
    // The guard becomes null if the form is destroyed during closing, and MarkFormUnloaded then
    // does nothing.
    QPointer<QWidget> guard(form);
    QWidget* frame = FormFrame(form);
    // If the window refuses to close, it stays loaded and false is returned.
    if (!frame->close())
        return false;
    // A window that stays alive after closing (its owner keeps it) is no
    // longer loaded.
    MarkFormUnloaded(guard);
    return true;
}

void UnloadFormsExcept(const QString& name)
{
    const QList<QWidget*> forms = LoadedForms();
    // Targets are collected as guarded pointers first, because closing one form can destroy or
    // unload others before the loop reaches them.
    QList<QPointer<QWidget>> targets;
    for (QWidget* f : forms)
        if (f->objectName().compare(name, Qt::CaseInsensitive) != 0)
            targets.append(f);
    for (const auto& f : std::as_const(targets))
        if (f && isLoaded(f))
            UnloadForm(f);
}

bool IsFormLoaded(const QString& name)
{
    for (QWidget* f : LoadedForms())
        if (f->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
