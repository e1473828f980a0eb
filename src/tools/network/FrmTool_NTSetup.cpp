/*
 * Builds the network setup dialog and saves the choice of server or client that start-up reads.
 * The constructor places every widget in twips, wires the clicks and then calls load(), which
 * fills the two inputs (m_txt[0] the server path, m_txt[1] the drive) and the server/client option
 * from the saved settings. The frame holding the inputs shows or hides through the advanced
 * toggle, which switches the fixed height between m_fullHeight and compactHeight(). For a client,
 * saving can first search the network with FindServerShare, connect the found share as a drive,
 * check and save path and drive, then set the database path and save the type before accepting.
 * The auto-connect button stays enabled only while the drive field has no connected drive.
 */
#include "tools/network/FrmTool_NTSetup.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/SettingsWrite.h"
#include "core/forms/FormHelpers.h"
#include "core/notice/TransientNotice.h"
#include "app/startup/NetworkDrives.h"
#include "app/startup/Startup.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/netdrive/DriveTable.h"
#include "platform/widgets/CenterOnScreen.h"
#include "tools/network/NetworkProvider.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Section and keys under which load() reads, and btnSave_Click writes, the server path and the
// drive.
const QString kSection = QStringLiteral("환경설정");
const QString kNetPath = QStringLiteral("네트웍경로");
const QString kNetDrive = QStringLiteral("네트웍드라이브");
// Joins the lines of the message boxes.
const QString kCrLf = QStringLiteral("\r\n");

// Window and frame sizes in twips.
constexpr int kWidth = 6420;
constexpr int kFrameTop = 945;
constexpr int kFrameHeight = 1230;
// 945 + 1230 + 150 = 2325 twips: the frame's bottom plus a margin.
constexpr int kFullHeight = kFrameTop + kFrameHeight + 150;

// Default for m_chooseFolder; QFileDialog gives an empty string when the user cancels, which
// btnPath_Click treats as clearing the path.
QString defaultChooser(QWidget* owner, const QString& title)
{
    return QFileDialog::getExistingDirectory(owner, title, QString(),
                                             QFileDialog::ShowDirsOnly);
}

// Converts the twip rectangle to pixels and returns the same widget, so creating and placing fit
// in one expression.
template <class W> W* place(W* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsRect(left, top, width, height));
    return w;
}

QPushButton* boldButton(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}
}

// Example: "/run/user/1000/gvfs/smb-share:server=filesrv,share=data/app" gives
// "\\filesrv\data\app".
QString ServerPathOfFolder(const QString& folder)
{
    // GVfs mounts a share at .../gvfs/smb-share:server=host,share=name[,...]
    const QString path = QDir::fromNativeSeparators(folder);
    const qsizetype at = path.indexOf(QStringLiteral("/smb-share:"));
    if (at < 0)
        return QDir::toNativeSeparators(folder);
    // 11 is the length of "/smb-share:"; rest starts at the first key,
    // "server=filesrv,share=data/app".
    const QString rest = path.mid(at + 11);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    QString server;
    QString share;
    // Only the text before the first slash holds the comma-separated keys; other keys such as a
    // user are read but ignored.
    for (const QString& pair : rest.left(slash < 0 ? rest.size() : slash).split(QLatin1Char(','))) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        // Everything after the first '=' is the value, so a value containing '=' is kept whole.
        const QString value = pair.section(QLatin1Char('='), 1);
        if (key == QLatin1String("server"))
            server = value;
        else if (key == QLatin1String("share"))
            share = value;
    }
    // Without both a server and a share, the folder comes back unchanged in native form.
    if (server.isEmpty() || share.isEmpty())
        return QDir::toNativeSeparators(folder);
    QString result = QStringLiteral("\\\\") + server + QLatin1Char('\\') + share;
    // A lone trailing slash adds nothing: "share=data/" gives "\\filesrv\data".
    if (slash >= 0 && slash + 1 < rest.size())
        result += QLatin1Char('\\') + rest.mid(slash + 1).replace(QLatin1Char('/'), QLatin1Char('\\'));
    return result;
}

// m_provider is a reference, so the provider passed in, or the process-wide one, must outlive the
// dialog.
FrmTool_NTSetup::FrmTool_NTSetup(QWidget* parent, NetworkProvider* provider)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_provider(provider ? *provider : currentNetworkProvider()), m_chooseFolder(defaultChooser)
{
    setObjectName(QStringLiteral("FrmTool_NTSetup"));
    setWindowTitle(QStringLiteral("네트워크 설정"));

    // Shown only while btnSave_Click searches the network.
    m_lblStatus = place(new QLabel(QStringLiteral("네트워크에서 서버 자동 검색중..."), this), 180, 45,
                        4000, 225);
    m_lblStatus->hide();
    // A checkable push button; its toggled state shows or hides the frame through ShowAdvanced.
    m_chkAdven = place(new QPushButton(QStringLiteral("고급설정"), this), 135, 270, 1080, 510);
    m_chkAdven->setCheckable(true);
    m_opt[0] = place(new QRadioButton(QStringLiteral("서버(자료 저장될 곳)"), this), 1350, 315, 2200, 240);
    m_opt[1] = place(new QRadioButton(QStringLiteral("클라이언트"), this), 1350, 540, 2200, 240);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_opt[i]->setObjectName(QStringLiteral("optCSType_%1").arg(i));
        group->addButton(m_opt[i], i);
    }
    // Server is the default until load() applies the saved type.
    m_opt[0]->setChecked(true);
    m_btnSave = place(new QPushButton(QStringLiteral("저장 F2  "), this), 3645, 270, 1305, 510);
    m_btnClose = place(new QPushButton(QStringLiteral("닫기 &C   "), this), 4995, 270, 1305, 510);

    m_frame = place(new QGroupBox(this), 128, kFrameTop, 6135, kFrameHeight);
    m_chkAutoFindSvr = place(new QCheckBox(QStringLiteral("네트워크에서 서버 자동검색"), m_frame),
                             180, 225, 4000, 270);
    // Ticked as designed, unless this computer cannot search the network:
    // then a client is set up with a path typed or chosen.
    m_chkAutoFindSvr->setChecked(m_provider.available());
    // Stays disabled until the client option enables it through optCSType_Click.
    m_chkAutoFindSvr->setEnabled(false);
    place(new QLabel(QStringLiteral("서버     경로:"), m_frame), 180, 600, 1080, 240);
    m_txt[0] = place(new QLineEdit(m_frame), 1320, 555, 3435, 300);
    m_btnPath = place(boldButton(QStringLiteral("경로설정    "), m_frame), 4830, 525, 1185, 360);
    place(new QLabel(QStringLiteral("네트웍 Drive:"), m_frame), 180, 915, 1080, 240);
    m_txt[1] = place(new QLineEdit(m_frame), 1320, 870, 870, 300);
    m_btnAutoNTDrv = place(boldButton(QStringLiteral("자동연결    "), m_frame), 2250, 840, 1185, 360);

    // Names and widgets pair up by position, and the loop counts names, so a widget added to one
    // array must be added to the other in the same place.
    const char* names[] = {"chkAdven", "btnSave", "btnClose", "lblStatus", "FraSvrSetup",
                           "chkAutoFindSvr", "txtInput_0", "txtInput_1", "btnPath", "btnAutoNTDrv"};
    QWidget* widgets[] = {m_chkAdven, m_btnSave, m_btnClose, m_lblStatus, m_frame,
                          m_chkAutoFindSvr, m_txt[0], m_txt[1], m_btnPath, m_btnAutoNTDrv};
    for (size_t i = 0; i < std::size(names); ++i)
        widgets[i]->setObjectName(QString::fromLatin1(names[i]));
    // eventFilter gives these inputs select-all on focus and Enter/arrow navigation.
    for (QLineEdit* t : m_txt)
        t->installEventFilter(this);
    // With auto-default off, Enter in a field is not taken as a press of the focused button; the
    // filter handles it instead.
    for (QPushButton* b : {m_chkAdven, m_btnSave, m_btnClose, m_btnPath, m_btnAutoNTDrv})
        b->setAutoDefault(false);

    connect(m_chkAdven, &QPushButton::toggled, this, [this](bool on) { ShowAdvanced(on); });
    connect(m_opt[0], &QRadioButton::clicked, this, [this] { optCSType_Click(0); });
    connect(m_opt[1], &QRadioButton::clicked, this, [this] { optCSType_Click(1); });
    connect(m_btnPath, &QPushButton::clicked, this, [this] { btnPath_Click(); });
    connect(m_btnAutoNTDrv, &QPushButton::clicked, this, [this] { btnAutoNTDrv_Click(); });
    connect(m_btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Must run before load(): load() calls ShowAdvanced(false), whose compactHeight() is computed
    // from m_fullHeight and would be negative while it is still 0.
    m_fullHeight = twipsToPixelsY(kFullHeight);
    setFixedSize(twipsToPixelsX(kWidth), m_fullHeight);
    load();
    // Centering happens after the size is fixed, so the centre is computed with the final size.
    if (parent)
        move(parent->geometry().center() - rect().center());
    else
        centerOnScreen(*this);
}

// In twips this is 2325 - 1230 - 100 = 995, which keeps the top row of buttons (ending at 270 +
// 510 = 780) and cuts off the frame.
int FrmTool_NTSetup::compactHeight() const
{
    return m_fullHeight - m_frame->height() - twipsToPixelsY(100);
}

void FrmTool_NTSetup::load()
{
    ShowAdvanced(false);
    Settings& s = app().settings();
    m_txt[0]->setText(s.value(app().gAppTitle, kSection, kNetPath));
    m_txt[1]->setText(s.value(app().gAppTitle, kSection, kNetDrive));
    // Any non-zero saved type is treated as client.
    if (app().gCSType != 0) {
        m_opt[1]->setChecked(true);
        // setChecked emits no clicked signal, so the client's inputs are enabled by calling the
        // handler directly.
        optCSType_Click(1);
    } else {
        m_opt[0]->setChecked(true);
        EnableServerInputs(false);
    }
    // A saved drive counts as already connected; btnPath_Click re-enables the button when a new
    // path is chosen.
    if (!m_txt[1]->text().isEmpty())
        m_btnAutoNTDrv->setEnabled(false);
}

void FrmTool_NTSetup::ShowAdvanced(bool show)
{
    m_frame->setVisible(show);
    setFixedHeight(show ? m_fullHeight : compactHeight());
}

// Besides enabling, the field background switches to the button colour so disabled inputs look
// greyed.
void FrmTool_NTSetup::EnableServerInputs(bool enabled)
{
    for (QLineEdit* t : m_txt) {
        t->setEnabled(enabled);
        QPalette p = t->palette();
        p.setColor(QPalette::Base, QApplication::palette().color(enabled ? QPalette::Base
                                                                         : QPalette::Button));
        t->setPalette(p);
    }
    // Disabling the frame also disables the buttons and the search tick inside it, whatever their
    // own state.
    m_frame->setEnabled(enabled);
}

void FrmTool_NTSetup::optCSType_Click(int index)
{
    // A client types or chooses its server path when it does not search
    // for it, so its inputs stay open whether or not the search is ticked.
    const bool client = index == 1;
    // Index 0 (server) closes the inputs and the search tick; the server needs no path.
    EnableServerInputs(client);
    m_chkAutoFindSvr->setEnabled(client);
}

void FrmTool_NTSetup::btnPath_Click()
{
    const QString title = QStringLiteral("서버 경로 설정(서버내『") + app().gAppTitle
                          + QStringLiteral("』폴더를 선택하세요.)");
    // Cancelling clears the path field.
    const QString folder = m_chooseFolder(this, title);
    m_txt[0]->setText(folder.isEmpty() ? QString() : ServerPathOfFolder(folder));
    // Any earlier drive belongs to the old path, so it is cleared and connecting is offered again.
    m_txt[1]->clear();
    m_btnAutoNTDrv->setEnabled(true);
}

void FrmTool_NTSetup::btnAutoNTDrv_Click()
{
    if (m_txt[0]->text().isEmpty()) {
        MsgInfo(QStringLiteral("서버경로를 먼저 설정하세요."));
        return;
    }
    // Only the trimmed path is passed; an empty result means the connection failed.
    const QString drive = MapNetworkDrive(m_txt[0]->text().trimmed(), QString(), QString(), true);
    if (drive.isEmpty())
        return;   // the failure has been shown
    ShowTransientNotice(drive + QStringLiteral("\\ 드라이브로 네트워크 드라이브 연결이 되었습니다."),
                        500);
    m_txt[1]->setText(drive);
    // The connected drive is not offered for connecting again until a new path is chosen.
    m_btnAutoNTDrv->setEnabled(false);
}

// Every setting is written under the application title.
bool FrmTool_NTSetup::saveSetting(const QString& section, const QString& key, const QString& value)
{
    return SaveSetting(app().gAppTitle, section, key, value);
}

void FrmTool_NTSetup::btnSave_Click()
{
    // The share looked for is the last component of the application folder, e.g. "/opt/Acct" gives
    // "Acct".
    const QString shareName = QFileInfo(app().appFolder()).fileName();
    QString base;
    if (m_opt[1]->isChecked()) {
        // A client with no path, or with the search ticked, searches; both fields are cleared
        // first so stale values cannot be saved.
        if (m_txt[0]->text().isEmpty() || m_chkAutoFindSvr->isChecked()) {
            m_txt[0]->clear();
            m_txt[1]->clear();
            m_lblStatus->show();
            // Paints the status label before the blocking search starts.
            QCoreApplication::processEvents();   // so that the status shows
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_txt[0]->setText(FindServerShare(shareName));
            QApplication::restoreOverrideCursor();
            m_lblStatus->hide();
            if (!m_txt[0]->text().isEmpty())
                btnAutoNTDrv_Click();
            // With no drive, the search or the connection has already shown why, so nothing is
            // saved.
            if (m_txt[1]->text().isEmpty())
                return;
        }
        // A true result from either check stops the save.
        if (CheckRequired(m_txt[0], QStringLiteral("서버경로"), false)
            || CheckRequired(m_txt[1], QStringLiteral("네트웍 Drive"), false))
            return;
        // Only a letter and a colon: anything else would be saved and then
        // fail every later start.
        const QString drive = m_txt[1]->text().trimmed();
        if (drive.size() != 2 || DriveTable::letterOf(drive).isEmpty()) {
            MsgInfo(QStringLiteral("네트웍 Drive는 영문자 한 글자와 ':'로 입력하세요. (예: H:)"));
            m_txt[1]->setFocus();
            m_txt[1]->selectAll();
            return;
        }
        // The saved drive is the form DriveTable::letterOf gives, and the database path below is
        // built on it.
        m_txt[1]->setText(DriveTable::letterOf(drive));
        // The path is saved before the drive; a failed write stops before the database path and
        // the type change.
        if (!saveSetting(kSection, kNetPath, m_txt[0]->text())
            || !saveSetting(kSection, kNetDrive, m_txt[1]->text()))
            return;
        base = m_txt[1]->text();
    } else {
        // The server keeps its database in its own application folder.
        base = app().appFolder();
    }
    // E.g. base "/opt/Acct" gives "/opt/Acct/DBS"; a failure leaves gCSType and the saved type
    // unchanged.
    if (!SetDBPath(base + QStringLiteral("/DBS")))
        return;   // the failure has been shown
    // The type comes from the selected option's index as GetSelOptionIdx gives it.
    app().gCSType = GetSelOptionIdx(QList<QRadioButton*>{m_opt[0], m_opt[1]});
    if (!saveSetting(kSection, QStringLiteral("CSType"), QString::number(app().gCSType)))
        return;
    ShowTransientNotice(QStringLiteral("설정이 저장되었습니다."), 500);
    MsgInfo(QStringLiteral("설정이 저장되었습니다.") + kCrLf
            + QStringLiteral("프로그램을 다시 시작해야 정상적으로 적용됩니다.") + kCrLf + kCrLf
            + QStringLiteral("프로그램을 종료후 다시 시작하세요."));
    // Reached only after every write has succeeded.
    accept();
}

// The tree is reset with this dialog's provider on each call, so an earlier search leaves nothing
// behind.
QString FrmTool_NTSetup::FindServerShare(const QString& shareName)
{
    m_tree.reset(m_provider);
    m_tree.readWindowsNetwork();
    const QStringList found = m_tree.sharesNamed(shareName);
    // Exactly one match is the answer; none or several each show a box and give an empty path.
    if (found.size() == 1)
        return found.first();
    if (found.isEmpty()) {
        MsgInfo(QStringLiteral("네트워크상에서 서버를 찾을 수 없습니다.") + kCrLf
                + QStringLiteral("먼저, 서버 컴퓨터의 해당 프로그램 폴더를 읽기/쓰기권한으로 공유하세요.")
                + kCrLf + kCrLf + QStringLiteral("찾을 공유명:") + shareName);
    } else {
        MsgInfo(QStringLiteral("네트워크상에 서버가 2개이상 존재합니다.") + kCrLf
                + QStringLiteral("사용하지 않는 서버는 공유를 제거해 주세요.") + kCrLf + kCrLf
                + QStringLiteral("서버목록") + kCrLf + QString(37, QLatin1Char('=')) + kCrLf
                + found.join(kCrLf));
    }
    return QString();
}

bool FrmTool_NTSetup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txt[0] || watched == m_txt[1]) {
        if (event->type() == QEvent::FocusIn) {
            SelectAllText();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter, Down and Up are passed on as the key codes EnterKeyToTab takes for them.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                EnterKeyToTab(13);
            else if (key == Qt::Key_Down)
                EnterKeyToTab(40);
            else if (key == Qt::Key_Up)
                EnterKeyToTab(38);
        }
    }
    // The event is not consumed, so the key still reaches the field.
    return QDialog::eventFilter(watched, event);
}

void FrmTool_NTSetup::keyPressEvent(QKeyEvent* event)
{
    // The save button's caption names F2, as in the program's other dialogs.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        // click() emits clicked, so F2 takes the same path as the mouse.
        m_btnSave->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
