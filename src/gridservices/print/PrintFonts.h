#pragma once

#include <QFont>
#include <QString>

// The Windows font names that windows and code strings ask for stand for
// installed Korean fonts, so that pages look the same on every machine.
// Any other name is used as it is.
QString printFontFamily(const QString& windowsName);

// A font of the given name and size for printing: hinting off, so that text
// measures the same at every resolution.
QFont printFont(const QString& windowsName, double points, bool bold = false,
                bool italic = false, bool underline = false, bool strike = false);
