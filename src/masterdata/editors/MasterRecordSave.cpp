/*
 * Implements the windowless save sequence of a master-data kind. save walks the kind's steps in
 * their listed order; each step either passes or returns an outcome naming where the focus goes,
 * and only when every step passes does it build and run an INSERT (mode 1) or an UPDATE (any other
 * mode) from the kind's column list. read fills EditValues from the row of a key, and checkKeyBox
 * tests a typed key when the key box is left. Every member reads the kind through a reference held
 * for the object's life, so the kind must outlive it.
 */
#include "masterdata/editors/MasterRecordSave.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/db/DataAccess.h"
#include "core/forms/FormHelpers.h"
#include "platform/Settings.h"

#include <QStringList>

namespace {
// Puts a key or name in corner brackets so that the duplicate messages set the value apart from
// the kind's message text.
QString quoted(const QString& text)
{
    return QStringLiteral("『") + text + QStringLiteral("』");
}

// The exclusion clause of the name test in mode 2, so that saving a record with its own unchanged
// name is not counted as a duplicate; the key goes through SQLText before it is placed between
// quotes.
QString codeKeyCondition(const QString& key)
{
    return QStringLiteral("code<>'") + SQLText(key) + QLatin1Char('\'');
}
}

// Fills the key box with a generated key and reports whether one came back. A prefix kind hands
// the generator the typed box as the prefix; any other kind takes the next code of the code
// column, and a result longer than keyWidth (a five-character code for a width of 4) is refused
// with a message and emptied.
bool MasterRecordSave::drawKey(EditValues& v) const
{
    QString key;
    if (m_kind.keyDrawing == KeyDrawing::PrefixCode) {
        // The generator tells the user itself when the codes are used up.
        key = GetNextPrefixCode(m_kind.table, QStringLiteral("code"), m_kind.keyWidth,
                                v.box(EditBox::Key));
    } else {
        key = GetNextCode(m_kind.table, QStringLiteral("code"), m_kind.keyWidth);
        if (key.size() > m_kind.keyWidth) {
            MsgInfo(QStringLiteral("해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다.(")
                    + m_kind.table + QStringLiteral(".code)"));
            key.clear();
        }
    }
    // The box is written even when the draw failed, so a failed draw leaves it empty rather than
    // holding what was typed.
    v.boxes[EditBox::Key] = key;
    return !key.isEmpty();
}

// True, after telling the user, when the key box's value already exists in the code column; the
// message puts the quoted key before the kind's duplicate-key text.
bool MasterRecordSave::keyTaken(const EditValues& v) const
{
    const QString key = v.box(EditBox::Key);
    if (!IsDupValue(m_kind.table, QStringLiteral("code"), key))
        return false;
    MsgInfo(quoted(key) + m_kind.dupKeyText);
    return true;
}

// The first failing step returns an outcome with saved false and its focus target, so nothing is
// written until every check of the kind has passed.
SaveOutcome MasterRecordSave::save(EditValues& v) const
{
    SaveOutcome out;
    // Mode 1 is new; any other mode is treated as an edit of the row whose code is in the key box.
    const bool isNew = v.mode == 1;
    try {
        for (SaveStep step : m_kind.steps) {
            switch (step) {
            // An empty name box takes the key, so the row is never written without that value; the
            // step only helps when it comes before RequireName in the kind's list.
            case SaveStep::CarnoFromKey:
                if (v.box(m_kind.nameBox).isEmpty())
                    v.boxes[m_kind.nameBox] = v.box(EditBox::Key);
                break;
            case SaveStep::DrawKey:
                // A prefix kind goes on to the key's required test, which
                // follows the generator's own message.
                if (isNew && v.autoCode && !drawKey(v)
                    && m_kind.keyDrawing == KeyDrawing::NextCode)
                    return out;
                break;
            case SaveStep::RequireName:
                // A true result from CheckRequiredText stops the save with the focus on the name
                // box.
                if (CheckRequiredText(v.box(m_kind.nameBox), m_kind.nameCaption)) {
                    out.focus = m_kind.nameBox;
                    return out;
                }
                break;
            case SaveStep::RequireKey:
                // The key is required for every new record, and in an edit only for kinds that set
                // keyRequiredInEdit.
                if ((isNew || m_kind.keyRequiredInEdit)
                    && CheckRequiredText(v.box(EditBox::Key), m_kind.keyCaption)) {
                    out.focus = EditBox::Key;
                    return out;
                }
                break;
            case SaveStep::RequireLookup:
                // The lookup code is the one copied from the driver box; the focus goes to that
                // box rather than a numbered one.
                if (v.lookupCode.isEmpty()) {
                    MsgInfo(QStringLiteral("운전자는 필수 입력 사항입니다."), QStringLiteral("필수입력"));
                    out.focus = EditFocus::Lookup;
                    return out;
                }
                break;
            case SaveStep::DupName: {
                const QString name = v.box(m_kind.nameBox);
                // A new record is compared with every row; an edit leaves out its own code.
                const QString except = isNew ? QString() : codeKeyCondition(v.box(EditBox::Key));
                // columnOfBox gives an empty column name when no box of the kind has the name
                // box's index.
                if (IsDupValue(m_kind.table, columnOfBox(m_kind.nameBox), name, except)) {
                    MsgInfo(quoted(name) + m_kind.dupNameText);
                    out.focus = m_kind.nameBox;
                    return out;
                }
                break;
            }
            case SaveStep::DupKey:
                // Only a new record is tested, since an edit keeps its key fixed; some kinds leave
                // the focus where it is after the message.
                if (isNew && keyTaken(v)) {
                    out.focus = m_kind.dupKeyFocusesKey ? EditBox::Key : EditFocus::None;
                    return out;
                }
                break;
            }
        }
    } catch (const AppError& e) {
        // The error is shown under btnSave_Click and the form's name; the outcome stays unsaved
        // with no focus target.
        ShowUnexpectedError(e, QStringLiteral("btnSave_Click"), OwnerKind::Form, m_kind.formName);
        return out;
    }

    const long rows = isNew ? ExecSQL(insertStatement(), insertParams(v))
                            : ExecSQL(updateStatement(), updateParams(v));
    // Zero rows counts as failure too: an UPDATE whose code matches no row writes nothing, and the
    // user gets the nothing-changed-or-failed message.
    if (rows <= 0) {
        MsgInfo(QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
        return out;
    }
    out.saved = true;
    if (isNew)
        out.addedRec = v.box(EditBox::Key) + QChar(u'\0') + v.box(m_kind.nameBox);
    return out;
}

QString MasterRecordSave::columnOfBox(int index) const
{
    // A linear search of the kind's boxes; empty when no box has the index.
    for (const EditBoxSpec& b : m_kind.boxes)
        if (b.index == index)
            return b.column;
    return QString();
}

QVariant MasterRecordSave::columnValue(const EditColumn& c, const EditValues& v) const
{
    // The value bound for one column by its source: a box's text, app().gUserCode for the writer,
    // an empty string, 1 or 0 for the hidden flag, or the lookup code; any other source gives a
    // null QVariant.
    switch (c.source) {
    case EditColumn::Box:
        return v.box(c.box);
    case EditColumn::Writer:
        return app().gUserCode;
    case EditColumn::Empty:
        return QString();
    case EditColumn::Hidden:
        return v.hidden ? 1 : 0;
    case EditColumn::LookupCode:
        return v.lookupCode;
    }
    return QVariant();
}

QString MasterRecordSave::insertStatement() const
{
    QStringList names, marks;
    // Every column gets one placeholder, and insertParams binds values walking the same list, so
    // names and values line up by position.
    for (const EditColumn& c : m_kind.columns) {
        names << c.column;
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO ") + m_kind.table + QStringLiteral(" (")
           + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
           + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

SqlParams MasterRecordSave::insertParams(const EditValues& v) const
{
    SqlParams p;
    for (const EditColumn& c : m_kind.columns)
        p << columnValue(c, v);
    return p;
}

QString MasterRecordSave::updateStatement() const
{
    QStringList sets;
    // Only columns marked updated are set, so any other column is written by INSERT alone; the
    // last placeholder is the WHERE key, which updateParams appends after the set values.
    for (const EditColumn& c : m_kind.columns)
        if (c.updated)
            sets << c.column + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE ") + m_kind.table + QStringLiteral(" SET ")
           + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE code = ?");
}

SqlParams MasterRecordSave::updateParams(const EditValues& v) const
{
    SqlParams p;
    for (const EditColumn& c : m_kind.columns)
        if (c.updated)
            p << columnValue(c, v);
    p << v.box(EditBox::Key);
    return p;
}

bool MasterRecordSave::read(const QString& key, EditValues& v) const
{
    Recordset rs;
    // A row count of zero or less closes the recordset and returns before anything in v changes.
    if (OpenRecordset(rs, QStringLiteral("SELECT * FROM ") + m_kind.table
                              + QStringLiteral(" WHERE code = ?"),
                      SqlParams{key})
        <= 0) {
        CloseAdoObject(rs);
        return false;
    }
    for (const EditBoxSpec& b : m_kind.boxes)
        v.boxes[b.index] = rs.field(b.column).toString();
    // Only a stored 1 counts as closed; any other value leaves the box unticked.
    v.hidden = rs.field(QStringLiteral("hidden")).toInt() == 1;
    if (m_kind.hasLookup)
        v.lookupCode = rs.field(m_kind.lookupColumn).toString();
    CloseAdoObject(rs);
    return true;
}

bool MasterRecordSave::checkKeyBox(EditValues& v) const
{
    // Only mode 1 with auto-code unticked is checked; every other case lets the focus leave.
    if (v.mode != 1 || v.autoCode)
        return true;
    try {
        const QString typed = v.box(EditBox::Key);
        // A prefix kind whose typed text is shorter than keyWidth takes the generator's next code
        // after that prefix, an empty box included; a full-length key is tested for a duplicate.
        if (m_kind.keyDrawing == KeyDrawing::PrefixCode && typed.size() < m_kind.keyWidth) {
            // An empty box or a short prefix becomes the next code after it.
            v.boxes[EditBox::Key] = GetNextPrefixCode(m_kind.table, QStringLiteral("code"),
                                                      m_kind.keyWidth, typed);
            return true;
        }
        return !keyTaken(v);
    } catch (const AppError& e) {
        ShowUnexpectedError(e, QStringLiteral("htField_Validate"), OwnerKind::Form,
                            m_kind.formName);
        // After the error is shown under htField_Validate, the focus is allowed to leave the box.
        return true;
    }
}

bool LoadAutoCodeSetting(const QString& formName)
{
    // A missing entry defaults to "1", so a form whose setting was never saved starts ticked; any
    // stored value other than "1" counts as unticked.
    return app().settings().value(app().gAppTitle, QStringLiteral("Config"),
                                  formName + QStringLiteral("_AutoCode"), QStringLiteral("1"))
           == QLatin1String("1");
}

void SaveAutoCodeSetting(const QString& formName, bool ticked)
{
    app().settings().save(app().gAppTitle, QStringLiteral("Config"),
                          formName + QStringLiteral("_AutoCode"),
                          ticked ? QStringLiteral("1") : QStringLiteral("0"));
}
