#pragma once

#include "gridservices/print/PageContent.h"

#include <QFont>
#include <QString>
#include <vector>

// A page header or footer code string laid out as lines, each with a left,
// a centred and a right part made of runs of text in their own fonts. The
// page number and count are filled in for each page.
class HeaderFooterLayout {
public:
    explicit HeaderFooterLayout(const QString& code);

    // Points; 0 for an empty code string.
    double height() const { return m_height; }
    int lineCount() const { return int(m_lines.size()); }

    // Appends the texts for one page, the block's top-left at topLeft and
    // `width` points wide.
    void emitItems(std::vector<PageItem>& out, PageItem::Part part, const QPointF& topLeft,
                   double width, int page, int pageCount) const;

    // The font that text has before any font code.
    static QFont defaultFont();

private:
    struct Run {
        enum Kind { Text, Page, PageCount } kind = Text;
        QString text;
        QFont font;
    };
    struct Line {
        std::vector<Run> parts[3];
        double ascent = 0;
        double height = 0;
    };
    std::vector<Line> m_lines;
    double m_height = 0;
};

// Font metrics in points, the same at every resolution.
struct PointMetrics {
    double ascent = 0;
    double descent = 0;
    double height() const { return ascent + descent; }
};
PointMetrics pointMetrics(const QFont& font);
double pointWidth(const QFont& font, const QString& text);
