/*
 * Implements the field chooser. m_fields and m_ops are parallel lists indexed like the list
 * widget's rows, and AddFItem appends to both together. ReadSetting and SelDefFItem set ticks
 * under m_quiet so they are not written back, while user changes made while the dialog is visible
 * go straight to the settings under the app title and "Config". GetSQL joins the ticked rows'
 * conditions with OR. The combo shows the current row's operator whenever the row changes, is
 * clicked or the window is activated.
 */
#include "platform/Twips.h"
#include "gridservices/search/FrmFindFldList.h"

#include "core/AppContext.h"
#include "core/text/TextHelpers.h"
#include "gridservices/search/SearchConditions.h"
#include "gridservices/search/FindOpCombo.h"
#include "platform/Settings.h"
#include "platform/grid/GridUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QListWidget>
#include <QPushButton>

namespace {
const QString kConfig = QStringLiteral("Config");
}

FrmFindFldList::FrmFindFldList(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmFindFldList"));
    setWindowTitle(QStringLiteral("검색범위 선택"));
    // The layout is given in twips and converted to pixels.
    setFixedSize(twipsToPixelsX(2535), twipsToPixelsY(3495));

    chkAll = new QCheckBox(QStringLiteral("전체(&A)"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    chkAll->setGeometry(twipsRect(90, 158, 1050, 195));

    btnClose = new QPushButton(QStringLiteral("닫기 &C   "), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(twipsRect(1350, 45, 1125, 375));
    btnClose->setAutoDefault(false);

    lstFindFld = new QListWidget(this);
    lstFindFld->setObjectName(QStringLiteral("lstFindFld"));
    lstFindFld->setGeometry(twipsRect(23, 450, 2445, 2580));

    cmbFindOP = new QComboBox(this);
    cmbFindOP->setObjectName(QStringLiteral("cmbFindOP"));
    cmbFindOP->setGeometry(twipsRect(30, 3105, 2445, 300));
    cmbFindOP->setToolTip(QStringLiteral("검색연산(Ctrl+F3)"));
    FillFindOpCombo(cmbFindOP, 0);

    // Close only hides the dialog, so its fields and ticks remain for the next time it is shown.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::hide);
    connect(chkAll, &QCheckBox::clicked, this, &FrmFindFldList::onAllClicked);
    connect(lstFindFld, &QListWidget::itemChanged, this, &FrmFindFldList::onItemChanged);
    connect(lstFindFld, &QListWidget::currentRowChanged, this, &FrmFindFldList::showCurrentOp);
    connect(lstFindFld, &QListWidget::itemClicked, this, &FrmFindFldList::showCurrentOp);
    // activated fires only on a user choice, not on setCurrentIndex in showCurrentOp, so syncing
    // the combo stores nothing.
    connect(cmbFindOP, qOverload<int>(&QComboBox::activated), this, &FrmFindFldList::onOpChosen);
}

QString FrmFindFldList::key(int index) const
{
    // For example, parent name "FrmA" and index 2 give "FrmA_2"; its operator key is "FrmA_2_OP".
    return m_parentName + QLatin1Char('_') + QString::number(index);
}

void FrmFindFldList::store(const QString& k, const QString& value) const
{
    app().settings().save(app().gAppTitle, kConfig, k, value);
}

void FrmFindFldList::AddFItem(const QString& caption, const QString& fieldName,
                              const QString& opsql)
{
    // addItem and setCheckState both emit itemChanged, which must not be stored here.
    ++m_quiet;
    auto* item = new QListWidgetItem(caption);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    lstFindFld->addItem(item);
    --m_quiet;
    // These are appended after the item, so the three lists share the same index.
    m_fields << fieldName;
    m_ops << opsql;
}

void FrmFindFldList::SelDefFItem(int index)
{
    if (index < 0 || index >= fieldCount())
        return;
    // Any stored value, even "0", counts as the user's choice, so the default tick is skipped.
    if (!app().settings().value(app().gAppTitle, kConfig, key(index)).isEmpty())
        return;
    ++m_quiet;
    lstFindFld->item(index)->setCheckState(Qt::Checked);
    --m_quiet;
}

void FrmFindFldList::ReadSetting()
{
    ++m_quiet;
    Settings& s = app().settings();
    bool all = true;
    for (int i = 0; i < fieldCount(); ++i) {
        // Only "1" ticks; nothing here unticks, so default ticks set before stay.
        if (s.value(app().gAppTitle, kConfig, key(i), QStringLiteral("0")) == QLatin1String("1"))
            lstFindFld->item(i)->setCheckState(Qt::Checked);
        // Only one of the four operators is taken from the settings; the
        // columns always stay the program's own.
        const QString op = s.value(app().gAppTitle, kConfig, key(i) + QStringLiteral("_OP"));
        // A stored operator is used only when it is one of the known codes; otherwise the field
        // keeps its default.
        if (FindOp::isCode(op))
            m_ops[i] = op;
        // chkAll ends up ticked only when every field is ticked, and also when there are no
        // fields.
        all = all && isTicked(i);
    }
    chkAll->setChecked(all);
    --m_quiet;
}

bool FrmFindFldList::isTicked(int index) const
{
    const QListWidgetItem* item = lstFindFld->item(index);
    // An out-of-range index has no item and counts as not ticked.
    return item && item->checkState() == Qt::Checked;
}

int FrmFindFldList::SelCount() const
{
    int n = 0;
    for (int i = 0; i < fieldCount(); ++i)
        n += isTicked(i) ? 1 : 0;
    return n;
}

QString FrmFindFldList::GetSQL(const QString& sFindWd) const
{
    QString sql;
    for (int i = 0; i < fieldCount(); ++i) {
        if (!isTicked(i))
            continue;
        if (!sql.isEmpty())
            sql += QStringLiteral(" OR ");
        QString word = sFindWd;
        const QString field = m_fields[i].toLower();
        // For columns whose lower-cased name contains "hpno" or "telno", a word of 5 or more
        // characters is reformatted by FormatPhoneNo. The result is used only if it also has 5 or
        // more characters.
        if ((field.contains(QLatin1String("hpno")) || field.contains(QLatin1String("telno")))
            && sFindWd.size() >= 5) {
            const QString phone = FormatPhoneNo(sFindWd);
            if (phone.size() >= 5)
                word = phone;
        }
        sql += MakeFindCond(m_fields[i], word, m_ops[i]);
    }
    return sql;
}

bool FrmFindFldList::event(QEvent* e)
{
    // Each activation re-syncs the combo with the current field's operator.
    if (e->type() == QEvent::WindowActivate)
        showCurrentOp();
    return QDialog::event(e);
}

void FrmFindFldList::showCurrentOp()
{
    const int row = lstFindFld->currentRow();
    if (row < 0 || row >= fieldCount())
        return;
    // When no item's code matches, the combo is left as it was.
    for (int i = 0; i < cmbFindOP->count(); ++i)
        if (FindOpCode(cmbFindOP->itemText(i)) == m_ops[row]) {
            cmbFindOP->setCurrentIndex(i);
            return;
        }
}

void FrmFindFldList::onItemChanged(QListWidgetItem* item)
{
    // Programmatic changes and changes while hidden are not stored.
    if (m_quiet || !isVisible())
        return;
    const int row = lstFindFld->row(item);
    if (row >= 0)
        store(key(row), item->checkState() == Qt::Checked ? QStringLiteral("1")
                                                          : QStringLiteral("0"));
}

void FrmFindFldList::onOpChosen(int index)
{
    // With no current field the choice has nowhere to go.
    const int row = lstFindFld->currentRow();
    if (row < 0 || row >= fieldCount() || index < 0)
        return;
    // The field's operator changes even when it is not stored.
    m_ops[row] = FindOpCode(cmbFindOP->itemText(index));
    if (!m_quiet && isVisible())
        store(key(row) + QStringLiteral("_OP"), m_ops[row]);
}

void FrmFindFldList::onAllClicked(bool checked)
{
    // Each setCheckState emits itemChanged, so while the dialog is visible every row's tick is
    // stored.
    for (int i = 0; i < fieldCount(); ++i)
        lstFindFld->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
