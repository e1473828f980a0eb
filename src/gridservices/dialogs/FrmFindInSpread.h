#pragma once

#include <QDialog>
#include <QPointer>

class GridStore;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The find-in-grid dialog ("찾기"): finds the next cell whose text matches a
// word (whole text or part of it, letter case ignored), along the rows or
// down the columns from the active cell, going round from the start, and
// makes it the active cell at the top of the grid. The word, the direction
// and the exact-match box are kept for the next opening in the same run.
class FrmFindInSpread : public QDialog {
    Q_OBJECT
public:
    explicit FrmFindInSpread(QWidget* parent = nullptr);

    // The grid and the columns searched: MinCol (-1: column 1) up to MaxCol
    // (-1: the grid's last column).
    void SetFormInit(GridStore& grid, int MinCol, int MaxCol);

    // "다음 찾기": true when a cell other than the active one was found.
    bool findNext();

    QLabel* Label1[2] = {};
    QLineEdit* txtFindWd = nullptr;
    QComboBox* cboFindDir = nullptr;
    QCheckBox* chkSameAll = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

public slots:
    void done(int r) override;

private:
    // Searches one row from the column after 'after' up to the last column;
    // with skipHidden a hit in a hidden column is passed over. -1 when none.
    int searchRow(int row, int after, bool skipHidden) const;

    QPointer<GridStore> m_grid;
    int m_startCol = 0;   // the column after which searching starts
    int m_lastCol = 0;
};
