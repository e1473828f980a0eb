#pragma once

#include "gridservices/print/HeaderFooterCodes.h"

#include <QString>

struct HFCell {
    QString text;
    HFFont font;
};

// The page number and count as the editor shows them inside a text; a cell
// holding exactly kPageNumberText is a page-number cell.
inline const QString kPageNumberText = QStringLiteral("<Page Number>");
inline const QString kPageCountText = QStringLiteral("<Page Count>");

// The editor's content: nine lines, each with a left, a centred and a right
// text in its own font. Reads a header or footer code string and writes one
// back, so that a string read and written unchanged prints the same.
class HeaderFooterDocument {
public:
    static constexpr int kLines = 9;

    // row 1..9; col 1 (left), 3 (centre) or 5 (right).
    HFCell& cell(int row, int col);
    const HFCell& cell(int row, int col) const;
    bool isPageNumberCell(int row, int col) const { return cell(row, col).text == kPageNumberText; }
    bool isEmpty() const;

    // Reads a code string into the lines; the error text when the string
    // cannot be read to its end (what was read stays), else empty.
    QString read(const QString& code);
    // The code string of the lines, or an empty text when no line holds text.
    QString write() const;
    // The code string of one text: its font, its alignment and its text, the
    // page fields as codes and a "/" of the text doubled.
    static QString cellCode(const HFCell& cell, int col);

    // Lines of the last string read that the nine rows could not hold.
    bool truncated() const { return m_truncated; }
    int linesRead() const { return m_linesRead; }
    // The font that the reader gives the next text it places.
    const HFFont& readerFont() const { return m_reader; }

private:
    HFCell m_cells[kLines][3];
    HFFont m_reader;
    int m_linesRead = 0;
    bool m_truncated = false;
};
