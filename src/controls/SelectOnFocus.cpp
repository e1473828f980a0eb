/*
 * Makes a line edit select all its text however it gains the focus, through a filter object
 * parented to the box so that it lives and dies with it. A property mark on the box keeps the
 * filter from being installed twice. When the focus comes from a mouse click, the selection waits
 * until the button is released.
 */
#include "controls/SelectOnFocus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QVariant>

namespace {
class SelectOnFocusFilter : public QObject {
public:
    explicit SelectOnFocusFilter(QLineEdit* box) : QObject(box), m_box(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != m_box)
            return false;
        if (e->type() == QEvent::FocusIn) {
            m_clicked = static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason;
            if (!m_clicked)
                m_box->selectAll();
        } else if (e->type() == QEvent::MouseButtonRelease && m_clicked) {
            m_clicked = false;
            m_box->selectAll();
        }
        return false;
    }

private:
    QLineEdit* m_box;
    bool m_clicked = false;
};
}

void SelectOnFocus(QLineEdit* box)
{
    static const char* const kMark = "selectsOnFocus";
    if (!box || box->property(kMark).toBool())
        return;
    box->setProperty(kMark, true);
    new SelectOnFocusFilter(box);
}
