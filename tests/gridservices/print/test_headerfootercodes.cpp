/*
 * Builds header and footer strings with BuildPageHeader and BuildPageFooter, splits code strings
 * with HFTokenizer, reads and writes them through HeaderFooterDocument, and lays them out with
 * GridPaginator, comparing each result with a literal or with the other path. The central check is
 * that a service string read into the editor and written back gives the same items, fonts and
 * positions on the printed page as the string itself. Each slot runs on a TestApp of its own made
 * by init.
 */
#include "PrintFixtures.h"

#include "gridservices/print/GridPaginator.h"
#include "gridservices/print/HeaderFooterCodes.h"
#include "gridservices/print/HeaderFooterDocument.h"

#include <QTest>

// Header and footer code strings: what the print service writes, how they
// are read for printing, and how the editor reads and writes them.
class TestHeaderFooterCodes : public QObject {
    Q_OBJECT
private slots:
    void init() { m_app = std::make_unique<TestApp>(); }
    void cleanup() { m_app.reset(); }

    void serviceHeaderAndFooterStrings();
    void callerTextsPrintAsTyped();
    void tokens_data();
    void tokens();
    void editorWritesCellCodes();
    void editorReadsWhatItWrote();
    void editorKeepsEmptyLinesBetweenAndAfter();
    void editorReadsTheServiceStringsAndTheyPrintTheSame_data();
    void editorReadsTheServiceStringsAndTheyPrintTheSame();
    void editorReportsUnreadableFonts();

private:
    std::unique_ptr<TestApp> m_app;
};

// A double quote, which wraps font names and sizes in the codes.
static const QString Q = QStringLiteral("\"");

// Expected slot definitions: five slots of one face with sizes 16, 13, 10, 10 and 9, bold on slots
// 1, 2 and 4, each closed by /fs and its number so /f1 to /f5 can select them later.
static QString slotDefs()
{
    QString s;
    const int sizes[5] = {16, 13, 10, 10, 9};
    const bool bold[5] = {true, true, false, true, false};
    for (int i = 0; i < 5; ++i)
        s += "/fn" + Q + "굴림체" + Q + "/fz" + Q + QString::number(sizes[i]) + Q
             + (bold[i] ? "/fb1" : "/fb0") + "/fu0/fs" + QString::number(i + 1);
    return s;
}

void TestHeaderFooterCodes::serviceHeaderAndFooterStrings()
{
    QCOMPARE(PrintFontSlots(), slotDefs());
    QCOMPARE(BuildPageHeader("운송전표 현황", "", "( 기간: 2026-12-01 ~ 2026-12-31 )"),
             slotDefs() + "/f1/c운송전표 현황/n/n/f2/l/f4/c( 기간: 2026-12-01 ~ 2026-12-31 )/n");
    // With the page line, the footer adds an empty line, then Page:/p///pc on the left in slot 3
    // and the date on the right in slot 5; the // between /p and /pc is a literal slash.
    QCOMPARE(BuildPageFooter(true, "", QDate(2007, 10, 22)),
             slotDefs() + "/n/f3/lPage:/p///pc/f5/r출력일:2007.10.22");
    // The caller's lines come first, their CRLF turned into /n, before the slot definitions.
    QCOMPARE(BuildPageFooter(true, "A\r\nB", QDate(2007, 10, 22)),
             "A/nB" + slotDefs() + "/n/f3/lPage:/p///pc/f5/r출력일:2007.10.22");
    // Without the page line only the caller's text is returned, with no slot definitions, and
    // empty text gives a null string.
    QCOMPARE(BuildPageFooter(false, "A", QDate(2007, 10, 22)), QStringLiteral("A"));
    QCOMPARE(BuildPageFooter(false, "", QDate(2007, 10, 22)), QString());
}

void TestHeaderFooterCodes::callerTextsPrintAsTyped()
{
    // Titles, periods and names with "/" print as typed, never as codes.
    QCOMPARE(EscapeHeaderText("2026/12/01 /n /p"), QStringLiteral("2026//12//01 //n //p"));
    GridStore g;
    fillPlainGrid(g, 3, 2);
    GridPrintSettings s;
    // The title holds what would be codes, /f1 and /pc, so printing it literally shows that the
    // builder escapes caller text.
    s.header = BuildPageHeader("A/B 노선 /f1/pc", "좌/측", "( 차량: 70/바 )");
    s.footer = BuildPageFooter(true, "비고/n: 1/2\r\n끝", QDate(2026, 12, 14));
    const PageContent pc = GridPaginator(g, s).page(1);
    // headerFooterLine joins a line's left, centre and right texts with '|': the title is centred
    // on the first line, and the third line has the left text with the period in the centre.
    QCOMPARE(pc.headerFooterLine(PageItem::PageHeader, 1), QStringLiteral("|A/B 노선 /f1/pc|"));
    QCOMPARE(pc.headerFooterLine(PageItem::PageHeader, 3), QStringLiteral("좌/측|( 차량: 70/바 )|"));
    // The caller's CRLF split the footer text into two lines while its /n stayed literal; the page
    // line comes third with page 1 of 1 and the date.
    QCOMPARE(pc.headerFooterLine(PageItem::PageFooter, 1), QStringLiteral("비고/n: 1/2||"));
    QCOMPARE(pc.headerFooterLine(PageItem::PageFooter, 2), QStringLiteral("끝||"));
    QCOMPARE(pc.headerFooterLine(PageItem::PageFooter, 3), QStringLiteral("Page:1/1||출력일:2026.12.14"));
}

void TestHeaderFooterCodes::tokens_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");   // kinds and values, space separated
    // Tokens appear as short tags: T:text, N newline, < | > alignment, P and C page number and
    // count, FN and FZ font name and size, B I U K effects, S and F slot keep and use, X skipped,
    // BADN and BADZ unclosed quotes.
    QTest::newRow("page of count") << "/p///pc" << "P T:/ C";
    QTest::newRow("text to the end") << "ab/ncd" << "T:ab N T:cd";
    QTest::newRow("alignment") << "/lL/cC/rR" << "< T:L | T:C > T:R";
    QTest::newRow("font codes") << "/fn\"굴림체\"/fz\"9.75\"/fb1/fi0/fu1/fk0"
                                << "FN:굴림체 FZ:9.75 B1 I0 U1 K0";
    // /fs3 keeps a slot, /f3 uses it, and a bare /f at the end is skipped.
    QTest::newRow("slots") << "/fs3/f3/f" << "S3 F3 X";
    // Each unknown code is skipped as one token; in /fsz the z is not a slot number, so /fs is
    // skipped and z becomes text.
    QTest::newRow("unknown codes pass") << "/x/fq/fsz" << "X X X T:z";
    // An opening quote without a closing one gives a single error token and nothing for the rest
    // of the string.
    QTest::newRow("unclosed name") << "/fn\"abc" << "BADN";
    QTest::newRow("unclosed size") << "/fz\"10" << "BADZ";
    // A slash at the very end has no code letter after it and is skipped.
    QTest::newRow("lone slash at end") << "a/" << "T:a X";
}

void TestHeaderFooterCodes::tokens()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    HFTokenizer tok(code);
    HFToken t;
    QStringList got;
    // next fills t and returns false once no token is left.
    while (tok.next(t)) {
        switch (t.kind) {
        case HFToken::Text: got << "T:" + t.text; break;
        case HFToken::NewLine: got << "N"; break;
        case HFToken::Left: got << "<"; break;
        case HFToken::Center: got << "|"; break;
        case HFToken::Right: got << ">"; break;
        case HFToken::PageNumber: got << "P"; break;
        case HFToken::PageCount: got << "C"; break;
        case HFToken::FontName: got << "FN:" + t.text; break;
        case HFToken::FontSize: got << "FZ:" + QString::number(t.number); break;
        case HFToken::Bold: got << QString("B%1").arg(int(t.on)); break;
        case HFToken::Italic: got << QString("I%1").arg(int(t.on)); break;
        case HFToken::Underline: got << QString("U%1").arg(int(t.on)); break;
        case HFToken::Strike: got << QString("K%1").arg(int(t.on)); break;
        case HFToken::KeepFont: got << QString("S%1").arg(t.slot); break;
        case HFToken::UseFont: got << QString("F%1").arg(t.slot); break;
        case HFToken::Skipped: got << "X"; break;
        case HFToken::BadFontName: got << "BADN"; break;
        case HFToken::BadFontSize: got << "BADZ"; break;
        }
    }
    QCOMPARE(got.join(' '), expected);
}

void TestHeaderFooterCodes::editorWritesCellCodes()
{
    // Only cells with text are written; each carries its whole font as /fn, /fz, /fb, /fi, /fu and
    // /fk before its alignment and text, column 1 as /l and column 5 as /r, and the line ends with
    // /n.
    HeaderFooterDocument doc;
    doc.cell(1, 1).text = "A";
    doc.cell(1, 1).font.bold = true;
    doc.cell(1, 5).text = kPageNumberText;
    QCOMPARE(doc.write(), "/fn" + Q + "굴림체" + Q + "/fz" + Q + "10" + Q + "/fb1/fi0/fu0/fk0/lA"
                              + "/fn" + Q + "굴림체" + Q + "/fz" + Q + "10" + Q + "/fb0/fi0/fu0/fk0/r/p/n");
    // Decimal sizes, the other effects, and a "/" of the text doubled.
    HFCell c;
    c.text = "1/2 " + kPageNumberText + "/" + kPageCountText;
    // Font fields in order: name, size, bold, italic, underline, strike, as the /fb0/fi1/fu1/fk1
    // below shows.
    c.font = {"NanumGothic", 9.75, false, true, true, true};
    // cellCode takes the column, and 3 gives /c; the typed slash of 1/2 is doubled, while the page
    // texts become /p and /pc around a doubled slash.
    QCOMPARE(HeaderFooterDocument::cellCode(c, 3),
             "/fn" + Q + "NanumGothic" + Q + "/fz" + Q + "9.75" + Q + "/fb0/fi1/fu1/fk1/c1//2 /p///pc");
    // A document with no text writes a null string.
    QCOMPARE(HeaderFooterDocument().write(), QString());
}

void TestHeaderFooterCodes::editorReadsWhatItWrote()
{
    HeaderFooterDocument doc;
    doc.cell(1, 1).text = "날짜/시간";
    doc.cell(1, 1).font = {"바탕", 12, true, false, true, false};
    doc.cell(2, 3).text = kPageNumberText;
    doc.cell(2, 3).font.size = 9.75;
    doc.cell(3, 5).text = "Page " + kPageNumberText + " of " + kPageCountText;
    doc.cell(4, 1).text = QString(150, QLatin1Char('x'));   // a long text reads back too

    HeaderFooterDocument back;
    // read returns an empty string on success and an error text otherwise.
    QCOMPARE(back.read(doc.write()), QString());
    QCOMPARE(back.cell(1, 1).text, QStringLiteral("날짜/시간"));
    QVERIFY(back.cell(1, 1).font == doc.cell(1, 1).font);
    QVERIFY(back.isPageNumberCell(2, 3));
    QCOMPARE(back.cell(2, 3).font.size, 10.0);   // sizes read as whole points
    QCOMPARE(back.cell(3, 5).text, doc.cell(3, 5).text);
    QCOMPARE(back.cell(4, 1).text, doc.cell(4, 1).text);
    // Four lines were written, each ended by /n, and all four are counted.
    QCOMPARE(back.linesRead(), 4);
    // Written back, the code equals the original's except that the 9.75 size is rounded to 10.
    QCOMPARE(back.write(), [&] {
        HeaderFooterDocument rounded = doc;
        rounded.cell(2, 3).font.size = 10;
        return rounded.write();
    }());
}

void TestHeaderFooterCodes::editorKeepsEmptyLinesBetweenAndAfter()
{
    HeaderFooterDocument doc;
    doc.cell(1, 1).text = "첫째";
    doc.cell(3, 5).text = "셋째";
    const QString code = doc.write();
    // Empty rows between written ones still give their /n, so the last cell stays on the third
    // line: three /n in all.
    QCOMPARE(code.count("/n"), 3);
    QVERIFY(code.contains("첫째/n/n/fn"));
    QVERIFY(code.endsWith("셋째/n"));

    // Empty lines read at the end stay when written back.
    HeaderFooterDocument read;
    read.read("/lT/n/n/n");
    QCOMPARE(read.linesRead(), 3);
    QCOMPARE(read.write().count("/n"), 3);

    // Lines past the ninth have no row: they are left out, and said so.
    QString eleven;
    for (int n = 1; n <= 11; ++n)
        eleven += QStringLiteral("/l%1/n").arg(n);
    QCOMPARE(read.read(eleven), QString());
    QVERIFY(read.truncated());
    // Row 9 holds the ninth line's text, and writing gives nine lines.
    QCOMPARE(read.cell(9, 1).text, QStringLiteral("9"));
    QCOMPARE(read.write().count("/n"), 9);
}

void TestHeaderFooterCodes::editorReadsTheServiceStringsAndTheyPrintTheSame_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");
    QTest::newRow("report") << BuildPageHeader("운송전표 현황", "", "( 기간: 2026-12-01 ~ 2026-12-31 )")
                            << BuildPageFooter(true, "", QDate(2026, 12, 14));
    QTest::newRow("master list, no centre part") << BuildPageHeader("사용자 리스트", "", "")
                                                 << BuildPageFooter(true, "", QDate(2026, 12, 14));
    QTest::newRow("slashes and footer lines") << BuildPageHeader("A/B", "왼쪽", "( 1/2 )")
                                              << BuildPageFooter(true, "비고 1\r\n비고/2", QDate(2026, 12, 14));
}

void TestHeaderFooterCodes::editorReadsTheServiceStringsAndTheyPrintTheSame()
{
    QFETCH(QString, header);
    QFETCH(QString, footer);
    HeaderFooterDocument h, f;
    QCOMPARE(h.read(header), QString());
    QCOMPARE(f.read(footer), QString());
    // Each service string must read without error; its footer's last line has the page text in the
    // left cell and the date in the right one.
    QVERIFY(f.cell(f.linesRead(), 1).text.startsWith("Page:" + kPageNumberText + "/" + kPageCountText));
    QCOMPARE(f.cell(f.linesRead(), 5).text, QStringLiteral("출력일:2026.12.14"));

    GridStore g;
    fillPlainGrid(g, 120, 3);
    GridPrintSettings before;
    before.header = header;
    before.footer = footer;
    GridPrintSettings after = before;
    after.header = h.write();
    after.footer = f.write();
    const GridPaginator a(g, before), b(g, after);
    QCOMPARE(b.pageCount(), a.pageCount());
    for (int n : {1, a.pageCount()}) {
        const PageContent pa = a.page(n), pb = b.page(n);
        QCOMPARE(pb.items.size(), pa.items.size());
        for (size_t i = 0; i < pa.items.size(); ++i) {
            const PageItem &x = pa.items[i], &y = pb.items[i];
            QCOMPARE(y.text, x.text);
            QCOMPARE(y.font, x.font);
            // Items of the first and last page must match one by one: same text, same font and the
            // same top-left corner within 1e-6.
            QVERIFY2(qAbs(y.rect.top() - x.rect.top()) < 1e-6 && qAbs(y.rect.left() - x.rect.left()) < 1e-6,
                     qPrintable(x.text));
        }
    }
}

void TestHeaderFooterCodes::editorReportsUnreadableFonts()
{
    HeaderFooterDocument doc;
    // An unclosed font name stops reading with an error text, while lines read before it keep
    // their cells.
    QCOMPARE(doc.read("/lA/n/fn\"굴림체/lB"), QStringLiteral("Error parsing FONT NAME"));
    QCOMPARE(doc.cell(1, 1).text, QStringLiteral("A"));   // what was read stays
    // Every read starts over: an unclosed size gives its own error, and an empty code reads
    // without error and leaves the document empty.
    QCOMPARE(doc.read("/fz\"10/lB"), QStringLiteral("Error parsing FONT SIZE"));
    QCOMPARE(doc.read(""), QString());
    QVERIFY(doc.isEmpty());
}

QTEST_MAIN(TestHeaderFooterCodes)
#include "test_headerfootercodes.moc"
