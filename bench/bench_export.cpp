// Exporting a report grid of 100,000 rows x 13 columns (key, date, vehicle
// and stop texts, nine number columns with separators, a merged key column,
// a total row) to an Excel workbook, beside the time to fill that grid and
// beside the floor: libxlsxwriter itself in constant-memory mode writing the
// same workbook (cells, formats, merges, column and row settings) from plain
// arrays read out of the grid beforehand. The two workbooks' sizes are
// compared at the end. The first run of each in a process is shown apart, with the
// growth of the peak resident memory it caused.
#include "BenchWorld.h"
#include "gridservices/export/ExcelExport.h"
#include "gridservices/GridLook.h"
#include "gridservices/GridTotals.h"
#include "platform/grid/GridStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr int kRows = 100000;
constexpr int kCols = 13;
constexpr int kGroupRows = 100;

QString textCell(int r, int c)
{
    switch (c) {
    case 1: return QStringLiteral("%1").arg(r / kGroupRows, 5, 10, QLatin1Char('0'));
    case 2: return QStringLiteral("2026-12-%1").arg(1 + r % 28, 2, 10, QLatin1Char('0'));
    case 3: return QStringLiteral("경기12가%1").arg(1000 + r % 9000);
    default: return QStringLiteral("정류장%1").arg(r % 500);
    }
}
double numberCell(int r, int c) { return double((r * 37 + c * 101) % 100000) - 500 + 0.25 * (c % 2); }

using World = BenchWorld;

void fillReport(GridStore& st)
{
    st.setReDraw(false);
    st.setMaxCols(kCols);
    CommonSpreadDesign(st, true, true, false, true, true);
    st.setColHeaderRows(2);
    for (int c = 1; c <= kCols; ++c) {
        st.setText(c, 0, QStringLiteral("항목%1").arg(c));
        st.setText(c, GridAddr::headerRow(1), QStringLiteral("(%1)").arg(c));
    }
    for (int c = 5; c <= kCols; ++c)
        SetNumberCell(st, c, c % 2 ? 2 : 0, false, -1, true);
    st.setColMerge(1, 1);
    st.setMaxRows(kRows);
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= 4; ++c)
            st.setText(c, r, textCell(r, c));
        for (int c = 5; c <= kCols; ++c)
            st.setValue(c, r, numberCell(r, c));
    }
    AddTotalRow(st, 1, true, QStringLiteral("[합 계]"));
    for (int c = 5; c <= kCols; ++c)
        SetTotalFormula(st, c);
    st.setReDraw(true);
}

double peakResidentMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// One cell format as the export makes it from a cell's look.
struct FormatSpec {
    bool bold = false;
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Top;
    bool numeric = false;
    int decimals = 0;
    bool separators = false;
    bool negRed = false;
    double size = 0;
    bool operator==(const FormatSpec&) const = default;
};

// The grid's cells, looks, merges and column settings as plain values, for
// the floor, read out of the grid beforehand: every cell with the index of
// its format, the formats in the order the export makes them, so that the
// floor's workbook is the export's.
struct PlainSheet {
    // A text is an offset into the text pool, where it ends with a zero.
    struct Cell {
        enum Kind : uint8_t { None, Text, Number, Blank };
        Kind kind = None;
        int format = 0;
        union {
            double number = 0;
            size_t text;
        };
    };
    struct RowGeometry {
        int row;   // sheet row
        double height;
        bool hidden;
    };
    struct Run {
        int first, last;   // sheet rows of a merged key run
        int format;
    };

    QByteArray fontName;
    double baseSize = 0;
    double defaultHeight = 0;
    int cols = 0;
    int headerRows = 0;
    std::vector<FormatSpec> formats;
    std::vector<double> widths;
    std::vector<bool> hiddenCols;
    std::vector<RowGeometry> geometry;
    std::vector<Cell> cells;   // sheet row by sheet row
    QByteArray textPool;
    std::vector<Run> runs;     // by last row

    explicit PlainSheet(const GridStore& g)
        : fontName(g.fontName().toUtf8()), baseSize(g.baseFontSize()),
          defaultHeight(g.rowHeight(GridAddr::All)), cols(g.maxCols()),
          headerRows(g.colHeaderRows())
    {
        for (int c = 1; c <= cols; ++c) {
            widths.push_back(g.colWidth(c));
            hiddenCols.push_back(g.colHidden(c));
        }
        // Header rows: bold and centred texts.
        for (int n = 0; n < headerRows; ++n) {
            const int row = GridAddr::headerRow(n);
            addGeometry(n, g.rowHeight(row), false);
            for (int c = 1; c <= cols; ++c) {
                Cell cell;
                const QString text = g.text(c, row);
                if (!text.isEmpty()) {
                    cell.kind = Cell::Text;
                    cell.text = pooled(text);
                    cell.format = formatOf(g.look(c, row), false, true, HAlign::Center, VAlign::Center);
                }
                cells.push_back(cell);
            }
        }
        // The key column's runs, in the look of their first cell.
        const int rows = g.maxRows();
        std::vector<int> runAt(size_t(rows) + 1, -1);   // by grid row: the run covering it
        for (int r = 1; r <= rows;) {
            const auto [first, last] = g.mergeRange(1, r);
            const int end = std::min(std::max(last, r), rows);
            if (end > r && first == r) {
                const CellLook lk = g.look(1, r);
                runs.push_back({headerRows + r - 1, headerRows + end - 1,
                                formatOf(lk, false, lk.bold, lk.hAlign, lk.vAlign)});
                for (int i = r; i <= end; ++i)
                    runAt[size_t(i)] = int(runs.size()) - 1;
            }
            r = end + 1;
        }
        // Data rows: a column's look unless the row has its own.
        std::vector<int> columnFormat(size_t(cols) + 1, -1);
        std::vector<bool> columnNumeric(size_t(cols) + 1, false);
        std::vector<GridStore::HeldValue> values(static_cast<size_t>(cols));
        for (int r = 1; r <= rows; ++r) {
            addGeometry(headerRows + r - 1, g.rowHeight(r), g.rowHidden(r));
            g.readRow(r, values.data(), cols);
            const bool own = g.rowHasOwnLook(r);
            for (int c = 1; c <= cols; ++c) {
                const GridStore::HeldValue& v = values[size_t(c - 1)];
                Cell cell;
                const bool shows = v.kind == GridStore::HeldValue::Number
                                   || (v.kind == GridStore::HeldValue::Text && !v.text.isEmpty());
                const int run = c == 1 ? runAt[size_t(r)] : -1;
                const bool covered = run >= 0 && runs[size_t(run)].first != headerRows + r - 1;
                int format = columnFormat[size_t(c)];
                bool numeric = columnNumeric[size_t(c)];
                if (shows && !covered && (own || format < 0)) {
                    const CellLook lk = g.look(c, r);
                    numeric = lk.type == CellType::Number || lk.type == CellType::Integer;
                    format = formatOf(lk, numeric, lk.bold, lk.hAlign, lk.vAlign);
                    if (!own) {
                        columnFormat[size_t(c)] = format;
                        columnNumeric[size_t(c)] = numeric;
                    }
                }
                if (covered) {
                    cell.kind = Cell::Blank;
                    cell.format = runs[size_t(run)].format;
                } else if (shows && numeric) {
                    cell.kind = Cell::Number;
                    cell.format = format;
                    cell.number = v.number;
                    if (v.kind == GridStore::HeldValue::Text
                        && !GridStore::parseNumber(v.text, cell.number))
                        cell.number = 0;
                } else if (shows) {
                    cell.kind = Cell::Text;
                    cell.format = format;
                    cell.text = pooled(v.kind == GridStore::HeldValue::Text
                                           ? v.text
                                           : GridStore::plainNumber(v.number, -1));
                } else if (run >= 0) {
                    cell.kind = Cell::Blank;
                    cell.format = runs[size_t(run)].format;
                }
                cells.push_back(cell);
            }
        }
    }
    int sheetRows() const { return int(cells.size()) / cols; }

private:
    size_t pooled(const QString& text)
    {
        const size_t at = size_t(textPool.size());
        textPool += text.toUtf8();
        textPool += '\0';
        return at;
    }
    void addGeometry(int row, double height, bool hidden)
    {
        if (hidden || height != defaultHeight)
            geometry.push_back({row, height, hidden});
    }
    int formatOf(const CellLook& lk, bool numeric, bool bold, HAlign h, VAlign v)
    {
        FormatSpec f;
        f.bold = bold;
        f.h = h;
        f.v = v;
        f.numeric = numeric;
        f.decimals = numeric ? std::clamp(lk.number.decPlaces, 0, 15) : 0;
        f.separators = numeric && lk.number.showSep;
        f.negRed = numeric && lk.number.negRed;
        f.size = lk.fontSize > 0 ? lk.fontSize : baseSize;
        const auto it = std::find(formats.begin(), formats.end(), f);
        if (it != formats.end())
            return int(it - formats.begin());
        formats.push_back(f);
        return int(formats.size()) - 1;
    }
};

lxw_format* makeFormat(lxw_workbook* book, const QByteArray& fontName, const FormatSpec& s)
{
    lxw_format* f = workbook_add_format(book);
    format_set_font_name(f, fontName.constData());
    format_set_font_size(f, s.size);
    if (s.bold)
        format_set_bold(f);
    static const uint8_t h[] = {LXW_ALIGN_LEFT, LXW_ALIGN_RIGHT, LXW_ALIGN_CENTER};
    static const uint8_t v[] = {LXW_ALIGN_VERTICAL_TOP, LXW_ALIGN_VERTICAL_BOTTOM,
                                LXW_ALIGN_VERTICAL_CENTER};
    format_set_align(f, h[int(s.h)]);
    format_set_align(f, v[int(s.v)]);
    if (s.numeric) {
        QByteArray n = s.separators ? "#,##0" : "0";
        if (s.decimals > 0)
            n += '.' + QByteArray(s.decimals, '0');
        if (s.negRed)
            n = n + ";[Red]-" + n;
        format_set_num_format(f, n.constData());
    }
    return f;
}

// The floor: the same workbook written straight through the library.
bool writePlainSheet(const PlainSheet& s, const QByteArray& path)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
    std::vector<lxw_format*> formats;
    for (const FormatSpec& f : s.formats)
        formats.push_back(makeFormat(book, s.fontName, f));
    lxw_row_col_options hidden{};
    hidden.hidden = 1;
    for (int c = 0; c < s.cols; ++c)
        worksheet_set_column_opt(sheet, lxw_col_t(c), lxw_col_t(c), s.widths[size_t(c)], nullptr,
                                 s.hiddenCols[size_t(c)] ? &hidden : nullptr);
    worksheet_set_default_row(sheet, s.defaultHeight, LXW_FALSE);
    auto geometry = s.geometry.begin();
    auto run = s.runs.begin();
    const PlainSheet::Cell* cell = s.cells.data();
    for (int r = 0; r < s.sheetRows(); ++r) {
        const lxw_row_t sr = lxw_row_t(r);
        if (geometry != s.geometry.end() && geometry->row == r) {
            lxw_row_col_options opt{};
            opt.hidden = geometry->hidden ? 1 : 0;
            worksheet_set_row_opt(sheet, sr, geometry->height, nullptr, &opt);
            ++geometry;
        }
        for (int c = 0; c < s.cols; ++c, ++cell) {
            const lxw_col_t sc = lxw_col_t(c);
            switch (cell->kind) {
            case PlainSheet::Cell::Text:
                worksheet_write_string(sheet, sr, sc, s.textPool.constData() + cell->text,
                                       formats[size_t(cell->format)]);
                break;
            case PlainSheet::Cell::Number:
                worksheet_write_number(sheet, sr, sc, cell->number, formats[size_t(cell->format)]);
                break;
            case PlainSheet::Cell::Blank:
                worksheet_write_blank(sheet, sr, sc, formats[size_t(cell->format)]);
                break;
            case PlainSheet::Cell::None:
                break;
            }
        }
        for (; run != s.runs.end() && run->last == r; ++run)
            worksheet_merge_range(sheet, lxw_row_t(run->first), 0, sr, 0, "",
                                  formats[size_t(run->format)]);
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

// The two workbooks' sizes, from the last run of each.
qint64 g_exportBytes = 0;
qint64 g_floorBytes = 0;

void BM_FillReportGrid(benchmark::State& state)
{
    World w;
    for (auto _ : state) {
        GridStore st;
        fillReport(st);
        benchmark::DoNotOptimize(st.dataRowCnt());
    }
    state.counters["rows"] = kRows;
}

void BM_ExportToExcelFile(benchmark::State& state)
{
    World w;
    GridStore st;
    fillReport(st);
    QString path;
    const double peakBefore = peakResidentMB();
    for (auto _ : state) {
        path = ExportToExcelFile(st, QStringLiteral("Sheet1"), true, true, false, false, true);
        if (path.isEmpty())
            state.SkipWithError("export failed");
    }
    state.counters["rows"] = kRows;
    g_exportBytes = QFileInfo(path).size();
    state.counters["file_bytes"] = double(g_exportBytes);
    state.counters["peakRSS_MB"] = peakResidentMB();
    state.counters["peakGrowth_MB"] = peakResidentMB() - peakBefore;
}

void BM_LibraryFloor(benchmark::State& state)
{
    World w;
    const PlainSheet sheet = [] {
        GridStore st;
        fillReport(st);
        return PlainSheet(st);
    }();
    const QByteArray path = QFile::encodeName(w.dir.filePath(QStringLiteral("floor.xlsx")));
    const double peakBefore = peakResidentMB();
    for (auto _ : state) {
        if (!writePlainSheet(sheet, path))
            state.SkipWithError("writing failed");
    }
    state.counters["rows"] = kRows;
    g_floorBytes = QFileInfo(QFile::decodeName(path)).size();
    state.counters["file_bytes"] = double(g_floorBytes);
    state.counters["peakRSS_MB"] = peakResidentMB();
    state.counters["peakGrowth_MB"] = peakResidentMB() - peakBefore;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("FillReportGrid", BM_FillReportGrid)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    // The first export of a process is what a user waits for after filling
    // a report; later ones reuse memory the first one obtained. The floor's
    // first run comes first, so that the export's first run pays its own
    // first-time costs beside it.
    benchmark::RegisterBenchmark("LibraryFloor/first", BM_LibraryFloor)
        ->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("ExportToExcelFile/first", BM_ExportToExcelFile)
        ->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("LibraryFloor", BM_LibraryFloor)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("ExportToExcelFile", BM_ExportToExcelFile)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The floor is a floor only when it writes the export's workbook.
    if (g_exportBytes > 0 && g_floorBytes > 0) {
        const double ratio = double(g_floorBytes) / double(g_exportBytes);
        std::printf("workbook bytes: export %lld, floor %lld, floor/export %.4f\n",
                    static_cast<long long>(g_exportBytes), static_cast<long long>(g_floorBytes), ratio);
        if (std::abs(ratio - 1.0) > 0.001) {
            std::printf("the floor does not write the export's workbook\n");
            return 1;
        }
    }
    return 0;
}
