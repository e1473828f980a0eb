#pragma once

#include "core/forms/ChildFormLayout.h"
#include "reports/engine/ReportDefinition.h"
#include "reports/engine/ReportInputs.h"

#include <QList>
#include <QWidget>
#include <optional>

class GridView;
class HCTerm;
struct KeyArgs;
class Panel3D;
class PictureButton;
class QKeyEvent;
class QLabel;
class QLineEdit;

// The report window frame: every report window is this window filled with
// its report definition. Two strips of buttons with the period (or year) box
// and the filter boxes, the grid below. F3 focuses the period or year box,
// F5 queries, F7 prints, F8 exports to Excel, Alt+C closes; the window sees
// these keys first and the control with the focus still gets them. It reads
// and never writes; the report engine fills its grid.
class ReportWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReportWindow(const report::ReportDefinition& def, QWidget* parent = nullptr);
    ~ReportWindow() override;

    const report::ReportDefinition& definition() const { return m_def; }

    // Runs the query and refills the grid.
    void Refresh_Sheet();
    // The print preview of the grid, with the centre header of the filters;
    // a grid without rows is not printed.
    void PrintReport();
    // The Excel export of the grid (after its question).
    void ExportExcel();

    // What the period box, year box and filter boxes hold now.
    report::ReportInputs inputs() const;
    // A filter box by filter name and side (0 start, 1 end); null when none.
    QWidget* filterBox(const QString& filter, int index) const;

    Panel3D* pnlTop = nullptr;
    Panel3D* pnlBottom = nullptr;
    Panel3D* pnlList = nullptr;
    PictureButton* btnExcel = nullptr;
    PictureButton* btnClose = nullptr;
    PictureButton* btnQuery = nullptr;
    PictureButton* btnPrint = nullptr;
    HCTerm* hmDate = nullptr;       // the period box (not in year reports)
    QLineEdit* txtYear = nullptr;   // the year box (year reports only)
    GridView* spList = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildWindow();
    void buildPeriod();
    void buildFilters();
    void load();
    void previewKey(KeyArgs& a);
    Panel3D* panel(report::ReportPanel p) const;
    // The box F3 and the opening give the focus: the year or period box.
    QWidget* periodBox() const;
    QLabel* label(const QString& text, report::ReportPanel p, QPoint at);
    // The box whose input the query refused (a year that is not four digits);
    // null when the inputs pass.
    QWidget* refusedBox(const report::ReportInputs& in) const;

    const report::ReportDefinition& m_def;
    struct Box {
        const report::FilterDef* filter;
        QWidget* widget[2];
    };
    QList<Box> m_boxes;
    // What the rows on show were queried with; the printout's header says
    // this, whatever the boxes hold by then. None after a failed query.
    std::optional<report::ReportInputs> m_queried;
    ChildFormLayout m_layout;
    bool m_shown = false;
};
