#pragma once

#include "gridservices/print/HeaderFooterDocument.h"

#include <QDialog>
#include <QFont>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class HeaderFooterModel;
class HeaderFooterGrid;

// The font dialog of the editor; false when closed without choosing.
using FontDialogRunner = std::function<bool(QFont& font, QWidget* parent)>;

// Edits the page header or footer of the job's grid as up to nine lines of
// left, centred and right texts, each in its own font, with page numbers.
// What it saves lives on the grid only, until the window prints again.
class FrmSPPrint_HeaderFooter : public QDialog {
    Q_OBJECT
public:
    explicit FrmSPPrint_HeaderFooter(QWidget* parent = nullptr);
    ~FrmSPPrint_HeaderFooter() override;

    // The font dialog; tests put a scripted one in its place (empty: the real one).
    static void setFontDialog(FontDialogRunner runner);

    void InitSpread();
    void GetHeaderDetail(const QString& detailtext);
    void AddCellData(int col);
    QString GetCellData(int col, int row) const;
    void SaveConfiguration();

    HeaderFooterDocument& document() { return m_doc; }
    QTableView* editingGrid() const;
    QRadioButton* applyOption(int i) const { return m_apply[i]; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    bool headerChosen() const;

    // A click on the font button right of a text cell (col 2, 4 or 6).
    void fontButtonClicked(int row, int col);
    // A right click: toggles the page number in the active text cell.
    void togglePageNumber();

private:
    void applyToChanged();
    void resetText();
    void setCodeOnGrid(const QString& code);
    QString codeOnGrid() const;

    HeaderFooterDocument m_doc;
    HeaderFooterModel* m_model = nullptr;
    HeaderFooterGrid* m_grid = nullptr;
    QRadioButton* m_apply[2] = {};
    QPushButton* m_save = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
