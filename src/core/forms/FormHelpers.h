#pragma once

#include "core/forms/FormRegistry.h"

#include <QList>
#include <QString>

class Panel3D;
class QAbstractButton;
class QComboBox;
class QWidget;

// Styles a window in its load: the name suffix " (name)" on its caption,
// the main window's icon, and the colour scheme of its 3D panels.
void SetFormStyle(QWidget* form, bool takeIcon, bool addName);
// The look of the main window's title panel.
void SetTitlePanelStyle(Panel3D* panel);
// The caption without the " (name)" suffix that SetFormStyle added.
QString GetFormTitle(const QString& caption, const QString& name);

// Horizontal codes: 0 left edges aligned, 1 right edges aligned, 2 centred.
// Vertical codes: 3 below, 4 above, 5 centred, 6 top edges aligned.
// Offsets in twips. Without an anchor the window is centred on the screen.
void MoveFormNearControl(QWidget* form, QWidget* anchor, int horizontal, int vertical,
                         double dxTwips = 0, double dyTwips = 0);

// Selects the whole text of the control that has the focus.
void SelectAllText();
// Enter (13) and Down (40) move the focus to the next control, Up (38) to
// the previous one; other keys do nothing. The key itself is the caller's.
void EnterKeyToTab(int keyCode);
// True when the control's value is missing (after telling the user and
// focusing the control); false when it is present. Any control with a text:
// the line edits, combo boxes, spin boxes and text edits of Qt, and a widget
// with a "text" property (the program's text box).
bool CheckRequired(QWidget* control, const QString& caption, bool zeroIsEmpty = false);
// The same check on a text that logic without a window holds: the message
// when it is missing, and true; the caller moves the focus.
bool CheckRequiredText(const QString& text, const QString& caption, bool zeroIsEmpty = false);
// The text a control holds, as CheckRequired reads it.
QString ControlText(const QWidget* control);
// The opened list's width and the box's height with its list, in twips.
void CmbSetSize(QComboBox* box, int listWidthTwips, int listHeightTwips);
// The index of the first checked option button; 0 when none is checked.
int GetSelOptionIdx(const QList<QAbstractButton*>& options);

template <typename Button>
int GetSelOptionIdx(const QList<Button*>& options)
{
    QList<QAbstractButton*> buttons;
    for (Button* b : options)
        buttons.append(b);
    return GetSelOptionIdx(buttons);
}
