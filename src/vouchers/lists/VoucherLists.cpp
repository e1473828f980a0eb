#include "vouchers/lists/VoucherLists.h"

#include "app/core/Messages.h"
#include "app/forms/FormRegistry.h"
#include "vouchers/lists/VoucherListWindow.h"

#include <QMetaObject>
#include <QWidget>

namespace {

// Runs a window's public procedure by name, as the lists and entry windows
// call each other without knowing each other's class. The number goes as
// the int or long the procedure takes.
bool callByName(QWidget* form, const char* procedure, int number)
{
    const QMetaObject* meta = form->metaObject();
    const QByteArray name(procedure);
    if (meta->indexOfMethod(name + "(int)") >= 0)
        return QMetaObject::invokeMethod(form, procedure, Qt::DirectConnection, Q_ARG(int, number));
    if (meta->indexOfMethod(name + "(long)") >= 0)
        return QMetaObject::invokeMethod(form, procedure, Qt::DirectConnection,
                                         Q_ARG(long, long(number)));
    return false;
}

QWidget* loadForm(const QString& name, const char* procedure)
{
    try {
        return FormRegistry::instance().load(name);
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QLatin1String(procedure), OwnerKind::Module,
                            QStringLiteral("VoucherLists"));
    }
    return nullptr;
}

} // namespace

void OpenVoucherList(const QString& listName)
{
    if (QWidget* list = FormRegistry::instance().loadedInstance(listName)) {
        FormFocus(list);
        return;
    }
    QWidget* list = loadForm(listName, "OpenVoucherList");
    if (!list)
        return;
    QMetaObject::invokeMethod(list, "DoReport", Qt::DirectConnection);
    FormFocus(list);
}

void ShowVoucherInEntryForm(const QString& entryForm, int ncode)
{
    QWidget* entry = FormRegistry::instance().loadedInstance(entryForm);
    if (!entry) {
        entry = loadForm(entryForm, "ShowVoucherInEntryForm");
        if (!entry)
            return;
        FormFocus(entry);
    }
    if (!callByName(entry, "DispData", ncode))
        qWarning("%s has no DispData(int)", qPrintable(entryForm));
    FormFocus(entry);
}

void RegisterVoucherListForms()
{
    RegisterForm(QStringLiteral("FSSale_sel"), [] { return new FSSale_sel; });
    RegisterForm(QStringLiteral("FSExp_sel"), [] { return new FSExp_sel; });
}
