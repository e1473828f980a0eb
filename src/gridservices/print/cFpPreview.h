#pragma once

#include <QDate>
#include <QObject>
#include <QPageSize>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class GridStore;
class QPrinter;
class QWidget;
class FrmSPPrint_Preview;

// The state of the print job at hand, shared by the service and its print
// windows; it keeps the last job's values until the next job.
struct PrintJobState {
    QPointer<GridStore> gPrintSpread;   // the grid previewed and printed
    QString gPrintRegKey;               // its settings section (the window's name)
    QString gPrintAppName;              // from SetAppName
    int gPrintZoomIndex = 8;            // row of the zoom table
    int gPrintScaling = 0;              // the caller's scaling; 0: fit to page not offered
};

// The printer dialog: lets the user choose the printer that prints.
using PrinterDialogRunner = std::function<void(QPrinter& printer, QWidget* parent)>;

// The one print-preview service of the program (gPreview). Start-up creates
// it and gives it the application name; shutdown releases it, which closes
// any print window still open. Every list and report window prints its grid
// through SpreadPreview.
class cFpPreview : public QObject {
    Q_OBJECT
public:
    explicit cFpPreview(QObject* parent = nullptr);
    ~cFpPreview() override;

    // Applies the window's saved print settings to the grid, builds the page
    // header and footer and shows the preview; returns when it has closed.
    // sRegKey: the window's name, under which its settings are kept; the
    // texts print as given; margins in inches; printOT 1 portrait, 2 landscape.
    void SpreadPreview(GridStore& obj, const QString& sRegKey, const QString& sTitle,
                       const QString& sHeadLeft, const QString& sHeadCenter, int printOT,
                       double fLeft, double fRight, double fTop, double fBottom,
                       bool bPrintFoot = true, int iPrintScalingMethod = 1,
                       const QString& sPrintFootText = QString());

    // The application name under which print settings are kept.
    void SetAppName(const QString& name);
    QString appName() const { return m_job.gPrintAppName; }

    PrintJobState& job() { return m_job; }
    const PrintJobState& job() const { return m_job; }

    // The job's saved settings: application name + "_PritSetUp", section
    // gPrintRegKey.
    QString settingsApp() const;
    std::optional<QString> savedSetting(const QString& key) const;
    void saveSetting(const QString& key, const QString& value);

    // The printer that prints (chosen in the printer dialog for this run)
    // and the paper the pages are laid out on.
    QPrinter& printer();
    QPageSize pageSize();
    // The printer dialog; tests put a scripted one in its place.
    void setPrinterDialog(PrinterDialogRunner runner);
    void runPrinterDialog(QWidget* parent);

    // The preview window of the job; made (not shown) when load is true.
    FrmSPPrint_Preview* previewWindow(bool load = false);
    // A preview window made elsewhere becomes the job's when there is none.
    void adoptPreviewWindow(FrmSPPrint_Preview* w);

private:
    PrintJobState m_job;
    std::unique_ptr<QPrinter> m_printer;
    PrinterDialogRunner m_printerDialog;
    QPointer<FrmSPPrint_Preview> m_previewWindow;
};

// gPreview as the print service; null before start-up made it.
cFpPreview* Preview();
