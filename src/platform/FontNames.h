#pragma once

#include <QString>

// The Windows font names that windows and print codes ask for stand for
// installed Korean fonts (fonts-nanum), so that screens and pages look the
// same on every machine. Any other name is kept as it is; an empty one is
// the plain Korean font.
QString installedFontFamily(const QString& windowsName);
// Lets every QFont that names a Windows font find its stand-in.
void installFontSubstitutes();
