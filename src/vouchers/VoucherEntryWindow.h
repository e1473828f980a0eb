#pragma once

#include <QString>
#include <functional>

class EntryGrid;
class GridView;
class HCDate;
class VoucherLineEngine;
class QAbstractButton;
class QLabel;
class QWidget;

// The header habits that the trip and the expense entry windows share.

// The search button and F3 anywhere in the window open the voucher list of
// the name.
void ConnectVoucherListOpeners(QWidget* form, QAbstractButton* btnFind, const QString& listName);

// F4 in the line grid deletes the active row's line (deleteLine asks first);
// the key goes no further.
void ConnectLineDeleteKey(QWidget* form, GridView& grid, std::function<void()> deleteLine);

// The voucher number in its label ("" for a voucher not stored) and the
// new-voucher and delete buttons, enabled only for a stored voucher.
void ShowVoucherNo(long sno, QLabel* lblCode, QWidget* btnNew, QWidget* btnDel);

// After a new voucher, a voucher shown or deleted, the clerk starts again at
// the header's date box, its text selected so that a date typed at once
// replaces it. A window not shown yet gets it when it shows.
void FocusVoucherDate(QWidget* form, HCDate* dateBox);

// The habits of an entry window over its voucher engine: a voucher gone on
// another computer leaves the window on a new voucher at its date box.
void ConnectVoucherEngine(QWidget* form, VoucherLineEngine& engine, HCDate* dateBox);

// Shows voucher ncode in the window (the voucher lists call it): its header
// and lines, and the clerk at the date box.
void ShowVoucherInWindow(QWidget* form, VoucherLineEngine& engine, HCDate* dateBox, long ncode);

// A date box's change: the weekday of a valid "yyyy-MM-dd" date in
// lblWeek, and true; false, with the label as it was, for an empty or
// invalid date (nothing is to be written then).
bool ShowWeekdayOfDate(const QString& text, QLabel* lblWeek);

// What comes before deleting a whole voucher: "삭제할 자료를 먼저 검색하세요."
// for a voucher not stored, else the question "현재 <what> 삭제하시겠습니까?"
// (what with its particle: "운행전표를") under the title. True when it was
// answered Yes; after No the grid has the focus back.
bool ConfirmVoucherDelete(bool stored, const QString& what, const QString& title, EntryGrid& grid);
