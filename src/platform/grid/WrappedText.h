#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// Draws a text wrapped at its word boundaries and, where one word is wider
// than the room (Korean writes compound words without blanks: "승차권단가"),
// between its characters, in the painter's font.
void drawWrappedText(QPainter& painter, const QRectF& rect, int alignment, const QString& text);
