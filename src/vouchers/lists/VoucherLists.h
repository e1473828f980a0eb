#pragma once

#include <QString>

// The voucher lists as the entry windows use them.

// The search command (F3) of an entry window: brings the loaded list
// listName ("FSSale_sel", "FSExp_sel") to the front, restoring it when
// minimised and without querying again; otherwise loads it, runs its query
// and shows it.
void OpenVoucherList(const QString& listName);

// Shows voucher ncode in the entry window entryForm, loading and showing
// that window first when it is not loaded; restores it when minimised and
// gives it the focus. The entry window (a VoucherEntry) does the showing.
void ShowVoucherInEntryForm(const QString& entryForm, long ncode);

// Registers FSSale_sel and FSExp_sel with the form registry.
void RegisterVoucherListForms();
