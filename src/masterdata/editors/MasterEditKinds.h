#pragma once

#include <QList>
#include <QString>

// What the stop, driver and vehicle edit dialogs differ in: their boxes,
// the order of their checks, their messages and their statements. One
// dialog design and one save sequence read these tables.

// Box indexes of the control array htField that every kind shares.
namespace EditBox {
constexpr int Key = 0;
constexpr int Memo = 13;
}

// Where the focus goes after a check: a box index, or one of these.
namespace EditFocus {
constexpr int None = -1;     // the focus does not move
constexpr int Lookup = -2;   // the driver lookup box
}

// One edit box.
struct EditBoxSpec {
    int index = 0;              // htField(index)
    QString caption;            // of its caption panel; "*" marks a required entry
    int maxLength = 0;          // bytes of the Korean code page; 0 no limit
    QString column;             // the table column it shows and writes
    int acceptType = 0;         // HCText::Kind
    int imeMode = 10;           // HCText::Ime
    bool tabStop = true;        // the first address line is filled by the lookup
    int row = 0;                // layout: row from the top
    bool right = false;         // layout: the right half of its row
};

// The steps of the save sequence, in the order a kind lists them.
enum class SaveStep {
    CarnoFromKey,    // an empty registration number takes the key box's text
    DrawKey,         // mode 1 with "자동(&A)" ticked: the key is drawn
    RequireName,     // the name box is required
    RequireKey,      // the key is required (mode 1, or every mode when the kind says so)
    RequireLookup,   // the driver box must hold a driver
    DupName,         // no other record with the same name
    DupKey,          // mode 1: no record with the same key
};

// A value written by the INSERT or UPDATE.
struct EditColumn {
    enum Source { Box, Writer, Empty, Hidden, LookupCode };
    QString column;
    Source source = Box;
    int box = 0;                // for Source::Box
    bool updated = true;        // also set by the UPDATE of mode 2
};

enum class KeyDrawing {
    NextCode,      // the largest all-digit code of the key's width, plus one
    PrefixCode,    // the next code after the typed prefix (completes a prefix too)
};

struct MasterEditKind {
    QString formName;           // "FBStop_save"
    QString designCaption;      // "정류장 추가, 수정"
    QString word;               // "정류장": "정류장 - 『신규입력』"
    QString table;
    int keyWidth = 0;
    KeyDrawing keyDrawing = KeyDrawing::NextCode;
    int widthTwips = 0, heightTwips = 0;
    QList<EditBoxSpec> boxes;   // in Tab order
    QList<SaveStep> steps;
    bool keyRequiredInEdit = false;
    QString keyCaption;         // of the required message: "코드"
    QString nameCaption;        // "성명" (RequireName)
    int nameBox = 1;            // the name (DupName, RequireName) and the display text of AddedRec
    int paramBox = -1;          // mode 1's param goes here; -1 not used
    int firstDataBox = 1;       // the focus when the key box is locked
    QString dupKeyText;         // follows "『" + code + "』"
    bool dupKeyFocusesKey = true;
    QString dupNameText;        // follows "『" + name + "』"
    QString lockedKeyNotice;
    QList<EditColumn> columns;  // in INSERT order; the key is always first
    bool hasLookup = false;     // the vehicle's driver box
    QString lookupCaption;
    QString lookupColumn;
    int lookupRow = 0;
    int hiddenRow = 0;          // the row of "자료종결(숨김)"
    bool hasZipcode = false;    // the driver's postal-code lookup
};

namespace EditKinds {
const MasterEditKind& stop();
const MasterEditKind& driver();
const MasterEditKind& vehicle();
// Driver boxes that the postal-code lookup uses.
constexpr int ZipBox = 10, Addr1Box = 11, Addr2Box = 12;
}
