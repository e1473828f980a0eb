/*
 * Runs the print dialog for the job's grid: a print range, seven visible print options, and
 * buttons for printing, the printer dialog, page setup and closing. formLoad ticks the options
 * from the service's saved settings. After that, each click on an option saves it and applies it
 * to the grid at once. Printing writes the chosen range into the grid's print settings, plans the
 * pages and renders them to the service's printer. It warns when there is nothing to print or the
 * rendering fails. A successful print closes both this dialog and the preview window held by the
 * service.
 */
#include "gridservices/print/FrmSPPrint_PrintDlg.h"

#include "core/Messages.h"
#include "gridservices/LayoutFiles.h"
#include "gridservices/print/FrmSPPrint_PageSetup.h"
#include "gridservices/print/FrmSPPrint_Preview.h"
#include "gridservices/print/GridPrintSettings.h"
#include "gridservices/print/PrintFonts.h"
#include "gridservices/print/PrintOutput.h"
#include "gridservices/print/cFpPreview.h"
#include "gridservices/print/PrintSetup.h"
#include "platform/Twips.h"
#include "platform/grid/GridStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
const char* kOptionCaptions[8] = {"열 헤더", "행 헤더", "그리드 라인", "테두리",
                                  "데이터셀만", "색상", "그림자", "페이지 맞춤"};
constexpr int kMaxPage = 32767;   // pages travel as 16-bit numbers

// The current job's grid, or null when there is no service or no grid.
GridStore* jobGrid()
{
    cFpPreview* s = Preview();
    return s ? s->job().gPrintSpread.data() : nullptr;
}

int pageNumber(const QLineEdit* box)
{
    // Rounds the box's leading number and clamps it to 1..32767, so a leading 0 becomes page 1 and
    // 40000 becomes 32767.
    return std::clamp(int(std::lround(LeadingNumber(box->text()))), 1, kMaxPage);
}
}

FrmSPPrint_PrintDlg::FrmSPPrint_PrintDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSPPrint_PrintDlg"));
    setWindowTitle(QStringLiteral("Print"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(twipsToPixelsX(6555), twipsToPixelsY(2265));

    auto* main = new QHBoxLayout(this);

    auto* range = new QGroupBox(QStringLiteral("인쇄 범위"), this);
    auto* rl = new QGridLayout(range);
    const char* rangeCaptions[4] = {"전체", "선택된 셀들", "현재 페이지", "Pages"};
    for (int i = 0; i < 4; ++i) {
        m_range[i] = new QRadioButton(QString::fromUtf8(rangeCaptions[i]), range);
        m_range[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        // Rows 0 to 2 span four columns. The Pages button takes only one column, so its two page
        // boxes and the "to" label fit beside it.
        rl->addWidget(m_range[i], i, 0, 1, i == 3 ? 1 : 4);
        // toggled also fires for the button being turned off. Acting only on the one turned on
        // runs rangeChanged once per switch.
        connect(m_range[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                rangeChanged();
        });
    }
    for (int i = 0; i < 2; ++i) {
        m_pages[i] = new QLineEdit(QStringLiteral("1"), range);
        m_pages[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        m_pages[i]->setAlignment(Qt::AlignRight);
        m_pages[i]->setMaximumWidth(44);
        // The page boxes stay disabled until the page range is chosen, and their key releases go
        // through eventFilter.
        m_pages[i]->setEnabled(false);
        m_pages[i]->installEventFilter(this);
    }
    rl->addWidget(m_pages[0], 3, 1);
    rl->addWidget(new QLabel(QStringLiteral("to"), range), 3, 2);
    rl->addWidget(m_pages[1], 3, 3);
    main->addWidget(range);

    auto* options = new QGroupBox(QStringLiteral("인쇄 옵션"), this);
    auto* ol = new QGridLayout(options);
    int slot = 0;
    for (int n = 0; n < 8; ++n) {
        m_check[n] = new QCheckBox(QString::fromUtf8(kOptionCaptions[n]), options);
        m_check[n]->setObjectName(QStringLiteral("Check1_%1").arg(n));
        if (n == 4) {
            // Never shown: the grid always prints to its last row.
            m_check[n]->setVisible(false);
            continue;
        }
        if (n == 7)
            m_check[n]->setFont(printFont(QStringLiteral("굴림"), 9, true));
        // slot counts only the boxes actually placed and fills columns four deep. The seven
        // visible options take rows 0 to 3 of column 0 and rows 0 to 2 of column 1.
        ol->addWidget(m_check[n], slot % 4, slot / 4);
        ++slot;
    }
    main->addWidget(options);

    auto* buttons = new QVBoxLayout;
    m_print = new QPushButton(QStringLiteral("인쇄"), this);
    m_print->setObjectName(QStringLiteral("Command2"));
    m_print->setDefault(true);
    m_print->setFont(printFont(QStringLiteral("굴림"), 9, true));
    m_printer = new QPushButton(QStringLiteral("프린터 설정"), this);
    m_printer->setObjectName(QStringLiteral("Command4"));
    m_setup = new QPushButton(QStringLiteral("세부설정"), this);
    m_setup->setObjectName(QStringLiteral("Command1"));
    m_close = new QPushButton(QStringLiteral("닫기"), this);
    m_close->setObjectName(QStringLiteral("Command3"));
    for (QPushButton* b : {m_printer, m_setup, m_close})
        b->setAutoDefault(false);
    for (QPushButton* b : {m_print, m_printer, m_setup, m_close})
        buttons->addWidget(b);
    buttons->addStretch(1);
    main->addLayout(buttons);

    // Fixes the dialog at its layout's size hint, so it cannot be resized.
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_print, &QPushButton::clicked, this, &FrmSPPrint_PrintDlg::onPrint);
    connect(m_printer, &QPushButton::clicked, this, [this] {
        if (cFpPreview* s = Preview())
            s->runPrinterDialog(this);
    });
    connect(m_setup, &QPushButton::clicked, this, [this] {
        FrmSPPrint_PageSetup dlg(this);
        dlg.exec();
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    formLoad();
    // Only a click saves and applies an option, never the load above.
    for (int n = 0; n < 8; ++n)
        connect(m_check[n], &QCheckBox::clicked, this, [this, n](bool on) { optionClicked(n, on); });
    // Checked last, after every connection exists, so that rangeChanged runs and the page boxes
    // start disabled.
    m_range[0]->setChecked(true);
}

void FrmSPPrint_PrintDlg::formLoad()
{
    cFpPreview* s = Preview();
    for (int n = 0; n < 8; ++n) {
        const auto v = s ? s->savedSetting(PrintKey::CheckBox(n)) : std::nullopt;
        // A missing setting defaults to ticked, except option 7, which defaults to unticked. Any
        // text with a nonzero leading number ticks the box, including the hidden option 4.
        const QString text = v ? *v : (n == 7 ? QStringLiteral("0") : QStringLiteral("1"));
        m_check[n]->setChecked(LeadingNumber(text) != 0);
    }
    // Option 7 is forced off and locked when there is no service or the job's scaling is zero,
    // whatever was saved.
    if (!s || s->job().gPrintScaling == 0) {
        m_check[7]->setChecked(false);
        m_check[7]->setEnabled(false);
    }
}

void FrmSPPrint_PrintDlg::optionClicked(int n, bool on)
{
    cFpPreview* s = Preview();
    // Without a service, nothing is saved or applied, though the box itself stays toggled.
    if (!s)
        return;
    s->saveSetting(PrintKey::CheckBox(n), on ? QStringLiteral("1") : QStringLiteral("0"));
    if (GridStore* grid = jobGrid())
        ApplyPrintOption(*grid, n, on);
}

void FrmSPPrint_PrintDlg::rangeChanged()
{
    const bool pages = m_range[3]->isChecked();
    for (QLineEdit* b : m_pages)
        b->setEnabled(pages);
    if (pages)
        m_pages[0]->setFocus();
}

bool FrmSPPrint_PrintDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Runs on every key release in a page box. Text that is not numeric resets to 1, and a value
    // such as 40000 is cut to 32767.
    if (event->type() == QEvent::KeyRelease)
        for (QLineEdit* b : m_pages)
            if (watched == b) {
                if (!IsNumericText(b->text()))
                    b->setText(QStringLiteral("1"));
                else if (b->text().toDouble() > kMaxPage)
                    b->setText(QString::number(kMaxPage));
            }
    return QDialog::eventFilter(watched, event);
}

bool FrmSPPrint_PrintDlg::PrintSpread()
{
    cFpPreview* service = Preview();
    GridStore* grid = jobGrid();
    // Without a service or a grid, nothing prints and no warning appears; onPrint then keeps the
    // dialog open.
    if (!service || !grid)
        return false;
    GridPrintSettings& s = PrintSettings(*grid);
    if (m_range[1]->isChecked()) {
        GridBlock b = grid->selection();
        // With no valid selection, the print block becomes the single active cell.
        if (!b.isValid())
            b = {grid->activeCol(), grid->activeRow(), grid->activeCol(), grid->activeRow()};
        s.block = b;
        s.printType = PrintType::CellRange;
    } else if (m_range[2]->isChecked()) {
        s.printType = PrintType::CurrentPage;
    } else if (m_range[3]->isChecked()) {
        // The clamp in pageNumber keeps the narrowing to qint16 in range.
        s.pageStart = qint16(pageNumber(m_pages[0]));
        s.pageEnd = qint16(pageNumber(m_pages[1]));
        s.printType = PrintType::PageRange;
    } else {
        s.printType = PrintType::All;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The plan's page list is empty when the chosen range holds no pages, and RenderPages is not
    // called in that case.
    const PrintPlan plan = PlanPrint(*grid, s, service->pageSize());
    const bool any = !plan.pages.empty();
    const bool ok = any && RenderPages(*plan.paginator, plan.pages, service->printer());
    // The wait cursor is restored before any warning box appears.
    QApplication::restoreOverrideCursor();
    if (!any) {
        MsgWarn(QStringLiteral("인쇄할 페이지가 없습니다.\r\n페이지 범위를 확인하십시오."));
        return false;
    }
    if (!ok) {
        MsgWarn(QStringLiteral("프린터를 열 수 없어 인쇄하지 못했습니다.\r\n프린터 설정을 확인하십시오."));
        return false;
    }
    return true;
}

void FrmSPPrint_PrintDlg::onPrint()
{
    if (!PrintSpread())
        return;   // the dialog stays, so that the user can pick another printer
    // Hides this dialog first, then closes the preview through the service, and ends this dialog
    // last. The preview's openPrintDialog then finds itself hidden and skips reattaching.
    hide();
    if (cFpPreview* s = Preview())
        if (FrmSPPrint_Preview* w = s->previewWindow())
            w->done(QDialog::Accepted);
    done(QDialog::Accepted);
}
