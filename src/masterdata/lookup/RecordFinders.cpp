/*
 * Resolves a search word to one master record through the kind's picker, and offers registration
 * in the kind's edit dialog when nothing matches. Each public finder funnels into findKind, which
 * runs FindInSelForm; only its true result, meaning no match with addNew on, leads on to the
 * yes/no question and then registerNew. Key and display text come out of the joined result string
 * through SplitCodeName, and the picker and dialog are destroyed before the caller sees the
 * result. Message texts take the kind's word from KindInfo.
 */
#include "masterdata/lookup/RecordFinders.h"

#include "core/Messages.h"
#include "core/forms/FormHelpers.h"
#include "masterdata/kinds/MasterEditDialog.h"
#include "masterdata/kinds/MasterPicker.h"

#include <QApplication>

#include <memory>

namespace {
const QString LineBreak = QStringLiteral("\r\n");

QString searchTitle(const RecordKindInfo& info)
{
    return info.word + QStringLiteral(" 검색");
}

// The window that pickers and dialogs opened from here are modal over.
QWidget* ownerFor(QWidget* anchor)
{
    // With no anchor, the application's active window becomes the owner, so the picker is still
    // modal over whatever window the user is working in.
    return anchor ? anchor->window() : QApplication::activeWindow();
}

void tellNothingRegistered(const RecordKindInfo& info, const QString& word)
{
    // An empty word searched every record, so the message says none are registered at all rather
    // than naming the searched word.
    const QString text = word.isEmpty()
        ? QStringLiteral("등록된 ") + info.word + QStringLiteral("이(가) 없습니다.")
        : QStringLiteral("검색한 ") + info.word + QStringLiteral("이(가) 등록되어 있지 않습니다.");
    MsgInfo(text, searchTitle(info));
}

bool askRegister(const RecordKindInfo& info, const QString& word)
{
    const QString first = word.isEmpty()
        ? QStringLiteral("등록된 ") + info.word + info.particle + QStringLiteral(" 없습니다.")
        : QStringLiteral("검색한 ") + info.word + info.particle
            + QStringLiteral(" 등록되어 있지 않습니다.");
    return MsgYesNo(first + LineBreak + QStringLiteral("신규 등록하겠습니까?"), searchTitle(info),
                    true) == MsgYes;
}

// The register-new path: the kind's edit dialog for a new record, without an
// opener; the record it added, split into key and display text.
QString registerNew(RecordKind kind, const QString& word, QString& key, QWidget* anchor,
                    int align)
{
    // A kind with no edit dialog gives null, and the path then returns empty text.
    std::unique_ptr<MasterEditDialog> dialog(CreateEditDialog(kind, ownerFor(anchor)));
    if (!dialog)
        return QString();
    dialog->SetFormMode(1, nullptr, word);
    MoveFormNearControl(dialog.get(), anchor, align, 3, 0, 0);
    dialog->exec();
    // The added record is copied out before the dialog is destroyed on the next line.
    const QString added = dialog->AddedRec();
    dialog.reset();
    QString display;
    // When the added record cannot be split into key and display text, empty text is returned.
    if (!SplitCodeName(added, key, display))
        return QString();
    return display;
}

QString findKind(RecordKind kind, const QString& word, QString& key, QWidget* anchor, int align,
                 bool addNew)
{
    QString display;
    // False means the search has already finished, with or without a choice, so the picker's
    // display text, which may be empty, is final.
    if (!FindInSelForm(kind, word, key, display, anchor, align, addNew))
        return display;
    // Declining leaves key empty, because FindInSelForm cleared it before searching.
    if (!askRegister(KindInfo(kind), word))
        return QString();
    return registerNew(kind, word, key, anchor, align);
}
}

bool FindInSelForm(RecordKind kind, const QString& word, QString& key, QString& display,
                   QWidget* anchor, int align, bool addNew)
{
    // Clearing the key first means every early return below reports that nothing was chosen.
    key.clear();
    std::unique_ptr<MasterPicker> picker(CreatePicker(kind, ownerFor(anchor)));
    if (!picker)
        return false;
    const long n = picker->FindRecords(word);
    // For example, one match is taken straight from the picker's result without showing it, three
    // matches open the picker, and a user who closes it without choosing leaves both outputs
    // untouched.
    if (n != 0) {
        if (n >= 2) {
            MoveFormNearControl(picker.get(), anchor, align, 3, 0, 0);
            picker->exec();
        }
        const QString result = picker->Result();
        picker.reset();
        QString chosenKey, chosenDisplay;
        if (SplitCodeName(result, chosenKey, chosenDisplay)) {
            key = chosenKey;
            display = chosenDisplay;
        }
        return false;
    }
    // The picker is destroyed before any message box or registration dialog appears.
    picker.reset();
    if (addNew)
        return true;
    tellNothingRegistered(KindInfo(kind), word);
    return false;
}

QString FindCar(const QString& word, QString& key, QWidget* anchor, int align, bool addNew)
{
    return findKind(RecordKind::Vehicle, word, key, anchor, align, addNew);
}

QString FindRute(const QString& word, QString& key, QWidget* anchor, int align, bool addNew)
{
    return findKind(RecordKind::Route, word, key, anchor, align, addNew);
}

QString FindDriv(const QString& word, QString& key, QWidget* anchor, int align, bool addNew)
{
    return findKind(RecordKind::Driver, word, key, anchor, align, addNew);
}

QString FindStop(const QString& word, QString& key, QWidget* anchor, int align, bool addNew)
{
    return findKind(RecordKind::Stop, word, key, anchor, align, addNew);
}

QString FindUser(const QString&, QString&, QWidget*, int, bool)
{
    return QString();
}

QString FindByKind(RecordKind kind, const QString& word, QString& key, QWidget* anchor, int align,
                   bool addNew)
{
    // User is routed on its own; RegisterPickers in MasterSelForm.cpp registers no User picker, so
    // findKind is never reached for it.
    if (kind == RecordKind::User)
        return FindUser(word, key, anchor, align, addNew);
    return findKind(kind, word, key, anchor, align, addNew);
}
