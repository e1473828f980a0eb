#pragma once

// The five kinds of master record and where their windows meet.
//
// Lookup boxes, record finders, pickers, list windows and edit dialogs never
// include one another's headers to reach a kind's window: they go through
// this registry. A kind's edit dialog plugs in like this:
//
//   1. Derive the dialog from MasterEditDialog (MasterEditDialog.h) and
//      implement its members (SetFormMode, AddedRec, FieldText, ...).
//   2. After each successful save, call SyncUpdate(opener, this, mode): it
//      calls the opener's SyncUpdateStop/Driv/Car/Rute/User, when the opener
//      implements MasterSyncTarget.
//   3. In the registration function called at start (RegisterMasterDataForms),
//      register a factory:
//        RegisterEditDialog(RecordKind::Stop,
//                           [](QWidget* parent) { return new FBStop_save(parent); });
//
// Whoever needs the dialog then calls CreateEditDialog(kind, parent), which
// gives null while no dialog is registered for the kind, calls SetFormMode
// with itself as the opener, and shows it with exec(). A window that opens
// dialogs and keeps a list derives from MasterSyncTarget and overrides the
// callback of its kind (SyncUpdateAny for every kind). Pickers register
// themselves the same way (RegisterPicker / CreatePicker, MasterPicker.h).

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class MasterEditDialog;
class MasterPicker;

// The values are the lookup box's FindType.
enum class RecordKind { Driver = 0, User = 1, Vehicle = 2, Route = 3, Stop = 4 };

inline constexpr RecordKind AllRecordKinds[] = {RecordKind::Driver, RecordKind::User,
                                                RecordKind::Vehicle, RecordKind::Route,
                                                RecordKind::Stop};

// The fixed data of a kind.
struct RecordKindInfo {
    RecordKind kind;
    QString word;       // in titles and messages: "정류장"; empty for users
    QString particle;   // of the registration question: "이" or "가"
    QString pickerName; // window name of the picker: "FBStop_sel"; empty for users
    QString editName;   // window name of the edit dialog: "FBStop_save"
    QString syncName;   // the opener's save callback: "SyncUpdateStop"
};

const RecordKindInfo& KindInfo(RecordKind kind);
// The kind of a lookup box's FindType; none for a value outside 0 to 4.
std::optional<RecordKind> KindFromFindType(int findType);

// Factories. A factory builds a new window with the given parent (which may
// be null); the caller owns it, shows it modally and deletes it. Registering
// an empty factory removes the kind's entry.
using EditDialogFactory = std::function<MasterEditDialog*(QWidget* parent)>;
using PickerFactory = std::function<MasterPicker*(QWidget* parent)>;

void RegisterEditDialog(RecordKind kind, EditDialogFactory factory);
void RegisterPicker(RecordKind kind, PickerFactory factory);
bool HasEditDialog(RecordKind kind);
bool HasPicker(RecordKind kind);
// A new window of the kind, or null when none is registered.
MasterEditDialog* CreateEditDialog(RecordKind kind, QWidget* parent = nullptr);
MasterPicker* CreatePicker(RecordKind kind, QWidget* parent = nullptr);

// Record key strings: the key, one NUL character, then the display text; a
// route's display text is its name, a NUL and its display code:
// sn NUL csname NUL code3. Empty means nothing was chosen.
QString MakeRecordKey(const QString& key, const QString& display);
QString MakeRouteKey(long sn, const QString& csname, const QString& code3);

// Splits a record key string at its first NUL: true, with key and display set,
// when the NUL follows at least one character; otherwise false and both keep
// their values.
bool SplitCodeName(const QString& codeName, QString& key, QString& display);

// The part of a display text a box shows: the text up to its first NUL
// (a route's name without its display code).
QString DisplayName(const QString& display);
// What follows the first NUL of a display text (a route's code3), or empty.
QString DisplayExtra(const QString& display);
