/*
 * A dialog that edits the header or footer code kept in the print settings of the preview job's
 * grid. HeaderFooterDocument holds the parsed lines, and HeaderFooterModel shows them as rows of
 * three text cells, each followed by a font-button column; HeaderFooterGrid and
 * HeaderFooterDelegate draw the buttons on the current row only. The Apply-to choice picks header
 * or footer: GetHeaderDetail reads that code into the document, and SaveConfiguration writes the
 * document back, so edits reach the grid only through Save or OK. Font, page-number and reset
 * actions change the document directly, and refresh then repaints every cell.
 */
#include "gridservices/print/FrmSPPrint_HeaderFooter.h"

#include "core/Messages.h"
#include "gridservices/print/GridPrintSettings.h"
#include "gridservices/print/PrintFonts.h"
#include "gridservices/print/cFpPreview.h"
#include "platform/Twips.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridUnits.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Shared by every dialog of this kind; set through setFontDialog. When empty, fontButtonClicked
// falls back to QFontDialog::getFont.
FontDialogRunner g_fontDialog;

// Grey marks a cell holding the page-number text; other text cells are black.
const QColor kPageNumberColor(128, 128, 128);

// Grid columns are 1-based here: 1, 3 and 5 hold text, while 2, 4 and 6 are the font buttons of
// the text cell to their left.
bool isTextCol(int col)
{
    return col == 1 || col == 3 || col == 5;
}

// A size of zero or less shows as 10 points. The family goes through printFontFamily, so the
// stored name can differ from the family Qt shows.
QFont displayFont(const HFFont& f)
{
    QFont q(printFontFamily(f.name));
    q.setPointSizeF(f.size > 0 ? f.size : 10);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strike);
    return q;
}

// Null when there is no preview or its job has no grid. The header and footer code then reads as
// empty and saving it does nothing.
GridStore* jobGrid()
{
    cFpPreview* s = Preview();
    return s ? s->job().gPrintSpread.data() : nullptr;
}
}

// The editing grid's content: model row r is line r + 1, model column c is
// grid column c + 1 (text cells 1, 3, 5; font buttons 2, 4, 6).
class HeaderFooterModel : public QAbstractTableModel {
public:
    // The model changes m_doc in place through setData and reads it in data, so the document must
    // stay alive while the view can ask for cells.
    explicit HeaderFooterModel(HeaderFooterDocument& doc, QObject* parent)
        : QAbstractTableModel(parent), m_doc(doc)
    {
    }
    int rowCount(const QModelIndex& p = QModelIndex()) const override
    {
        // A flat table: only the invisible root has rows and columns.
        return p.isValid() ? 0 : HeaderFooterDocument::kLines;
    }
    int columnCount(const QModelIndex& p = QModelIndex()) const override { return p.isValid() ? 0 : 6; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const int col = index.column() + 1, row = index.row() + 1;
        // Button columns hold no value of their own; the "..." is only display text, and the
        // delegate paints these cells itself.
        if (!isTextCol(col)) {
            if (role == Qt::DisplayRole)
                return QStringLiteral("...");
            return QVariant();
        }
        const HFCell& c = m_doc.cell(row, col);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return c.text;
        case Qt::ForegroundRole:
            // Page-number cells also refuse editing in flags, so their text changes only through
            // togglePageNumber.
            return m_doc.isPageNumberCell(row, col) ? kPageNumberColor : QColor(Qt::black);
        case Qt::FontRole:
            return displayFont(c.font);
        default:
            return QVariant();
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        const int col = index.column() + 1;
        // Only typed text on a text column is stored; a button column refuses every edit.
        if (role != Qt::EditRole || !isTextCol(col))
            return false;
        m_doc.cell(index.row() + 1, col).text = value.toString();
        emit dataChanged(index, index);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const int col = index.column() + 1;
        if (isTextCol(col) && !m_doc.isPageNumberCell(index.row() + 1, col))
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        if (o == Qt::Vertical)
            return QStringLiteral("Line %1").arg(section + 1);
        // Only the three text columns get a heading; button columns stay blank.
        switch (section) {
        case 0:
            return QStringLiteral("Left Justify");
        case 2:
            return QStringLiteral("Center");
        case 4:
            return QStringLiteral("Right Justify");
        default:
            return QString();
        }
    }

    // The document is also changed outside setData (read, font and page-number changes), so the
    // whole table is marked changed at once.
    void refresh() { emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1)); }

private:
    HeaderFooterDocument& m_doc;
};

// The editing grid: font buttons only in the current row, a dotted line
// right of each button column, no other grid lines.
class HeaderFooterGrid : public QTableView {
public:
    // A right press is swallowed before the base class sees it, so it never moves the current
    // cell; the callback acts on the cell already current.
    std::function<void()> onRightClick;
    std::function<void()> onEditStarted;

    explicit HeaderFooterGrid(QWidget* parent) : QTableView(parent) {}

    // Ends the edit in progress, keeping what was typed.
    void endEdit()
    {
        // An edit closed by Enter finishes on the next pass of the loop.
        QCoreApplication::processEvents();
        // Returns when no editor is open, including one just closed by Enter and finished by the
        // processEvents call above.
        if (state() != QAbstractItemView::EditingState)
            return;
        if (QWidget* ed = indexWidget(currentIndex())) {
            // commitData passes the editor's text through the delegate to setData before the
            // editor is closed, so the typed text is kept.
            commitData(ed);
            closeEditor(ed, QAbstractItemDelegate::NoHint);
        }
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::RightButton) {
            if (onRightClick)
                onRightClick();
            return;
        }
        QTableView::mousePressEvent(e);
    }
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QTableView::currentChanged(current, previous);
        // The whole viewport is repainted so the delegate moves the font buttons to the new
        // current row and erases them from the old one.
        viewport()->update();
    }
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        // The callback fires only when an editor was actually opened, not on every edit trigger.
        const bool started = QTableView::edit(index, trigger, event);
        if (started && onEditStarted)
            onEditStarted();
        return started;
    }
};

class HeaderFooterDelegate : public QStyledItemDelegate {
public:
    explicit HeaderFooterDelegate(HeaderFooterGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int col = index.column() + 1;
        if (isTextCol(col)) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        // Buttons are drawn only on the current row. The dotted right-edge line below is drawn on
        // every row of a button column.
        if (index.row() == m_grid->currentIndex().row()) {
            QStyleOptionButton b;
            b.rect = option.rect.adjusted(1, 1, -1, -1);
            b.text = QStringLiteral("...");
            b.state = QStyle::State_Enabled | QStyle::State_Raised;
            p->save();
            QFont f = option.font;
            f.setBold(true);
            p->setFont(f);
            m_grid->style()->drawControl(QStyle::CE_PushButton, &b, p, m_grid);
            p->restore();
        }
        p->save();
        QPen pen(QColor(192, 192, 192));
        pen.setStyle(Qt::DotLine);
        p->setPen(pen);
        p->drawLine(option.rect.topRight(), option.rect.bottomRight());
        p->restore();
    }

private:
    HeaderFooterGrid* m_grid;
};

// Replaces the runner for every instance; passing an empty runner brings back the standard font
// dialog.
void FrmSPPrint_HeaderFooter::setFontDialog(FontDialogRunner runner)
{
    g_fontDialog = std::move(runner);
}

FrmSPPrint_HeaderFooter::FrmSPPrint_HeaderFooter(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSPPrint_HeaderFooter"));
    setWindowTitle(QStringLiteral("Change Header/Footer Attributes"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The size is given in twips and converted separately on each axis.
    resize(twipsToPixelsX(9660), twipsToPixelsY(5865));

    const QFont plain = printFont(QStringLiteral("MS Sans Serif"), 8.25);
    QFont bold = plain;
    bold.setBold(true);
    setFont(plain);

    auto* main = new QVBoxLayout(this);
    main->setSpacing(4);
    // Widgets go into the vertical layout in call order, so labels added after the grid appear
    // below it.
    auto label = [&](const QString& name, const QString& text, bool isBold) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        if (isBold)
            l->setFont(bold);
        main->addWidget(l);
        return l;
    };
    label(QStringLiteral("Label2_0"), QStringLiteral("  To customize header or footer text:"), true);
    label(QStringLiteral("Label2_1"), QStringLiteral("1. Choose to apply text to the Header or Footer"), true);
    label(QStringLiteral("Label2_2"),
          QStringLiteral("2. Enter your text below and press the OK button to save your changes"), true);
    label(QStringLiteral("Label3_0"),
          QStringLiteral("- Text in the first column will be left justified, center column will be "
                         "centered, and the right column will be right justified"),
          false)
        ->setWordWrap(true);
    label(QStringLiteral("Label3_1"),
          QStringLiteral("- You can change the font characteristics by pressing the button next to the "
                         "selected cell"),
          false);

    auto* frame = new QGroupBox(QStringLiteral("Apply to"), this);
    frame->setFont(bold);
    auto* fl = new QHBoxLayout(frame);
    m_apply[0] = new QRadioButton(QStringLiteral("Header Text"), frame);
    m_apply[1] = new QRadioButton(QStringLiteral("FooterText"), frame);
    for (int i = 0; i < 2; ++i) {
        m_apply[i]->setObjectName(QStringLiteral("Option3_%1").arg(i));
        m_apply[i]->setFont(plain);
        fl->addWidget(m_apply[i]);
    }
    m_save = new QPushButton(QStringLiteral("Save Header Text"), frame);
    m_save->setObjectName(QStringLiteral("Command3"));
    m_save->setFont(plain);
    // Save stays disabled until an edit starts in the grid (see onEditStarted) and is disabled
    // again after each save.
    m_save->setEnabled(false);
    // Buttons other than OK are not auto-default, so Enter presses only OK.
    m_save->setAutoDefault(false);
    fl->addWidget(m_save);
    auto* hint = new QLabel(
        QStringLiteral("Press the Save button before changing the 'Apply to' to avoid losing your changes"),
        frame);
    hint->setObjectName(QStringLiteral("Label3_2"));
    hint->setFont(plain);
    hint->setWordWrap(true);
    fl->addWidget(hint, 1);
    main->addWidget(frame);

    m_reset = new QPushButton(QStringLiteral("Reset Text"), this);
    m_reset->setObjectName(QStringLiteral("Command4"));
    m_reset->setAutoDefault(false);
    auto* resetRow = new QHBoxLayout;
    resetRow->addWidget(m_reset);
    resetRow->addStretch(1);
    main->addLayout(resetRow);

    m_grid = new HeaderFooterGrid(this);
    m_grid->setObjectName(QStringLiteral("fpSpread1"));
    m_model = new HeaderFooterModel(m_doc, this);
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new HeaderFooterDelegate(m_grid));
    main->addWidget(m_grid, 1);

    label(QStringLiteral("Label1_0"), QStringLiteral("To Insert Page Numbers:"), true);
    label(QStringLiteral("Label1_1"),
          QStringLiteral("Right click the mouse to insert/remove page numbering to the highlighted cell"),
          false);

    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    m_cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    main->addLayout(buttons);

    m_grid->onEditStarted = [this] {
        if (!m_save->isEnabled())
            m_save->setEnabled(true);
    };
    m_grid->onRightClick = [this] { togglePageNumber(); };
    // A click on a button column opens the font dialog for that row's text cell. Clicks on text
    // columns only select or start editing.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (!isTextCol(i.column() + 1))
            fontButtonClicked(i.row() + 1, i.column() + 1);
    });
    // toggled fires on both radio buttons at each switch, one turning off and one on; only the one
    // turning on reloads, so applyToChanged runs once per switch.
    for (int i = 0; i < 2; ++i)
        connect(m_apply[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                applyToChanged();
        });
    connect(m_save, &QPushButton::clicked, this, [this] {
        SaveConfiguration();
        m_save->setEnabled(false);
    });
    connect(m_reset, &QPushButton::clicked, this, &FrmSPPrint_HeaderFooter::resetText);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // OK saves into the currently chosen header or footer first. Cancel writes nothing, but
        // text saved earlier with Save stays in the grid's settings.
        SaveConfiguration();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    InitSpread();
    {
        // Checking Header here would otherwise fire applyToChanged before the first load; the load
        // is done explicitly below instead.
        const QSignalBlocker block(m_apply[0]);
        m_apply[0]->setChecked(true);
    }
    m_apply[0]->setFont(bold);
    GetHeaderDetail(codeOnGrid());
}

FrmSPPrint_HeaderFooter::~FrmSPPrint_HeaderFooter() = default;

QTableView* FrmSPPrint_HeaderFooter::editingGrid() const
{
    return m_grid;
}

bool FrmSPPrint_HeaderFooter::headerChosen() const
{
    return m_apply[0]->isChecked();
}

// Text columns are 20 units wide and button columns 3 (c % 2 == 0 picks model columns 0, 2 and 4,
// the text columns). The grid's font sets the unit size.
void FrmSPPrint_HeaderFooter::InitSpread()
{
    const QFont f = m_grid->font();
    m_grid->setShowGrid(false);
    m_grid->setWordWrap(false);
    m_grid->setTextElideMode(Qt::ElideNone);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(GridUnits::rowHeightToPixels(15));
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid->setTabKeyNavigation(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < 6; ++c)
        m_grid->setColumnWidth(c, GridUnits::colWidthToPixels(c % 2 == 0 ? 20 : 3, f));
    m_grid->verticalHeader()->setFixedWidth(GridUnits::colWidthToPixels(5, f));
    // Starting on the first text cell makes row 1 current, so its font buttons are drawn from the
    // start.
    m_grid->setCurrentIndex(m_model->index(0, 0));
}

void FrmSPPrint_HeaderFooter::GetHeaderDetail(const QString& detailtext)
{
    // read returns an error text, empty on success. The grid is refreshed with whatever was read
    // before either message box is shown.
    const QString error = m_doc.read(detailtext);
    m_model->refresh();
    m_grid->setCurrentIndex(m_model->index(0, 0));
    if (!error.isEmpty())
        MsgBox(error, MsgIcon::None, MsgButtons::Ok, QStringLiteral("GetHeaderDetail"));
    if (m_doc.truncated())
        MsgBox(QStringLiteral("Only nine lines can be edited: the lines after line 9 were left out."),
               MsgIcon::None, MsgButtons::Ok, QStringLiteral("GetHeaderDetail"));
}

void FrmSPPrint_HeaderFooter::AddCellData(int col)
{
    const int row = std::max(0, m_grid->currentIndex().row());
    m_doc.cell(row + 1, col).font = m_doc.readerFont();
    m_grid->setCurrentIndex(m_model->index(row, col - 1));
    m_model->refresh();
}

QString FrmSPPrint_HeaderFooter::GetCellData(int col, int row) const
{
    const HFCell& c = m_doc.cell(row, col);
    // An empty cell writes no code, whatever its font.
    return c.text.isEmpty() ? QString() : HeaderFooterDocument::cellCode(c, col);
}

void FrmSPPrint_HeaderFooter::SaveConfiguration()
{
    // Text still in an open editor is committed first so that write includes it. The second
    // processEvents lets the closed editor's pending events finish.
    m_grid->endEdit();
    QCoreApplication::processEvents();
    // The code goes to whichever of header or footer is chosen at this moment.
    setCodeOnGrid(m_doc.write());
}

QString FrmSPPrint_HeaderFooter::codeOnGrid() const
{
    GridStore* grid = jobGrid();
    if (!grid)
        return QString();
    const GridPrintSettings s = PrintSettingsOf(*grid);
    return headerChosen() ? s.header : s.footer;
}

void FrmSPPrint_HeaderFooter::setCodeOnGrid(const QString& code)
{
    GridStore* grid = jobGrid();
    if (!grid)
        return;
    // The code is assigned through the settings that PrintSettings returns for the grid, as the
    // header or footer field.
    if (headerChosen())
        PrintSettings(*grid).header = code;
    else
        PrintSettings(*grid).footer = code;
}

void FrmSPPrint_HeaderFooter::applyToChanged()
{
    // toggled has already changed the check state, so headerChosen names the new choice. Unsaved
    // edits to the old one are dropped when the new code is read below.
    const bool header = headerChosen();
    QFont on = m_apply[0]->font(), off = on;
    on.setBold(true);
    off.setBold(false);
    m_apply[0]->setFont(header ? on : off);
    m_apply[1]->setFont(header ? off : on);
    GetHeaderDetail(codeOnGrid());
    m_save->setText(header ? QStringLiteral("Save Header Text") : QStringLiteral("Save Footer Text"));
}

void FrmSPPrint_HeaderFooter::resetText()
{
    const int answer =
        MsgBox(QStringLiteral("Are you sure you want to clear the text and formatting for the selected header?"),
               MsgIcon::None, MsgButtons::YesNo, QStringLiteral("Clear Text"));
    if (answer != MsgYes)
        return;
    // Only the chosen header or footer is cleared, both in the grid's settings and in the editing
    // grid.
    setCodeOnGrid(QString());
    GetHeaderDetail(QString());
}

void FrmSPPrint_HeaderFooter::fontButtonClicked(int row, int col)
{
    if (col < 2 || col > 6 || isTextCol(col))
        return;
    // A button edits the font of the text cell to its left: column 4, for example, changes the
    // font of column 3, the centred text.
    HFCell& c = m_doc.cell(row, col - 1);
    QFont font = displayFont(c.font);
    bool chosen = false;
    if (g_fontDialog) {
        // A cancelled dialog returns false and leaves the cell's font as it was.
        chosen = g_fontDialog(font, this);
    } else {
        font = QFontDialog::getFont(&chosen, font, this);
    }
    if (!chosen)
        return;
    // A font left as it was keeps its Windows name.
    if (font.family() != printFontFamily(c.font.name))
        c.font.name = font.family();
    // pointSizeF is -1 for a font set in pixels; the old size is then kept.
    c.font.size = font.pointSizeF() > 0 ? font.pointSizeF() : c.font.size;
    c.font.bold = font.bold();
    c.font.italic = font.italic();
    c.font.underline = font.underline();
    c.font.strike = font.strikeOut();
    m_model->refresh();
}

void FrmSPPrint_HeaderFooter::togglePageNumber()
{
    const QModelIndex i = m_grid->currentIndex();
    const int col = i.column() + 1, row = i.row() + 1;
    if (!i.isValid() || !isTextCol(col))
        return;
    // The open editor is committed first, so its text is part of the check below and cannot later
    // overwrite the page-number text.
    m_grid->endEdit();
    HFCell& c = m_doc.cell(row, col);
    // Page-number text is cleared, an empty cell gets it, and other text is replaced only after
    // the user answers Yes.
    if (c.text == kPageNumberText) {
        c.text.clear();
    } else if (c.text.isEmpty()) {
        c.text = kPageNumberText;
    } else {
        const int answer = MsgBox(
            QStringLiteral("Inserting page numbering in this cell will overwrite your exiting text.  "
                           "Do you want to replace the existing text with page numbers?"),
            MsgIcon::None, MsgButtons::YesNo, QStringLiteral("Replace Existing Text"));
        if (answer == MsgYes)
            c.text = kPageNumberText;
    }
    m_model->refresh();
}
