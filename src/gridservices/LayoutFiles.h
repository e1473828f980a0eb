#pragma once

#include <QString>

class QWidget;
class GridView;
class GridStore;
class IniFile;

// Layout files FormIni/<window name><suffix>.ini in the application folder:
// a window's place, size and state, and its grids' column widths, font size
// and row height. Window geometry is stored in twips.

// The layout file of a window name (with suffix).
QString FormIniPath(const QString& formName);

// Restores the window and every grid on it from its file, when there is one.
void LoadFormIni(QWidget* form, bool positionOnly, const QString& suffix);
// Restores one grid (named by its object name) from a layout file.
void LoadSpreadIni(GridView& grid, const QString& filePath);
// The same without a widget: the grid's sections are named after gridName.
void LoadSpreadIni(GridStore& grid, const QString& gridName, const IniFile& file);
// Stores the current width of one column (nothing while the grid is hidden).
void SaveSpreadColWidth(QWidget* form, GridView& grid, int col, const QString& suffix);
// Stores the window's state and, unless maximised, its place and size.
void SaveFormIni(QWidget* form, const QString& suffix);
// Stores one key of the grid's "_General" section, exactly as given.
void SaveSpreadIni_Gn(QWidget* form, GridView& grid, const QString& key, const QString& value,
                      const QString& suffix);
// Deletes the layout file of the name; the folder stays.
void DelFormIni(const QString& name);

// A layout value as the window reads it: its first 9 characters, trimmed.
QString FormIniValue(const IniFile& file, const QString& section, const QString& key);
// The number at the start of a text (0 when it does not start with one).
double LeadingNumber(const QString& text);
// True when the whole text reads as a finite number ("inf" and "nan" do not).
bool IsNumericText(const QString& text);
