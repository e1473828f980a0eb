#pragma once

#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

// The layout habits of the child windows with a grid (voucher windows and
// lists, report windows, master-data lists): in the normal window state the
// window keeps at least 4635 × 5000 twips, and closing saves its layout file
// only when it was moved or resized since it was first shown (by then its
// frame inside the main window has settled where its load and layout file
// put it).
class ChildFormLayout : public QObject {
public:
    // Watches the form's first showing and its closing; saveLayout writes the
    // form's layout file.
    ChildFormLayout(QWidget* form, std::function<void()> saveLayout);

    // True when the window's place or size differ from those it was first
    // shown with.
    bool moved() const;
    // In a resize: raises a window in the normal state that became smaller
    // than the minimum; false while it is minimised (nothing to lay out).
    bool keepMinimum();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect twipsGeometry() const;

    QWidget* m_form;
    std::function<void()> m_saveLayout;
    QRect m_shown;
    bool m_wasShown = false;
};
