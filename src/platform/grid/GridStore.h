#pragma once

#include "platform/grid/ColumnMap.h"
#include "platform/grid/GridFormula.h"
#include "platform/grid/GridTypes.h"

#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>
#include <QVariant>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

// Told about every change of a grid store, so that a model and a view can
// follow it. While the store's drawing is off nothing is told; the end of
// the pause is told as one gridReset().
class GridListener {
public:
    virtual ~GridListener() = default;
    virtual void gridCellsChanged(int col1, int row1, int col2, int row2) {}
    // Structural changes come in pairs around the change itself.
    virtual void gridRowsAboutToBeInserted(int row, int count) {}
    virtual void gridRowsInserted(int row, int count) {}
    virtual void gridRowsAboutToBeRemoved(int row, int count) {}
    virtual void gridRowsRemoved(int row, int count) {}
    virtual void gridColumnsAboutToChange(int oldCount, int newCount) {}
    virtual void gridColumnsChanged() {}
    virtual void gridHeaderChanged() {}
    virtual void gridGeometryChanged() {}
    // Only column widths, hidden columns or merges changed.
    virtual void gridColumnGeometryChanged() {}
    // One row's height or hidden state changed.
    virtual void gridRowGeometryChanged(int row) {}
    virtual void gridSettingsChanged() {}
    virtual void gridReset() {}
    virtual void gridActiveCellChanged() {}
    virtual void gridTopRowRequested(int row) {}
};

// Grid-wide switches (the control's own properties).
struct GridSettings {
    bool rowHeadersShow = true;
    bool colHeadersShow = true;
    int operationMode = 0;          // 0 normal, 2 the active row highlighted whole,
                                    // 3 one whole row selected at a time
    int selectBlockOptions = 15;    // 0: no block of cells, rows or columns
    int userColAction = 0;          // 1: a click on a column header sorts by it
    bool editModePermanent = false;
    bool editModeReplace = false;
    bool noBeep = false;
    bool autoCellTypes = true;
    int textTip = 0;                // 1: fixed text tips for cut-off texts
    int backColorStyle = 0;         // 1: grid lines over the cell colours
    bool arrowCursor = false;
    int refStyle = 2;               // formulas are R1C1 (the only style read)
    bool actionKeysOff = false;
    bool scrollBars = true;
    bool border = true;
    QColor shadowColor = QColor(240, 240, 240);  // header cells
    QColor shadowText = QColor(0, 0, 0);
    QColor selBackColor = QColor(0, 120, 215);
    QColor grayAreaBackColor = QColor(128, 128, 128);
    QColor gridLineColor = QColor(192, 192, 192);
    bool oddEven = false;
    QColor oddBack, oddFore, evenBack, evenFore;

    // Modes 2 and 3 select and show the active row whole.
    bool rowMode() const { return operationMode == 2 || operationMode == 3; }
};

// One cell's value for GridStore::setRowValues: none (the cell is left as
// it is), a text (as setText) or a number (as setValue).
struct GridValue {
    enum Kind : uint8_t { None, Text, Number };
    Kind kind = None;
    double num = 0;
    const QString* text = nullptr;   // read during the call only
};

// The grid without a widget: cells with values, types, formats, formulas
// and tags, the row and column properties, header rows, the active cell.
// Every operation the windows and the grid services use works here, so that
// a report is filled, totalled and subtotalled with no window at all; the
// view only shows a store.
//
// Cell values are kept per row (a row object moves with its properties and
// tags on insert and delete); a row holds no cell storage until written.
class GridStore : public QObject, private GridFormula::Source {
    Q_OBJECT
public:
    explicit GridStore(QObject* parent = nullptr);
    ~GridStore() override;

    void addListener(GridListener* l);
    void removeListener(GridListener* l);

    // ---- size -----------------------------------------------------------
    int maxCols() const { return m_maxCols; }
    void setMaxCols(int n);
    int maxRows() const { return int(m_rows.size()); }
    // 0 empties the grid and keeps its headers; more adds empty rows.
    void setMaxRows(int n);
    int colHeaderRows() const { return int(m_header.size()); }
    void setColHeaderRows(int n);
    // The last row that holds a value (text or number, total and subtotal
    // rows included, hidden columns too); formulas alone do not count.
    int dataRowCnt() const;
    // Rows move down (insert) or up (delete); MaxRows stays as it was.
    // A header-row address (-1000 + n) inserts or removes header rows.
    void insertRows(int row, int count);
    void deleteRows(int row, int count);
    // Inserts one empty data row before each of the given rows, numbered as
    // before the call and ascending (a repeated number inserts that many; one
    // past the last row appends), in one pass; MaxRows grows by their count.
    void insertRowsBefore(const std::vector<int>& rows);

    // ---- content --------------------------------------------------------
    // True with the text of an existing cell; a number cell gives its plain
    // number without separators, a formula cell its result.
    bool getText(int col, int row, QString& value) const;
    QString text(int col, int row) const;
    // Sets the value (col or row -1: every column or row). A number or
    // whole-number cell takes the number the text reads as (separators
    // allowed); a text that is not a number leaves it empty. A value takes
    // the place of any formula of the cell; an empty text leaves a cell that
    // follows its column formula as it is.
    void setText(int col, int row, const QString& value);
    void setText(int col, int row, const QVariant& value);   // Null: empty
    void setText(int col, int row, const char* value) { setText(col, row, QString::fromUtf8(value)); }
    void setValue(int col, int row, double value);
    // Writes count values into a data row from firstCol on, as setText and
    // setValue would one by one, with one change notice for the written span
    // instead of one a cell (a report's fill writes every row this way).
    void setRowValues(int row, int firstCol, const GridValue* values, int count);
    // The text as the grid shows it (separators, decimals).
    QString displayText(int col, int row) const;
    // What a row header shows: its own text once it holds one, else the
    // row's number.
    QString rowHeaderText(int row) const;
    // The number a formula reads from the cell (0 for empty or non-numeric).
    double numberAt(int col, int row) override;
    double number(int col, int row) const { return const_cast<GridStore*>(this)->numberAt(col, row); }
    // The number at the start of the cell's text, as read from getText (0
    // when the text does not start with one), without making the text.
    double leadingNumber(int col, int row) const;
    bool isEmptyCell(int col, int row) const;

    // A data row read whole by a writer that walks the grid row by row (the
    // export): each cell's value as it is held, without making texts of
    // numbers, and whether the row has a look of its own (a row, block or
    // cell look) or every cell of it looks as its column does.
    struct HeldValue {
        enum Kind : uint8_t { Empty, Text, Number };
        Kind kind = Empty;
        double number = 0;   // a number, or a formula's result
        QString text;
    };
    // Columns 1..count into out[0..count).
    void readRow(int row, HeldValue* out, int count) const;
    bool rowHasOwnLook(int row) const;

    // A fill that writes many rows makes the cell of each distinct value
    // once and writes rows as cells (8 bytes each): the cell that writing
    // the value into a plain row (no look, tag or formula of its own) of
    // the column stores. A held text cell keeps its text in the pool until
    // dropped. Cells are made for the columns' types as they are; a fill
    // changes none.
    struct PlainColumn {
        CellType type = CellType::Text;
        int dec = 0;
        bool number = false;   // a number type: numbers are rounded to dec
    };
    using HeldCell = uint64_t;
    // In setRowCells: the cell is left as it is.
    static constexpr HeldCell kKeepCell = uint64_t(0xFF) << 32;
    PlainColumn plainColumn(int col) const;
    // Changes when emptying the grid lets every text go at once: cells held
    // before are gone then, and are not dropped.
    uint64_t heldCellsGeneration() const { return m_textGeneration; }
    // v is a text or a number.
    HeldCell holdCell(const PlainColumn& col, const GridValue& v);
    // The cell of a number, which holds nothing (no drop needed).
    static HeldCell numberCell(const PlainColumn& col, double v);
    // The number a plain row's cell made this way reads as (number and
    // leadingNumber alike): true for a number or an empty cell.
    static bool heldNumber(HeldCell c, double& out);
    void dropCell(HeldCell c);
    // Whether setRowCells writes this row: a plain data row of a grid whose
    // writes need no formula work.
    bool rowTakesCells(int row) const;
    // Writes cells into columns 1..count of such a row as setRowValues
    // would write the values they were made from.
    void setRowCells(int row, const HeldCell* cells, int count);

    // R1C1 formulas. Row -1 sets a column formula that every row follows,
    // rows added later included; a cell formula overrides it. An empty
    // formula freezes the computed value as a plain value (col -1: the whole
    // row; row -1: the whole column, whose column formula goes). False when
    // the formula cannot be read.
    bool setFormula(int col, int row, const QString& formula);
    QString formula(int col, int row) const;
    bool hasFormula(int col, int row) const;
    // Recalculates now what a change left pending (normally automatic).
    void recalc();

    QString cellTag(int col, int row) const;
    void setCellTag(int col, int row, const QString& tag);

    // First match after the start column (row) up to the end, or -1; flags
    // 0 exact, 2 partial (contains); letter case is ignored.
    int searchRow(int row, int startCol, int endCol, const QString& text, int flags) const;
    int searchCol(int col, int startRow, int endRow, const QString& text, int flags) const;
    // Sorts the rows holding data by a column; rows move whole.
    void sortRows(int col, bool ascending);

    // ---- look -----------------------------------------------------------
    // At a coarser level (column, row, whole grid) a setting clears the
    // same setting of the finer levels inside its range.
    void setLock(int col, int row, bool lock);
    void setBackColor(int col, int row, const QColor& c);
    void setForeColor(int col, int row, const QColor& c);
    void setFontBold(int col, int row, bool bold);
    void setFontSize(int col, int row, double points);
    void setCellType(int col, int row, CellType type);
    void setNumberFormat(int col, int row, const NumberFormat& f);   // keeps the type
    void setTypeHAlign(int col, int row, HAlign a);
    void setTypeVAlign(int col, int row, VAlign a);
    void setTypeMaxEditLen(int col, int row, int n);
    // The same over a block.
    void setBlockLock(const GridBlock& b, bool lock);
    void setBlockBackColor(const GridBlock& b, const QColor& c);

    CellLook look(int col, int row) const;
    bool lock(int col, int row) const { return look(col, row).locked; }
    QColor backColor(int col, int row) const { return look(col, row).back; }
    QColor foreColor(int col, int row) const { return look(col, row).fore; }
    bool fontBold(int col, int row) const { return look(col, row).bold; }
    // Points: the cell's own size or the grid's.
    double fontSize(int col, int row) const;
    CellType cellType(int col, int row) const { return look(col, row).type; }

    QString fontName() const { return m_fontName; }
    double baseFontSize() const { return m_fontSize; }
    void setFont(const QString& name, double points);

    void setOddEvenRowColor(const QColor& oddBack, const QColor& oddFore,
                            const QColor& evenBack, const QColor& evenFore);

    // Row heights in the grid's row-height unit (points); -1 all rows, 0
    // the first header row, -1000 + n header row n.
    double rowHeight(int row) const;
    void setRowHeight(int row, double height);
    // Column widths in character units; 0 the row-header column, -1 the
    // default width of every column.
    double colWidth(int col) const;
    void setColWidth(int col, double width);
    bool colHidden(int col) const;
    void setColHidden(int col, bool hidden);
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool hidden);

    // Merged key columns: 1 equal neighbours show as one cell; 2 the same
    // inside the merged ranges of the column to the left.
    int colMerge(int col) const;
    void setColMerge(int col, int mode);
    // The run of rows that (col, row) shows merged with; (row, row) alone.
    std::pair<int, int> mergeRange(int col, int row) const;

    void addCellSpan(int col, int row, int numCols, int numRows);
    // Columns and rows covered from (col, row) when it starts a span; 1x1 else.
    QSize cellSpan(int col, int row) const;
    // Every span, as (col, row, cols, rows).
    std::vector<GridBlock> spans() const;

    // ---- grid switches ----------------------------------------------------
    const GridSettings& settings() const { return m_settings; }
    void setSettings(const GridSettings& s);
    void setRowHeadersShow(bool on);
    void setOperationMode(int mode);
    void setSelectBlockOptions(int options);
    void setUserColAction(int action);
    void setEditModePermanent(bool on);
    void setEditModeReplace(bool on);
    void setShadowColors(const QColor& back, const QColor& text);
    void setSelBackColor(const QColor& c);
    void setGrayAreaBackColor(const QColor& c);

    // ---- active cell, selection, scrolling ---------------------------------
    int activeCol() const { return m_activeCol; }
    int activeRow() const { return m_activeRow; }
    void setActiveCell(int col, int row);
    GridBlock selection() const;   // the active row's block in row mode
    void setSelection(const GridBlock& b) { m_selection = b; }
    int topRow() const { return m_topRow; }
    void setTopRow(int row);
    void noteTopRow(int row) { m_topRow = row; }   // the view reports its scrolling

    // ---- drawing --------------------------------------------------------
    bool reDraw() const { return m_reDraw; }
    void setReDraw(bool on);
    void refresh();

    // ---- user edits (the view) ---------------------------------------------
    // Sets the text as typed into the cell and raises change when it changed;
    // false when the text is refused (a number cell given no number, a
    // number outside the cell's limits, a text over its maximum length).
    bool setTextByUser(int col, int row, const QString& value);

    // ---- helpers shared with the view and the print and export services ---
    static QString plainNumber(double v, int decimals);      // "-1234.5"
    static QString groupedNumber(double v, int decimals);    // "-1,234.50"
    // Reads a typed number: blanks and thousands separators allowed.
    static bool parseNumber(const QString& text, double& out);
    // The number at the start of a text: blanks, a sign, digits, a point
    // and digits; 0 when the text does not start with a number.
    static double leadingNumber(QStringView text);

signals:
    // A cell's value changed through a user's edit, or a formula's result
    // changed.
    void change(int col, int row);

private:
    // 8 bytes a cell: a number as itself; an empty cell, a text (its slot in
    // the grid's text pool) or a formula's result (its slot in the results)
    // boxed in a NaN that no number kept here has. Zeroed memory is empty.
    class Cell {
    public:
        enum Kind : uint8_t { Empty, Text, Number, Formula };
        Kind kind() const
        {
            const uint64_t v = m_bits ^ kBox;
            return (v >> 48) == (kBox >> 48) ? Kind((v >> 32) & 0xFF) : Number;
        }
        // The number of a Number cell.
        double num() const { return std::bit_cast<double>(m_bits ^ kBox); }
        // The slot of a Text or Formula cell.
        uint32_t slot() const { return uint32_t(m_bits); }
        // Empty and number cells hold nothing to give back.
        bool holdsSlot() const
        {
            const Kind k = kind();
            return k == Text || k == Formula;
        }
        static Cell number(double v)
        {
            if (v != v)
                v = std::numeric_limits<double>::quiet_NaN();   // never a box
            Cell c;
            c.m_bits = std::bit_cast<uint64_t>(v) ^ kBox;
            return c;
        }
        static Cell boxed(Kind k, uint32_t slot)
        {
            Cell c;
            c.m_bits = uint64_t(k) << 32 | slot;
            return c;
        }
        uint64_t bits() const { return m_bits; }
        static Cell fromBits(uint64_t bits)
        {
            Cell c;
            c.m_bits = bits;
            return c;
        }

    private:
        static constexpr uint64_t kBox = 0xFFF9000000000000ull;
        uint64_t m_bits = 0;
    };
    struct RowExtra {
        bool hasRowStyle = false;
        CellStyle rowStyle;
        ColumnMap<CellStyle> cellStyles;
        // A look written over a block of the whole row's data cells
        // (blockCol1..blockCol2) at once: each of those cells reads it as its
        // own, under its entry in cellStyles, which a later write of a single
        // cell makes. Only the lock and the back colour are kept here.
        CellStyle blockStyle;
        int blockCol1 = 0, blockCol2 = -1;
        ColumnMap<QString> tags;
        // A cell's own formula; a null entry blocks the column formula.
        QHash<int, std::shared_ptr<const GridFormula>> formulas;
        QHash<int, QSize> spans;
        bool listed = false;   // in m_formulaRows
        bool empty() const;
    };
    // Rows take their cells from large slabs instead of one allocation each;
    // a slab goes when its last row does.
    struct CellSlab {
        void* mem = nullptr;
        uint32_t cap = 0, used = 0, live = 0;
        Cell* at(uint32_t i) { return static_cast<Cell*>(mem) + i; }
        ~CellSlab();
    };
    struct CellArray {
        Cell* data = nullptr;
        uint32_t n = 0;
        CellSlab* slab = nullptr;
        size_t size() const { return n; }
        Cell& operator[](size_t i) { return data[i]; }
        const Cell& operator[](size_t i) const { return data[i]; }
    };
    struct Row {
        CellArray cells;           // index = column (0: the row header)
        float height = -1;         // -1: the grid's row height
        bool hidden = false;
        int index = 0;
        std::unique_ptr<RowExtra> extra;
        RowExtra& ex();
    };
    struct Column {
        double width = -1;         // -1: the default width
        bool hidden = false;
        int merge = 0;
        bool hasStyle = false;
        CellStyle style;
        std::shared_ptr<const GridFormula> formula;
    };

    // Rows: 1..MaxRows are m_rows[0..]; header row n is m_header[n].
    Row* rowAt(int row) const;        // data or header row (0, -1000 + n); null when none
    Row* dataRow(int row) const { return row >= 1 && row <= maxRows() ? m_rows[size_t(row - 1)] : nullptr; }
    int resolveCol(int col) const { return col == GridAddr::Active ? m_activeCol : col; }
    int resolveRow(int row) const { return row == GridAddr::Active ? m_activeRow : row; }
    bool isHeaderRow(int row) const;
    int headerIndex(int row) const;   // 0 for row 0, n for -1000 + n, -1 otherwise
    Cell* cellAt(int col, int row) const;
    Cell& cellFor(Row& r, int col)
    {
        return r.cells.size() > size_t(col) ? r.cells[size_t(col)] : grownCellFor(r, col);
    }
    Cell& grownCellFor(Row& r, int col);
    const CellStyle* columnStyle(int col) const;
    void resolve(int col, int row, CellStyle& out, bool& oddEvenBack) const;

    template <class F> void applyStyle(int col, int row, uint32_t bits, F&& set);
    template <class F> void applyBlockStyle(const GridBlock& b, uint32_t bit, F&& set);
    void clearFinerStyles(int col, int row, uint32_t bits);
    // Writes the row's block look into its cells' own entries and drops it.
    static void spreadBlockStyle(RowExtra& x);

    void storeValue(Row& r, int col, const Cell& value, bool isDataRow);
    // The cell a written value makes in a cell of type t with dec decimals.
    Cell valueCell(const GridValue& v, CellType t, int dec);
    // A value into a cell of a row with nothing of its own (no look, tag or
    // formula) in a grid without column formulas: the column's type decides.
    void writePlainCell(Row& r, int col, const GridValue& v);
    // A cell write while drawing is off, where the plain path serves: no
    // change notice (the end of the pause tells one reset), no formula
    // bookkeeping unless the grid has cell formulas. False: not written.
    bool writeWhileNotDrawing(int col, int row, const GridValue& v);
    // Equal texts share one slot, counted; the slot goes with its last cell.
    uint32_t keepText(const QString& text);
    void releaseText(uint32_t slot);
    void releaseCell(Cell& c);
    // The number of a Number or Formula cell.
    double cellNumber(const Cell& c) const
    {
        return c.kind() == Cell::Formula ? m_formulaValues[c.slot()] : c.num();
    }
    void setFormulaResult(Cell& c, double v);
    void releaseCells(Row& r, size_t fromCol = 0);
    CellArray takeCells(uint32_t n);
    void giveCells(CellArray& a);
    static constexpr uint32_t kTextChunkBits = 16;
    QString& textSlot(uint32_t i) const
    {
        return m_textChunks[i >> kTextChunkBits][i & ((1u << kTextChunkBits) - 1)];
    }
    const QString& textOf(const Cell& c) const { return textSlot(c.slot()); }
    Row* newRow();
    void deleteRow(Row* r);
    std::vector<std::pair<int, double>> columnFormulaValues(int row, int exceptCol);
    void raiseColumnFormulaChanges(int row, const std::vector<std::pair<int, double>>& before);
    void writeText(int col, int row, const QString& text);
    void writeNumber(int col, int row, double v);
    template <class W> void writeCell(int col, int row, bool byUser, W&& write);
    CellType typeAt(int col, int row, NumberFormat* fmt = nullptr) const;
    // Where the type of a data cell in 1..MaxCols comes from when its row
    // has no look of its own: the column's or the grid's (null: text).
    const CellStyle* plainRowTypeStyle(int col) const;
    std::shared_ptr<const GridFormula> effectiveFormula(const Row& r, int col) const;
    bool followsFormula(const Row& r, int col) const;   // effectiveFormula is set
    double evalColumnFormula(const GridFormula& f, int col, int row);
    QString formatValue(const Cell& c, int col, int row, bool grouped) const;

    void valueChanged(int col, int row);
    void structureChanged();
    void ensureIndexes() const;
    void ensureCalculated() const;
    void recalcCellFormulas();
    void registerFormulaRow(Row* r);
    void forgetRow(Row* r);
    void appendRows(int count);
    void dropRows(int from, int count);   // from is 0-based
    void dropAllRows();
    void freezeCell(Row& r, int col);

    void notifyCells(int c1, int r1, int c2, int r2);
    void notifyGeometry();
    void notifyColumnGeometry();
    void notifyHeader();
    void notifyReset();
    template <class F> void notify(F&& f);
    bool quiet() const { return !m_reDraw || m_listeners.empty(); }

    void invalidateMerges() const { m_mergeValid = false; }
    void buildMerges() const;
    QString mergeKey(int col, int row) const;
    // Whether row and the row above it show the same non-empty key in col.
    bool sameMergeKey(int col, int row) const;

    std::vector<Row*> m_rows;
    std::vector<Row*> m_header;
    std::vector<std::unique_ptr<CellSlab>> m_slabs;
    CellSlab* m_slab = nullptr;          // the slab new rows take cells from
    // The text pool: chunks of slots, a count of slots ever used, free slots.
    std::vector<QString*> m_textChunks;
    uint32_t m_textCount = 0;
    uint64_t m_textGeneration = 0;
    std::vector<uint32_t> m_freeTexts;
    std::vector<uint32_t> m_textRefs;          // cells per slot
    QHash<QString, uint32_t> m_textIndex;      // a kept text's slot
    // The slots last kept, by the address of the text's characters: a fill
    // hands the same shared text row after row, found here without hashing.
    struct RecentText {
        const QChar* data = nullptr;
        qsizetype size = -1;
        uint32_t slot = 0;
    };
    static constexpr size_t kRecentTexts = 64;
    RecentText m_recentTexts[kRecentTexts];
    // Slots by a cheap hash of their text, checked on use (see keepText);
    // made with the first text.
    static constexpr uint32_t kQuickTextsMax = 16384;
    std::unique_ptr<uint32_t[]> m_quickTexts;
    uint32_t m_quickSize = 0;
    // Results of cell formulas, by slot.
    std::vector<double> m_formulaValues;
    std::vector<uint32_t> m_freeFormulaValues;
    // Row objects come from blocks too; freed ones are reused.
    std::vector<void*> m_rowBlocks;
    Row* m_rowNext = nullptr;
    Row* m_rowEnd = nullptr;
    std::vector<Row*> m_freeRows;
    std::vector<Column> m_cols;   // index = column (0: the row-header column)
    int m_maxCols = 0;
    CellStyle m_gridStyle;
    GridSettings m_settings;
    QString m_fontName = QStringLiteral("굴림");
    double m_fontSize = 9;
    double m_rowHeight = 12;
    double m_headerRowHeight = 13.3;
    double m_defaultColWidth = 8.63;
    double m_rowHeaderWidth = 3.5;

    int m_activeCol = 1;
    int m_activeRow = 1;
    GridBlock m_selection;
    int m_topRow = 1;
    bool m_reDraw = true;
    bool m_pendingReset = false;

    // Formulas: rows holding cell formulas, whether results are stale, and
    // how many column formulas exist.
    std::vector<Row*> m_formulaRows;
    mutable bool m_formulasDirty = false;
    mutable bool m_indexesDirty = false;
    int m_columnFormulaCount = 0;
    int m_evalDepth = 0;
    bool m_calculating = false;
    bool m_readFormulaCell = false;   // a pass read a cell formula's result

    mutable bool m_mergeValid = false;
    // Per column, its merged runs of two rows or more, in row order; a row
    // in none stands alone.
    struct MergeRun {
        int first, last;
    };
    mutable std::vector<std::vector<MergeRun>> m_mergeRuns;

    std::vector<GridListener*> m_listeners;

    // The plain text last made for a number (see formatValue).
    struct PlainText {
        bool valid = false;
        double num = 0;
        int dec = 0;
        QString text;
    };
    mutable PlainText m_lastPlain;
};
