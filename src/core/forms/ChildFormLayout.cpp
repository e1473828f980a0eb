/*
 * Records a child form's frame geometry in twips when the form is first shown. On close it
 * compares that geometry with the current one and calls the save callback only if they differ. It
 * also keeps a frame in the normal state at least as large as the minimum. The object installs
 * itself as the form's event filter and is parented to the form, so it is deleted with the form.
 */
#include "core/forms/ChildFormLayout.h"

#include "core/forms/FormRegistry.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QWidget>

namespace {
constexpr int kMinWidthTwips = 4635;
constexpr int kMinHeightTwips = 5000;
}

ChildFormLayout::ChildFormLayout(QWidget* form, std::function<void()> saveLayout)
    : QObject(form), m_form(form), m_saveLayout(std::move(saveLayout))
{
    form->installEventFilter(this);
}

bool ChildFormLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form) {
        if (event->type() == QEvent::Show && !m_wasShown) {
            m_wasShown = true;
            m_shown = twipsGeometry();
        } else if (event->type() == QEvent::Close && moved()) {
            m_saveLayout();
        }
    }
    // Returning false lets the form handle its Show and Close events as usual.
    return false;
}

QRect ChildFormLayout::twipsGeometry() const
{
    const QWidget* frame = FormFrame(m_form);
    const QRect g = frame->geometry();
    return QRect(pixelsToTwipsX(g.x()), pixelsToTwipsY(g.y()), pixelsToTwipsX(g.width()),
                 pixelsToTwipsY(g.height()));
}

bool ChildFormLayout::moved() const
{
    // Before the first Show, m_shown is still an empty rectangle, so a form that was never shown
    // never counts as moved.
    return m_wasShown && twipsGeometry() != m_shown;
}

bool ChildFormLayout::keepMinimum()
{
    QWidget* frame = FormFrame(m_form);
    if (frame->isMinimized())
        return false;
    if (frame->isMaximized())
        return true;
    const int minW = twipsToPixelsX(kMinWidthTwips);
    const int minH = twipsToPixelsY(kMinHeightTwips);
    if (frame->width() < minW || frame->height() < minH)
        frame->resize(qMax(frame->width(), minW), qMax(frame->height(), minH));
    return true;
}
