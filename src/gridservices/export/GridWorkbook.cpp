#include "gridservices/export/GridWorkbook.h"

#include "core/AppContext.h"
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

// A merged range with the grid cell whose value it shows and the look its
// covered cells take.
struct Merge {
    Block b;
    int col, row;
    lxw_format* format;
};

// Writes the sheet row by row, in the order the library's constant-memory
// mode needs (a row once left is on disk): the grid read a row at a time,
// each column's look resolved once, cells under a merge written blank in the
// merge's look, and each merged range registered once its last row is
// written.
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
        m_values.resize(size_t(cols));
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
        planMerges(rows, cols);
        m_columnLooks.assign(size_t(cols) + 1, ColumnLook());
        m_cover.assign(size_t(cols), -1);
        for (int r = 1; r <= rows; ++r)
            writeRow(r, cols, defaultHeight);
        result.mergedRanges = int(m_merges.size());
        if (!m_opt.unlocked)
            worksheet_protect(m_sheet, nullptr, nullptr);
    }

private:
    using HeldValue = GridStore::HeldValue;

    // How a column's cells are written on a row without a look of its own.
    struct ColumnLook {
        bool resolved = false;
        bool numeric = false;
        lxw_format* format = nullptr;
    };

    static bool shows(const HeldValue& v)
    {
        return v.kind == HeldValue::Number || (v.kind == HeldValue::Text && !v.text.isEmpty());
    }

    // Rows past the last one that holds anything are left out.
    int lastRow()
    {
        const int cols = int(m_values.size());
        for (int r = m_grid.maxRows(); r >= 1; --r) {
            m_grid.readRow(r, m_values.data(), cols);
            for (const HeldValue& v : m_values)
                if (shows(v))
                    return r;
        }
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

    // The cell's look: its column's, resolved once, unless its row has a
    // look of its own (a total or subtotal row).
    ColumnLook lookOf(int c, int r, bool ownLook)
    {
        ColumnLook& cached = m_columnLooks[size_t(c)];
        if (!ownLook && cached.resolved)
            return cached;
        const CellLook lk = m_grid.look(c, r);
        ColumnLook out;
        out.resolved = true;
        out.numeric = isNumberType(lk.type);
        out.format = m_formats.get(lk, out.numeric, lk.bold, lk.hAlign, lk.vAlign);
        if (!ownLook)
            cached = out;
        return out;
    }

    // Writes one cell as the grid shows it: a number cell holds a number or
    // nothing, a text cell its text; false when it shows nothing.
    bool writeCell(int c, int r, const HeldValue& v, bool ownLook)
    {
        if (v.kind == HeldValue::Empty || (v.kind == HeldValue::Text && v.text.isEmpty()))
            return false;
        const ColumnLook look = lookOf(c, r, ownLook);
        const lxw_row_t sr = lxw_row_t(m_offset + r - 1);
        const lxw_col_t sc = lxw_col_t(c - 1);
        if (look.numeric) {
            double n = v.number;
            if (v.kind == HeldValue::Text && !GridStore::parseNumber(v.text, n))
                n = 0;
            worksheet_write_number(m_sheet, sr, sc, n, look.format);
        } else if (v.kind == HeldValue::Text) {
            worksheet_write_string(m_sheet, sr, sc, sheetText(v.text).constData(), look.format);
        } else {
            // A number in a text cell shows as its plain number.
            worksheet_write_string(m_sheet, sr, sc,
                                   GridStore::plainNumber(v.number, -1).toUtf8().constData(),
                                   look.format);
        }
        return true;
    }

    // A merge's first cell shows its own value; without one it is blank in
    // the merge's look, as every cell it covers.
    void writeMergedCell(const Merge& m, int c, int r, const HeldValue& v, bool ownLook)
    {
        const bool first = c == m.col && r == m.row;
        if (!first || !writeCell(c, r, v, ownLook))
            worksheet_write_blank(m_sheet, lxw_row_t(m_offset + r - 1), lxw_col_t(c - 1),
                                  m.format);
    }

    void writeRow(int r, int cols, double defaultHeight)
    {
        const int sr = m_offset + r - 1;
        setRowGeometry(sr, m_grid.rowHeight(r), m_grid.rowHidden(r), defaultHeight);
        // The merges starting on this row cover their columns from here on.
        for (; m_nextStart < m_byStart.size() && m_merges[m_byStart[m_nextStart]].b.r1 == sr;
             ++m_nextStart) {
            const int i = m_byStart[m_nextStart];
            for (int c = m_merges[size_t(i)].b.c1; c <= m_merges[size_t(i)].b.c2; ++c)
                m_cover[size_t(c)] = i;
        }
        m_grid.readRow(r, m_values.data(), cols);
        const bool ownLook = m_grid.rowHasOwnLook(r);
        for (int c = 1; c <= cols; ++c) {
            const HeldValue& v = m_values[size_t(c - 1)];
            const int cover = m_cover[size_t(c - 1)];
            if (cover >= 0)
                writeMergedCell(m_merges[size_t(cover)], c, r, v, ownLook);
            else
                writeCell(c, r, v, ownLook);
        }
        // The merges ending here are registered while their last row is the
        // library's current one. Registering writes the first cell blank
        // (the rows above are already written and stay as they are), so a
        // range within this one row gets its first cell again.
        for (; m_nextEnd < m_byEnd.size() && m_merges[m_byEnd[m_nextEnd]].b.r2 == sr;
             ++m_nextEnd) {
            const Merge& m = m_merges[m_byEnd[m_nextEnd]];
            worksheet_merge_range(m_sheet, lxw_row_t(m.b.r1), lxw_col_t(m.b.c1),
                                  lxw_row_t(m.b.r2), lxw_col_t(m.b.c2), "", m.format);
            if (m.b.r1 == sr)
                writeMergedCell(m, m.col, r, m_values[size_t(m.col - 1)], ownLook);
            for (int c = m.b.c1; c <= m.b.c2; ++c)
                m_cover[size_t(c)] = -1;
        }
    }

    // Spans first, then the runs of equal key cells; a range that would
    // overlap one already taken is left out, since a spreadsheet refuses
    // overlapping merges.
    void planMerges(int rows, int cols)
    {
        m_merges.clear();
        auto clashes = [&](const Block& b) {
            for (const Merge& o : m_merges)
                if (o.b.overlaps(b))
                    return true;
            return false;
        };
        auto add = [&](const Block& b, int col, int row) {
            const CellLook lk = m_grid.look(col, row);
            m_merges.push_back(
                {b, col, row, m_formats.get(lk, false, lk.bold, lk.hAlign, lk.vAlign)});
        };
        for (const GridBlock& s : m_grid.spans()) {
            if (s.row > rows || s.col > cols)
                continue;
            Block b{m_offset + s.row - 1, s.col - 1,
                    m_offset + std::min(s.row + s.row2 - 1, rows) - 1,
                    std::min(s.col + s.col2 - 1, cols) - 1};
            if (b.r1 == b.r2 && b.c1 == b.c2)
                continue;
            if (!clashes(b))
                add(b, s.col, s.row);
        }
        const size_t spanCount = m_merges.size();
        for (int c = 1; c <= cols; ++c) {
            if (m_grid.colMerge(c) <= 0)
                continue;
            for (int r = 1; r <= rows;) {
                const auto [first, last] = m_grid.mergeRange(c, r);
                const int end = std::min(std::max(last, r), rows);
                if (end > r && first == r) {
                    const Block b{m_offset + r - 1, c - 1, m_offset + end - 1, c - 1};
                    // Runs never overlap one another: only the spans can clash.
                    bool clash = false;
                    for (size_t i = 0; i < spanCount && !clash; ++i)
                        clash = m_merges[i].b.overlaps(b);
                    if (!clash)
                        add(b, c, r);
                }
                r = end + 1;
            }
        }
        m_byStart.resize(m_merges.size());
        for (size_t i = 0; i < m_merges.size(); ++i)
            m_byStart[i] = int(i);
        m_byEnd = m_byStart;
        std::stable_sort(m_byStart.begin(), m_byStart.end(),
                         [&](int a, int b) { return m_merges[size_t(a)].b.r1 < m_merges[size_t(b)].b.r1; });
        std::stable_sort(m_byEnd.begin(), m_byEnd.end(),
                         [&](int a, int b) { return m_merges[size_t(a)].b.r2 < m_merges[size_t(b)].b.r2; });
    }

    const GridStore& m_grid;
    lxw_worksheet* m_sheet;
    const GridSheetOptions& m_opt;
    FormatCache m_formats;
    int m_offset = 0;
    std::vector<HeldValue> m_values;          // the row being written
    std::vector<ColumnLook> m_columnLooks;    // by grid column
    std::vector<Merge> m_merges;
    std::vector<int> m_byStart, m_byEnd;      // merges by first and by last row
    size_t m_nextStart = 0, m_nextEnd = 0;
    std::vector<int> m_cover;                 // by sheet column: the merge covering it, or -1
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
    // Constant-memory mode: each row goes to disk once the next one starts,
    // so a large grid costs the book no memory of its own.
    lxw_workbook_options bookOptions{};
    bookOptions.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(partName.constData(), &bookOptions);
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
