#pragma once

#include "masterdata/kinds/RecordKinds.h"

#include <QString>

class QWidget;

// The record finders: resolve a search word to one master record in one call.
// The kind's picker lists the open records that match (all for an empty
// word); it is shown only when more than one does. When none does and
// addNew is on, the user may register the record in the kind's edit dialog.
//
// Each finder returns the chosen record's display text (a route's is
// csname NUL code3) and sets key; nothing chosen gives empty text and an
// empty key. anchor: the control below which the picker and the dialog are
// placed (null: centred on the screen); align: the horizontal alignment of
// MoveFormNearControl (callers pass 2, centred).
QString FindCar(const QString& word, QString& key, QWidget* anchor = nullptr, int align = 2,
                bool addNew = false);
QString FindRute(const QString& word, QString& key, QWidget* anchor = nullptr, int align = 2,
                 bool addNew = false);
QString FindDriv(const QString& word, QString& key, QWidget* anchor = nullptr, int align = 2,
                 bool addNew = false);
QString FindStop(const QString& word, QString& key, QWidget* anchor = nullptr, int align = 2,
                 bool addNew = false);
// Users are never searched: empty text, the key left as it was.
QString FindUser(const QString& word, QString& key, QWidget* anchor = nullptr, int align = 2,
                 bool addNew = false);
// The finder of a kind (a lookup box's FindType).
QString FindByKind(RecordKind kind, const QString& word, QString& key, QWidget* anchor = nullptr,
                   int align = 2, bool addNew = false);

// Runs the kind's picker for the word: key and display set to the chosen
// record (key emptied first). True when nothing matched and addNew is on,
// that is when the caller may offer registration; with addNew off an
// information box says that nothing is registered.
bool FindInSelForm(RecordKind kind, const QString& word, QString& key, QString& display,
                   QWidget* anchor, int align, bool addNew);
