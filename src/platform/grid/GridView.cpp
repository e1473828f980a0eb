#include "platform/grid/GridView.h"

#include "platform/grid/GridHeaderView.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridUnits.h"
#include "platform/grid/NumberEntry.h"
#include "platform/MenuKeyboard.h"
#include "platform/UserNotice.h"
#include "platform/widgets/NumberEditMenu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <utility>

namespace {
constexpr int kTextPadding = 2;

bool isNumberCell(CellType t)
{
    return t == CellType::Number || t == CellType::Integer;
}

int mouseButtonNumber(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// A cell's line edit. The menu bar, giving the focus back to the edit it
// took it from, sends that edit a focus-out while the edit keeps the focus:
// no focus change, so the selection (a refused text waiting to be typed
// over) stays.
class CellEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusOutEvent(QFocusEvent* e) override
    {
        if (QApplication::focusWidget() == this)
            return;
        QLineEdit::focusOutEvent(e);
    }
};
}

// Draws cells flat, with the grid lines over the cell colours, and edits
// them in a line edit that keeps to the cell's type.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(GridView* view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const GridStore& st = m_view->store();
        const int col = index.column() + 1, row = index.row() + 1;
        if (row > st.maxRows() || col > st.maxCols())
            return;
        const CellLook lk = st.look(col, row);
        const GridSettings& s = st.settings();
        const bool rowMode = s.rowMode();
        const bool selected = option.state & QStyle::State_Selected;
        const bool focus = option.state & QStyle::State_HasFocus;
        const QRect r = option.rect;
        p->save();
        p->fillRect(r, (selected && (rowMode || !focus)) ? s.selBackColor : lk.back);
        const QString text = st.displayText(col, row);
        if (!text.isEmpty()) {
            const QFont font = m_view->gridModel().fontFor(lk);
            const QRect textRect = r.adjusted(kTextPadding, 0, -kTextPadding, 0);
            p->setFont(font);
            p->setPen(lk.fore);
            p->setClipRect(r);
            p->drawText(textRect, int(lk.alignment()),
                        GridView::numberShown(text, lk, font, textRect.width()));
            p->setClipping(false);
        }
        p->setPen(s.gridLineColor);
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        if (focus && !rowMode) {
            p->setPen(QPen(QColor(0, 0, 0), 2));
            p->drawRect(r.adjusted(1, 1, -1, -1));
        }
        p->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const GridStore& st = m_view->store();
        const int col = index.column() + 1, row = index.row() + 1;
        const CellLook lk = st.look(col, row);
        auto* le = new CellEdit(parent);
        le->setFrame(false);
        le->setFont(m_view->gridModel().cellFont(col, row));
        le->setAlignment(lk.alignment());
        // The cell's own colours, not those of the grey area the view's
        // palette carries.
        QPalette pal = le->palette();
        pal.setColor(QPalette::Base, lk.back);
        pal.setColor(QPalette::Text, lk.fore);
        le->setPalette(pal);
        if (lk.type == CellType::Number || lk.type == CellType::Integer) {
            const int dec = lk.type == CellType::Integer ? 0 : lk.number.decPlaces;
            // A whole-number cell takes the point while typing, so that the
            // digits after it are never joined to those before; a fraction is
            // refused when the edit ends.
            const QString pattern = dec > 0 ? QStringLiteral("-?[0-9,]*(\\.[0-9]{0,%1})?").arg(dec)
                                            : QStringLiteral("-?[0-9,]*(\\.[0-9]*)?");
            le->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), le));
        } else if (lk.maxLength > 0) {
            le->setMaxLength(lk.maxLength);
        }
        m_view->editorOpened(index, le);
        return le;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* le = qobject_cast<QLineEdit*>(editor);
        if (!le)
            return;
        le->setText(index.data(Qt::EditRole).toString());
        if (m_view->store().settings().editModeReplace)
            le->selectAll();
        m_view->editorTextSet(editor);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* le = qobject_cast<QLineEdit*>(editor))
            model->setData(index, le->text(), Qt::EditRole);
    }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        auto* editor = qobject_cast<QWidget*>(obj);
        if (!editor || editor != m_view->m_editor)
            return QStyledItemDelegate::eventFilter(obj, e);
        // A menu borrows the keyboard: the base class would end the edit and
        // delete the editor, and the keyboard would have no control to come
        // back to when the menu closes.
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason) {
                m_view->lendEditToMenu();
                return false;
            }
        }
        // Enter ends the edit at the key press: the base class ends it one
        // pass of the event loop later, and the keys typed meanwhile would go
        // into the same cell. The view and the window see the key first.
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                const bool taken = m_view->eventFilter(obj, e);
                m_view->m_editorKeyEvent = nullptr;
                if (!taken)
                    m_view->endEdit();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(obj, e);
    }

private:
    GridView* m_view;
};

GridView::GridView(QWidget* parent) : QTableView(parent)
{
    m_store = new GridStore(this);
    m_model = new GridModel(*m_store, this);
    m_hHeader = new GridHeaderView(Qt::Horizontal, *m_model, this);
    m_vHeader = new GridHeaderView(Qt::Vertical, *m_model, this);
    setHorizontalHeader(m_hHeader);
    setVerticalHeader(m_vHeader);
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    m_vHeader->setSectionResizeMode(QHeaderView::Fixed);
    m_vHeader->setMinimumSectionSize(0);
    m_hHeader->setMinimumSectionSize(0);
    m_hHeader->setSectionResizeMode(QHeaderView::Interactive);

    for (auto* b : findChildren<QAbstractButton*>()) {
        if (b->parentWidget() == this) {
            m_corner = b;
            b->installEventFilter(this);
        }
    }
    m_hHeader->viewport()->installEventFilter(this);
    m_vHeader->viewport()->installEventFilter(this);

    connect(m_hHeader, &QHeaderView::sectionResized, this, &GridView::onSectionResized);
    connect(m_hHeader, &QHeaderView::sectionClicked, this, &GridView::onHeaderClicked);
    connect(m_hHeader, &QHeaderView::sectionDoubleClicked, this,
            [this](int logical) { emit dblClick(logical + 1, 0); });
    connect(m_vHeader, &QHeaderView::sectionDoubleClicked, this,
            [this](int logical) { emit dblClick(0, logical + 1); });
    connect(m_model, &GridModel::geometryChanged, this, [this] {
        applyGeometry();
        syncActiveCell();
    });
    connect(m_model, &GridModel::rowGeometryChanged, this, &GridView::applyRowGeometry);
    connect(m_model, &GridModel::columnGeometryChanged, this, [this] {
        if (!m_syncing)   // not while the user drags a width
            applyColumnGeometry();
    });
    connect(m_model, &GridModel::settingsChanged, this, &GridView::applySettings);
    connect(m_model, &GridModel::headerChanged, this, [this] {
        updateGeometries();
        m_hHeader->viewport()->update();
        if (m_corner)
            m_corner->update();
    });
    connect(m_model, &GridModel::activeCellChanged, this, [this] {
        ++m_activeCellPlaced;
        syncActiveCell();
    });
    connect(m_model, &GridModel::topRowRequested, this, &GridView::scrollToTopRow);
    connect(m_store, &GridStore::change, this, &GridView::change);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        const int r = rowAt(0);
        if (r >= 0)
            m_store->noteTopRow(r + 1);
    });
    applySettings();
    applyGeometry();
}

GridView::~GridView()
{
    // A window that goes hears no more from its grid (an open editor closes
    // on the way out); the model stops listening before the store goes.
    m_closing = true;
    blockSignals(true);
    setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

int GridView::colPixels(int col) const
{
    return GridUnits::colWidthToPixels(m_store->colWidth(col), m_model->baseFont(), logicalDpiX());
}

int GridView::rowPixels(int row) const
{
    return GridUnits::rowHeightToPixels(m_store->rowHeight(row), logicalDpiY());
}

QPoint GridView::cellAt(const QPoint& pos) const
{
    const QModelIndex i = indexAt(pos);
    return i.isValid() ? QPoint(i.column() + 1, i.row() + 1) : QPoint(-1, -1);
}

void GridView::applyGeometry()
{
    if (m_syncing)
        return;
    m_syncing = true;
    const GridStore& st = *m_store;
    setFont(m_model->baseFont());
    applyColumnGeometry();
    const int cols = std::min(st.maxCols(), m_model->columnCount());
    const int def = rowPixels(-1);
    if (m_vHeader->defaultSectionSize() != def)
        m_vHeader->setDefaultSectionSize(def);
    const int rows = std::min(st.maxRows(), m_model->rowCount());
    // The header places its sections again after each row it hides or shows
    // while it draws; with its updates off it does so once, afterwards, and
    // hiding many rows takes time in proportion to their number.
    const bool headerUpdates = m_vHeader->updatesEnabled();
    m_vHeader->setUpdatesEnabled(false);
    for (int r = 1; r <= rows; ++r)
        applyRowGeometry(r);
    m_vHeader->setUpdatesEnabled(headerUpdates);
    clearSpans();
    for (const GridBlock& s : st.spans())
        if (s.row <= rows && s.col <= cols)
            setSpan(s.row - 1, s.col - 1, s.row2, s.col2);
    m_vHeader->setVisible(st.settings().rowHeadersShow);
    m_hHeader->setVisible(st.settings().colHeadersShow);
    m_syncing = false;
    updateGeometries();
    m_hHeader->updateGeometry();
    viewport()->update();
}

void GridView::applyColumnGeometry()
{
    const bool was = m_syncing;
    m_syncing = true;
    const GridStore& st = *m_store;
    m_hHeader->setDefaultSectionSize(std::max(1, colPixels(-1)));
    const int cols = std::min(st.maxCols(), m_model->columnCount());
    for (int c = 1; c <= cols; ++c) {
        const bool hidden = st.colHidden(c);
        if (isColumnHidden(c - 1) != hidden)
            setColumnHidden(c - 1, hidden);
        if (!hidden && columnWidth(c - 1) != colPixels(c))
            setColumnWidth(c - 1, colPixels(c));
    }
    m_syncing = was;
    if (!was) {
        updateGeometries();   // the row-header column's width too
        viewport()->update();
    }
}

void GridView::applyRowGeometry(int r)
{
    if (r < 1 || r > m_model->rowCount() || r > m_store->maxRows())
        return;
    const bool was = m_syncing;
    m_syncing = true;
    const bool hidden = m_store->rowHidden(r);
    if (isRowHidden(r - 1) != hidden)
        setRowHidden(r - 1, hidden);
    if (!hidden) {
        const double h = m_store->rowHeight(r);
        const int px = h == m_store->rowHeight(-1) ? m_vHeader->defaultSectionSize() : rowPixels(r);
        if (rowHeight(r - 1) != px)
            setRowHeight(r - 1, px);
    }
    m_syncing = was;
}

void GridView::applySettings()
{
    const GridSettings& s = m_store->settings();
    const QModelIndex current = currentIndex();
    if (s.rowMode()) {
        setSelectionBehavior(SelectRows);
        setSelectionMode(SingleSelection);
        if (current.isValid())
            selectionModel()->select(current, QItemSelectionModel::ClearAndSelect
                                                  | QItemSelectionModel::Rows);
    } else {
        const bool wasRows = selectionBehavior() == SelectRows;
        setSelectionBehavior(SelectItems);
        setSelectionMode(s.selectBlockOptions == 0 ? SingleSelection : ContiguousSelection);
        if (wasRows && current.isValid())
            selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    }
    EditTriggers triggers = AnyKeyPressed | EditKeyPressed | DoubleClicked;
    if (s.editModePermanent)
        triggers |= CurrentChanged | SelectedClicked;
    setEditTriggers(triggers);
    viewport()->setCursor(Qt::ArrowCursor);
    const Qt::ScrollBarPolicy sb = s.scrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(sb);
    setVerticalScrollBarPolicy(sb);
    setFrameShape(s.border ? QFrame::StyledPanel : QFrame::NoFrame);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, s.grayAreaBackColor);
    pal.setColor(QPalette::Window, s.grayAreaBackColor);
    setPalette(pal);
    viewport()->setAutoFillBackground(true);
    m_vHeader->setVisible(s.rowHeadersShow);
    m_hHeader->setVisible(s.colHeadersShow);
    // Laying out measures every header text again: only for a setting that
    // takes room (an entry grid switches its edit mode around every commit).
    const RoomSettings room{s.rowHeadersShow, s.colHeadersShow, s.scrollBars, s.border};
    if (m_laidOut != room) {
        m_laidOut = room;
        updateGeometries();
    }
    viewport()->update();
    m_hHeader->viewport()->update();
    m_vHeader->viewport()->update();
}

void GridView::syncActiveCell()
{
    if (m_syncing)
        return;
    const int c = m_store->activeCol(), r = m_store->activeRow();
    const QModelIndex want = (c >= 1 && r >= 1) ? m_model->index(r - 1, c - 1) : QModelIndex();
    if (want == currentIndex())
        return;
    m_syncing = true;
    if (want.isValid()) {
        setCurrentIndex(want);
        scrollTo(want);
    } else {
        selectionModel()->clear();
    }
    m_syncing = false;
    // An editable grid in permanent edit mode edits the new active cell.
    if (want.isValid() && m_store->settings().editModePermanent && hasFocus()
        && (m_model->flags(want) & Qt::ItemIsEditable) && state() != EditingState && !isIndexHidden(want))
        edit(want);
}

void GridView::scrollToTopRow(int row)
{
    if (row < 1 || row > m_model->rowCount())
        return;
    const int col = std::max(0, std::min(m_store->activeCol(), m_model->columnCount()) - 1);
    scrollTo(m_model->index(row - 1, col), PositionAtTop);
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // A key that moves away from a cell whose typed value is refused leaves
    // the edit where it is.
    if (!m_refusing && m_editor && previous.isValid() && previous == m_editIndex
        && current != previous) {
        const std::optional<QString> reason = openEditRefusal();
        if (reason || m_refusalTold) {
            setCurrentIndex(previous);
            keepRefusedEdit(reason.value_or(QString()));
            return;
        }
    }
    // A cell made current while the focus is elsewhere (the window moving
    // the active cell) opens no editor: the editor would take the focus from
    // the control the clerk is in. It opens when the grid gets the focus.
    const QWidget* focus = QApplication::focusWidget();
    const bool focused = focus && (focus == this || isAncestorOf(focus));
    const EditTriggers triggers = editTriggers();
    if (!focused)
        setEditTriggers(triggers & ~CurrentChanged);
    QTableView::currentChanged(current, previous);
    if (!focused)
        setEditTriggers(triggers);
    if (m_syncing || !current.isValid())
        return;
    m_syncing = true;
    m_store->setActiveCell(current.column() + 1, current.row() + 1);
    m_syncing = false;
}

void GridView::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
    // The grid given the focus while an edit is open (its window was
    // inactive meanwhile) passes it to that edit: the keys go there.
    if (m_editor && state() == EditingState && m_editor->isVisible()) {
        m_editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A grid in permanent edit mode edits its active cell as it gets the
    // focus, so that the keys typed next go into it. A click opens the
    // clicked cell itself; an editor being closed gives the focus back
    // to the view without a new edit.
    const QModelIndex cur = currentIndex();
    if (e->reason() != Qt::MouseFocusReason && !m_closingEditor && m_store->settings().editModePermanent
        && cur.isValid() && state() != EditingState && (m_model->flags(cur) & Qt::ItemIsEditable)
        && !isIndexHidden(cur))
        edit(cur);
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // A cell of a hidden row or column has no place to be edited in.
    if (index.isValid() && isIndexHidden(index))
        return false;
    return QTableView::edit(index, trigger, event);
}

bool GridView::focusNextPrevChild(bool next)
{
    // The editor hidden with its row or column (the grid menu hiding rows)
    // leaves the keyboard with the grid, not with the next control.
    const QWidget* focus = QApplication::focusWidget();
    if (m_editor && focus && (focus == m_editor || m_editor->isAncestorOf(focus)) && !m_editor->isVisible()
        && isVisible()) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QTableView::focusNextPrevChild(next);
}

void GridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    const QModelIndexList all = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (all.isEmpty()) {
        m_store->setSelection({});
        return;
    }
    GridBlock b{INT_MAX, INT_MAX, 0, 0};
    for (const QModelIndex& i : all) {
        b.col = std::min(b.col, i.column() + 1);
        b.row = std::min(b.row, i.row() + 1);
        b.col2 = std::max(b.col2, i.column() + 1);
        b.row2 = std::max(b.row2, i.row() + 1);
    }
    m_store->setSelection(b);
}

void GridView::onSectionResized(int logical, int, int newSize)
{
    if (m_syncing)
        return;
    m_syncing = true;
    m_store->setColWidth(logical + 1, GridUnits::pixelsToColWidth(newSize, m_model->baseFont(), logicalDpiX()));
    m_syncing = false;
    m_resized.insert(logical + 1);
}

void GridView::onHeaderClicked(int logical)
{
    if (m_store->settings().userColAction != 1)
        return;
    const int col = logical + 1;
    m_sortAscending = (col == m_sortCol) ? !m_sortAscending : true;
    m_sortCol = col;
    m_store->sortRows(col, m_sortAscending);
}

void GridView::editorOpened(const QModelIndex& index, QWidget* editor)
{
    m_editIndex = index;
    m_editOldText = m_store->text(index.column() + 1, index.row() + 1);
    m_editChanged = false;
    m_editor = editor;
    m_commitRefusal.reset();
    editor->installEventFilter(this);
    emit editMode(index.column() + 1, index.row() + 1, 1, false);
}

void GridView::editorTextSet(QWidget* editor)
{
    // The window put a text into the cell being edited (its old one back
    // after a refusal): the edit goes on from it, and leaving it as it is
    // changes nothing.
    if (editor == m_editor && !m_committing && m_editIndex.isValid())
        m_editOldText = m_store->text(m_editIndex.column() + 1, m_editIndex.row() + 1);
}

QString GridView::numberShown(const QString& text, const CellLook& look, const QFont& font, int width)
{
    if (!isNumberCell(look.type) || text.isEmpty()
        || QFontMetrics(font).horizontalAdvance(text) <= width)
        return text;
    return QStringLiteral("###");
}

void GridView::setEntryRule(int col, EntryRule rule)
{
    if (rule)
        m_entryRules[col] = std::move(rule);
    else
        m_entryRules.erase(col);
}

std::optional<QString> GridView::entryRefusal(const QModelIndex& index, const QString& text) const
{
    const int col = index.column() + 1, row = index.row() + 1;
    if (const auto rule = m_entryRules.find(col); rule != m_entryRules.end())
        if (std::optional<QString> why = rule->second(text))
            return why;
    const CellLook lk = m_store->look(col, row);
    if (!isNumberCell(lk.type))
        return std::nullopt;
    const int dec = lk.type == CellType::Integer ? 0 : lk.number.decPlaces;
    const NumberEntry::Fault fault = NumberEntry::check(text, dec, lk.number);
    if (fault == NumberEntry::Fault::None)
        return std::nullopt;
    return NumberEntry::refusal(fault, m_store->text(col, 0), dec, lk.number);
}

std::optional<QString> GridView::openEditRefusal() const
{
    // A grid on its way out lets the edit go as before: nothing is stored.
    auto* le = qobject_cast<QLineEdit*>(m_editor.data());
    if (m_closing || !isVisible() || !le || !m_editIndex.isValid() || le->text() == m_editOldText)
        return std::nullopt;
    return entryRefusal(m_editIndex, le->text());
}

int GridView::editDecimals() const
{
    if (!m_editIndex.isValid())
        return -1;
    const CellLook lk = m_store->look(m_editIndex.column() + 1, m_editIndex.row() + 1);
    if (!isNumberCell(lk.type))
        return -1;
    return lk.type == CellType::Integer ? 0 : lk.number.decPlaces;
}

bool GridView::refuseNumberKey(QLineEdit* le, QKeyEvent* e)
{
    if (!le->validator() || editDecimals() < 0)
        return false;
    if (e->matches(QKeySequence::Paste)) {
        pasteNumber(le);
        e->accept();
        return true;
    }
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString typed = e->text();
    if (typed.isEmpty() || !std::all_of(typed.cbegin(), typed.cend(), [](QChar c) { return c.isPrint(); }))
        return false;
    if (acceptsInsert(le, typed))
        return false;
    refusedKeyBeep();
    e->accept();
    return true;
}

bool GridView::acceptsInsert(QLineEdit* le, const QString& text) const
{
    QString next = le->text();
    if (le->hasSelectedText())
        next.replace(le->selectionStart(), le->selectedText().size(), text);
    else
        next.insert(le->cursorPosition(), text);
    int pos = 0;
    return le->validator()->validate(next, pos) != QValidator::Invalid;
}

void GridView::pasteNumber(QLineEdit* le)
{
    if (le->isReadOnly() || editDecimals() < 0)
        return;
    // A pasted fraction is explained (the digits are never joined); any
    // other number the cell cannot take beeps, as a refused key does.
    const int dec = editDecimals();
    const NumberEntry::Pasted p = NumberEntry::pasted(QGuiApplication::clipboard()->text(), dec);
    if (p.fault == NumberEntry::Fault::Fraction) {
        if (m_refusing)
            return;
        const CellLook lk = m_store->look(m_editIndex.column() + 1, m_editIndex.row() + 1);
        const QString reason = NumberEntry::refusal(NumberEntry::Fault::Fraction,
                                                    m_store->text(m_editIndex.column() + 1, 0), dec,
                                                    lk.number);
        m_refusing = true;
        explainRefusal(reason);
        m_refusing = false;
        le->setFocus();
        return;
    }
    if (p.fault != NumberEntry::Fault::None || !acceptsInsert(le, p.text)) {
        refusedKeyBeep();
        return;
    }
    le->insert(p.text);
}

void GridView::numberContextMenu(QLineEdit* le, QContextMenuEvent* e)
{
    // The menu's paste takes the same check as Ctrl+V.
    ShowNumberEditMenu(le, e->globalPos(), [this, le] { pasteNumber(le); });
}

void GridView::keepRefusedEdit(const QString& reason)
{
    // Another program brought to the front: the edit waits for the clerk's
    // return, and is explained only when the clerk tries to leave it there.
    if (!window()->isActiveWindow())
        return;
    // One key or click can end the edit twice (the view takes the focus, then
    // moves the active cell): the reason is told once for it. The guard goes
    // when the loop that delivered it runs again, not in the box's own loop,
    // which runs while the same press is still on its way. Until then the
    // refusal holds the clerk against the rest of that key or click, also
    // once the old text is back, and also when no box said it.
    if (!m_refusalTold) {
        m_refusalTold = true;
        if (!reason.isEmpty()) {
            m_refusing = true;
            explainRefusal(reason);
            m_refusing = false;
        }
        QTimer::singleShot(0, this, [this] { m_refusalTold = false; });
    }
    if (auto* le = qobject_cast<QLineEdit*>(m_editor.data())) {
        // A text the window's own rule refuses gives way to the old one; a
        // number past its limits stays to be corrected.
        if (m_editIndex.isValid()) {
            const auto rule = m_entryRules.find(m_editIndex.column() + 1);
            if (rule != m_entryRules.end() && rule->second(le->text()))
                le->setText(m_editOldText);
        }
        le->setFocus();
        le->selectAll();
    }
}

void GridView::lendEditToMenu()
{
    if (m_lentToMenu)
        return;
    m_lentToMenu = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!m_editor || state() != EditingState) {
            disconnect(m_lentToMenu);
            return;
        }
        // No control has the keyboard while the window is inactive: the
        // edit waits for it as for the menu.
        if (!now || MenuHasKeyboard(now))
            return;
        disconnect(m_lentToMenu);
        if (now != m_editor && !m_editor->isAncestorOf(now))
            endEdit();
    });
}

bool GridView::endEdit()
{
    QWidget* editor = m_editor;
    if (!editor || !m_editIndex.isValid() || state() != EditingState)
        return true;
    commitData(editor);
    // A number the cell cannot take keeps the edit open and says why.
    const bool refused = m_commitRefusal.has_value();
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return !refused;
}

void GridView::commitData(QWidget* editor)
{
    // While the reason of a refusal is shown, the editor losing the focus to
    // the box neither stores nor closes anything.
    if (m_refusing)
        return;
    if (editor == m_editor) {
        m_commitRefusal = openEditRefusal();
        if (m_commitRefusal)
            return;
    }
    m_committing = true;
    QTableView::commitData(editor);
    m_committing = false;
    if (m_editIndex.isValid())
        m_editChanged = m_store->text(m_editIndex.column() + 1, m_editIndex.row() + 1) != m_editOldText;
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (m_refusing)
        return;
    if (editor == m_editor && m_commitRefusal) {
        const QString reason = *std::exchange(m_commitRefusal, std::nullopt);
        if (hint != QAbstractItemDelegate::RevertModelCache) {
            keepRefusedEdit(reason);
            return;
        }
    }
    if (tabLeavesOnClose(editor, hint))
        return;
    const QPersistentModelIndex index = m_editIndex;
    const bool changed = m_editChanged;
    m_editIndex = QPersistentModelIndex();
    m_editChanged = false;
    // Tab and Shift+Tab: the edit's end is told before the next cell's edit
    // begins; they move on by the rule of every key that ends an edit.
    const bool moveOn = hint == QAbstractItemDelegate::EditNextItem
                        || hint == QAbstractItemDelegate::EditPreviousItem;
    m_closingEditor = true;
    QTableView::closeEditor(editor, moveOn ? QAbstractItemDelegate::NoHint : hint);
    m_closingEditor = false;
    const bool keyMayMove = tellEditEnd(index, changed);
    m_keyMayMove = keyMayMove;
    if (moveOn && index.isValid() && keyMayMove && currentIndex() == index) {
        const QModelIndex next = moveCursor(
            hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
        if (next.isValid())
            setCurrentIndex(next);
    }
    // A key that moves on opens the next edit where it lands.
    if (!m_endingBeforeMove)
        editActiveCell();
}

bool GridView::tellEditEnd(const QPersistentModelIndex& index, bool changed)
{
    if (!index.isValid())
        return true;
    const int placedBefore = m_activeCellPlaced;
    emit editMode(index.column() + 1, index.row() + 1, 0, changed);
    return m_activeCellPlaced == placedBefore;
}

void GridView::holdActiveCell()
{
    ++m_activeCellPlaced;
}

bool GridView::atTabEnd(bool forward) const
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return false;
    const auto visibleCol = [this](int c) { return !isColumnHidden(c); };
    const auto visibleRow = [this](int r) { return !isRowHidden(r); };
    const int cols = m_model->columnCount(), rows = m_model->rowCount();
    if (forward) {
        for (int c = cur.column() + 1; c < cols; ++c)
            if (visibleCol(c))
                return false;
        for (int r = cur.row() + 1; r < rows; ++r)
            if (visibleRow(r))
                return false;
    } else {
        for (int c = cur.column() - 1; c >= 0; --c)
            if (visibleCol(c))
                return false;
        for (int r = cur.row() - 1; r >= 0; --r)
            if (visibleRow(r))
                return false;
    }
    return true;
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // An invalid index leaves the Tab key unused, so that it moves the focus on.
    if (m_tabLeavesAtEnds && (action == MoveNext || action == MovePrevious)
        && atTabEnd(action == MoveNext))
        return QModelIndex();
    return QTableView::moveCursor(action, modifiers);
}

bool GridView::tabLeavesOnClose(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool forward = hint == QAbstractItemDelegate::EditNextItem;
    if (!m_tabLeavesAtEnds || (!forward && hint != QAbstractItemDelegate::EditPreviousItem)
        || !atTabEnd(forward))
        return false;
    // The edit ends as any other, then the focus moves on to the nearest
    // control outside the grid that Tab can reach, unless the window placed
    // the clerk (a refused value stays to be corrected).
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (!m_keyMayMove)
        return true;
    for (QWidget* w = forward ? nextInFocusChain() : previousInFocusChain(); w && w != this;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (!isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(window())) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            break;
        }
    }
    return true;
}

bool GridView::handleKey(QKeyEvent* e)
{
    KeyArgs k{winKeyCode(e), winShiftState(e)};
    if (k.keyCode != 0) {
        emit keyDown(k);
        if (k.cancelled()) {
            e->accept();
            return true;
        }
    }
    int ch = 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        ch = 13;
    else if (e->key() == Qt::Key_Escape)
        ch = 27;
    else if (e->key() == Qt::Key_Backspace)
        ch = 8;
    else if (!e->text().isEmpty() && e->text().at(0).isPrint())
        ch = e->text().at(0).unicode();
    if (ch != 0) {
        KeyPressArgs kp{ch};
        emit keyPress(kp);
        if (kp.cancelled()) {
            e->accept();
            return true;
        }
    }
    return false;
}

void GridView::keyPressEvent(QKeyEvent* e)
{
    if (e != m_editorKeyEvent && handleKey(e))
        return;
    m_editorKeyEvent = nullptr;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();   // Enter stays in the grid; the window acts on the key event
        return;
    }
    if (movesActiveCell(e) && !endEditBeforeMove()) {
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
    editActiveCell();   // a key that moved nothing (the first row's Up)
}

bool GridView::endEditBeforeMove()
{
    if (!m_editor || state() != EditingState)
        return true;
    const QPersistentModelIndex from = m_editIndex;
    m_endingBeforeMove = true;
    m_keyMayMove = true;
    const bool ended = endEdit();
    m_endingBeforeMove = false;
    if (ended && m_keyMayMove && currentIndex() == from)
        return true;
    editActiveCell();
    return false;
}

bool GridView::movesActiveCell(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

void GridView::editActiveCell()
{
    // A grid in permanent edit mode keeps its active cell in edit, so that
    // the next key (Enter included) again begins and ends an edit there.
    const QModelIndex cur = currentIndex();
    if (m_store->settings().editModePermanent && hasFocus() && cur.isValid()
        && state() != EditingState && (m_model->flags(cur) & Qt::ItemIsEditable) && !isIndexHidden(cur))
        edit(cur);
}

void GridView::emitMouseDown(QMouseEvent* e, QWidget* from)
{
    const QPoint p = from->mapTo(this, e->position().toPoint());
    emit mouseDown(mouseButtonNumber(e->button()), winShiftState(e->modifiers()), p.x(), p.y());
}

void GridView::mousePressEvent(QMouseEvent* e)
{
    if (m_editor && state() == EditingState) {
        const std::optional<QString> reason = openEditRefusal();
        if (reason || m_refusalTold) {
            e->accept();
            keepRefusedEdit(reason.value_or(QString()));
            return;
        }
    }
    emitMouseDown(e, viewport());
    if (e->button() == Qt::RightButton) {
        e->accept();   // the right button leaves the active cell where it is
        return;
    }
    const QModelIndex before = currentIndex();
    QTableView::mousePressEvent(e);
    // A click on the active cell of a grid in permanent edit opens its edit
    // at once, as a click on another cell does: the view would wait for the
    // double-click time first, and the keys typed meanwhile would be lost.
    const QModelIndex clicked = indexAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier && clicked.isValid()
        && clicked == before && clicked == currentIndex() && m_store->settings().editModePermanent
        && hasFocus() && state() != EditingState && (m_model->flags(clicked) & Qt::ItemIsEditable))
        edit(clicked);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid() && e->button() == Qt::LeftButton)
        emit dblClick(i.column() + 1, i.row() + 1);
    QTableView::mouseDoubleClickEvent(e);
}

bool GridView::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_corner && e->type() == QEvent::Paint) {
        paintCorner(m_corner);
        return true;
    }
    if (m_hHeader && (watched == m_hHeader->viewport() || watched == m_vHeader->viewport())) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(e);
            emitMouseDown(me, static_cast<QWidget*>(watched));
            if (me->button() == Qt::RightButton)
                return true;
        } else if (e->type() == QEvent::MouseButtonRelease && !m_resized.isEmpty()) {
            // A drag ends: one report of the columns whose width changed.
            const bool r = QTableView::eventFilter(watched, e);
            const auto [lo, hi] = std::minmax_element(m_resized.cbegin(), m_resized.cend());
            const int c1 = *lo, c2 = *hi;
            m_resized.clear();
            emit colWidthChange(c1, c2);
            return r;
        }
    }
    if (e->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        auto* ke = static_cast<QKeyEvent*>(e);
        m_editorKeyEvent = ke;   // reported once, even when it reaches the view
        if (handleKey(ke))
            return true;
        if (refuseNumberKey(static_cast<QLineEdit*>(watched), ke))
            return true;
    }
    if (e->type() == QEvent::ContextMenu && watched == m_editor && editDecimals() >= 0) {
        if (auto* le = qobject_cast<QLineEdit*>(watched); le && le->validator()) {
            numberContextMenu(le, static_cast<QContextMenuEvent*>(e));
            return true;
        }
    }
    return QTableView::eventFilter(watched, e);
}

void GridView::paintCorner(QWidget* corner)
{
    QPainter p(corner);
    const GridSettings& s = m_store->settings();
    const QRect r = corner->rect();
    p.fillRect(r, m_store->look(0, 0).back);
    p.setPen(s.gridLineColor.darker(130));
    p.drawLine(r.topRight(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    const QString t = m_store->text(0, 0);
    if (!t.isEmpty()) {
        p.setPen(m_store->look(0, 0).fore);
        p.setFont(m_model->cellFont(0, 0));
        p.drawText(r, Qt::AlignCenter, t);
    }
}

void GridView::paintEvent(QPaintEvent* e)
{
    if (!m_store->reDraw())
        return;
    QTableView::paintEvent(e);
    QPainter p(viewport());
    paintMerges(p, e->rect());
}

void GridView::paintMerges(QPainter& p, const QRect& area)
{
    const GridStore& st = *m_store;
    const int rows = std::min(st.maxRows(), m_model->rowCount());
    if (rows == 0)
        return;
    int top = rowAt(area.top());
    int bottom = rowAt(area.bottom());
    if (top < 0)
        return;
    if (bottom < 0)
        bottom = rows - 1;
    const QRect vis = viewport()->rect();
    for (int c = 1; c <= std::min(st.maxCols(), m_model->columnCount()); ++c) {
        if (st.colMerge(c) <= 0 || isColumnHidden(c - 1))
            continue;
        const int x = columnViewportPosition(c - 1);
        const int w = columnWidth(c - 1);
        for (int r = top; r <= bottom; ++r) {
            const auto [first, last] = st.mergeRange(c, r + 1);
            if (last > first) {
                const int y1 = rowViewportPosition(first - 1);
                const int y2 = rowViewportPosition(last - 1) + rowHeight(last - 1);
                const QRect block(x, y1, w, y2 - y1);
                const CellLook lk = st.look(c, first);
                p.fillRect(block, lk.back);
                const QRect textRect = block.intersected(vis);
                const QFont font = m_model->cellFont(c, first);
                const QRect inner = textRect.adjusted(kTextPadding, 0, -kTextPadding, 0);
                p.setFont(font);
                p.setPen(lk.fore);
                p.drawText(inner, int(lk.alignment()),
                           numberShown(st.displayText(c, first), lk, font, inner.width()));
                p.setPen(st.settings().gridLineColor);
                p.drawLine(block.topRight() - QPoint(0, 0), block.bottomRight());
                p.drawLine(block.bottomLeft(), block.bottomRight());
            }
            r = std::max(r, last - 1);
        }
    }
}

bool GridView::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const QModelIndex i = indexAt(he->pos());
        const int col = i.column() + 1, row = i.row() + 1;
        const bool numberCell = i.isValid() && isNumberCell(m_store->look(col, row).type);
        if ((m_store->settings().textTip != 0 || numberCell) && i.isValid()) {
            const QString t = m_store->displayText(col, row);
            const QFontMetrics fm(m_model->cellFont(col, row));
            if (!t.isEmpty() && fm.horizontalAdvance(t) > columnWidth(i.column()) - 2 * kTextPadding) {
                QToolTip::showText(he->globalPos(), t, viewport(), visualRect(i));
                return true;
            }
        }
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    return QTableView::viewportEvent(e);
}
