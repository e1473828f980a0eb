#pragma once

#include <QString>
#include <QWidget>

class Panel3D;
class ucFindBox;

// The route lookup box: a lookup box for course routes (key: the route's sn,
// name: its csname) with the route's display code (code3) in a panel in
// front. A route typed here that matches nothing is only reported; there is
// no add-new. Whenever the route key is cleared (typing over the route), the
// display code is cleared with it, so that Code2 never names a route that is
// no longer chosen.
class ucRuteBox : public QWidget {
    Q_OBJECT
public:
    explicit ucRuteBox(QWidget* parent = nullptr);

    bool Enabled() const;
    void SetEnabled(bool enabled);
    // The route's sn as text; empty: no route chosen. Setting it leaves the
    // name as it is, and the display code unless it empties the key.
    QString code() const;
    void setCode(const QString& code);
    // The route's name; setting it empty clears the display code too.
    QString Text() const;
    void setText(const QString& text);
    // Shows the route whose sn is CCode.
    void FindName(const QString& CCode, const QString& sParam = QString());
    // The chosen route's display code (code3).
    QString Code2() const;

    Panel3D* pnlRuteCode = nullptr;
    ucFindBox* ufRoute = nullptr;

signals:
    void AfterFind(bool Succ);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void innerAfterFind(bool succ);
    void refreshCode();
    void layOut();
};
