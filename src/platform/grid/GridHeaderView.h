#pragma once

#include <QHeaderView>

class GridStore;
class GridModel;

// The grid's headers, drawn flat in the header colours. The column header
// stacks every header row of the store (each with its own height, texts and
// fonts); the row header shows each row-header cell.
class GridHeaderView : public QHeaderView {
    Q_OBJECT
public:
    GridHeaderView(Qt::Orientation orientation, GridModel& model, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The height of header row n in pixels, and the sum of all.
    int headerRowPixels(int n) const;
    int headerPixels() const;
    // The header row under a point of the column header; -1 outside.
    int headerRowAt(int y) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    void paintCell(QPainter* p, const QRect& r, int col, int row) const;
    // The pixels a column-header row needs for its wrapped texts; 0 when
    // every text fits on one line.
    int wrappedRowPixels(int row) const;

    GridModel& m_model;
};
