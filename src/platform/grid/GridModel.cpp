/*
 * Adapts a GridStore to Qt's table model: model row and column i are grid row and column i + 1,
 * while the store's header row 0 and row-header column 0 are served as header data. Construction
 * registers the model as a store listener and destruction removes it. The store's callbacks become
 * Qt's begin and end insert, remove and reset calls or the model's own signals. Cached row and
 * column counts keep views in step with each notification, and fonts are cached by size and
 * weight.
 */
#include "platform/grid/GridModel.h"

#include <algorithm>

GridModel::GridModel(GridStore& store, QObject* parent)
    : QAbstractTableModel(parent), m_store(store)
{
    // The counts are read here and at a reset; otherwise they change only between the begin and
    // end calls below.
    m_rows = store.maxRows();
    m_cols = store.maxCols();
    store.addListener(this);
}

GridModel::~GridModel()
{
    m_store.removeListener(this);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QFont GridModel::baseFont() const
{
    QFont f(m_store.fontName());
    f.setPointSizeF(m_store.baseFontSize());
    return f;
}

QFont GridModel::fontFor(const CellLook& lk) const
{
    // Cached fonts carry the store's font name and base size, so a change of either empties the
    // cache.
    if (m_fontName != m_store.fontName() || m_fontSize != m_store.baseFontSize()) {
        m_fonts.clear();
        m_fontName = m_store.fontName();
        m_fontSize = m_store.baseFontSize();
    }
    const double size = lk.fontSize > 0 ? lk.fontSize : m_fontSize;
    // The key is the size in hundredths of a point, doubled, plus 1 for bold: 10.5 pt bold gives
    // 1050 * 2 + 1 = 2101. A size of 0 or less takes the base size.
    const quint32 key = quint32(size * 100) * 2 + (lk.bold ? 1 : 0);
    auto it = m_fonts.constFind(key);
    if (it != m_fonts.constEnd())
        return *it;
    QFont f(m_fontName);
    f.setPointSizeF(size);
    f.setBold(lk.bold);
    m_fonts.insert(key, f);
    return f;
}

QFont GridModel::cellFont(int col, int row) const
{
    return fontFor(m_store.look(col, row));
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    // Between an about-to callback and its done callback the cached counts can differ from the
    // store's, so the store's own bounds are checked too.
    if (row > m_store.maxRows() || col > m_store.maxCols())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_store.displayText(col, row);
    case Qt::EditRole:
        // Editing starts from the plain text, without the thousands separators DisplayRole may
        // show.
        return m_store.text(col, row);
    case Qt::BackgroundRole:
        return m_store.look(col, row).back;
    case Qt::ForegroundRole:
        return m_store.look(col, row).fore;
    case Qt::FontRole:
        return cellFont(col, row);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_store.look(col, row).alignment());
    default:
        return QVariant();
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    // The store decides: it refuses locked, static and button cells, numbers it cannot parse or
    // that fall out of range, and texts past the maximum length.
    return m_store.setTextByUser(index.column() + 1, index.row() + 1, value.toString());
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int col = index.column() + 1, row = index.row() + 1;
    if (row <= m_store.maxRows() && col <= m_store.maxCols()) {
        const CellLook lk = m_store.look(col, row);
        // These are the cell kinds setTextByUser refuses.
        if (!lk.locked && lk.type != CellType::Static && lk.type != CellType::Button)
            f |= Qt::ItemIsEditable;
    }
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        if (section >= m_cols)
            return QVariant();
        const int col = section + 1;
        switch (role) {
        case Qt::DisplayRole:
            return m_store.text(col, 0);
        case Qt::FontRole:
            return cellFont(col, 0);
        case Qt::BackgroundRole:
            return m_store.look(col, 0).back;
        case Qt::ForegroundRole:
            return m_store.look(col, 0).fore;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(m_store.look(col, 0).alignment());
        default:
            return QVariant();
        }
    }
    if (section >= m_rows)
        return QVariant();
    const int row = section + 1;
    if (row > m_store.maxRows())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_store.rowHeaderText(row);
    case Qt::FontRole:
        return cellFont(0, row);
    case Qt::BackgroundRole:
        return m_store.look(0, row).back;
    case Qt::ForegroundRole:
        return m_store.look(0, row).fore;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_store.look(0, row).alignment());
    default:
        return QVariant();
    }
}

void GridModel::gridCellsChanged(int col1, int row1, int col2, int row2)
{
    // Store column 0 and row 0 are headers. With m_cols 5, gridCellsChanged(0, 1, 5, 3) marks
    // vertical sections 0..2 (column 0 is in the range) and data columns 0..4 of rows 0..2.
    const int c1 = std::max(col1, 1) - 1, c2 = std::min(col2, m_cols) - 1;
    const int r1 = std::max(row1, 1) - 1, r2 = std::min(row2, m_rows) - 1;
    if (col1 <= 0 && r1 <= r2)
        emit headerDataChanged(Qt::Vertical, r1, r2);
    if (c1 > c2 || r1 > r2)
        return;
    emit dataChanged(index(r1, c1), index(r2, c2));
}

void GridModel::gridRowsAboutToBeInserted(int row, int count)
{
    // Store rows are 1-based: inserting 3 at store row 5 is model rows 4..6.
    beginInsertRows(QModelIndex(), row - 1, row - 1 + count - 1);
}

void GridModel::gridRowsInserted(int, int count)
{
    // The count changes between Qt's begin and end calls, as views expect.
    m_rows += count;
    endInsertRows();
}

void GridModel::gridRowsAboutToBeRemoved(int row, int count)
{
    beginRemoveRows(QModelIndex(), row - 1, row - 1 + count - 1);
}

void GridModel::gridRowsRemoved(int, int count)
{
    m_rows -= count;
    endRemoveRows();
}

void GridModel::gridColumnsAboutToChange(int oldCount, int newCount)
{
    // setMaxCols sends no call for an unchanged count, so one branch always applies; going from 10
    // to 7 columns removes model columns 7..9.
    m_newCols = newCount;
    if (newCount > oldCount)
        beginInsertColumns(QModelIndex(), oldCount, newCount - 1);
    else
        beginRemoveColumns(QModelIndex(), newCount, oldCount - 1);
}

void GridModel::gridColumnsChanged()
{
    // Compared with the old cached count, to pick the end call that matches the begin call.
    const bool inserted = m_newCols > m_cols;
    m_cols = m_newCols;
    if (inserted)
        endInsertColumns();
    else
        endRemoveColumns();
    emit geometryChanged();
}

void GridModel::gridHeaderChanged()
{
    if (m_cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
    emit headerChanged();
}

void GridModel::gridGeometryChanged()
{
    emit geometryChanged();
}

void GridModel::gridRowGeometryChanged(int row)
{
    emit rowGeometryChanged(row);
}

void GridModel::gridColumnGeometryChanged()
{
    emit columnGeometryChanged();
}

void GridModel::gridSettingsChanged()
{
    emit settingsChanged();
}

void GridModel::gridReset()
{
    // Both counts are read again inside the reset; the extra signals let header and geometry users
    // rebuild too.
    beginResetModel();
    m_rows = m_store.maxRows();
    m_cols = m_store.maxCols();
    endResetModel();
    emit headerChanged();
    emit geometryChanged();
}

void GridModel::gridActiveCellChanged()
{
    emit activeCellChanged();
}

void GridModel::gridTopRowRequested(int row)
{
    emit topRowRequested(row);
}
