/*
 * Turns a written workbook into fields a test can compare directly: cell texts and style indexes
 * keyed by reference such as "B3", column widths, hidden columns and rows, custom row heights,
 * merged ranges, whether the sheet is protected and the first sheet's name. The constructor reads
 * the shared strings and the styles before the sheet, because a shared-string cell's v is an index
 * into the strings list and style() looks a cell's index up in the styles list. ok becomes true
 * only when sheet1.xml could be taken out; otherwise every field stays empty.
 */
#pragma once

// Reads a written .xlsx back for the tests: the parts are taken out with
// `unzip -p` and the few elements the export writes are parsed.

#include <QHash>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

class XlsxReadBack {
public:
    struct Cell {
        QString value;     // the string (shared or inline), or the number as written
        bool isString = false;
        // Index into cellXfs from the c element's s attribute; 0 when the attribute is missing.
        int style = 0;
    };
    struct Style {
        QString numFmt;    // the format code; "" for General
        bool bold = false;
        // Defaults to true; only a protection element with locked="0" clears it.
        bool locked = true;
        QString hAlign, vAlign;
    };

    // Tests should check this first: when false, the sheet part could not be read and every other
    // field is empty.
    bool ok = false;
    QString sheetName;
    // Every c element gets an entry, even one without a value, so has() tells written cells from
    // absent ones.
    QHash<QString, Cell> cells;        // "B3" -> cell
    QMap<int, double> colWidths;       // 1-based column
    QSet<int> hiddenCols, hiddenRows;  // 1-based
    QMap<int, double> rowHeights;      // rows with their own height
    QStringList merges;                // "A3:A5"
    bool protectedSheet = false;

    // Strings and styles come first so readSheet can resolve shared-string indexes; a missing
    // sharedStrings or styles part only leaves those lists empty, and cells then read as empty
    // texts with default styles.
    explicit XlsxReadBack(const QString& file)
    {
        const QByteArray sheet = part(file, "xl/worksheets/sheet1.xml");
        if (sheet.isEmpty())
            return;
        readStrings(part(file, "xl/sharedStrings.xml"));
        readStyles(part(file, "xl/styles.xml"));
        readWorkbook(part(file, "xl/workbook.xml"));
        readSheet(sheet);
        ok = true;
    }

    QString text(const QString& ref) const { return cells.value(ref).value; }
    bool isString(const QString& ref) const { return cells.value(ref).isString; }
    bool has(const QString& ref) const { return cells.contains(ref); }
    // An index outside the styles read, which is any index when styles.xml was missing, gives a
    // default Style: General, not bold, locked.
    Style style(const QString& ref) const
    {
        const int s = cells.value(ref).style;
        return s >= 0 && s < m_styles.size() ? m_styles[s] : Style();
    }

    // Waits up to 30 seconds; a timeout, a nonzero exit such as for a missing member, or unzip
    // failing to start all give an empty array.
    static QByteArray part(const QString& file, const char* name)
    {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QString::fromLatin1(name)});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return {};
        return p.readAllStandardOutput();
    }

private:
    QStringList m_strings;
    QList<Style> m_styles;

    static int colNumber(const QString& ref)
    {
        int n = 0;
        for (QChar ch : ref) {
            if (!ch.isLetter())
                break;
            n = n * 26 + (ch.unicode() - 'A' + 1);
        }
        return n;
    }

    // Each si becomes one entry in document order with all its t texts joined, so rich-text runs
    // make one string and the entry's position is the index a cell's v refers to.
    void readStrings(const QByteArray& xml)
    {
        QXmlStreamReader x(xml);
        QString cur;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si") {
                inSi = true;
                cur.clear();
            } else if (x.isStartElement() && x.name() == u"t" && inSi) {
                cur += x.readElementText();
            } else if (x.isEndElement() && x.name() == u"si") {
                inSi = false;
                m_strings << cur;
            }
        }
    }

    // Fonts are numbered in document order and marked bold when a b child appears; each xf under
    // cellXfs, and not under cellStyleXfs, appends one Style taking bold from its fontId and its
    // format code from numFmtId, and its alignment and protection children then update that last
    // Style. A numFmtId not declared as numFmt maps to an empty code, like the seeded 0.
    void readStyles(const QByteArray& xml)
    {
        QHash<int, QString> fmts{{0, QString()}};
        QList<bool> fontBold;
        QXmlStreamReader x(xml);
        bool inFonts = false, inXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                const auto n = x.name();
                if (n == u"numFmt")
                    fmts.insert(x.attributes().value("numFmtId").toInt(),
                                x.attributes().value("formatCode").toString());
                else if (n == u"fonts")
                    inFonts = true;
                else if (n == u"font" && inFonts)
                    fontBold << false;
                else if (n == u"b" && inFonts && !fontBold.isEmpty())
                    fontBold.last() = true;
                else if (n == u"cellXfs")
                    inXfs = true;
                else if (n == u"xf" && inXfs) {
                    Style s;
                    const int f = x.attributes().value("fontId").toInt();
                    // A fontId past the fonts read counts as not bold instead of indexing out of
                    // range.
                    s.bold = f < fontBold.size() && fontBold[f];
                    s.numFmt = fmts.value(x.attributes().value("numFmtId").toInt());
                    m_styles << s;
                } else if (n == u"alignment" && inXfs && !m_styles.isEmpty()) {
                    m_styles.last().hAlign = x.attributes().value("horizontal").toString();
                    m_styles.last().vAlign = x.attributes().value("vertical").toString();
                } else if (n == u"protection" && inXfs && !m_styles.isEmpty()) {
                    m_styles.last().locked = x.attributes().value("locked") != u"0";
                }
            } else if (x.isEndElement()) {
                if (x.name() == u"fonts")
                    inFonts = false;
                else if (x.name() == u"cellXfs")
                    inXfs = false;
            }
        }
    }

    // Keeps the name of the first sheet element only; later sheets are ignored.
    void readWorkbook(const QByteArray& xml)
    {
        QXmlStreamReader x(xml);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"sheet" && sheetName.isEmpty())
                sheetName = x.attributes().value("name").toString();
        }
    }

    // Only start elements matter; a c element opens the cell that the following t or v elements
    // fill, found again through ref.
    void readSheet(const QByteArray& xml)
    {
        QXmlStreamReader x(xml);
        QString ref;
        Cell cell;
        bool inlineText = false;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement())
                continue;
            const auto n = x.name();
            const auto a = x.attributes();
            if (n == u"col") {
                // A col element covers min to max inclusive, each column given the same width and
                // hidden flag.
                for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c) {
                    colWidths[c] = a.value("width").toDouble();
                    if (a.value("hidden") == u"1")
                        hiddenCols.insert(c);
                }
            } else if (n == u"row") {
                const int r = a.value("r").toInt();
                if (a.value("hidden") == u"1")
                    hiddenRows.insert(r);
                if (a.value("customHeight") == u"1")
                    rowHeights[r] = a.value("ht").toDouble();
            } else if (n == u"c") {
                ref = a.value("r").toString();
                cell = Cell();
                cell.style = a.value("s").toInt();
                // Stays set until the next c, so t elements are gathered only into an
                // inline-string cell.
                inlineText = a.value("t") == u"inlineStr";
                cell.isString = a.value("t") == u"s" || inlineText;
                cells.insert(ref, cell);
            } else if (n == u"t" && inlineText) {
                cells[ref].value += x.readElementText();
            } else if (n == u"v") {
                const QString v = x.readElementText();
                Cell& c = cells[ref];
                // For a shared-string cell v is an index into m_strings, and an index out of range
                // gives an empty text; other cells keep v as written, so a number stays text such
                // as "1234.5".
                c.value = c.isString ? m_strings.value(v.toInt()) : v;
            } else if (n == u"mergeCell") {
                merges << a.value("ref").toString();
            } else if (n == u"sheetProtection") {
                // Any sheetProtection element counts, whatever its attributes.
                protectedSheet = true;
            }
        }
    }
};
