/*
 * Keeps the fixed data of the five record kinds and two factory slots per kind, one for edit
 * dialogs and one for pickers, indexed by the kind's integer value. Registration fills a slot and
 * creation calls it when set, while the key string helpers join and split keys and display texts
 * at NUL characters.
 */
#include "masterdata/kinds/RecordKinds.h"

#include "masterdata/kinds/MasterEditDialog.h"
#include "masterdata/kinds/MasterPicker.h"


namespace {
const QChar Nul(u'\0');

const RecordKindInfo& infoAt(int i)
{
    // The rows must stay in enum order (Driver 0, User 1, Vehicle 2, Route 3, Stop 4), because
    // KindInfo indexes the table by the kind's value.
    static const RecordKindInfo table[] = {
        {RecordKind::Driver, QStringLiteral("운전자"), QStringLiteral("가"),
         QStringLiteral("FBDriv_sel"), QStringLiteral("FBDriv_save"),
         QStringLiteral("SyncUpdateDriv")},
        {RecordKind::User, QString(), QString(), QString(), QStringLiteral("FBUser_save"),
         QStringLiteral("SyncUpdateUser")},
        {RecordKind::Vehicle, QStringLiteral("차량"), QStringLiteral("이"),
         QStringLiteral("FBCar_sel"), QStringLiteral("FBCar_save"),
         QStringLiteral("SyncUpdateCar")},
        {RecordKind::Route, QStringLiteral("코스노선"), QStringLiteral("이"),
         QStringLiteral("FBRute_sel"), QStringLiteral("FBRute_save"),
         QStringLiteral("SyncUpdateRute")},
        {RecordKind::Stop, QStringLiteral("정류장"), QStringLiteral("이"),
         QStringLiteral("FBStop_sel"), QStringLiteral("FBStop_save"),
         QStringLiteral("SyncUpdateStop")},
    };
    return table[i];
}

// The slot arrays and KindFromFindType both rely on this matching the number of RecordKind values.
constexpr int KindCount = 5;

EditDialogFactory& editFactory(RecordKind kind)
{
    // A function-local static is built on first use, so a kind can be registered from any start-up
    // code; every slot starts empty.
    static EditDialogFactory factories[KindCount];
    return factories[int(kind)];
}

PickerFactory& pickerFactory(RecordKind kind)
{
    static PickerFactory factories[KindCount];
    return factories[int(kind)];
}
}

const RecordKindInfo& KindInfo(RecordKind kind)
{
    return infoAt(int(kind));
}

std::optional<RecordKind> KindFromFindType(int findType)
{
    if (findType < 0 || findType >= KindCount)
        return std::nullopt;
    return RecordKind(findType);
}

void RegisterEditDialog(RecordKind kind, EditDialogFactory factory)
{
    editFactory(kind) = std::move(factory);
}

void RegisterPicker(RecordKind kind, PickerFactory factory)
{
    pickerFactory(kind) = std::move(factory);
}

bool HasEditDialog(RecordKind kind)
{
    return bool(editFactory(kind));
}

bool HasPicker(RecordKind kind)
{
    return bool(pickerFactory(kind));
}

MasterEditDialog* CreateEditDialog(RecordKind kind, QWidget* parent)
{
    const EditDialogFactory& f = editFactory(kind);
    // An unregistered kind gives null instead of calling an empty std::function, which would throw
    // std::bad_function_call.
    return f ? f(parent) : nullptr;
}

MasterPicker* CreatePicker(RecordKind kind, QWidget* parent)
{
    const PickerFactory& f = pickerFactory(kind);
    return f ? f(parent) : nullptr;
}

QString MakeRecordKey(const QString& key, const QString& display)
{
    return key + Nul + display;
}

QString MakeRouteKey(long sn, const QString& csname, const QString& code3)
{
    // Sn 17, name East Loop and code3 E1 give 17, NUL, East Loop, NUL, E1; SplitCodeName then
    // yields key 17 and the display East Loop, NUL, E1.
    return QString::number(sn) + Nul + csname + Nul + code3;
}

bool SplitCodeName(const QString& codeName, QString& key, QString& display)
{
    const qsizetype at = codeName.indexOf(Nul);
    // Rejects both a missing NUL (-1) and one at position 0, which would leave the key empty.
    if (at < 1)
        return false;
    key = codeName.left(at);
    display = codeName.mid(at + 1);
    return true;
}

QString DisplayName(const QString& display)
{
    const qsizetype at = display.indexOf(Nul);
    // A display text without a NUL is shown whole.
    return at < 0 ? display : display.left(at);
}

QString DisplayExtra(const QString& display)
{
    const qsizetype at = display.indexOf(Nul);
    return at < 0 ? QString() : display.mid(at + 1);
}
