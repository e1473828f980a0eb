#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

// Addressing: columns 1..MaxCols and rows 1..MaxRows; 0 is the row-header
// column or the (first) column-header row; -1 means every column or row;
// -2 the active cell's column or row. Column-header row n (from 0) is also
// addressed as -1000 + n.
namespace GridAddr {
constexpr int All = -1;
constexpr int Header = 0;
constexpr int Active = -2;
constexpr int HeaderRowBase = -1000;
constexpr int headerRow(int n) { return HeaderRowBase + n; }
constexpr bool isHeaderRowAddress(int row) { return row >= HeaderRowBase && row < HeaderRowBase + 100; }
}

// Cell types by the numbers the windows use.
enum class CellType : int {
    Text = 1,
    Integer = 3,
    Static = 5,
    Button = 7,
    Number = 13,
};

enum class HAlign : int { Left = 0, Right = 1, Center = 2 };
enum class VAlign : int { Top = 0, Bottom = 1, Center = 2 };

// Settings of number and whole-number cells.
struct NumberFormat {
    int decPlaces = 2;
    bool showSep = false;
    double min = -99999999999.99;
    double max = 99999999999.99;
    bool negRed = false;
};

// Cell look set at one level (grid, column, row or cell). Only the fields
// whose bit is in mask are set at that level; the others come from the
// coarser levels.
struct CellStyle {
    enum Field : uint32_t {
        Lock = 1u << 0,
        Back = 1u << 1,
        Fore = 1u << 2,
        Bold = 1u << 3,
        FontSize = 1u << 4,
        Type = 1u << 5,      // cell type with its number format
        HAlignF = 1u << 6,
        VAlignF = 1u << 7,
        MaxLength = 1u << 8,
    };
    uint32_t mask = 0;
    bool lock = false;
    QRgb back = 0xffffffff;
    QRgb fore = 0xff000000;
    bool bold = false;
    float fontSize = 0;
    CellType type = CellType::Text;
    NumberFormat number;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    int maxLength = 0;   // 0: no limit

    bool has(Field f) const { return (mask & f) != 0; }
    void takeFrom(const CellStyle& finer);   // fields set in finer win
};

// Everything that decides how one cell looks and behaves, resolved over the
// levels (cell > row > column > odd/even colours > grid).
struct CellLook {
    bool locked = false;
    QColor back;
    QColor fore;        // already red for a negative number with red negatives
    bool bold = false;
    float fontSize = 0; // points; 0: the grid's font size
    CellType type = CellType::Text;
    NumberFormat number;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    int maxLength = 0;
    Qt::Alignment alignment() const;
};

// Colours as the windows write them: R + 256 * G + 65536 * B.
inline QColor winColor(long number)
{
    return QColor(int(number & 0xff), int((number >> 8) & 0xff), int((number >> 16) & 0xff));
}
inline long winColorNumber(const QColor& c)
{
    return long(c.red()) + 256L * c.green() + 65536L * c.blue();
}

// A block of cells, both corners included.
struct GridBlock {
    int col = 0, row = 0, col2 = 0, row2 = 0;
    bool isValid() const { return col > 0 && row > 0 && col2 >= col && row2 >= row; }
};
