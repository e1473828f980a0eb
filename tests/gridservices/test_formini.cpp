/*
 * Exercises the layout-file helpers: IniFile reads and rewrites single keys, and SaveFormIni,
 * LoadFormIni, SaveSpreadColWidth, LoadSpreadIni and DelFormIni store windows and grids under the
 * FormIni folder. init builds a shown main window with an MDI area. openWindow puts a named form
 * holding a GridView named spList into a sub-window at a known geometry. A test can therefore save
 * a window, delete its sub-window and open a fresh one under the same name to load. The form's
 * object name picks the file, and the grid's name prefixes its sections, such as spList_ColsWidth.
 */
#include "support/TestApp.h"

#include "gridservices/IniFile.h"
#include "gridservices/LayoutFiles.h"
#include "platform/grid/GridView.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

// Layout files: one key written at a time with every other line kept, and
// windows and grids restored from them.
class TestFormIni : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void writingOneKeyKeepsEveryOtherLine();
    void valuesAreReadAsTheirFirstNineCharacters();
    void placeSizeAndStateRoundTrip();
    void maximisedStoresOnlyItsState();
    void minimisedOrHiddenWritesNothing();
    void leftOrTopZeroIsNotApplied();
    void gridSections_data();
    void gridSections();
    void columnWidthsAreSavedPerColumnAndRoundTrip();
    void deleteWithAndWithoutFile();

private:
    // Files are named after the form: FormIni/<name>.ini under the test app's path.
    QString iniPath(const QString& form) const { return m_app->path("FormIni/" + form + ".ini"); }
    void writeFile(const QString& path, const QByteArray& text);
    QWidget* openWindow(const QString& name);

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<QMainWindow> m_main;
    QMdiArea* m_area = nullptr;
};

void TestFormIni::init()
{
    m_app = std::make_unique<TestApp>();
    m_main = std::make_unique<QMainWindow>();
    // Once set as the central widget, the area is owned by the main window; m_area is kept only to
    // add sub-windows.
    m_area = new QMdiArea;
    m_main->setCentralWidget(m_area);
    m_main->resize(1200, 900);
    m_main->show();
}

void TestFormIni::cleanup()
{
    // The main window goes first, taking its sub-windows and grids with it, while the TestApp
    // still exists.
    m_main.reset();
    m_app.reset();
}

void TestFormIni::writeFile(const QString& path, const QByteArray& text)
{
    // Records a failed verify when the shared writeFile helper returns false.
    QVERIFY(::writeFile(path, text));
}

QWidget* TestFormIni::openWindow(const QString& name)
{
    auto* form = new QWidget;
    form->setObjectName(name);
    // The grid is named spList, so its sections are spList_General and spList_ColsWidth.
    auto* grid = new GridView(form);
    grid->setObjectName("spList");
    grid->store().setMaxCols(4);
    grid->resize(400, 300);
    QMdiSubWindow* sub = m_area->addSubWindow(form);
    // The starting geometry 30,20,600,400 is what leftOrTopZeroIsNotApplied expects to survive bad
    // values.
    sub->setGeometry(30, 20, 600, 400);
    sub->show();
    return form;
}

void TestFormIni::writingOneKeyKeepsEveryOtherLine()
{
    const QString path = m_app->path("x.ini");
    // A CR-LF file with a comment, spaces around = and an unrelated section, all of which must
    // come back byte for byte.
    writeFile(path, "; kept comment\r\n[FormPosition]\r\nLeft=100\r\nTop = 200 \r\n\r\n"
                    "[Other]\r\nUnknown=keep me\r\n");
    IniFile f(path);
    // Section and key lookups ignore case, and the value is returned without the spaces around it.
    QCOMPARE(f.value("formposition", "TOP"), QString("200"));
    // Rewrites the existing Left line, keeping its spelling. Width is new, so it is added at the
    // end of [FormPosition], before the blank line.
    QVERIFY(f.setValue("FormPosition", "left", "150"));
    QVERIFY(f.setValue("FormPosition", "Width", "9000"));
    // A missing section is appended at the end of the file along with its key.
    QVERIFY(f.setValue("spList_ColsWidth", "3", "9.08"));
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), QByteArray("; kept comment\r\n[FormPosition]\r\nLeft=150\r\nTop = 200 \r\n"
                                      "Width=9000\r\n\r\n[Other]\r\nUnknown=keep me\r\n"
                                      "[spList_ColsWidth]\r\n3=9.08\r\n"));
    QVERIFY(!f.find("Other", "Missing").has_value());
    // A fresh IniFile rereads the file, showing that the value survived the rewrites.
    QCOMPARE(*IniFile(path).find("Other", "unknown"), QString("keep me"));
}

void TestFormIni::valuesAreReadAsTheirFirstNineCharacters()
{
    const QString path = m_app->path("v.ini");
    writeFile(path, "[s]\nk=1234567890123\nt=  12  \n");
    IniFile f(path);
    // Values are trimmed and cut to nine characters: 1234567890123 gives 123456789, and the padded
    // 12 gives 12.
    QCOMPARE(FormIniValue(f, "s", "k"), QString("123456789"));
    QCOMPARE(FormIniValue(f, "s", "t"), QString("12"));
    // LeadingNumber reads the number at the start of the text, skipping leading spaces, and gives
    // 0 when there is none.
    QCOMPARE(LeadingNumber("17abc"), 17.0);
    QCOMPARE(LeadingNumber("abc"), 0.0);
    QCOMPARE(LeadingNumber(" 13.3"), 13.3);
    // IsNumericText accepts only text that is wholly a finite number; trailing letters, empty
    // text, infinities, NaN and values that overflow a double are rejected.
    QVERIFY(IsNumericText("9.08"));
    QVERIFY(!IsNumericText("9.08x"));
    QVERIFY(!IsNumericText(""));
    for (const char* text : {"inf", "-inf", "infinity", "nan", "1e999"})
        QVERIFY2(!IsNumericText(text), text);
}

void TestFormIni::placeSizeAndStateRoundTrip()
{
    QWidget* form = openWindow("FR21100");
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    sub->setGeometry(45, 30, 630, 450);
    SaveFormIni(form, "");
    IniFile f(iniPath("FR21100"));
    // Positions and sizes are stored at fifteen times the pixel value, so a left of 45 is written
    // as 675.
    QCOMPARE(f.value("FormPosition", "Left"), QString::number(45 * 15));
    QCOMPARE(f.value("FormPosition", "Top"), QString::number(30 * 15));
    QCOMPARE(f.value("FormPosition", "Width"), QString::number(630 * 15));
    QCOMPARE(f.value("FormPosition", "Height"), QString::number(450 * 15));
    // WindowState 0 is the normal state; a maximised window writes 2.
    QCOMPARE(f.value("FormPosition", "WindowState"), QString("0"));
    delete sub;

    QWidget* again = openWindow("FR21100");
    // A new sub-window for the same form name loads the saved values back as pixel geometry.
    LoadFormIni(again, false, "");
    QCOMPARE(again->parentWidget()->geometry(), QRect(45, 30, 630, 450));
}

void TestFormIni::maximisedStoresOnlyItsState()
{
    QWidget* form = openWindow("FR21110");
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    sub->showMaximized();
    SaveFormIni(form, "");
    IniFile f(iniPath("FR21110"));
    QCOMPARE(f.value("FormPosition", "WindowState"), QString("2"));
    // No Left key is written: a maximised window stores its state and no position or size.
    QVERIFY(!f.find("FormPosition", "Left").has_value());
    delete sub;
    QWidget* again = openWindow("FR21110");
    LoadFormIni(again, false, "");
    QVERIFY(again->parentWidget()->isMaximized());
}

void TestFormIni::minimisedOrHiddenWritesNothing()
{
    QWidget* form = openWindow("FR21120");
    form->parentWidget()->showMinimized();
    SaveFormIni(form, "");
    // A minimised window writes no file.
    QVERIFY(!QFile::exists(iniPath("FR21120")));
    form->parentWidget()->hide();
    SaveFormIni(form, "");
    auto* grid = form->findChild<GridView*>();
    // Saving a column width from a hidden window writes nothing either, and the FormIni folder
    // itself is not created.
    SaveSpreadColWidth(form, *grid, 1, "");
    QVERIFY(!QFile::exists(iniPath("FR21120")));
    QVERIFY(!QDir(m_app->path("FormIni")).exists());
}

void TestFormIni::leftOrTopZeroIsNotApplied()
{
    // Each value is unusable: a zero or negative position, a non-number width, a negative height
    // and an unknown state. The window keeps its opening geometry.
    writeFile(iniPath("FR21130"), "[FormPosition]\nLeft=0\nTop=-30\nWidth=abc\nHeight=-5\n"
                                  "WindowState=7\n");
    QWidget* form = openWindow("FR21130");
    LoadFormIni(form, false, "");
    QCOMPARE(form->parentWidget()->geometry(), QRect(30, 20, 600, 400));

    // Sizes no window can take are not numbers to it either.
    writeFile(iniPath("FR21130"), "[FormPosition]\nLeft=inf\nTop=1e99\nWidth=1e300\nHeight=infinity\n");
    LoadFormIni(form, false, "");
    QCOMPARE(form->parentWidget()->geometry(), QRect(30, 20, 600, 400));
}

void TestFormIni::gridSections_data()
{
    QTest::addColumn<QByteArray>("general");
    QTest::addColumn<double>("rowHeight");
    QTest::addColumn<double>("headerHeight");
    QTest::addColumn<double>("fontSize");
    QTest::addColumn<double>("headerFont");
    // The heights a fresh store reports for -1 and 0, and its base font size, are what an ignored
    // setting leaves in place.
    const double rh = GridStore().rowHeight(-1), hh = GridStore().rowHeight(0);
    const double fs = GridStore().baseFontSize();
    // FontSize 14 applies to data cells, while both header rows get 10.
    QTest::newRow("font 14") << QByteArray("FontSize=14") << rh << hh << 14.0 << 10.0;
    QTest::newRow("font 0") << QByteArray("FontSize=0") << rh << hh << fs << fs;
    // Header height is the row height plus 2, held at 20: 17 gives 19, 18 gives 20, and 30 still
    // gives 20.
    QTest::newRow("height 17") << QByteArray("RowHeight=17") << 17.0 << 19.0 << fs << fs;
    QTest::newRow("height 18") << QByteArray("RowHeight=18") << 18.0 << 20.0 << fs << fs;
    QTest::newRow("height 30") << QByteArray("RowHeight=30") << 30.0 << 20.0 << fs << fs;
    QTest::newRow("height 0") << QByteArray("RowHeight=0") << rh << hh << fs << fs;
    // The leading number of 12abc is used, giving rows of 12 and headers of 14.
    QTest::newRow("height as typed") << QByteArray("RowHeight=12abc") << 12.0 << 14.0 << fs << fs;
    // Zero and out-of-range heights leave the defaults.
    QTest::newRow("height out of range") << QByteArray("RowHeight=999999999") << rh << hh << fs << fs;
}

void TestFormIni::gridSections()
{
    QFETCH(QByteArray, general);
    writeFile(m_app->path("g.ini"), "[spList_General]\n" + general + "\n");
    GridStore g;
    g.setMaxCols(2);
    g.setColHeaderRows(2);
    g.setMaxRows(1);
    // Reads [spList_General] into the store; the grid has two header rows, so both are checked.
    LoadSpreadIni(g, "spList", IniFile(m_app->path("g.ini")));
    QTEST(g.rowHeight(1), "rowHeight");
    QTEST(g.rowHeight(0), "headerHeight");
    QTEST(g.fontSize(1, 1), "fontSize");
    QTEST(g.fontSize(1, 0), "headerFont");
    // The second header row, addressed through GridAddr::headerRow.
    QTEST(g.fontSize(1, GridAddr::headerRow(1)), "headerFont");
}

void TestFormIni::columnWidthsAreSavedPerColumnAndRoundTrip()
{
    QWidget* form = openWindow("FR31100");
    auto* grid = form->findChild<GridView*>();
    grid->store().setColWidth(2, 9.08);
    grid->store().setColWidth(3, 10.37);
    grid->store().setColWidth(4, 45.25);
    // Each column is saved by its own call, and column 1 is never saved.
    for (int c = 2; c <= 4; ++c)
        SaveSpreadColWidth(form, *grid, c, "");
    IniFile f(iniPath("FR31100"));
    QCOMPARE(f.value("spList_ColsWidth", "2"), QString("9.08"));
    QCOMPARE(f.value("spList_ColsWidth", "3"), QString("10.37"));
    QCOMPARE(f.value("spList_ColsWidth", "4"), QString("45.25"));
    QVERIFY(!f.find("spList_ColsWidth", "1").has_value());

    // Extra keys are ignored; a width of 0 is applied; a missing key leaves
    // the designed width.
    IniFile(iniPath("FR31100")).setValue("spList_ColsWidth", "9", "20");
    IniFile(iniPath("FR31100")).setValue("spList_ColsWidth", "2", "0");
    QWidget* again = openWindow("FR31100");
    auto* g2 = again->findChild<GridView*>();
    // Column 1 has no key, so this designed width must survive the load.
    g2->store().setColWidth(1, 6.5);
    LoadFormIni(again, false, "");
    QCOMPARE(g2->store().colWidth(1), 6.5);
    QCOMPARE(g2->store().colWidth(2), 0.0);
    QCOMPARE(g2->store().colWidth(3), 10.37);
    QCOMPARE(g2->store().colWidth(4), 45.25);

    // Widths that are no finite number within the grid's range are ignored.
    IniFile(iniPath("FR31100")).setValue("spList_ColsWidth", "2", "inf");
    IniFile(iniPath("FR31100")).setValue("spList_ColsWidth", "3", "1e300");
    IniFile(iniPath("FR31100")).setValue("spList_ColsWidth", "4", "nan");
    LoadFormIni(again, false, "");
    QCOMPARE(g2->store().colWidth(2), 0.0);
    QCOMPARE(g2->store().colWidth(3), 10.37);
    QCOMPARE(g2->store().colWidth(4), 45.25);
}

void TestFormIni::deleteWithAndWithoutFile()
{
    DelFormIni("FR99999");   // nothing there: nothing happens
    QCOMPARE(m_app->messages().count(), 0);
    writeFile(iniPath("FR21100"), "[FormPosition]\nLeft=15\n");
    DelFormIni("FR21100");
    // The file is deleted, but the FormIni folder stays.
    QVERIFY(!QFile::exists(iniPath("FR21100")));
    QVERIFY(QDir(m_app->path("FormIni")).exists());
}

QTEST_MAIN(TestFormIni)
#include "test_formini.moc"
