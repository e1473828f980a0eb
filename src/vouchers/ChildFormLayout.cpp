/*
 * Compares a child window's frame geometry in twips at load and at unload to decide whether its
 * layout is saved, and enforces a minimum size on resize.
 */
#include "vouchers/ChildFormLayout.h"

#include "app/forms/FormRegistry.h"
#include "gridservices/LayoutFiles.h"
#include "platform/Twips.h"

#include <QWidget>

namespace {
constexpr int kMinWidthTwips = 4635;
constexpr int kMinHeightTwips = 5000;
}

QRect ChildFormLayout::twipsGeometry() const
{
    // Measured on the frame around the form; a frame moved back to its loaded place counts as
    // unmoved.
    const QWidget* frame = FormFrame(m_form);
    const QRect g = frame->geometry();
    return QRect(pixelsToTwipsX(g.x()), pixelsToTwipsY(g.y()), pixelsToTwipsX(g.width()),
                 pixelsToTwipsY(g.height()));
}

void ChildFormLayout::noteLoaded()
{
    m_loaded = twipsGeometry();
}

bool ChildFormLayout::moved() const
{
    return twipsGeometry() != m_loaded;
}

void ChildFormLayout::saveIfMoved()
{
    if (moved())
        SaveFormIni(m_form, QString());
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
