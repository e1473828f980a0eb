#pragma once

#include "platform/KeyArgs.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class Panel3D;
class QLineEdit;

// The lookup box: names one master record (driver, user, vehicle, route or
// stop, by FindType) by typing. Enter resolves the typed word through the
// kind's record finder; the chosen key shows in the code panel and the name
// in the name box, and AfterFind tells the window. Any change of the name
// empties the key and raises AfterFind(false). FindName shows a stored
// record by key without raising AfterFind(true).
class ucFindBox : public QWidget {
    Q_OBJECT
public:
    explicit ucFindBox(QWidget* parent = nullptr);

    // The name box's text; setting it counts as a change of the name, and
    // setting it empty clears the key too.
    QString Text() const;
    void setText(const QString& text);
    // The chosen record's key, shown in the code panel; empty: none chosen.
    // Setting it changes only the panel.
    QString code() const { return m_code; }
    void setCode(const QString& code);
    QString FilterVal() const { return m_filterVal; }
    void setFilterVal(const QString& value) { m_filterVal = value; }
    // 0 driver, 1 user, 2 vehicle, 3 route, 4 stop; not checked when set.
    int FindType() const { return m_findType; }
    void setFindType(int findType) { m_findType = findType; }
    // Whether the name box accepts input; white when it does, light grey
    // when not.
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // Offer to register a new record when a search finds nothing.
    bool bAddNew() const { return m_addNew; }
    void setBAddNew(bool on) { m_addNew = on; }
    // Enter, Up and Down move the focus on (after a choice, unless the
    // window's AfterFind has put it elsewhere).
    bool AutoTab() const { return m_autoTab; }
    void setAutoTab(bool on) { m_autoTab = on; }
    QFont Font() const;
    void setFont(const QFont& font);
    // The input-method mode (10 Hangul); kept for the windows that set it.
    int IMEMode() const { return m_imeMode; }
    void setIMEMode(int mode) { m_imeMode = mode; }
    // Whether the code panel shows; without it the name box fills the box.
    bool CodeShow() const { return m_codeShow; }
    void setCodeShow(bool on);
    QColor BackColor() const;
    void setBackColor(const QColor& color);

    // Shows the record whose key is CCode (empty: clears the box).
    void FindName(const QString& CCode, const QString& sParam = QString());
    // Runs the search for the typed text, as Enter does.
    void ProcFind();

    Panel3D* pnlCCode = nullptr;
    QLineEdit* txtName = nullptr;

signals:
    // The name box's keys; KeyDown comes before the box acts, and a key set
    // to 0 runs nothing.
    void KeyDown(KeyArgs& args);
    void KeyUp(KeyArgs& args);
    void KeyPress(KeyPressArgs& args);
    void AfterFind(bool Succ);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void nameChanged();
    void layOut();
    void moveOn(bool forward);

    QString m_code;
    QString m_filterVal = QStringLiteral("0");
    int m_findType = 0;
    bool m_addNew = false;
    bool m_autoTab = true;
    bool m_codeShow = true;
    int m_imeMode = 0;
};
