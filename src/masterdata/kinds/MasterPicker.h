#pragma once

#include "masterdata/kinds/RecordKinds.h"

#include <QDialog>
#include <QString>

// What the record finders use of a picker: built by its kind's factory with
// an empty Result, FindRecords, shown modally (exec) only when more than one
// record is listed, Result read, then deleted.
class MasterPicker : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    virtual RecordKind kind() const = 0;
    // Lists the open records that match the word (all for an empty word) and
    // returns their number, -1 after a failed query; with exactly one the
    // Result is that record at once.
    virtual long FindRecords(const QString& sFWord) = 0;
    // The chosen record's key string, or empty.
    virtual QString Result() const = 0;
};
