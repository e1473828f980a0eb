#pragma once

#include <QRect>

class QWidget;

// The layout habits of the voucher windows (entry windows and lists): in the
// normal window state a child window with a grid keeps at least
// 4635 × 5000 twips, and closing saves its layout file only when it was
// moved or resized since it was loaded.
class ChildFormLayout {
public:
    explicit ChildFormLayout(QWidget* form) : m_form(form) {}

    // Notes the place and size the window has after its layout file was
    // applied (the end of its load).
    void noteLoaded();
    // True when the window's place or size differ from those noted.
    bool moved() const;
    // At unload: saves the layout when the window was moved or resized.
    void saveIfMoved();
    // In a resize: raises a window in the normal state that became smaller
    // than the minimum; false while it is minimised (nothing to lay out).
    bool keepMinimum();

private:
    QRect twipsGeometry() const;

    QWidget* m_form;
    QRect m_loaded;
};
