/*
 * Drives the print service end to end. Each test opens a preview of a 150-row, 6-column grid
 * through SpreadPreview and acts in it while it is modal. It then checks the grid's print
 * settings, the preview's view and what reached the per-application settings file. onModal is
 * always called before the click or call that opens the window it acts in, so the page setup and
 * print dialogs are handled inside the preview's handler. Values are saved per window key, and a
 * key's saved values override the caller's arguments only for that key.
 */
#include "PrintFixtures.h"

#include "gridservices/print/FrmSPPrint_PageSetup.h"
#include "gridservices/print/FrmSPPrint_Preview.h"
#include "gridservices/print/FrmSPPrint_PrintDlg.h"
#include "gridservices/print/GridPaginator.h"
#include "gridservices/print/SpreadPreviewControl.h"
#include "gridservices/print/ZoomTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

// The print service with its stored settings, and the page setup and print
// dialogs as a user drives them from the preview.
class TestPrintService : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Each test gets a fresh print environment and grid, so no settings file or message is
        // left over from an earlier test.
        m_env = std::make_unique<PrintEnv>();
        m_grid = std::make_unique<GridStore>();
        fillPlainGrid(*m_grid, 150, 6);
    }
    void cleanup()
    {
        m_grid.reset();
        m_env.reset();
    }

    void firstPrintTakesTheCallersDefaults();
    void savedSettingsWinAndEachWindowKeepsItsOwn();
    void savedZoomReadsAsANumber_data();
    void savedZoomReadsAsANumber();
    void noFitToPageWhenTheCallerSwitchesScalingOff();
    void noApplicationNameWarnsAndUsesTheBareName();
    void pageSetupOkAppliesAndSavesForTheNextPreview();
    void pageSetupCancelChangesNothing();
    void pageSetupUnderFitToPage();
    void emptiedMarginReadsZero();
    void printOptionIsSavedAndAppliedAtItsClick();
    void printsToThePrinterChosenAndClosesThePreview();
    void pageRangeAndPageBoxes();
    void failedPrintWarnsAndKeepsThePreview();
    void releasingTheServiceClosesItsWindows();

private:
    // Runs one print job of the test grid; f acts in the open preview, which
    // is closed afterwards when still open.
    void job(const QString& key, const std::function<void(FrmSPPrint_Preview*)>& f, int orientation = 2,
             double left = 0.6, int scaling = 1)
    {
        // The handler closes the preview only if the test body left it open, since printing can
        // close it on its own.
        onModal<FrmSPPrint_Preview>([f](FrmSPPrint_Preview* w) {
            f(w);
            if (w->isVisible())
                w->clickButton(FrmSPPrint_Preview::ColClose);
        });
        // Top, right and bottom margins are fixed at 0.5 inch. Orientation, left margin and
        // scaling come from the arguments, with the caller's defaults 2, 0.6 and 1.
        m_env->service->SpreadPreview(*m_grid, key, QStringLiteral("운송전표 현황"), QString(),
                                      QStringLiteral("( 기간: 2026-12-01 ~ 2026-12-31 )"),
                                      orientation, left, 0.5, 0.5, 0.5, true, scaling, QString());
    }
    void save(const QString& section, const QString& key, const QString& value)
    {
        // Writes straight into the settings file named from the application name plus
        // "_PritSetUp", with the window key as section.
        m_env->testApp->settings().save(QStringLiteral("Tessara_PritSetUp"), section, key, value);
    }
    std::unique_ptr<PrintEnv> m_env;
    std::unique_ptr<GridStore> m_grid;
};

void TestPrintService::firstPrintTakesTheCallersDefaults()
{
    bool shown = false;
    job(QStringLiteral("FR21100"), [&](FrmSPPrint_Preview* w) {
        shown = true;
        const GridPrintSettings s = PrintSettingsOf(*m_grid);
        // Margins come out in twips, 1440 per inch: the caller's 0.6 inch left margin gives 864,
        // and the 0.5 inch ones give 720.
        QCOMPARE(s.marginLeft, 864);
        QCOMPARE(s.marginRight, 720);
        QCOMPARE(s.marginTop, 720);
        QCOMPARE(s.marginBottom, 720);
        QCOMPARE(s.orientation, 2);
        // With nothing saved, every option box starts checked and the scaling method is 0 although
        // the caller passed 1. Fit to page comes from a saved CheckBox_7, as the next test shows.
        QVERIFY(s.colHeaders && s.rowHeaders && s.gridLines && s.border && s.color && s.shadows);
        QCOMPARE(s.scalingMethod, 0);
        QCOMPARE(s.printType, PrintType::All);
        // The header carries the title and the period line passed to SpreadPreview.
        QVERIFY(s.header.contains(QStringLiteral("/f1/c운송전표 현황/n/n/f2/l/f4/c( 기간:")));
        QVERIFY(s.footer.endsWith(QStringLiteral("출력일:2026.12.14")));
        // Zoom index 8 is the default and opens the preview at page height.
        QCOMPARE(m_env->service->job().gPrintZoomIndex, 8);
        QCOMPARE(w->previewControl()->viewType(), int(PreviewView::PageHeight));
        QCOMPARE(w->windowTitle(), QStringLiteral("스프레드 인쇄 미리보기"));
        QVERIFY(w->isMaximized());
        // The date printed is the date of the call.
        m_env->testApp->clock().setDate(QDate(2026, 12, 15));
        QVERIFY(w->previewControl()->paginator()->page(1).headerFooterLine(PageItem::PageFooter, 2)
                    .endsWith(QStringLiteral("출력일:2026.12.14")));
    });
    QVERIFY(shown);
    // After the job the service still holds the key and the grid of the last job, though the
    // preview window is gone.
    QCOMPARE(m_env->service->job().gPrintRegKey, QStringLiteral("FR21100"));
    QVERIFY(m_env->service->job().gPrintSpread == m_grid.get());
    QVERIFY(!m_env->service->previewWindow());   // closed and unloaded
    // Showing a preview saves nothing.
    QVERIFY(!QFileInfo::exists(m_env->testApp->settings().filePath(QStringLiteral("Tessara_PritSetUp"))));
}

void TestPrintService::savedSettingsWinAndEachWindowKeepsItsOwn()
{
    // Saved values are strings, in inches or as flags. Only the keys saved here override the
    // caller, and every other value stays the caller's.
    save("FR21100", "PrintMarginTop", "1");
    save("FR21100", "PrintMarginLeft", "0.25");
    save("FR21100", "PrintOrientation", "1");
    save("FR21100", "PrintZoomType", "12");
    save("FR21100", "CheckBox_1", "0");
    save("FR21100", "CheckBox_5", "0");
    save("FR21100", "CheckBox_7", "1");
    job(QStringLiteral("FR21100"), [&](FrmSPPrint_Preview* w) {
        const GridPrintSettings s = PrintSettingsOf(*m_grid);
        // 1 inch is 1440 twips and 0.25 inch is 360.
        QCOMPARE(s.marginTop, 1440);
        QCOMPARE(s.marginLeft, 360);
        QCOMPARE(s.marginRight, 720);   // not saved: the caller's
        QCOMPARE(s.orientation, 1);
        QVERIFY(!s.rowHeaders);
        QVERIFY(!s.color);
        QVERIFY(s.colHeaders && s.gridLines);
        // A saved CheckBox_7 of 1 switches on fit to page (scaling method 1), and a saved zoom of
        // 12 shows four pages at once.
        QCOMPARE(s.scalingMethod, 1);
        QCOMPARE(w->previewControl()->viewType(), int(PreviewView::MultiplePages));
        QCOMPARE(w->previewControl()->pagesShown(), 4);
    });
    // A second window key has no saved section, so it opens with the caller's values and the
    // default zoom, untouched by FR21100's settings.
    job(QStringLiteral("FR21110"), [&](FrmSPPrint_Preview* w) {
        const GridPrintSettings s = PrintSettingsOf(*m_grid);
        QCOMPARE(s.marginTop, 720);
        QCOMPARE(s.orientation, 2);
        QVERIFY(s.rowHeaders && s.color);
        QCOMPARE(s.scalingMethod, 0);
        QCOMPARE(w->previewControl()->viewType(), int(PreviewView::PageHeight));
    });
}

void TestPrintService::savedZoomReadsAsANumber_data()
{
    // Each row saves a zoom string and gives the index it must read as and the view that index
    // opens.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("viewType");
    QTest::newRow("page width") << "7" << 7 << int(PreviewView::PageWidth);
    QTest::newRow("whole page") << "9" << 9 << int(PreviewView::WholePage);
    // The string is read as a number and rounded, so 2.6 becomes index 3. Text that is no number
    // reads as 0, and both low indices open a percentage view.
    QTest::newRow("rounded") << "2.6" << 3 << int(PreviewView::Percentage);
    QTest::newRow("not a number reads 0") << "abc" << 0 << int(PreviewView::Percentage);
    // An index past the zoom table is kept as it stands, but the view falls back to page height,
    // the same as the default.
    QTest::newRow("out of the table") << "20" << 20 << int(PreviewView::PageHeight);
}

void TestPrintService::savedZoomReadsAsANumber()
{
    QFETCH(QString, stored);
    QFETCH(int, index);
    QFETCH(int, viewType);
    save("FBUser_admin", "PrintZoomType", stored);
    job(QStringLiteral("FBUser_admin"), [&](FrmSPPrint_Preview* w) {
        QCOMPARE(m_env->service->job().gPrintZoomIndex, index);
        QCOMPARE(w->previewControl()->viewType(), viewType);
    });
}

void TestPrintService::noFitToPageWhenTheCallerSwitchesScalingOff()
{
    // The fit-to-page flag is saved, but the job passes scaling 0 as its last argument
    // (orientation 1, left 0.5), and that must keep it off.
    save("FSSale_sel", "CheckBox_7", "1");
    job(QStringLiteral("FSSale_sel"), [&](FrmSPPrint_Preview* w) {
        QCOMPARE(PrintSettingsOf(*m_grid).scalingMethod, 0);
        onModal<FrmSPPrint_PrintDlg>([](FrmSPPrint_PrintDlg* d) {
            // Under scaling 0 the print dialog's fit-to-page box is unchecked and disabled, and
            // box 4 is not shown.
            QVERIFY(!d->optionBox(7)->isChecked());
            QVERIFY(!d->optionBox(7)->isEnabled());
            QVERIFY(!d->optionBox(4)->isVisible());
            d->closeButton()->click();
        });
        w->clickButton(FrmSPPrint_Preview::ColPrint);
    }, 1, 0.5, 0);
}

void TestPrintService::noApplicationNameWarnsAndUsesTheBareName()
{
    // With an empty application name the settings file is the bare "_PritSetUp". The job still
    // reads its values, and it raises a warning.
    m_env->service->SetAppName(QString());
    m_env->testApp->settings().save(QStringLiteral("_PritSetUp"), "FR31100", "PrintOrientation", "1");
    job(QStringLiteral("FR31100"), [&](FrmSPPrint_Preview*) {
        QCOMPARE(PrintSettingsOf(*m_grid).orientation, 1);
    });
    // The warning has only an OK button and carries the application's title.
    const MessageRequest m = m_env->testApp->messages().last();
    QCOMPARE(m.text, QStringLiteral("사용 프로그램이 설정되지 않았습니다."));
    QCOMPARE(m.title, QStringLiteral("Tessara"));
    QCOMPARE(m.buttons, MsgButtons::Ok);
}

void TestPrintService::pageSetupOkAppliesAndSavesForTheNextPreview()
{
    job(QStringLiteral("FR21100"), [&](FrmSPPrint_Preview* w) {
        // The page count is kept to show that applying the setup repaginates the preview.
        const int pagesBefore = w->previewControl()->pageCount();
        onModal<FrmSPPrint_PageSetup>([](FrmSPPrint_PageSetup* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Setup"));
            // Margins show in inches with two decimals. Margin box 0 is the left one, and the
            // caller's orientation 2 is the second radio button.
            QCOMPARE(d->pagemargin(0)->text(), QStringLiteral("0.60"));
            QVERIFY(d->porientation(1)->isChecked());
            QCOMPARE(d->zoomList()->count(), kZoomRows);
            QCOMPARE(d->zoomList()->currentText(), QStringLiteral("Page Height"));
            // Margin box 2 is the top margin, and the first orientation button is orientation 1.
            d->pagemargin(2)->setText(QStringLiteral("1.25"));
            d->pagemargin(0)->setText(QStringLiteral("0.50"));
            d->porientation(0)->setChecked(true);
            d->zoomList()->setCurrentIndex(12);   // "Four Pages"
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
        w->clickButton(FrmSPPrint_Preview::ColSetup);
        const GridPrintSettings s = PrintSettingsOf(*m_grid);
        // 1.25 inch is 1800 twips and 0.5 inch is 720.
        QCOMPARE(s.marginTop, 1800);
        QCOMPARE(s.marginLeft, 720);
        QCOMPARE(s.orientation, 1);
        // The preview shows the new pages at once, four at a time.
        QCOMPARE(w->previewControl()->pagesShown(), 4);
        QVERIFY(w->previewControl()->pageCount() != pagesBefore);
        QCOMPARE(w->pageCounterText(), QStringLiteral("Page 1 of %1").arg(w->previewControl()->pageCount()));
    });
    // OK saves all four margins, the orientation and the zoom, with margins in their shortest form
    // ("0.5", not "0.50"). It saves no print option box.
    QCOMPARE(m_env->saved("FR21100", "PrintMarginTop"), QStringLiteral("1.25"));
    QCOMPARE(m_env->saved("FR21100", "PrintMarginLeft"), QStringLiteral("0.5"));
    QCOMPARE(m_env->saved("FR21100", "PrintMarginRight"), QStringLiteral("0.5"));
    QCOMPARE(m_env->saved("FR21100", "PrintMarginBottom"), QStringLiteral("0.5"));
    QCOMPARE(m_env->saved("FR21100", "PrintOrientation"), QStringLiteral("1"));
    QCOMPARE(m_env->saved("FR21100", "PrintZoomType"), QStringLiteral("12"));
    QCOMPARE(m_env->saved("FR21100", "CheckBox_0"), QStringLiteral("<absent>"));
    // Kept in the settings file: a new run reads them back.
    const Settings nextRun(m_env->testApp->settings().folder());
    QCOMPARE(nextRun.value(QStringLiteral("Tessara_PritSetUp"), "FR21100", "PrintZoomType"), QStringLiteral("12"));

    // The next job of the window opens that way, whatever the caller says.
    job(QStringLiteral("FR21100"), [&](FrmSPPrint_Preview* w) {
        QCOMPARE(w->previewControl()->pagesShown(), 4);
        QCOMPARE(PrintSettingsOf(*m_grid).orientation, 1);
        QCOMPARE(PrintSettingsOf(*m_grid).marginTop, 1800);
    });
}

void TestPrintService::pageSetupCancelChangesNothing()
{
    job(QStringLiteral("FR21100"), [&](FrmSPPrint_Preview* w) {
        onModal<FrmSPPrint_PageSetup>([](FrmSPPrint_PageSetup* d) {
            // Every field is changed before Escape, so any of them leaking through would show in
            // the checks below.
            d->pagemargin(2)->setText(QStringLiteral("2.00"));
            d->porientation(0)->setChecked(true);
            d->zoomList()->setCurrentIndex(0);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        w->clickButton(FrmSPPrint_Preview::ColSetup);
        QCOMPARE(PrintSettingsOf(*m_grid).marginTop, 720);
        QCOMPARE(PrintSettingsOf(*m_grid).orientation, 2);
        QCOMPARE(w->previewControl()->viewType(), int(PreviewView::PageHeight));
    });
    // Cancelling writes no settings file at all.
    QVERIFY(!QFileInfo::exists(m_env->testApp->settings().filePath(QStringLiteral("Tessara_PritSetUp"))));
}

void TestPrintService::pageSetupUnderFitToPage()
{
    // With fit to page saved, the whole grid fits on one page.
    save("FR21100", "CheckBox_7", "1");
    job(QStringLiteral("FR21100"), [&](FrmSPPrint_Preview* w) {
        QCOMPARE(w->previewControl()->pageCount(), 1);
        onModal<FrmSPPrint_PageSetup>([](FrmSPPrint_PageSetup* d) {
            // Under fit to page the orientation buttons and all four margin boxes are disabled,
            // while the zoom list stays usable.
            QVERIFY(!d->porientation(0)->isEnabled() && !d->porientation(1)->isEnabled());
            for (int i = 0; i < 4; ++i)
                QVERIFY(!d->pagemargin(i)->isEnabled());
            // Index 9 is the whole-page view.
            d->zoomList()->setCurrentIndex(9);
            d->okButton()->click();
        });
        w->clickButton(FrmSPPrint_Preview::ColSetup);
        QCOMPARE(w->previewControl()->viewType(), int(PreviewView::WholePage));
    });
    // OK still saves the margins and orientation as the caller passed them (0.6 and 2), along with
    // the chosen zoom.
    QCOMPARE(m_env->saved("FR21100", "PrintZoomType"), QStringLiteral("9"));
    QCOMPARE(m_env->saved("FR21100", "PrintMarginLeft"), QStringLiteral("0.6"));
    QCOMPARE(m_env->saved("FR21100", "PrintOrientation"), QStringLiteral("2"));
}

void TestPrintService::emptiedMarginReadsZero()
{
    job(QStringLiteral("FR21100"), [&](FrmSPPrint_Preview* w) {
        onModal<FrmSPPrint_PageSetup>([](FrmSPPrint_PageSetup* d) {
            QLineEdit* top = d->pagemargin(2);
            top->setFocus();
            top->selectAll();
            QTest::keyClick(top, Qt::Key_Delete);
            // The box edits through a mask: emptied, it shows placeholders, and marginValue reads
            // it as 0.
            QCOMPARE(top->displayText(), QStringLiteral("_.__"));
            QCOMPARE(FrmSPPrint_PageSetup::marginValue(top), 0.0);
            QFocusEvent out(QEvent::FocusOut);
            // Losing the focus fills the empty places with zeros.
            QApplication::sendEvent(top, &out);
            QCOMPARE(top->text(), QStringLiteral("0.00"));
            // A box holding 1 and two empty places shows 1.00.
            QLineEdit* left = d->pagemargin(0);
            left->selectAll();
            QTest::keyClick(left, Qt::Key_Delete);
            // home(false) puts the cursor before the first place without selecting, so the 1 goes
            // into the units place.
            left->home(false);
            QTest::keyClicks(left, QStringLiteral("1"));
            QCOMPARE(left->displayText(), QStringLiteral("1.__"));
            QApplication::sendEvent(left, &out);
            QCOMPARE(left->text(), QStringLiteral("1.00"));
            d->okButton()->click();
        });
        w->clickButton(FrmSPPrint_Preview::ColSetup);
        // 0 inch gives 0 twips and 1 inch gives 1440. The saved strings drop the decimals.
        QCOMPARE(PrintSettingsOf(*m_grid).marginTop, 0);
        QCOMPARE(PrintSettingsOf(*m_grid).marginLeft, 1440);
    });
    QCOMPARE(m_env->saved("FR21100", "PrintMarginTop"), QStringLiteral("0"));
    QCOMPARE(m_env->saved("FR21100", "PrintMarginLeft"), QStringLiteral("1"));
}

void TestPrintService::printOptionIsSavedAndAppliedAtItsClick()
{
    // Each print option box is saved and applied to the grid the moment it is clicked, even though
    // the dialog is then left with Close, not Print.
    job(QStringLiteral("FBDriv_admin"), [&](FrmSPPrint_Preview* w) {
        onModal<FrmSPPrint_PrintDlg>([](FrmSPPrint_PrintDlg* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Print"));
            QCOMPARE(d->optionBox(1)->text(), QStringLiteral("행 헤더"));
            // The dialog opens on the first range option, with the page boxes disabled and showing
            // 1.
            QVERIFY(d->rangeOption(0)->isChecked());
            QCOMPARE(d->pageBox(0)->text(), QStringLiteral("1"));
            QVERIFY(!d->pageBox(0)->isEnabled());
            QVERIFY(d->optionBox(7)->isEnabled());
            // Box 1 is row headers and box 7 is fit to page.
            QTest::mouseClick(d->optionBox(1), Qt::LeftButton);
            QTest::mouseClick(d->optionBox(7), Qt::LeftButton);
            d->closeButton()->click();
        });
        w->clickButton(FrmSPPrint_Preview::ColPrint);
        QVERIFY(w->isVisible());   // closing the dialog goes back to the preview
        QVERIFY(!PrintSettingsOf(*m_grid).rowHeaders);
        QCOMPARE(PrintSettingsOf(*m_grid).scalingMethod, 1);
        // Fit to page leaves a single page in the preview.
        QCOMPARE(w->previewControl()->pageCount(), 1);
    });
    // Only clicked boxes are saved: box 0 was never touched and has no entry.
    QCOMPARE(m_env->saved("FBDriv_admin", "CheckBox_1"), QStringLiteral("0"));
    QCOMPARE(m_env->saved("FBDriv_admin", "CheckBox_7"), QStringLiteral("1"));
    QCOMPARE(m_env->saved("FBDriv_admin", "CheckBox_0"), QStringLiteral("<absent>"));
    // The next job shows the box as saved.
    job(QStringLiteral("FBDriv_admin"), [&](FrmSPPrint_Preview* w) {
        onModal<FrmSPPrint_PrintDlg>([](FrmSPPrint_PrintDlg* d) {
            QVERIFY(!d->optionBox(1)->isChecked());
            // Box 0 was never saved, so it keeps its default checked state.
            QVERIFY(d->optionBox(0)->isChecked());
            QVERIFY(d->optionBox(7)->isChecked());
            // reject() leaves the dialog without printing.
            d->reject();
        });
        w->clickButton(FrmSPPrint_Preview::ColPrint);
    });
}

void TestPrintService::printsToThePrinterChosenAndClosesThePreview()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    int dialogs = 0;
    // Replaces the service's printer dialog with one that sends the job to a PDF file and counts
    // how often it opens.
    m_env->service->setPrinterDialog([&](QPrinter& p, QWidget*) {
        ++dialogs;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(file);
    });
    int pages = 0;
    bool closedByPrint = false;
    job(QStringLiteral("FR21100"), [&](FrmSPPrint_Preview* w) {
        pages = w->previewControl()->pageCount();
        onModal<FrmSPPrint_PrintDlg>([](FrmSPPrint_PrintDlg* d) {
            // The printer button opens that dialog once. Print then prints all pages and closes
            // the preview.
            d->printerButton()->click();
            QTest::mouseClick(d->printButton(), Qt::LeftButton);
        });
        w->clickButton(FrmSPPrint_Preview::ColPrint);
        closedByPrint = !w->isVisible();
    });
    QVERIFY(closedByPrint);
    QCOMPARE(dialogs, 1);
    QVERIFY(pages > 1);
    // The PDF holds as many pages as the preview showed, and printing raised no message.
    QCOMPARE(pdfPageCount(file), pages);
    QCOMPARE(m_env->testApp->messages().count(), 0);
}

void TestPrintService::pageRangeAndPageBoxes()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("range.pdf"));
    // No printer dialog runs here: the service's own printer is pointed at the file.
    m_env->service->printer().setOutputFileName(file);
    job(QStringLiteral("FR21100"), [&](FrmSPPrint_Preview* w) {
        // At least five pages are needed for the range 2 to 5.
        QVERIFY(w->previewControl()->pageCount() >= 5);
        onModal<FrmSPPrint_PrintDlg>([](FrmSPPrint_PrintDlg* d) {
            // Option 3 is the page range and enables both page boxes. Option 2, clicked below,
            // disables them again.
            d->rangeOption(3)->click();
            QLineEdit *from = d->pageBox(0), *to = d->pageBox(1);
            QVERIFY(from->isEnabled() && to->isEnabled());
            from->selectAll();
            // A non-digit is rejected and leaves the box's 1. Further down, a page number above
            // 32767 is clamped to 32767.
            QTest::keyClicks(from, QStringLiteral("x"));
            QCOMPARE(from->text(), QStringLiteral("1"));   // not a number: 1
            from->selectAll();
            QTest::keyClicks(from, QStringLiteral("2"));
            to->selectAll();
            QTest::keyClicks(to, QStringLiteral("99999"));
            QCOMPARE(to->text(), QStringLiteral("32767"));   // a page is a 16-bit number
            to->selectAll();
            QTest::keyClicks(to, QStringLiteral("5"));
            // Switching away and back keeps the typed range 2 to 5.
            d->rangeOption(2)->click();
            QVERIFY(!from->isEnabled());
            d->rangeOption(3)->click();
            d->printButton()->click();
        });
        w->clickButton(FrmSPPrint_Preview::ColPrint);
    });
    // Pages 2 to 5 inclusive make 4 PDF pages, and the range is kept in the grid's print settings.
    QCOMPARE(pdfPageCount(file), 4);
    const GridPrintSettings s = PrintSettingsOf(*m_grid);
    QCOMPARE(s.printType, PrintType::PageRange);
    QCOMPARE(int(s.pageStart), 2);
    QCOMPARE(int(s.pageEnd), 5);
}

void TestPrintService::failedPrintWarnsAndKeepsThePreview()
{
    QTemporaryDir dir;
    // The folder does not exist, so writing the PDF fails.
    m_env->service->printer().setOutputFileName(dir.filePath(QStringLiteral("missing/folder/x.pdf")));
    bool dialogStayed = false, previewStayed = false;
    job(QStringLiteral("FR21100"), [&](FrmSPPrint_Preview* w) {
        // A failed print keeps both the print dialog and the preview open and raises an
        // exclamation message.
        onModal<FrmSPPrint_PrintDlg>([&](FrmSPPrint_PrintDlg* d) {
            d->printButton()->click();
            dialogStayed = d->isVisible();
            d->reject();
        });
        w->clickButton(FrmSPPrint_Preview::ColPrint);
        previewStayed = w->isVisible();
    });
    QVERIFY(dialogStayed);
    QVERIFY(previewStayed);
    const MessageRequest m = m_env->testApp->messages().last();
    QCOMPARE(m.icon, MsgIcon::Exclamation);
    QVERIFY(m.text.contains(QStringLiteral("인쇄하지 못했습니다")));
}

void TestPrintService::releasingTheServiceClosesItsWindows()
{
    // Sets a grid in the job and creates the preview window through previewWindow(true), without
    // running SpreadPreview.
    m_env->service->job().gPrintSpread = m_grid.get();
    FrmSPPrint_Preview* preview = m_env->service->previewWindow(true);
    preview->show();
    // The page setup dialog is created apart from the service, yet deleting the service hides it
    // too.
    auto* setup = new FrmSPPrint_PageSetup;
    setup->show();
    QVERIFY(preview->isVisible() && setup->isVisible());
    m_env->testApp->context().gPreview = nullptr;
    delete m_env->service;
    m_env->service = nullptr;
    QVERIFY(!setup->isVisible());
    QVERIFY(!preview->isVisible());
    delete setup;
}

QTEST_MAIN(TestPrintService)
#include "test_printservice.moc"
