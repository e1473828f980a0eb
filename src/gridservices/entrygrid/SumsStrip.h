#pragma once

#include <QObject>
#include <utility>
#include <vector>

class GridStore;
class GridView;

// The sums strip under an entry grid: row 1 of the strip shows the sums that
// the grid keeps in row 1 of its hidden sum columns. It follows every change
// of those cells, and refresh() copies them all (after rows were added or
// deleted, when a sum may be rebuilt without changing).
class SumsStrip : public QObject {
    Q_OBJECT
public:
    // columns: (the grid's sum column, the strip's column) pairs.
    SumsStrip(GridStore& grid, GridStore& strip, std::vector<std::pair<int, int>> columns,
              QObject* parent = nullptr);

    void refresh();
    // The strip takes the grid's column widths and hidden columns, so that
    // each sum stands under its column.
    void followWidths();
    // The strip on screen stays under the grid on screen by itself: it takes
    // the widths when it is shown (after the layout file restored them) and
    // whenever the user drags one, and scrolls sideways with the grid.
    void followView(GridView& gridView, GridView& stripView);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void copy(int gridCol, int stripCol);

    GridStore& m_grid;
    GridStore& m_strip;
    std::vector<std::pair<int, int>> m_columns;
};
