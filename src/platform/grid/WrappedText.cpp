/*
 * Draws text wrapped in a rectangle through a QTextOption, keeping only the alignment's horizontal
 * and vertical flags.
 */
#include "platform/grid/WrappedText.h"

#include <QPainter>
#include <QTextOption>

void drawWrappedText(QPainter& painter, const QRectF& rect, int alignment, const QString& text)
{
    QTextOption option(Qt::Alignment(alignment & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.drawText(rect, text, option);
}
