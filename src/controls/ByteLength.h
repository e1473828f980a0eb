#pragma once

#include <QString>

// Lengths counted the way the Korean code page (cp949) stores a text: one
// byte for each ASCII character, two for a Hangul syllable or any other
// double-byte character. A character the code page cannot hold is stored as
// "?" and counts one.
int cp949Length(QChar c);
int cp949ByteLength(const QString& text);
// The longest start of the text that fits in maxBytes; a double-byte
// character that would be split is dropped whole.
QString cp949Left(const QString& text, int maxBytes);
