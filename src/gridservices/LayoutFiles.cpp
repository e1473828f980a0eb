/*
 * Reads and writes per-window layout files in the FormIni folder of the application folder,
 * through IniFile. Every value is read with FormIniValue, which keeps only its first 9 characters,
 * trimmed, and is range-checked before it is applied. Each save creates the folder first and
 * writes one key at a time, and every setValue rewrites the whole file. Geometry is converted
 * between pixels and twips. A grid's keys live in the sections "<object name>_ColsWidth" and
 * "<object name>_General".
 */
#include "platform/Twips.h"
#include "gridservices/LayoutFiles.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "gridservices/IniFile.h"
#include "platform/grid/GridUnits.h"
#include "platform/grid/GridView.h"

#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <cmath>

namespace {
const QString kPosition = QStringLiteral("FormPosition");
// QWIDGETSIZE_MAX pixels at 15 twips a pixel.
constexpr double kMaxTwips = 16777215.0 * 15;

QString formIniFolder()
{
    return QDir(app().appFolder()).filePath(QStringLiteral("FormIni"));
}

bool makeFolder()
{
    return QDir().mkpath(formIniFolder());
}

// The widget that carries the window's place and size: its sub-window in
// the main window's window area, or the window itself.
QWidget* frameOf(QWidget* form)
{
    // A window inside a QMdiSubWindow is placed by its sub-window; moving the form itself would
    // only shift it inside that frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

QString number(double v)
{
    // Ten significant digits keep a width such as 12.5 as "12.5", with no padded decimals.
    return QString::number(v, 'g', 10);
}
}

QString FormIniPath(const QString& formName)
{
    return QDir(formIniFolder()).filePath(formName + QStringLiteral(".ini"));
}

QString FormIniValue(const IniFile& file, const QString& section, const QString& key)
{
    // Longer values are cut before any check, so "123456789012" reads as 123456789.
    return file.value(section, key).left(9).trimmed();
}

double LeadingNumber(const QString& text)
{
    return GridStore::leadingNumber(QStringView(text));
}

bool IsNumericText(const QString& text)
{
    bool ok = false;
    const QString t = text.trimmed();
    const double v = t.toDouble(&ok);
    return ok && !t.isEmpty() && std::isfinite(v);
}

void LoadSpreadIni(GridStore& grid, const QString& gridName, const IniFile& file)
{
    const QString widths = gridName + QStringLiteral("_ColsWidth");
    // Columns are keyed "1" to maxCols. A missing, non-numeric or out-of-range width leaves that
    // column as it is.
    for (int c = 1; c <= grid.maxCols(); ++c) {
        const QString v = FormIniValue(file, widths, QString::number(c));
        if (IsNumericText(v) && v.toDouble() >= 0 && v.toDouble() <= GridUnits::kMaxColWidth)
            grid.setColWidth(c, v.toDouble());
    }
    const QString general = gridName + QStringLiteral("_General");
    const double fontSize = LeadingNumber(FormIniValue(file, general, QStringLiteral("FontSize")));
    // The size goes to every cell, and then each column-header row is set back to 10.
    if (fontSize > 0) {
        grid.setFontSize(-1, -1, fontSize);
        for (int n = 0; n < grid.colHeaderRows(); ++n)
            grid.setFontSize(-1, GridAddr::headerRow(n), 10);
    }
    const double rowHeight = LeadingNumber(FormIniValue(file, general, QStringLiteral("RowHeight")));
    if (rowHeight <= 0 || rowHeight > GridUnits::kMaxRowHeight)
        return;
    grid.setRowHeight(-1, rowHeight);
    // Example: a row height of 15 gives row 0 a height of 17, and 18 or more gives it 20.
    // ShowSpreadMenu uses the same rule.
    grid.setRowHeight(0, rowHeight >= 18 ? 20 : rowHeight + 2);
}

void LoadSpreadIni(GridView& grid, const QString& filePath)
{
    LoadSpreadIni(grid.store(), grid.objectName(), IniFile(filePath));
}

void LoadFormIni(QWidget* form, bool positionOnly, const QString& suffix)
{
    const QString path = FormIniPath(form->objectName() + suffix);
    // With no file, nothing is restored, the grids included.
    if (!QFile::exists(path))
        return;
    const IniFile file(path);
    QWidget* frame = frameOf(form);
    // Accepts only finite numbers above 0 and up to kMaxTwips, truncated and converted to pixels.
    // A stored Left or Top of 0 is therefore passed over, and the frame stays where it is.
    auto positive = [&](const QString& key, int& out, int (*toPixels)(int)) {
        const QString v = FormIniValue(file, kPosition, key);
        // Up to the largest size a window can have, in twips.
        if (!IsNumericText(v) || v.toDouble() <= 0 || v.toDouble() > kMaxTwips)
            return false;
        out = toPixels(int(v.toDouble()));
        return true;
    };
    int x = 0, y = 0;
    // Left and Top are applied one at a time, so one bad value keeps the other coordinate.
    if (positive(QStringLiteral("Left"), x, twipsToPixelsX))
        frame->move(x, frame->y());
    if (positive(QStringLiteral("Top"), y, twipsToPixelsY))
        frame->move(frame->x(), y);
    if (!positionOnly) {
        // A size the window cannot take (0 or less) is passed over.
        int w = 0, h = 0;
        if (positive(QStringLiteral("Width"), w, twipsToPixelsX))
            frame->resize(w, frame->height());
        if (positive(QStringLiteral("Height"), h, twipsToPixelsY))
            frame->resize(frame->width(), h);
        const QString st = FormIniValue(file, kPosition, QStringLiteral("WindowState"));
        if (IsNumericText(st)) {
            const int state = int(st.toDouble());
            const bool maximized = frame->isMaximized();
            // 2 maximises and 0 restores, which are the two values SaveFormIni writes; any other
            // number is ignored.
            if (state == 2 && !maximized)
                frame->showMaximized();
            else if (state == 0 && maximized)
                frame->showNormal();
        }
    }
    // Grids are restored even when positionOnly is set, and findChildren also finds grids nested
    // deeper in the form.
    for (GridView* g : form->findChildren<GridView*>())
        LoadSpreadIni(g->store(), g->objectName(), file);
}

void SaveSpreadColWidth(QWidget* form, GridView& grid, int col, const QString& suffix)
{
    if (!grid.isVisible())
        return;
    // The folder has to exist before QSaveFile can create the file in it.
    makeFolder();
    IniFile file(FormIniPath(form->objectName() + suffix));
    file.setValue(grid.objectName() + QStringLiteral("_ColsWidth"), QString::number(col),
                  number(grid.store().colWidth(col)));
}

void SaveFormIni(QWidget* form, const QString& suffix)
{
    QWidget* frame = frameOf(form);
    // A hidden or minimised window stores nothing, so the file keeps its last normal layout.
    if (!frame->isVisible() || frame->isMinimized())
        return;
    makeFolder();
    IniFile file(FormIniPath(form->objectName() + suffix));
    const bool maximized = frame->isMaximized();
    // The state is written first. When maximised, the stored place and size stay as they were, so
    // a later restore can return to the normal size.
    file.setValue(kPosition, QStringLiteral("WindowState"), maximized ? QStringLiteral("2")
                                                                      : QStringLiteral("0"));
    if (maximized)
        return;
    // A top-level window's frameGeometry includes its title bar and border; a sub-window's
    // geometry is relative to the window area.
    const QRect g = frame->isWindow() ? frame->frameGeometry() : frame->geometry();
    file.setValue(kPosition, QStringLiteral("Left"), QString::number(pixelsToTwipsX(g.x())));
    file.setValue(kPosition, QStringLiteral("Top"), QString::number(pixelsToTwipsY(g.y())));
    file.setValue(kPosition, QStringLiteral("Width"),
                  QString::number(pixelsToTwipsX(g.width())));
    file.setValue(kPosition, QStringLiteral("Height"),
                  QString::number(pixelsToTwipsY(g.height())));
}

void SaveSpreadIni_Gn(QWidget* form, GridView& grid, const QString& key, const QString& value,
                      const QString& suffix)
{
    // Any std::exception raised while writing is shown to the user and not passed on.
    try {
        makeFolder();
        IniFile file(FormIniPath(form->objectName() + suffix));
        file.setValue(grid.objectName() + QStringLiteral("_General"), key, value);
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QStringLiteral("SaveSpreadIni_Gn"), OwnerKind::Module,
                            QStringLiteral("modFormIni"));
    }
}

void DelFormIni(const QString& name)
{
    try {
        const QString path = FormIniPath(name);
        if (QFile::exists(path))
            QFile::remove(path);
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QStringLiteral("DelFormIni"), OwnerKind::Module,
                            QStringLiteral("modFormIni"));
    }
}
