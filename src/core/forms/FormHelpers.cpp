/*
 * Helpers shared by the windows. They style a loaded form and strip the name suffix that styling
 * adds, and place a window next to an anchor control, with the position worked out in twips. They
 * also move the focus with Enter and the arrow keys inside the focused window, read a control's
 * text, check required values, size a combo box's list and find the checked option. None of them
 * keeps state. They act on the widgets passed in, on the application's focus widget, and on the
 * registry's main window.
 */
#include "core/forms/FormHelpers.h"

#include "core/AppContext.h"
#include "core/AppError.h"
#include "core/Messages.h"
#include "platform/Twips.h"
#include "platform/WinColor.h"
#include "platform/widgets/Panel3D.h"
#include "platform/widgets/PictureButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QtMath>

void SetFormStyle(QWidget* form, bool takeIcon, bool addName)
{
    if (!form)
        return;
    // The form is added to the loaded list before anything else, so it is listed even when the
    // colour theme is off.
    AddLoadedForm(form);
    if (addName)
        form->setWindowTitle(form->windowTitle() + QStringLiteral(" (") + form->objectName()
                             + QLatin1Char(')'));
    if (takeIcon) {
        if (QMainWindow* main = MainForm())
            form->setWindowIcon(main->windowIcon());
    }
    if (!app().gUseColorTheme)
        return;
    for (Panel3D* panel : form->findChildren<Panel3D*>()) {
        // Only panels whose back colour matches one of the two cases are recoloured. In the first
        // case the fore colour depends on whether the caption starts with '*'.
        switch (panel->backColorValue()) {
        case winRgb(0, 128, 128):
            panel->setBackColor(winColor(winRgb(185, 220, 185)));
            panel->setForeColor(winColor(panel->caption().startsWith(QLatin1Char('*'))
                                             ? winRgb(3, 55, 150)
                                             : winRgb(3, 55, 6)));
            break;
        case winRgb(187, 176, 146):
            panel->setBackColor(winColor(winRgb(141, 132, 205)));
            panel->setForeColor(winColor(winRgb(254, 255, 255)));
            break;
        default:
            break;
        }
    }
    for (PictureButton* button : form->findChildren<PictureButton*>())
        button->unsetCursor();
}

void SetTitlePanelStyle(Panel3D* panel)
{
    if (!panel)
        return;
    panel->setBackColor(winColor(winRgb(234, 233, 233)));
    panel->setForeColor(winColor(winRgb(87, 159, 174)));
    QFont f = panel->font();
    f.setBold(true);
    f.setPointSize(16);
    panel->setFont(f);
}

QString GetFormTitle(const QString& caption, const QString& name)
{
    // For the caption "Sales (frmSales)" with the name "frmSales", indexOf gives 7 and p is 8.
    // left(6) gives "Sales " and the chop leaves "Sales". A name that is not found gives p == 0
    // and returns the caption unchanged.
    const int p = caption.indexOf(name) + 1;
    if (p == 0 || name.isEmpty())
        return caption;
    // The first p - 2 characters end with the blank before "(": dropped too,
    // so that the title has no trailing blank.
    QString title = caption.left(qMax(0, p - 2));
    if (title.endsWith(QLatin1Char(' ')))
        title.chop(1);
    return title;
}

void MoveFormNearControl(QWidget* form, QWidget* anchor, int horizontal, int vertical,
                         double dxTwips, double dyTwips)
{
    if (!form)
        return;
    // Pixel sizes are turned into twips with the twips-per-pixel factors, the offsets are added in
    // twips, and the result is divided back into pixels only in the final move.
    const int tx = twipsPerPixelX();
    const int ty = twipsPerPixelY();
    const QRect frame = form->frameGeometry();
    const double width = double(frame.width()) * tx;
    const double height = double(frame.height()) * ty;
    double left = 0;
    double top = 0;
    if (!anchor) {
        QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
        const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        // For a screen 1920 px wide at 15 twips per pixel (28800 twips) and a frame 600 px wide
        // (9000 twips): left = (28800 - 9000) / 2 = 9900 twips, which is 660 px.
        left = (double(s.width()) * tx - width) / 2;
        top = (double(s.height()) * ty - height) / 2;
    } else {
        const QPoint origin = anchor->mapToGlobal(QPoint(0, 0));
        const double ax = double(origin.x()) * tx;
        const double ay = double(origin.y()) * ty;
        // A top-level anchor is measured by its frame, title bar included. An anchor inside a
        // window is measured by its own size.
        const QSize outer = anchor->isWindow() ? anchor->frameGeometry().size() : anchor->size();
        const double aw = double(outer.width()) * tx;
        const double ah = double(outer.height()) * ty;
        // A code outside its range leaves that coordinate at 0, with the offset still added.
        switch (horizontal) {
        case 0: left = ax; break;
        case 1: left = ax + aw - width; break;
        case 2: left = ax - (width - aw) / 2; break;
        default: break;
        }
        switch (vertical) {
        case 3: top = ay + ah; break;
        case 4: top = ay - height; break;
        case 5: top = ay - (height - ah) / 2; break;
        case 6: top = ay; break;
        default: break;
        }
    }
    left += dxTwips;
    top += dyTwips;
    // qFloor rounds a fractional pixel position toward the top left.
    form->move(qFloor(left / tx), qFloor(top / ty));
}

void SelectAllText()
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setSelection(0, int(edit->text().size()));
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        spin->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Only an editable combo box has a line edit whose text can be selected.
        if (combo->lineEdit())
            combo->lineEdit()->selectAll();
    } else if (auto* text = qobject_cast<QTextEdit*>(w))
        text->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->selectAll();
}

namespace {
// The window the focus moves within: the nearest top-level window or child
// window of the main window.
QWidget* focusScope(QWidget* w)
{
    // Climbs until it reaches a top-level window, a child-window frame or the root, so focus moves
    // stay inside the window of the control that has the focus.
    while (w->parentWidget() && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w))
        w = w->parentWidget();
    return w;
}

void moveFocus(bool forward)
{
    QWidget* current = QApplication::focusWidget();
    if (!current)
        return;
    QWidget* scope = focusScope(current);
    QWidget* w = current;
    // The focus chain is a ring; a full turn without a candidate ends it.
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        // A null link, or coming back to the starting control, means no other control can take the
        // focus.
        if (!w || w == current)
            return;
        if (w == scope || !scope->isAncestorOf(w))
            continue;
        // Only controls that take Tab focus and have no focus proxy can take it. Disabled controls
        // and controls hidden within the scope are skipped.
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || w->focusProxy())
            continue;
        if (!w->isEnabled() || !w->isVisibleTo(scope))
            continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}
}

void EnterKeyToTab(int keyCode)
{
    if (keyCode == 13 || keyCode == 40)
        moveFocus(true);
    else if (keyCode == 38)
        moveFocus(false);
}

QString ControlText(const QWidget* control)
{
    if (!control)
        return QString();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(control))
        return spin->text();
    if (auto* text = qobject_cast<const QTextEdit*>(control))
        return text->toPlainText();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return plain->toPlainText();
    // Any other widget is read through its "text" property. A widget without that property gives
    // an empty string.
    return control->property("text").toString();
}

bool CheckRequiredText(const QString& text, const QString& caption, bool zeroIsEmpty)
{
    // With zeroIsEmpty, exactly "0" counts as missing. Texts such as "00" or " 0" do not.
    const bool missing = text.isEmpty() || (zeroIsEmpty && text == QLatin1String("0"));
    if (!missing)
        return false;
    MsgInfo(caption.isEmpty() ? QStringLiteral("필수 입력사항을 입력하지 않았습니다.")
                              : QLatin1Char('[') + caption + QStringLiteral("]은(는) 필수 입력 사항입니다."),
            QStringLiteral("필수입력"));
    return true;
}

bool CheckRequired(QWidget* control, const QString& caption, bool zeroIsEmpty)
{
    if (!control)
        return false;
    if (!CheckRequiredText(ControlText(control), caption, zeroIsEmpty))
        return false;
    // The focus moves to the control only when it is enabled and visible, but the result is true
    // either way.
    if (control->isEnabled() && control->isVisible())
        control->setFocus(Qt::OtherFocusReason);
    return true;
}

void CmbSetSize(QComboBox* box, int listWidthTwips, int listHeightTwips)
{
    try {
        if (!box)
            throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
        // The height given includes the box itself; what is left is the
        // opened list, in whole rows.
        const int listHeight = twipsToPixelsY(listHeightTwips) - box->height();
        // The row height comes from the first item's size hint. When the list is empty or the hint
        // is not positive, it falls back to the font height plus 2.
        int rowHeight = box->count() > 0 ? box->view()->sizeHintForRow(0) : 0;
        if (rowHeight <= 0)
            rowHeight = box->fontMetrics().height() + 2;
        // For a list height of 3000 twips at 15 twips per pixel (200 px) and a box 20 px high, 180
        // px remain. With rows 18 px high that gives 10 visible items. The result is at least 1
        // even when the height given is less than the box.
        box->setMaxVisibleItems(qMax(1, listHeight / rowHeight));
        box->view()->setMinimumWidth(twipsToPixelsX(listWidthTwips));
        box->update();
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QStringLiteral("CmbSetSize"), OwnerKind::Module,
                            QStringLiteral("modComboBox"));
    }
}

int GetSelOptionIdx(const QList<QAbstractButton*>& options)
{
    for (int i = 0; i < options.size(); ++i)
        if (options[i] && options[i]->isChecked())
            return i;
    // An empty list, a list with nothing checked, and a checked first option all return 0.
    return 0;
}
