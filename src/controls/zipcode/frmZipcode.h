#pragma once

#include "core/db/Recordset.h"

#include <QDialog>
#include <functional>

class GridView;
class QLabel;
class Panel3D;
class QLineEdit;
class QPushButton;

// The postal-code lookup over DBS/dbPost.db (table Post, read only, on a
// connection of its own). The connection is opened by the first lookup of a
// run and kept; after the download command has let it go, or when it could
// not be opened, the next lookup opens it again.

// The dialog "우편번호 검색": a search word (a postal code, hyphens allowed,
// or the beginning of a town name), the matching rows ordered by code, and
// the command that opens the download address of a newer directory.
class frmZipcode : public QDialog {
    Q_OBJECT
public:
    explicit frmZipcode(QWidget* owner = nullptr);

    // 0 no match (or a single match without a code), 1 exactly one match,
    // taken at once, 2 the dialog must be shown (several matches, or no word).
    quint8 InitForm(const QString& sData);
    // The chosen code ("123-456" for a code of six digits) and address
    // (province, district and town); empty until a row is chosen.
    QString Post() const { return m_post; }
    QString Addr() const { return m_addr; }
    void RefreshSheet();

    Panel3D* pnlLabel2 = nullptr;
    QLineEdit* txtInput = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* btnSel = nullptr;
    QPushButton* btnClose = nullptr;
    GridView* spList = nullptr;
    QPushButton* btnDBUpdate = nullptr;
    QLabel* Label2 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool takeRow(int row);
    void chooseRow(int row);
    void search();
    void download();

    Recordset m_rs;
    QString m_post;
    QString m_addr;
};

// Looks the word up: one match fills code and address without showing
// anything; several show the dialog to choose from; none is reported.
bool FindZipCode(const QString& word, QString& code, QString& address);

// A text box as the lookup uses it: its text and its focus.
class HCText;

struct ZipTextBox {
    ZipTextBox(QLineEdit* edit);
    ZipTextBox(HCText* box);
    ZipTextBox(QWidget* widget, std::function<QString()> text,
               std::function<void(const QString&)> setText);
    QWidget* widget = nullptr;
    std::function<QString()> text;
    std::function<void(const QString&)> setText;
};

// Looks up the code box's word; on success writes the code, then the
// address, and moves the focus to next; otherwise the focus goes back to
// the code box and no text changes.
void SetZipAddress(const ZipTextBox& codeBox, const ZipTextBox& addressBox, QWidget* next);

// The setting that holds the download address ("Config" / "PostDB_URL").
QString PostDownloadUrl();
// Closes the postal-code connection (at the end of the run).
void ReleaseZipcodeConnection();
