/*
 * Keeps weak pointers to top-level windows that were shown but not yet exposed. A window is added
 * on Show and removed on its first exposure or on Hide.
 */
#include "platform/x11/WindowsToCome.h"

#include <QWindow>
#include <algorithm>

void WindowsToCome::see(QWindow* window, QEvent::Type type)
{
    if (!window->isTopLevel())
        return;
    switch (type) {
    case QEvent::Show:
        // Windows destroyed meanwhile are pruned here, so dead entries do not pile up.
        m_shown.removeIf([](const QPointer<QWindow>& w) { return !w; });
        if (!m_shown.contains(window))
            m_shown.append(window);
        break;
    case QEvent::Expose:
        // Qt has marked it exposed, or not, before the event.
        if (window->isExposed())
            m_shown.removeAll(window);
        break;
    case QEvent::Hide:
        m_shown.removeAll(window);
        break;
    default:
        break;
    }
}

bool WindowsToCome::any() const
{
    return std::any_of(m_shown.begin(), m_shown.end(), [](const QPointer<QWindow>& w) {
        return w && w->isVisible() && !w->isExposed() && !(w->windowStates() & Qt::WindowMinimized);
    });
}
