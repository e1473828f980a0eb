#pragma once

#include <QDate>
#include <QString>

// Page header and footer code strings: "/" starts a code, any other
// character prints as it is.
//   /n new line; /l /c /r the following text left, centred, right;
//   /p page number; /pc page count; // a "/";
//   /fn"name" /fz"size" /fb1 /fb0 /fi.. /fu.. /fk.. font name, size, bold,
//   italic, underline, strikethrough; /fsN keep the font as slot N;
//   /fN use slot N.

// One code or piece of text read from a code string.
struct HFToken {
    enum Kind {
        Text,        // text (a "//" gives the text "/")
        NewLine,
        Left,
        Center,
        Right,
        PageNumber,
        PageCount,
        FontName,    // text: the name
        FontSize,    // number: the size in points
        Bold,        // on
        Italic,
        Underline,
        Strike,
        KeepFont,    // slot
        UseFont,     // slot
        Skipped,     // a code that means nothing here
        BadFontName, // a font name without its closing quote
        BadFontSize,
    };
    Kind kind = Text;
    QString text;
    double number = 0;
    int slot = 0;
    bool on = false;
};

// Reads a code string token by token.
class HFTokenizer {
public:
    explicit HFTokenizer(const QString& code) : m_s(code) {}
    // False at the end of the string.
    bool next(HFToken& token);
    int position() const { return m_pos; }

private:
    bool quoted(HFToken::Kind ok, HFToken::Kind bad, HFToken& token);

    QString m_s;
    int m_pos = 0;
};

// The font a code string gives the text that follows.
struct HFFont {
    QString name = QStringLiteral("굴림체");
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool operator==(const HFFont&) const = default;
};

// Follows the font codes of one code string: name, size, bold, italic,
// underline and strikethrough, and the ten slots a font is kept in.
class HFFontCodes {
public:
    // Takes a font code into `font`; false, and nothing changed, for any
    // other token.
    bool apply(const HFToken& t, HFFont& font);

private:
    HFFont m_slots[10];
    bool m_slotSet[10] = {};
};

// A caller's text written so that it prints as typed: every "/" doubled.
QString EscapeHeaderText(const QString& text);

// The five font slots that the print service writes at the start of its
// page header and footer (title, left part, page line, centre part, date).
QString PrintFontSlots();

// The page header: the title centred in slot 1 on line 1, an empty line 2,
// on line 3 the left part in slot 2 and the centre part centred in slot 4.
// The three texts print as given.
QString BuildPageHeader(const QString& title, const QString& headLeft, const QString& headCenter);

// The page footer: the footer text (lines joined by CR LF) and, with
// pageLine, a line with "Page:n/N" at the left and the print date at the right.
QString BuildPageFooter(bool pageLine, const QString& footText, const QDate& printDate);
