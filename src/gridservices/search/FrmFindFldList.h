#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The search-field chooser of a picker ("검색범위 선택"): which fields the
// search word is matched against, and with which operator each. The picker
// registers its fields, reads the user's stored choice, shows the chooser
// modally on demand and asks it for the condition. Ticks and operators the
// user changes while it is shown are stored at once per user under
// "Config" / ParentName + "_" + index (and + "_OP").
class FrmFindFldList : public QDialog {
    Q_OBJECT
public:
    explicit FrmFindFldList(QWidget* parent = nullptr);

    // The picker's window name, the prefix of the stored keys.
    void setParentName(const QString& name) { m_parentName = name; }
    QString parentName() const { return m_parentName; }

    // Appends a field: its caption, one column or several separated by
    // commas, and its default operator code.
    void AddFItem(const QString& caption, const QString& fieldName, const QString& opsql);
    // Ticks the field when the user has stored no tick for it yet.
    void SelDefFItem(int index);
    // Applies the stored ticks ("1" ticks, anything else leaves the field as
    // it is) and operators (one of the four codes).
    void ReadSetting();
    int SelCount() const;
    // The ticked fields' conditions for the word, joined by " OR "; empty
    // when no field is ticked.
    QString GetSQL(const QString& sFindWd) const;

    int fieldCount() const { return int(m_fields.size()); }
    bool isTicked(int index) const;
    QString opCode(int index) const { return m_ops.value(index); }

    QCheckBox* chkAll = nullptr;
    QPushButton* btnClose = nullptr;
    QListWidget* lstFindFld = nullptr;
    QComboBox* cmbFindOP = nullptr;

protected:
    bool event(QEvent* e) override;

private:
    void showCurrentOp();
    void onItemChanged(QListWidgetItem* item);
    void onOpChosen(int index);
    void onAllClicked(bool checked);
    QString key(int index) const;
    void store(const QString& key, const QString& value) const;

    QString m_parentName;
    QStringList m_fields;   // column or columns of each field
    QStringList m_ops;      // operator code of each field
    int m_quiet = 0;        // programmatic changes are not stored
};
