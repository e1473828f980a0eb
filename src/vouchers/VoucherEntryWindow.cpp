/*
 * Wires the habits that voucher entry windows share: key previews for F3 and F4, the voucher
 * number and button states, a date-box focus that waits for the window to show, and the delete
 * confirmation. FocusVoucherDate is reached both from ConnectVoucherEngine, when the engine
 * reports a vanished voucher, and from ShowVoucherInWindow.
 */
#include "vouchers/VoucherEntryWindow.h"

#include "controls/DateBox.h"
#include "controls/HCDate.h"
#include "core/Messages.h"
#include "core/forms/KeyPreview.h"
#include "core/text/TextHelpers.h"
#include "gridservices/entrygrid/EntryGrid.h"
#include "platform/KeyArgs.h"
#include "platform/grid/GridView.h"
#include "vouchers/VoucherLineEngine.h"
#include "vouchers/lists/VoucherLists.h"

#include <QAbstractButton>
#include <QDate>
#include <QLabel>
#include <QApplication>
#include <QEvent>
#include <QPointer>

void ConnectVoucherListOpeners(QWidget* form, QAbstractButton* btnFind, const QString& listName)
{
    // The list name is captured by value, so the button and key keep working after the caller's
    // string is gone.
    const auto open = [listName] { OpenVoucherList(listName); };
    QObject::connect(btnFind, &QAbstractButton::clicked, form, open);
    SetKeyPreview(
        form,
        [open](KeyArgs& k) {
            // Only unshifted F3 opens the list; setting keyCode to 0 consumes the key.
            if (k.keyCode == WinKey::F3 && k.shift == 0) {
                k.keyCode = 0;
                open();
            }
        },
        {Qt::Key_F3});
}

void ConnectLineDeleteKey(QWidget* form, GridView& grid, std::function<void()> deleteLine)
{
    // QPointer lets a preview that outlives the grid see null and do nothing.
    QPointer<GridView> view(&grid);
    SetKeyPreview(form, [view, deleteLine](KeyArgs& k) {
        QWidget* focus = QApplication::focusWidget();
        // The focus must be the grid or a widget inside it, such as its cell editor; F4 elsewhere
        // passes through.
        if (k.keyCode == WinKey::F4 && view && focus && (focus == view || view->isAncestorOf(focus))) {
            k.keyCode = 0;
            deleteLine();
        }
    });
}

void ShowVoucherNo(long sno, QLabel* lblCode, QWidget* btnNew, QWidget* btnDel)
{
    // Zero means no stored voucher: the label empties and both buttons are disabled.
    lblCode->setText(sno == 0 ? QString() : QString::number(sno));
    btnNew->setEnabled(sno != 0);
    btnDel->setEnabled(sno != 0);
}

namespace {
void focusDate(DateBox* box)
{
    box->setFocus(Qt::OtherFocusReason);
    // The caret of a masked box stays where it was: eight digits typed
    // after it would change nothing.
    box->selectAll();
}

// Gives the date box the focus when the window shows, once.
class DateFocusOnShow : public QObject {
public:
    DateFocusOnShow(QWidget* form, DateBox* box) : QObject(form), m_box(box)
    {
        setObjectName(QStringLiteral("DateFocusOnShow"));
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Only the form's first Show triggers; the filter then removes and deletes itself.
        if (e->type() == QEvent::Show && watched == parent()) {
            // The box may be destroyed before the form shows, and QPointer is then null.
            if (m_box)
                focusDate(m_box);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<DateBox> m_box;
};
}

void FocusVoucherDate(QWidget* form, HCDate* dateBox)
{
    DateBox* box = dateBox->meDate();
    // A hidden form gets at most one helper: its object name lets a second call find the pending
    // one.
    if (form->isVisible())
        focusDate(box);
    else if (!form->findChild<DateFocusOnShow*>(QStringLiteral("DateFocusOnShow"), Qt::FindDirectChildrenOnly))
        new DateFocusOnShow(form, box);
}

void ConnectVoucherEngine(QWidget* form, VoucherLineEngine& engine, HCDate* dateBox)
{
    QObject::connect(&engine, &VoucherLineEngine::voucherGone, form,
                     [form, dateBox] { FocusVoucherDate(form, dateBox); });
}

void ShowVoucherInWindow(QWidget* form, VoucherLineEngine& engine, HCDate* dateBox, long ncode)
{
    // The engine is told whether the form is visible, which decides whether an empty voucher shows
    // a notice.
    engine.showVoucher(ncode, form->isVisible());
    FocusVoucherDate(form, dateBox);
}

bool ShowWeekdayOfDate(const QString& text, QLabel* lblWeek)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (text.isEmpty() || !date.isValid())
        return false;
    lblWeek->setText(GetWeekdayText(date, false));
    lblWeek->adjustSize();
    return true;
}

bool ConfirmVoucherDelete(bool stored, const QString& what, const QString& title, EntryGrid& grid)
{
    if (!stored) {
        MsgInfo(QStringLiteral("삭제할 자료를 먼저 검색하세요."));
        return false;
    }
    const QString question =
        QStringLiteral("현재 %1 삭제하시겠습니까?\r\n삭제시 모든 내역이 한꺼번에 삭제 됩니다.\r\n\r\n"
                       "※한 줄만 삭제 할 경우는 삭제할 줄에 커서를 두고 [F4]키를 누르세요.")
            .arg(what);
    if (MsgYesNo(question, title, false) != MsgYes) {
        grid.focusGrid();
        return false;
    }
    return true;
}
