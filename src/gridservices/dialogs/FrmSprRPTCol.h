#pragma once

#include <QDialog>
#include <QPointer>

class GridView;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// The report-column dialog ("보고서용 컬럼설정"): ticks which visible columns
// of a grid belong in reports and keeps them in the grid's "_RPTCOL"
// section of the window's layout file ("1" ticked, "0" not). A column
// without a stored tick, or a window without a layout file, counts as
// ticked.
class FrmSprRPTCol : public QDialog {
    Q_OBJECT
public:
    explicit FrmSprRPTCol(QWidget* parent = nullptr);

    // Fills the list from the grid's visible columns and sets the ticks;
    // called before the dialog is shown.
    void SetParam(QWidget* window, GridView& grid);
    bool isChanged() const { return m_changed; }

    QCheckBox* chkAll = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label1 = nullptr;

public slots:
    // Closing after a change asks first; No keeps the dialog open.
    void reject() override;

private:
    void save();
    QString section() const;

    QPointer<QWidget> m_window;
    QPointer<GridView> m_grid;
    bool m_changed = false;
    bool m_filling = false;
};

// Opens the dialog modally for a window's grid: the grid menu's item
// "04【보고서】용 칼럼 설정" (install with setReportColumnDialog).
void ShowReportColumnDialog(QWidget* frm, GridView& sp);
