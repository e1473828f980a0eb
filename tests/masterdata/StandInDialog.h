#pragma once

#include "masterdata/kinds/MasterEditDialog.h"

#include <QCheckBox>
#include <QMap>
#include <QPointer>

// An edit dialog that stands in for a kind's real one: it remembers how it
// was opened, and save() does what a successful save does (added record in
// mode 1, the opener's save callback, close unless continuing).
class StandInDialog : public MasterEditDialog {
public:
    StandInDialog(RecordKind kind, QWidget* parent = nullptr)
        : MasterEditDialog(parent), m_kind(kind), m_continue(new QCheckBox(this))
    {
        m_continue->setVisible(false);
    }

    RecordKind kind() const override { return m_kind; }
    void SetFormMode(int mode, QWidget* opener, const QString& param) override
    {
        m_mode = mode;
        m_opener = opener;
        m_param = param;
        ++setFormModeCalls;
    }
    QString AddedRec() const override { return m_added; }
    QCheckBox* chkContinueAdd() const override { return m_continue; }
    QString FieldText(int n) const override { return fields.value(n); }
    bool HiddenChecked() const override { return hidden; }
    long RouteSn() const override { return sn; }
    QString RouteCode3() const override { return code3; }

    // Saves the record whose fields are set: key field 0, display field 1
    // (routes: sn, field 1 and code3).
    void save()
    {
        if (m_mode == 1)
            m_added = m_kind == RecordKind::Route ? MakeRouteKey(sn, fields.value(1), code3)
                                                  : MakeRecordKey(fields.value(0), fields.value(1));
        SyncUpdate(m_opener, this, m_mode);
        if (!m_continue->isChecked())
            accept();
    }

    int mode() const { return m_mode; }
    QWidget* opener() const { return m_opener; }
    QString param() const { return m_param; }

    QMap<int, QString> fields;
    bool hidden = false;
    long sn = 0;
    QString code3;
    int setFormModeCalls = 0;

private:
    RecordKind m_kind;
    QCheckBox* m_continue;
    int m_mode = 0;
    QPointer<QWidget> m_opener;
    QString m_param;
    QString m_added;
};
