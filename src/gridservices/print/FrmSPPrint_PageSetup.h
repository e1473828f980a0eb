#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Page setup of the print job: orientation, margins in inches, the preview's
// zoom, and the header/footer editor. "OK" applies to the grid and saves
// under the job's settings section; "Cancel" changes nothing.
class FrmSPPrint_PageSetup : public QDialog {
    Q_OBJECT
public:
    explicit FrmSPPrint_PageSetup(QWidget* parent = nullptr);

    QRadioButton* porientation(int i) const { return m_orientation[i]; }
    // 0 left, 1 right, 2 top, 3 bottom.
    QLineEdit* pagemargin(int i) const { return m_margin[i]; }
    QComboBox* zoomList() const { return m_zoom; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* headerFooterButton() const { return m_headerFooter; }

    // A margin box's number, its empty places read as 0.
    static double marginValue(const QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void formLoad();
    void onOk();

    QRadioButton* m_orientation[2] = {};
    QLineEdit* m_margin[4] = {};
    QComboBox* m_zoom = nullptr;
    QPushButton* m_headerFooter = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
