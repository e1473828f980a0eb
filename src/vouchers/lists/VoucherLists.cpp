/*
 * Opens the voucher lists and the entry windows through the form registry. OpenVoucherList either
 * brings back a loaded list or loads one and runs its DoReport. ShowVoucherInEntryForm hands a
 * voucher number to the entry window's DispData. A failed load is reported by loadForm and ends
 * the call.
 */
#include "vouchers/lists/VoucherLists.h"

#include "core/Messages.h"
#include "core/forms/FormRegistry.h"
#include "vouchers/VoucherEntry.h"
#include "vouchers/lists/VoucherListWindow.h"

#include <QMetaObject>
#include <QWidget>

namespace {

// Returns nullptr once the error has been shown, and each caller then simply stops.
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
    // A list that is already loaded keeps its rows; it is only focused.
    if (QWidget* list = FormRegistry::instance().loadedInstance(listName)) {
        FormFocus(list);
        return;
    }
    QWidget* list = loadForm(listName, "OpenVoucherList");
    if (!list)
        return;
    // DoReport is called by name through Qt's meta-object system, synchronously, before the list
    // is focused.
    QMetaObject::invokeMethod(list, "DoReport", Qt::DirectConnection);
    FormFocus(list);
}

void ShowVoucherInEntryForm(const QString& entryForm, long ncode)
{
    QWidget* entry = FormRegistry::instance().loadedInstance(entryForm);
    if (!entry) {
        entry = loadForm(entryForm, "ShowVoucherInEntryForm");
        if (!entry)
            return;
        // A freshly loaded window is focused before DispData fills it, and again afterwards like a
        // window that was already loaded.
        FormFocus(entry);
    }
    if (auto* voucherEntry = dynamic_cast<VoucherEntry*>(entry))
        voucherEntry->DispData(ncode);
    else
        qWarning("%s is no voucher entry window", qPrintable(entryForm));
    FormFocus(entry);
}

void RegisterVoucherListForms()
{
    RegisterForm(QStringLiteral("FSSale_sel"), [] { return new FSSale_sel; });
    RegisterForm(QStringLiteral("FSExp_sel"), [] { return new FSExp_sel; });
}
