#pragma once

#include <QDialog>
#include <QMap>

class QLabel;
class QToolButton;
class SpreadPreviewControl;

// The print preview: the pages of the job's grid under a toolbar of six
// buttons and a page counter. Shown modally by SpreadPreview; closing it
// ends the print job.
class FrmSPPrint_Preview : public QDialog {
    Q_OBJECT
public:
    // Toolbar columns of the buttons and the page counter.
    enum Column { ColNext = 2, ColPrevious = 4, ColZoom = 6, ColPrint = 8, ColSetup = 10,
                  ColCounter = 14, ColClose = 16 };

    explicit FrmSPPrint_Preview(QWidget* parent = nullptr);
    ~FrmSPPrint_Preview() override;

    void SetupToolbar();
    void DisableButton(int col, int idx);
    void EnableButton(int col, int idx);
    void UpdatePageCount();

    SpreadPreviewControl* previewControl() const { return m_preview; }
    QToolButton* button(int col) const { return m_buttons.value(col); }
    QString pageCounterText() const;

    // Shows the job's grid with its print settings as they are now.
    void attachGrid();
    // A click on a toolbar cell.
    void clickButton(int col);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void formLoad();
    void nextPage();
    void previousPage();
    void openPrintDialog();
    void openPageSetup();
    void setButtonEnabled(int col, int idx, bool enabled);

    QWidget* m_toolbar = nullptr;
    QLabel* m_counter = nullptr;
    SpreadPreviewControl* m_preview = nullptr;
    QMap<int, QToolButton*> m_buttons;
    QMap<int, QString> m_captions;
    bool m_loaded = false;
};
