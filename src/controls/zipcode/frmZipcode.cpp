/*
 * Runs a postal-code lookup dialog over a separate database, through one connection kept for the
 * whole process and reopened when the application context or its folder changes. InitForm can run
 * a lookup without showing the dialog. It returns 0 for no match, 1 when the single row has been
 * taken, and 2 when the user must choose. FindZipCode acts on that result, and SetZipAddress
 * writes the chosen code and address into a pair of boxes through ZipTextBox adapters. A chosen
 * row is stored in m_post and m_addr and read after the dialog closes.
 */
#include "platform/widgets/Panel3D.h"
#include "controls/HCText.h"
#include "controls/zipcode/frmZipcode.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/WebAddress.h"
#include "core/db/DataAccess.h"
#include "core/text/TextHelpers.h"
#include "controls/zipcode/PostalConnection.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTimer>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The run's connection to the directory, kept across lookups. It belongs to
// the application context that opened it.
struct PostDb {
    const AppContext* owner = nullptr;
    QString folder;
    std::unique_ptr<Connection> conn;
};

PostDb& postDb()
{
    static PostDb db;
    return db;
}

// The connection of this run's context; none when it was never opened, was
// let go by the download command, or belongs to another context.
Connection* currentPostConnection()
{
    PostDb& db = postDb();
    // A context switch or a change of folder drops the old connection and records the new owner,
    // so the next open uses the new folder.
    if (db.owner != &app() || db.folder != app().appFolder()) {
        db.conn.reset();
        db.owner = &app();
        db.folder = app().appFolder();
    }
    return db.conn.get();
}

// Opens the directory when no connection is open.
void openPostConnection()
{
    if (currentPostConnection())
        return;
    const QString path = QDir(app().appFolder()).filePath(QStringLiteral("DBS/dbPost.db"));
    // A missing file only warns; errors while opening are reported by OpenConnection.
    if (QFileInfo::exists(path))
        OpenConnection(postDb().conn, path);
    else
        MsgWarn(QStringLiteral("우편번호 DB를 찾을 수 없습니다.") + kCrLf
                + QDir::toNativeSeparators(path));
}

// A word of digits (hyphens aside) is a postal code.
bool isCodeWord(const QString& digits)
{
    // Examples: "123456" matches, while "12a" and "" do not.
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(digits).hasMatch();
}

// A new installation ships the directory with an empty table until the
// downloaded one replaces it; a lookup there must not read as a miss.
bool postDirectoryEmpty()
{
    Connection* c = currentPostConnection();
    if (!c)
        return false;
    try {
        // A failed query counts as not empty, so the caller falls back to its normal no-match
        // message.
        return c->query(QStringLiteral("SELECT 1 FROM Post LIMIT 1")).isEmpty();
    } catch (...) {
        return false;
    }
}

QString noMatchText(const QString& missText)
{
    if (postDirectoryEmpty())
        return QStringLiteral("우편번호 목록(DBS/dbPost.db)이 비어 있습니다.") + kCrLf
               + QStringLiteral("\"최신 우편번호 다운로드\"로 받은 우편번호 파일로 바꾼 뒤 다시 "
                                "검색하십시오.");
    return missText;
}

QString formatCode(const QString& code)
{
    // Example: "123456" becomes "123-456"; codes of any other length are left as they are.
    if (code.size() == 6 && isCodeWord(code))
        return code.left(3) + QLatin1Char('-') + code.mid(3);
    return code;
}
}

frmZipcode::frmZipcode(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmZipcode"));
    setWindowTitle(QStringLiteral("우편번호 검색"));
    setFixedSize(twipsToPixelsX(8190), twipsToPixelsY(6675));

    pnlLabel2 = new Panel3D(QStringLiteral("읍/면/동"), this);
    pnlLabel2->setObjectName(QStringLiteral("pnlLabel"));
    pnlLabel2->setGeometry(twipsRect(45, 135, 1020, 330));

    txtInput = new QLineEdit(this);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    txtInput->setGeometry(twipsRect(1125, 150, 1590, 315));

    Label1 = new QLabel(QStringLiteral("(읍/면/동을 입력하세요.)"), this);
    Label1->setGeometry(twipsRect(2790, 225, 2085, 195));

    btnSel = new QPushButton(QStringLiteral("선택 &S"), this);
    btnSel->setObjectName(QStringLiteral("btnSel"));
    btnSel->setGeometry(twipsRect(5850, 90, 1125, 375));
    btnClose = new QPushButton(QStringLiteral("닫기 &C"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(twipsRect(7020, 90, 1125, 375));

    spList = new GridView(this);
    spList->setObjectName(QStringLiteral("spList"));
    spList->setGeometry(twipsRect(45, 540, 8100, 5640));
    GridStore& g = spList->store();
    g.setMaxCols(5);
    const QStringList heads{QStringLiteral("우편번호"), QStringLiteral("시/도"),
                            QStringLiteral("구/군"), QStringLiteral("동/면"), QStringLiteral("번지")};
    for (int c = 0; c < heads.size(); ++c)
        g.setText(c + 1, 0, heads[c]);
    g.setColWidth(2, 10.0);
    g.setColWidth(3, 10.37);
    g.setColWidth(4, 22.5);
    g.setColWidth(5, 13.62);
    GridSettings s = g.settings();
    s.arrowCursor = true;
    g.setSettings(s);
    // The whole grid is locked, so rows can only be chosen.
    g.setLock(-1, -1, true);
    g.setMaxRows(0);
    g.setOddEvenRowColor(QColor(255, 255, 255), QColor(0, 0, 0), QColor(245, 245, 245),
                         QColor(0, 0, 0));

    btnDBUpdate = new QPushButton(QStringLiteral("최신 우편번호 다운로드"), this);
    btnDBUpdate->setObjectName(QStringLiteral("btnDBUpdate"));
    btnDBUpdate->setGeometry(twipsRect(45, 6255, 2340, 375));

    Label2 = new QLabel(
        QStringLiteral("다운받은 dbPost.zip파일의 압축을 푼후 DBS폴더에 덮어쓰기 하세요."), this);
    Label2->setGeometry(twipsRect(2475, 6345, 5730, 195));

    // Enter belongs to the search box and the grid, never to a button.
    for (QPushButton* b : {btnSel, btnClose, btnDBUpdate})
        b->setAutoDefault(false);

    txtInput->installEventFilter(this);
    connect(txtInput, &QLineEdit::returnPressed, this, &frmZipcode::search);
    connect(btnSel, &QPushButton::clicked, this, [this] { chooseRow(spList->store().activeRow()); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDBUpdate, &QPushButton::clicked, this, &frmZipcode::download);
    connect(spList, &GridView::dblClick, this, [this](int, int row) {
        if (row >= 1)
            chooseRow(row);
    });
    connect(spList, &GridView::keyDown, this, [this](KeyArgs& k) {
        const int row = spList->store().activeRow();
        // The key code is cleared so the grid does not also act on Enter.
        if (k.keyCode == WinKey::Return && row >= 1 && row <= spList->store().maxRows()) {
            k.keyCode = 0;
            chooseRow(row);
        }
    });
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, txtInput, [this] { txtInput->setFocus(); });

    openPostConnection();
}

void frmZipcode::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // With results from InitForm the grid gets the focus; otherwise the search box does.
    if (spList->store().maxRows() > 0)
        spList->setFocus();
    else
        txtInput->setFocus();
}

bool frmZipcode::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtInput && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtInput, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, e);
}

void frmZipcode::RefreshSheet()
{
    // The wait cursor is used only under a GUI application and is restored after every path.
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    GridStore& g = spList->store();
    // The grid is emptied first, so a failed query leaves it empty.
    g.setMaxRows(0);

    QString sql = QStringLiteral("SELECT ZIPCODE, SIDO, GUGUN, DONG, BUNJI FROM Post");
    SqlParams params;
    const QString word = txtInput->text();
    if (!word.isEmpty()) {
        // A code typed or left from an earlier lookup as "123-456" is
        // looked for without its hyphens, as codes are kept.
        QString digits = word;
        digits.remove(QLatin1Char('-'));
        // Example: "123-456" searches ZIPCODE = "123456". Any other word becomes a prefix match on
        // DONG, with LIKE characters escaped, so "abc" searches "abc%".
        if (isCodeWord(digits.trimmed())) {
            sql += QStringLiteral(" WHERE ZIPCODE = ?");
            params << digits.trimmed();
        } else {
            sql += QStringLiteral(" WHERE DONG LIKE ? ESCAPE '\\'");
            params << LikeEscape(word) + QLatin1Char('%');
        }
    }
    sql += QStringLiteral(" ORDER BY ZIPCODE");

    if (OpenAdoRecordset(currentPostConnection(), m_rs, sql, params)) {
        const int n = int(m_rs.recordCount());
        g.setReDraw(false);
        g.setMaxRows(n);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < 5; ++c)
                g.setText(c + 1, r + 1, NullToStr(m_rs.valueAt(r, c)));
        g.setReDraw(true);
        // Row 1 is made active, or row 0 when nothing was found.
        g.setActiveCell(1, n > 0 ? 1 : 0);
    }
    if (gui)
        QGuiApplication::restoreOverrideCursor();
}

bool frmZipcode::takeRow(int row)
{
    const GridStore& g = spList->store();
    if (row < 1 || row > g.maxRows())
        return false;
    const QString code = g.text(1, row);
    if (code.isEmpty())
        return false;
    m_post = formatCode(code);
    // The address joins columns 2 to 4 with spaces and leaves out column 5.
    m_addr = g.text(2, row) + QLatin1Char(' ') + g.text(3, row) + QLatin1Char(' ')
             + g.text(4, row);
    return true;
}

void frmZipcode::chooseRow(int row)
{
    if (takeRow(row))
        accept();
    else
        MsgInfo(QStringLiteral("리스트에서 선택하세요."));
}

quint8 frmZipcode::InitForm(const QString& sData)
{
    m_post.clear();
    m_addr.clear();
    // Empty text skips the search and returns 2, so the dialog opens empty.
    if (sData.isEmpty())
        return 2;
    txtInput->setText(sData);
    RefreshSheet();
    const int n = spList->store().maxRows();
    if (n == 0)
        return 0;
    if (n > 1)
        return 2;
    // The single row is taken only when it has a code.
    if (takeRow(1))
        return 1;
    MsgInfo(QStringLiteral("데이터에 문제가 있어 우편번호를 찾을 수 없습니다."));
    return 0;
}

void frmZipcode::search()
{
    const QString word = txtInput->text();
    if (word.isEmpty()) {
        MsgInfo(QStringLiteral("검색어를 입력하세요."));
        return;
    }
    RefreshSheet();
    if (spList->store().maxRows() > 0) {
        spList->setFocus();
    } else {
        MsgInfo(noMatchText(QLatin1Char('\'') + word + QStringLiteral("' 를 찾을 수 없습니다.")));
        txtInput->setFocus();
    }
}

void frmZipcode::download()
{
    if (MsgYesNo(QStringLiteral("정말 최신 우편번호를 다운로드 하시겠습니까?")) != MsgYes)
        return;
    const QString url = PostDownloadUrl();
    if (url.isEmpty()) {
        MsgInfo(QStringLiteral("우편번호 다운로드 주소가 설정되어 있지 않습니다."));
        return;
    }
    if (!OpenURL(url))
        return;   // no web address: refused with its box
    // The file is to be replaced: let it go, so that the next lookup opens
    // the new one.
    m_rs.close();
    // The connection is dropped and the dialog closed, so that the next lookup opens the replaced
    // file.
    ReleaseZipcodeConnection();
    reject();
}

QString PostDownloadUrl()
{
    return app().settings().value(app().gAppTitle, QStringLiteral("Config"),
                                  QStringLiteral("PostDB_URL"));
}

void ReleaseZipcodeConnection()
{
    // Owner and folder are kept, so currentPostConnection returns null until openPostConnection
    // opens the file again.
    postDb().conn.reset();
}

bool FindZipCode(const QString& word, QString& code, QString& address)
{
    frmZipcode dlg(QApplication::activeWindow());
    switch (dlg.InitForm(word)) {
    case 0:
        MsgInfo(noMatchText(QStringLiteral("해당 주소를 찾을 수 없습니다.")));
        return false;
    case 1:
        break;
    default:
        dlg.exec();
        // An empty code means the dialog was closed without choosing a row.
        if (dlg.Post().isEmpty())
            return false;
    }
    code = dlg.Post();
    address = dlg.Addr();
    return true;
}

// The adapters keep the box's pointer, so the box must outlive them.
ZipTextBox::ZipTextBox(QLineEdit* edit)
    : widget(edit), text([edit] { return edit->text(); }),
      setText([edit](const QString& t) { edit->setText(t); })
{
}

ZipTextBox::ZipTextBox(HCText* box)
    : widget(box), text([box] { return box->text(); }),
      setText([box](const QString& t) { box->setText(t); })
{
}

ZipTextBox::ZipTextBox(QWidget* w, std::function<QString()> get,
                       std::function<void(const QString&)> set)
    : widget(w), text(std::move(get)), setText(std::move(set))
{
}

void SetZipAddress(const ZipTextBox& codeBox, const ZipTextBox& addressBox, QWidget* next)
{
    QString code;
    QString address;
    if (FindZipCode(codeBox.text(), code, address)) {
        codeBox.setText(code);
        addressBox.setText(address);
        if (next)
            next->setFocus();
    } else if (codeBox.widget) {
        codeBox.widget->setFocus();
    }
}
