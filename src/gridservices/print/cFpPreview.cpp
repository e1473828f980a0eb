/*
 * Implements the print-preview service. It keeps the job state shared with the print windows, an
 * A4 high-resolution printer made on first use, an optional replacement for the printer dialog and
 * the one preview window. SpreadPreview is the entry point: it records the grid and scaling,
 * applies saved settings and the header and footer, reads the stored zoom row, and runs the
 * preview window modally before deleting it. Settings are read and written under the application
 * name plus "_PritSetUp" and the job's section, so both must be set before savedSetting or
 * saveSetting is used.
 */
#include "gridservices/print/cFpPreview.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "gridservices/LayoutFiles.h"
#include "gridservices/print/FrmSPPrint_Preview.h"
#include "gridservices/print/GridPrintSettings.h"
#include "gridservices/print/PrintSetup.h"
#include "gridservices/print/ZoomTable.h"
#include "platform/Settings.h"
#include "platform/grid/GridStore.h"

#include <QApplication>
#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>

cFpPreview* Preview()
{
    // The result is null when there is no AppContext or when gPreview is not a cFpPreview.
    return AppContext::exists() ? qobject_cast<cFpPreview*>(app().gPreview) : nullptr;
}

cFpPreview::cFpPreview(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("cFpPreview"));
}

cFpPreview::~cFpPreview()
{
    // Without an application object there are no windows to close.
    if (!qApp)
        return;
    // Releasing the service closes the print windows, the innermost first.
    for (const char* name : {"FrmSPPrint_HeaderFooter", "FrmSPPrint_PageSetup",
                             "FrmSPPrint_PrintDlg", "FrmSPPrint_Preview"}) {
        // Every top-level widget with the name is closed. Dialogs end with Rejected, so their exec
        // calls return.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String(name))
                continue;
            if (auto* d = qobject_cast<QDialog*>(w))
                d->done(QDialog::Rejected);
            else
                w->close();
        }
    }
    // The preview window is deleted through the event loop rather than at once.
    if (m_previewWindow)
        m_previewWindow->deleteLater();
}

void cFpPreview::SetAppName(const QString& name)
{
    m_job.gPrintAppName = name;
}

QString cFpPreview::settingsApp() const
{
    return m_job.gPrintAppName + QStringLiteral("_PritSetUp");
}

std::optional<QString> cFpPreview::savedSetting(const QString& key) const
{
    return app().settings().find(settingsApp(), m_job.gPrintRegKey, key);
}

void cFpPreview::saveSetting(const QString& key, const QString& value)
{
    app().settings().save(settingsApp(), m_job.gPrintRegKey, key, value);
}

QPrinter& cFpPreview::printer()
{
    if (!m_printer) {
        // The printer is made on first use, set to A4.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
    }
    return *m_printer;
}

QPageSize cFpPreview::pageSize()
{
    const QPageSize s = printer().pageLayout().pageSize();
    // An invalid page size from the printer falls back to A4.
    return s.isValid() ? s : QPageSize(QPageSize::A4);
}

void cFpPreview::setPrinterDialog(PrinterDialogRunner runner)
{
    m_printerDialog = std::move(runner);
}

void cFpPreview::runPrinterDialog(QWidget* parent)
{
    // An installed runner replaces the dialog entirely.
    if (m_printerDialog) {
        m_printerDialog(printer(), parent);
        return;
    }
    // Only the printer is chosen here: what to print is the print dialog's.
    QPrintDialog dlg(&printer(), parent);
    dlg.setOptions(QAbstractPrintDialog::PrintToFile);
    dlg.exec();
}

FrmSPPrint_Preview* cFpPreview::previewWindow(bool load)
{
    if (!m_previewWindow && load) {
        auto* w = new FrmSPPrint_Preview(QApplication::activeWindow());
        // Closing only hides the window, so it stays for reuse until SpreadPreview deletes it.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        m_previewWindow = w;
    }
    return m_previewWindow;
}

void cFpPreview::adoptPreviewWindow(FrmSPPrint_Preview* w)
{
    // An existing window is kept and the new one is ignored.
    if (!m_previewWindow)
        m_previewWindow = w;
}

void cFpPreview::SpreadPreview(GridStore& obj, const QString& sRegKey, const QString& sTitle,
                               const QString& sHeadLeft, const QString& sHeadCenter, int printOT,
                               double fLeft, double fRight, double fTop, double fBottom,
                               bool bPrintFoot, int iPrintScalingMethod,
                               const QString& sPrintFootText)
{
    m_job.gPrintSpread = &obj;
    m_job.gPrintScaling = iPrintScalingMethod;
    // The scaling is also written into the grid's own print settings.
    PrintSettings(obj).scalingMethod = iPrintScalingMethod;
    // A missing application name only shows a message; the job goes on, with settings kept under
    // "_PritSetUp" alone.
    if (m_job.gPrintAppName.isEmpty())
        MsgBox(QStringLiteral("사용 프로그램이 설정되지 않았습니다."));
    m_job.gPrintRegKey = sRegKey;
    ApplySpreadPrintSetup(obj, sTitle, sHeadLeft, sHeadCenter, printOT, fLeft, fRight, fTop,
                          fBottom, bPrintFoot, sPrintFootText);
    const auto zoom = savedSetting(PrintKey::ZoomType);
    // The zoom row is the number the stored text starts with, rounded; with nothing stored it is
    // row 8.
    m_job.gPrintZoomIndex = zoom ? int(std::lround(LeadingNumber(*zoom))) : kDefaultZoomIndex;

    // The guard lets the deletion below be skipped if the window was destroyed during exec.
    QPointer<FrmSPPrint_Preview> w = previewWindow(true);
    w->exec();
    // Closing the preview ends the job and unloads the window.
    if (w)
        delete w.data();
}
