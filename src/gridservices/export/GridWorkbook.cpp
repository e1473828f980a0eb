#include "gridservices/export/GridWorkbook.h"

#include "app/core/AppContext.h"
#include "platform/Clock.h"
#include "platform/grid/GridStore.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTextStream>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int kMaxSheetRows = 1048576;
constexpr int kMaxSheetCols = 16384;
constexpr int kMaxStringLength = 32767;

bool isNumberType(CellType t)
{
    return t == CellType::Number || t == CellType::Integer;
}

// The cell formats a sheet needs, made once per distinct look.
class FormatCache {
public:
    FormatCache(lxw_workbook* book, const QString& fontName, double baseSize, bool keepLocks)
        : m_book(book), m_fontName(fontName.toUtf8()), m_baseSize(baseSize), m_keepLocks(keepLocks)
    {
    }

    lxw_format* get(const CellLook& lk, bool numeric, bool bold, HAlign h, VAlign v)
    {
        const double size = lk.fontSize > 0 ? lk.fontSize : m_baseSize;
        const int dec = numeric ? std::clamp(lk.number.decPlaces, 0, 15) : 0;
        quint64 key = 0;
        key |= quint64(bold);
        key |= quint64(int(h) & 3) << 1;
        key |= quint64(int(v) & 3) << 3;
        key |= quint64(numeric) << 5;
        key |= quint64(dec) << 6;
        key |= quint64(numeric && lk.number.showSep) << 10;
        key |= quint64(numeric && lk.number.negRed) << 11;
        key |= quint64(m_keepLocks && !lk.locked) << 12;
        key |= quint64(qRound(size * 4)) << 16;
        auto it = m_formats.constFind(key);
        if (it != m_formats.constEnd())
            return *it;

        lxw_format* f = workbook_add_format(m_book);
        if (!m_fontName.isEmpty())
            format_set_font_name(f, m_fontName.constData());
        format_set_font_size(f, size);
        if (bold)
            format_set_bold(f);
        switch (h) {
        case HAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
        case HAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
        case HAlign::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
        }
        switch (v) {
        case VAlign::Top: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
        case VAlign::Bottom: format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM); break;
        case VAlign::Center: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
        }
        if (numeric) {
            QByteArray n = lk.number.showSep ? "#,##0" : "0";
            if (dec > 0)
                n += '.' + QByteArray(dec, '0');
            if (lk.number.negRed)
                n = n + ";[Red]-" + n;
            format_set_num_format(f, n.constData());
        }
        if (m_keepLocks && !lk.locked)
            format_set_unlocked(f);
        m_formats.insert(key, f);
        return f;
    }

private:
    lxw_workbook* m_book;
    QByteArray m_fontName;
    double m_baseSize;
    bool m_keepLocks;
    QHash<quint64, lxw_format*> m_formats;
};

QByteArray sheetText(const QString& s)
{
    return (s.size() > kMaxStringLength ? s.left(kMaxStringLength) : s).toUtf8();
}

struct Block {
    int r1, c1, r2, c2;   // sheet rows and columns, both ends included
    bool overlaps(const Block& o) const
    {
        return r1 <= o.r2 && o.r1 <= r2 && c1 <= o.c2 && o.c1 <= c2;
    }
};

class SheetWriter {
public:
    SheetWriter(const GridStore& grid, lxw_workbook* book, lxw_worksheet* sheet,
                const GridSheetOptions& opt)
        : m_grid(grid), m_sheet(sheet), m_opt(opt),
          m_formats(book, grid.fontName(), grid.baseFontSize(), !opt.unlocked)
    {
    }

    void write(GridWorkbookResult& result)
    {
        const int cols = m_grid.maxCols();
        const int headers = m_opt.withHeaders ? m_grid.colHeaderRows() : 0;
        const int rows = lastRow();
        m_offset = headers;
        result.headerRows = headers;
        result.dataRows = rows;
        result.columns = cols;

        writeColumns(cols);
        const double defaultHeight = m_grid.rowHeight(GridAddr::All);
        worksheet_set_default_row(m_sheet, defaultHeight, LXW_FALSE);
        for (int n = 0; n < headers; ++n)
            writeHeaderRow(n, cols, defaultHeight);
        for (int r = 1; r <= rows; ++r)
            writeRow(r, cols, defaultHeight);
        result.mergedRanges = writeMerges(rows, cols);
        if (!m_opt.unlocked)
            worksheet_protect(m_sheet, nullptr, nullptr);
    }

private:
    // Rows past the last one that holds anything are left out.
    int lastRow() const
    {
        for (int r = m_grid.maxRows(); r >= 1; --r)
            for (int c = 1; c <= m_grid.maxCols(); ++c)
                if (!m_grid.displayText(c, r).isEmpty())
                    return r;
        return 0;
    }

    void writeColumns(int cols)
    {
        for (int c = 1; c <= cols; ++c) {
            lxw_row_col_options hidden{};
            hidden.hidden = 1;
            worksheet_set_column_opt(m_sheet, lxw_col_t(c - 1), lxw_col_t(c - 1),
                                     m_grid.colWidth(c), nullptr,
                                     m_grid.colHidden(c) ? &hidden : nullptr);
        }
    }

    void setRowGeometry(int sheetRow, double height, bool hidden, double defaultHeight)
    {
        if (!hidden && height == defaultHeight)
            return;
        lxw_row_col_options opt{};
        opt.hidden = hidden ? 1 : 0;
        worksheet_set_row_opt(m_sheet, lxw_row_t(sheetRow), height, nullptr, &opt);
    }

    void writeHeaderRow(int n, int cols, double defaultHeight)
    {
        const int row = GridAddr::headerRow(n);
        const lxw_row_t sr = lxw_row_t(n);
        setRowGeometry(n, m_grid.rowHeight(row), false, defaultHeight);
        for (int c = 1; c <= cols; ++c) {
            QString text;
            if (!m_grid.getText(c, row, text) || text.isEmpty())
                continue;
            const CellLook lk = m_grid.look(c, row);
            lxw_format* f = m_formats.get(lk, false, true, HAlign::Center, VAlign::Center);
            worksheet_write_string(m_sheet, sr, lxw_col_t(c - 1), sheetText(text).constData(), f);
        }
    }

    // Writes one cell; false when it shows nothing.
    bool writeCell(int c, int r)
    {
        const CellLook lk = m_grid.look(c, r);
        const lxw_row_t sr = lxw_row_t(m_offset + r - 1);
        const lxw_col_t sc = lxw_col_t(c - 1);
        if (isNumberType(lk.type)) {
            // A number cell holds a number or nothing; its plain text tells which.
            if (m_grid.text(c, r).isEmpty())
                return false;
            lxw_format* f = m_formats.get(lk, true, lk.bold, lk.hAlign, lk.vAlign);
            worksheet_write_number(m_sheet, sr, sc, m_grid.number(c, r), f);
            return true;
        }
        const QString shown = m_grid.displayText(c, r);
        if (shown.isEmpty())
            return false;
        lxw_format* f = m_formats.get(lk, false, lk.bold, lk.hAlign, lk.vAlign);
        worksheet_write_string(m_sheet, sr, sc, sheetText(shown).constData(), f);
        return true;
    }

    void writeRow(int r, int cols, double defaultHeight)
    {
        setRowGeometry(m_offset + r - 1, m_grid.rowHeight(r), m_grid.rowHidden(r), defaultHeight);
        for (int c = 1; c <= cols; ++c)
            writeCell(c, r);
    }

    // Spans first, then the runs of equal key cells; a range that would
    // overlap one already merged is left out, since a spreadsheet refuses
    // overlapping merges.
    int writeMerges(int rows, int cols)
    {
        std::vector<Block> spans;
        int count = 0;
        for (const GridBlock& s : m_grid.spans()) {
            if (s.row > rows || s.col > cols)
                continue;
            Block b{m_offset + s.row - 1, s.col - 1,
                    m_offset + std::min(s.row + s.row2 - 1, rows) - 1,
                    std::min(s.col + s.col2 - 1, cols) - 1};
            if (b.r1 == b.r2 && b.c1 == b.c2)
                continue;
            bool clash = false;
            for (const Block& o : spans)
                clash = clash || o.overlaps(b);
            if (clash)
                continue;
            spans.push_back(b);
            merge(b, s.col, s.row);
            ++count;
        }
        for (int c = 1; c <= cols; ++c) {
            if (m_grid.colMerge(c) <= 0)
                continue;
            for (int r = 1; r <= rows;) {
                const auto [first, last] = m_grid.mergeRange(c, r);
                const int end = std::min(std::max(last, r), rows);
                if (end > r && first == r) {
                    Block b{m_offset + r - 1, c - 1, m_offset + end - 1, c - 1};
                    bool clash = false;
                    for (const Block& o : spans)
                        clash = clash || o.overlaps(b);
                    if (!clash) {
                        merge(b, c, r);
                        ++count;
                    }
                }
                r = end + 1;
            }
        }
        return count;
    }

    // Merging blanks the covered cells; the first cell then gets its value
    // back with its own format.
    void merge(const Block& b, int col, int row)
    {
        const CellLook lk = m_grid.look(col, row);
        lxw_format* f = m_formats.get(lk, false, lk.bold, lk.hAlign, lk.vAlign);
        worksheet_merge_range(m_sheet, lxw_row_t(b.r1), lxw_col_t(b.c1), lxw_row_t(b.r2),
                              lxw_col_t(b.c2), "", f);
        writeCell(col, row);
    }

    const GridStore& m_grid;
    lxw_worksheet* m_sheet;
    const GridSheetOptions& m_opt;
    FormatCache m_formats;
    int m_offset = 0;
};

void writeLog(const QString& logPath, const QString& path, const GridSheetOptions& opt,
              const GridWorkbookResult& r)
{
    if (logPath.isEmpty())
        return;
    QFile f(logPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&f);
    const QDateTime now = AppContext::exists() ? app().clock().now() : QDateTime::currentDateTime();
    out << "엑셀 내보내기: " << now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << '\n';
    out << "통합 문서: " << QDir::toNativeSeparators(path) << '\n';
    out << "시트: " << opt.sheetName << '\n';
    out << "머리글 행: " << r.headerRows << ", 자료 행: " << r.dataRows << ", 열: " << r.columns
        << ", 병합 범위: " << r.mergedRanges << '\n';
    if (r.ok)
        out << "결과: 성공\n";
    else
        out << "결과: 실패 - " << r.error << '\n';
}

bool validSheetName(const QString& name)
{
    static const QString bad = QStringLiteral("[]:*?/\\");
    if (name.isEmpty() || name.size() > 31 || name.startsWith('\'') || name.endsWith('\''))
        return false;
    for (const QChar ch : name)
        if (bad.contains(ch))
            return false;
    return true;
}
}

GridWorkbookResult WriteGridWorkbook(const GridStore& grid, const QString& path,
                                     const QString& logPath, const GridSheetOptions& options)
{
    GridWorkbookResult result;
    auto fail = [&](const QString& why) {
        result.ok = false;
        result.error = why;
        writeLog(logPath, path, options, result);
        return result;
    };

    if (!validSheetName(options.sheetName))
        return fail(QStringLiteral("시트 이름을 쓸 수 없습니다: ") + options.sheetName);
    const int headers = options.withHeaders ? grid.colHeaderRows() : 0;
    if (grid.maxCols() > kMaxSheetCols || qint64(grid.maxRows()) + headers > kMaxSheetRows)
        return fail(QStringLiteral("엑셀 시트에 담을 수 있는 행 또는 열의 수를 넘습니다."));

    // The book is made under a temporary name and put in place only when it
    // is whole, so that a failure never leaves a broken file behind.
    const QString part = path + QStringLiteral(".part");
    const QByteArray partName = QFile::encodeName(part);
    lxw_workbook* book = workbook_new(partName.constData());
    if (!book)
        return fail(QStringLiteral("통합 문서를 만들 수 없습니다."));
    const QByteArray sheetName = options.sheetName.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.constData());
    if (!sheet) {
        workbook_close(book);
        QFile::remove(part);
        return fail(QStringLiteral("시트를 만들 수 없습니다."));
    }

    SheetWriter(grid, book, sheet, options).write(result);

    const lxw_error err = workbook_close(book);
    if (err != LXW_NO_ERROR) {
        QFile::remove(part);
        return fail(QStringLiteral("통합 문서를 쓸 수 없습니다 (")
                    + QString::fromUtf8(lxw_strerror(err)) + QStringLiteral(")."));
    }
    if (std::rename(partName.constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(part);
        return fail(QStringLiteral("통합 문서를 저장할 수 없습니다: ")
                    + QDir::toNativeSeparators(path));
    }
    result.ok = true;
    result.error.clear();
    writeLog(logPath, path, options, result);
    return result;
}
