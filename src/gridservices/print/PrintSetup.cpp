/*
 * Applies print preview and page setup choices to a grid's print settings and to the preview
 * control. ApplyZoomRow() sets the control from one row of the zoom table, and SetPreviewZoom()
 * does so for the preview window. ApplyPrintOption() switches one numbered option.
 * ApplySpreadPrintSetup() fills the settings from the preview service's saved settings, falling
 * back to the caller's values, and builds the page header and footer.
 */
#include "gridservices/print/PrintSetup.h"

#include "core/AppContext.h"
#include "gridservices/LayoutFiles.h"
#include "gridservices/print/FrmSPPrint_Preview.h"
#include "gridservices/print/GridPrintSettings.h"
#include "gridservices/print/HeaderFooterCodes.h"
#include "gridservices/print/SpreadPreviewControl.h"
#include "gridservices/print/ZoomTable.h"
#include "gridservices/print/cFpPreview.h"
#include "platform/Clock.h"
#include "platform/grid/GridStore.h"

#include <QtMath>

void ApplyZoomRow(SpreadPreviewControl& control, int index)
{
    // Out-of-range rows are ignored, leaving the control unchanged.
    if (index < 0 || index >= kZoomRows)
        return;
    const ZoomEntry& z = ZoomTable()[size_t(index)];
    control.setZoomState(false);
    control.setViewType(z.viewType);
    // Only percentage views use the percent and only multiple-page views use across and down;
    // other view types take the type alone.
    if (z.viewType == PreviewView::Percentage) {
        control.setZoomPercent(z.percent);
    } else if (z.viewType == PreviewView::MultiplePages) {
        control.setPageViewsAcross(z.across);
        control.setPageViewsDown(z.down);
    }
}

void SetPreviewZoom(int index)
{
    // Without a preview service or with a bad index nothing happens.
    cFpPreview* service = Preview();
    if (!service || index < 0 || index >= kZoomRows)
        return;
    if (FrmSPPrint_Preview* w = service->previewWindow(true))
        ApplyZoomRow(*w->previewControl(), index);
}

void ApplyPrintOption(GridStore& grid, int n, bool on)
{
    GridPrintSettings& s = PrintSettings(grid);
    switch (n) {
    case 0:
        s.colHeaders = on;
        break;
    case 1:
        s.rowHeaders = on;
        break;
    case 2:
        s.gridLines = on;
        break;
    case 3:
        s.border = on;
        break;
    case 5:
        s.color = on;
        break;
    case 6:
        s.shadows = on;
        break;
    case 7:
        s.scalingMethod = on ? 1 : 0;
        break;
    default:
        break;   // option 4 has no effect
    }
}

void ApplySpreadPrintSetup(GridStore& grid, const QString& sTitle, const QString& sHeadLeft,
                           const QString& sHeadCenter, int printOT, double fLeft, double fRight,
                           double fTop, double fBottom, bool bPrintFoot,
                           const QString& sPrintFootText)
{
    cFpPreview* service = Preview();
    // Without a preview service no setting is saved, so every value falls back.
    auto saved = [&](const QString& key) -> std::optional<QString> {
        return service ? service->savedSetting(key) : std::nullopt;
    };
    auto number = [&](const QString& key, double fallback) {
        const auto v = saved(key);
        return v ? LeadingNumber(*v) : fallback;
    };
    auto option = [&](int n, const char* fallback) {
        const auto v = saved(PrintKey::CheckBox(n));
        return LeadingNumber(v ? *v : QString::fromLatin1(fallback)) != 0;
    };

    GridPrintSettings& s = PrintSettings(grid);
    // Margins are multiplied by 1440 and rounded, so 0.5 becomes 720 and 0.75 becomes 1080.
    s.marginTop = qRound(number(PrintKey::MarginTop, fTop) * 1440);
    s.marginBottom = qRound(number(PrintKey::MarginBottom, fBottom) * 1440);
    s.marginLeft = qRound(number(PrintKey::MarginLeft, fLeft) * 1440);
    s.marginRight = qRound(number(PrintKey::MarginRight, fRight) * 1440);
    // Any orientation other than 2 becomes 1.
    s.orientation = qRound(number(PrintKey::Orientation, printOT)) == 2 ? 2 : 1;

    s.header = BuildPageHeader(sTitle, sHeadLeft, sHeadCenter);
    s.footer = BuildPageFooter(bPrintFoot, sPrintFootText, app().clock().today());

    // Check boxes with no saved value default to on; a saved value is on when its leading number
    // is not zero.
    bool opts[7];
    for (int n = 0; n <= 6; ++n)
        opts[n] = option(n, "1");
    // The scaling method changes only when the job asks for print scaling, and then it defaults to
    // off.
    if (service && service->job().gPrintScaling != 0)
        s.scalingMethod = option(7, "0") ? 1 : 0;

    // The print type always returns to all pages.
    s.printType = PrintType::All;
    s.colHeaders = opts[0];
    s.rowHeaders = opts[1];
    s.border = opts[3];
    s.color = opts[5];
    s.gridLines = opts[2];
    s.shadows = opts[6];
    s.useDataMax = false;
}
