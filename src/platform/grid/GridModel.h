#pragma once

#include "platform/grid/GridStore.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>

// A table model over a grid store: model column i is grid column i + 1,
// model row i grid row i + 1; the row-header column and the first header
// row are the model's header data. The model keeps its own row and column
// counts, so that every change is told to the views in order.
class GridModel : public QAbstractTableModel, private GridListener {
    Q_OBJECT
public:
    explicit GridModel(GridStore& store, QObject* parent = nullptr);
    ~GridModel() override;

    GridStore& store() const { return m_store; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The font of a cell: the grid's font with the cell's size and weight.
    QFont cellFont(int col, int row) const;
    QFont fontFor(const CellLook& look) const;
    QFont baseFont() const;

signals:
    // Told after the store's layout changed (widths, heights, hidden, spans,
    // switches, header rows) or after a reset.
    void geometryChanged();
    void rowGeometryChanged(int row);
    void columnGeometryChanged();
    void settingsChanged();
    void headerChanged();
    void activeCellChanged();
    void topRowRequested(int row);

private:
    void gridCellsChanged(int col1, int row1, int col2, int row2) override;
    void gridRowsAboutToBeInserted(int row, int count) override;
    void gridRowsInserted(int row, int count) override;
    void gridRowsAboutToBeRemoved(int row, int count) override;
    void gridRowsRemoved(int row, int count) override;
    void gridColumnsAboutToChange(int oldCount, int newCount) override;
    void gridColumnsChanged() override;
    void gridHeaderChanged() override;
    void gridGeometryChanged() override;
    void gridRowGeometryChanged(int row) override;
    void gridColumnGeometryChanged() override;
    void gridSettingsChanged() override;
    void gridReset() override;
    void gridActiveCellChanged() override;
    void gridTopRowRequested(int row) override;

    GridStore& m_store;
    // Fonts by size and weight, built once: painting asks for one per cell.
    mutable QHash<quint32, QFont> m_fonts;
    mutable QString m_fontName;
    mutable double m_fontSize = 0;
    int m_rows = 0;
    int m_cols = 0;
    int m_newCols = 0;
};
