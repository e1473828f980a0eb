#pragma once

#include "core/db/Connection.h"
#include "masterdata/editors/MasterEditKinds.h"

#include <QHash>
#include <QString>

// What an edit dialog holds while the user works: its mode, its check boxes,
// the texts of its boxes by index and the driver box's code. The dialog
// copies its controls into it, the save sequence reads and changes it, and
// the dialog copies changed boxes back.
struct EditValues {
    int mode = 0;               // 1 new, 2 edit
    bool autoCode = true;       // "자동(&A)"
    bool hidden = false;        // "자료종결(숨김)"
    QHash<int, QString> boxes;  // htField(n)
    QString lookupCode;         // the driver box's code
    QString box(int n) const { return boxes.value(n); }
};

struct SaveOutcome {
    bool saved = false;
    int focus = EditFocus::None;   // where the focus goes when the save stopped
    QString addedRec;              // mode 1: key + NUL + display text
};

// The save sequence, the record display and the key box's check of one
// kind, without a window. Messages go through the message service.
class MasterRecordSave {
public:
    explicit MasterRecordSave(const MasterEditKind& kind) : m_kind(kind) {}

    const MasterEditKind& kind() const { return m_kind; }

    // Draws the key when asked, runs the kind's checks in its order and
    // writes the row. Changes the key box (a drawn key) and, for vehicles,
    // the registration number. A failure of the checks' own reading shows
    // the unexpected-error box and stops the save.
    SaveOutcome save(EditValues& v) const;

    // Reads the record of the key into the boxes, the closed flag and the
    // driver code; false when there is no such row (nothing changes).
    // Throws AppError when the row cannot be read.
    bool read(const QString& key, EditValues& v) const;

    // Leaving the key box in mode 1 with "자동(&A)" unticked: a taken key is
    // refused (false: the focus stays); drivers complete a short prefix.
    bool checkKeyBox(EditValues& v) const;

    // The statements of mode 1 and 2 with their values.
    QString insertStatement() const;
    QString updateStatement() const;
    SqlParams insertParams(const EditValues& v) const;
    SqlParams updateParams(const EditValues& v) const;

private:
    bool drawKey(EditValues& v) const;
    bool keyTaken(const EditValues& v) const;
    QString columnOfBox(int index) const;
    QVariant columnValue(const EditColumn& c, const EditValues& v) const;

    const MasterEditKind& m_kind;
};

// "자동(&A)" of a dialog, kept per user under "Config" / form + "_AutoCode";
// missing counts as ticked.
bool LoadAutoCodeSetting(const QString& formName);
void SaveAutoCodeSetting(const QString& formName, bool ticked);
