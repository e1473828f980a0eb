#pragma once

#include <QDialog>
#include <QString>

class GridView;
class Panel3D;
class QLabel;
class QLineEdit;
class QPushButton;

// "여비지출 적요검색": the remarks already used on expense lines, those
// beginning with the search word, to choose one again. Its caller loads it,
// runs FindRecords with the cell's text, shows it modally only when
// something matched and reads Result.
class FSExp_BigoSel : public QDialog {
    Q_OBJECT
public:
    explicit FSExp_BigoSel(QWidget* parent = nullptr);

    // Searches for the search box's text and refills the list.
    void Refresh_Sheet();
    // The chosen remark; empty when none was chosen.
    QString Result() const { return m_result; }
    // Puts the word into the search box, searches and returns the number of
    // remarks listed. With exactly one, Result is that remark at once.
    int FindRecords(const QString& sFWord);

    Panel3D* pnlTop = nullptr;
    QLabel* lblFind = nullptr;
    QLineEdit* txtinput = nullptr;
    QPushButton* btnSel = nullptr;
    QPushButton* btnClose = nullptr;
    Panel3D* pnlList = nullptr;
    GridView* spList = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void choose();

    QString m_result;
};

// The remark picker as the expense grid uses it: the remark chosen for the
// typed word, or "" when none matched or none was chosen (the typed text
// then stays).
QString PickExpenseRemark(const QString& word);
