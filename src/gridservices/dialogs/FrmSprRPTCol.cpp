/*
 * Builds the report-column dialog and keeps, per grid, which visible columns are ticked in the
 * window's layout file. ShowReportColumnDialog creates it, SetParam fills the list, and exec runs
 * it. Each list item holds its column number, which is also its key in the grid's section of the
 * file. Save writes every item's tick and closes the dialog. Close, Esc and the window's close box
 * all go through reject, which asks first when ticks changed. m_filling keeps the ticks SetParam
 * sets from counting as changes.
 */
#include "gridservices/dialogs/FrmSprRPTCol.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "gridservices/IniFile.h"
#include "gridservices/LayoutFiles.h"
#include "gridservices/GridLook.h"
#include "platform/Twips.h"
#include "platform/grid/GridView.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

FrmSprRPTCol::FrmSprRPTCol(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmSprRPTCol"));
    setWindowTitle(QStringLiteral("보고서용 컬럼설정"));
    setFixedSize(twipsToPixelsX(4245), twipsToPixelsY(6585));

    chkAll = new QCheckBox(QStringLiteral("전체(&A)"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    chkAll->setGeometry(twipsRect(90, 135, 960, 225));

    cmdSave = new QPushButton(QStringLiteral("저장(&S)"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setGeometry(twipsRect(1710, 45, 1230, 420));
    cmdSave->setAutoDefault(false);

    cmdClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twipsRect(2970, 45, 1230, 420));
    cmdClose->setAutoDefault(false);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twipsRect(45, 540, 4155, 5685));
    List1->setFont(QFont(QStringLiteral("굴림"), 9.75));

    Label1 = new QLabel(QStringLiteral("- 체크한 컬럼만 보고서에 나타납니다."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(90, 6345, 4065, 195));

    connect(cmdSave, &QPushButton::clicked, this, &FrmSprRPTCol::save);
    connect(cmdClose, &QPushButton::clicked, this, &FrmSprRPTCol::reject);
    // Sets every item to the box's new state. m_changed is set here as well, even when the list is
    // empty.
    connect(chkAll, &QCheckBox::clicked, this, [this](bool on) {
        for (int i = 0; i < List1->count(); ++i)
            List1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        m_changed = true;
    });
    // itemChanged also fires for the ticks SetParam sets, so only changes made outside the fill
    // count.
    connect(List1, &QListWidget::itemChanged, this, [this] {
        if (!m_filling)
            m_changed = true;
    });
    // Once closed, the dialog forgets the window and the grid, so a later save() returns without
    // writing.
    connect(this, &QDialog::finished, this, [this] {
        m_window = nullptr;
        m_grid = nullptr;
    });
}

QString FrmSprRPTCol::section() const
{
    // For example, a grid named "sp1" reads and writes the section "sp1_RPTCOL".
    return m_grid->objectName() + QStringLiteral("_RPTCOL");
}

void FrmSprRPTCol::SetParam(QWidget* window, GridView& grid)
{
    m_window = window;
    m_grid = &grid;
    m_filling = true;
    List1->clear();
    const GridStore& st = grid.store();
    // Hidden columns get no item, so their stored ticks are neither read nor written here. Row 0
    // gives each item its header text.
    for (int c = 1; c <= st.maxCols(); ++c) {
        if (st.colHidden(c))
            continue;
        auto* item = new QListWidgetItem(GetCellText(st, c, 0), List1);
        item->setData(Qt::UserRole, c);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // With no layout file, every listed column stays ticked.
    const QString path = FormIniPath(window->objectName());
    if (QFileInfo::exists(path)) {
        // Only the first character of a stored value counts.
        const IniFile file(path);
        for (int i = 0; i < List1->count(); ++i) {
            QListWidgetItem* item = List1->item(i);
            // A column with no stored value reads as "1", so it stays ticked. A stored "10" also
            // reads as ticked.
            const QString v = file.value(section(), item->data(Qt::UserRole).toString(),
                                         QStringLiteral("1"));
            item->setCheckState(v.left(1) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
        }
    }
    // Clearing m_changed here means only the user's ticks count as changes.
    m_filling = false;
    m_changed = false;
}

void FrmSprRPTCol::save()
{
    if (!m_window || !m_grid)
        return;
    // Creates the FormIni folder under the application folder before the file is opened for
    // writing.
    QDir().mkpath(QDir(app().appFolder()).filePath(QStringLiteral("FormIni")));
    IniFile file(FormIniPath(m_window->objectName()));
    for (int i = 0; i < List1->count(); ++i) {
        const QListWidgetItem* item = List1->item(i);
        file.setValue(section(), item->data(Qt::UserRole).toString(),
                      item->checkState() == Qt::Checked ? QStringLiteral("1")
                                                        : QStringLiteral("0"));
    }
    MsgBox(QStringLiteral("저장을 완료하였습니다."));
    // Cleared so that isChanged() reports false after a save.
    m_changed = false;
    accept();
}

void FrmSprRPTCol::reject()
{
    if (m_changed
        && MsgYesNo(QStringLiteral("수정된 내용이 저장되지 않았습니다. 그래도, 닫으시겠습니까?"))
               != MsgYes)
        return;
    QDialog::reject();
}

void ShowReportColumnDialog(QWidget* frm, GridView& sp)
{
    // Modal and on the stack; the list must be filled before exec shows it.
    FrmSprRPTCol dlg(frm);
    dlg.SetParam(frm, sp);
    dlg.exec();
}
