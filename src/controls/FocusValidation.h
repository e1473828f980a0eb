#pragma once

#include <functional>

class QFocusEvent;
class QWidget;

// The check that runs when the focus is about to leave a control ("causes
// validation"). A control registers a check for the widget that holds its
// focus; when the focus is about to move from it to another widget of the
// same window that causes validation (every widget unless turned off, for
// example on a close button), the check runs first. A failing check shows its
// own message and returns false: the focus stays, and the click, key or
// shortcut that would have moved it does not act.
//
// The check runs before a mouse press, a Tab / Shift+Tab, a moveFocus() and a
// mnemonic shortcut act; a move that comes another way (setFocus from code)
// is checked as the focus leaves and then put back.
namespace FocusValidation {

// Whether moving the focus to this widget (or clicking it) runs the check of
// the control that has the focus. True unless set otherwise on the widget or
// on one of its containers within its window.
void setCausesValidation(QWidget* widget, bool causes);
bool causesValidation(const QWidget* widget);

// The check of the widget that holds a control's focus; true lets the focus go.
void setCheck(QWidget* widget, std::function<bool()> check);
void removeCheck(QWidget* widget);

// Moves the focus on from the widget as Tab (forward) or Shift+Tab does,
// after the check.
void moveFocus(QWidget* from, bool forward);

// True while the focus is being put back after a failed check; controls then
// treat neither the lost nor the regained focus as a move.
bool restoring();

// Tells a control's real focus arrivals and departures from the window merely
// losing and regaining the focus (another window, a pop-up list, a message
// box) and from the focus being put back after a failed check.
class FocusMoves {
public:
    bool arrived(const QFocusEvent* event);
    bool left(const QFocusEvent* event);
    // The focus went into a pop-up of the control's own (a drop-down's
    // list): the control keeps it, and its coming back is no arrival.
    void intoOwnPopup() { m_away = true; }

private:
    bool m_away = false;
};

}
