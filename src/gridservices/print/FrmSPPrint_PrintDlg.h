#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The print dialog of the job: what to print (all, the selected cells, the
// current page, a page range), the print options (saved and applied at each
// click), the printer, and printing itself.
class FrmSPPrint_PrintDlg : public QDialog {
    Q_OBJECT
public:
    explicit FrmSPPrint_PrintDlg(QWidget* parent = nullptr);

    // Sets the grid's print range from the dialog and prints the grid on the
    // chosen printer; false (after a warning) when nothing could be printed.
    bool PrintSpread();

    QRadioButton* rangeOption(int i) const { return m_range[i]; }
    QLineEdit* pageBox(int i) const { return m_pages[i]; }
    QCheckBox* optionBox(int n) const { return m_check[n]; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* printerButton() const { return m_printer; }
    QPushButton* setupButton() const { return m_setup; }
    QPushButton* closeButton() const { return m_close; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void formLoad();
    void optionClicked(int n, bool on);
    void rangeChanged();
    void onPrint();

    QRadioButton* m_range[4] = {};
    QLineEdit* m_pages[2] = {};
    QCheckBox* m_check[8] = {};
    QPushButton* m_print = nullptr;
    QPushButton* m_printer = nullptr;
    QPushButton* m_setup = nullptr;
    QPushButton* m_close = nullptr;
};
