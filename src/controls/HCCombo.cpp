#include "controls/HCCombo.h"

#include "core/text/TextFormat.h"
#include "platform/Twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>

#include <cmath>
#include <functional>

// The visible list; sizes its opened list from the height it was given.
class ComboList : public QComboBox {
public:
    using QComboBox::QComboBox;
    int dropHeight = 0;   // box and opened list together, pixels; 0: Qt's own

    void showPopup() override
    {
        if (dropHeight > 0) {
            const int row = qMax(1, count() > 0 ? view()->sizeHintForRow(0)
                                                : fontMetrics().height());
            setMaxVisibleItems(qMax(1, (dropHeight - height()) / row));
        }
        QComboBox::showPopup();
    }
};

namespace {
// Runs the step once the mouse button held now is let go: a press on the
// title bar of the box's window gives the box the focus, and the release
// that follows would close a list opened meanwhile.
class AfterRelease : public QObject {
public:
    AfterRelease(QObject* owner, std::function<void()> step) : QObject(owner), m_step(std::move(step))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && QGuiApplication::mouseButtons() == Qt::NoButton) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, parent(), m_step);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_step;
};
}

HCCombo::HCCombo(QWidget* parent) : QWidget(parent), m_list(new ComboList(this))
{
    m_list->setObjectName(QStringLiteral("cmbMain"));
    m_list->setEditable(false);
    setFocusPolicy(m_list->focusPolicy());
    setFocusProxy(m_list);
    m_view = m_list->view();   // created before the filters see the list
    m_list->installEventFilter(this);
    m_view->installEventFilter(this);
    connect(m_list, &QComboBox::currentIndexChanged, this, &HCCombo::currentChanged);
    setBackColor(Qt::white);
    layoutList();
}

HCCombo::~HCCombo() = default;

QSize HCCombo::sizeHint() const
{
    return m_list->sizeHint();
}

void HCCombo::AddItem(const QString& item, int index, const QString& item2)
{
    const int at = (index < 0 || index > m_list->count()) ? m_list->count() : index;
    const int before = m_list->currentIndex();
    {
        // Adding never changes the current item (Qt would pick the first).
        const QSignalBlocker block(m_list);
        m_list->insertItem(at, item);
        if (before < 0)
            m_list->setCurrentIndex(-1);
    }
    int datum = 0;
    if (readsAsNumber(item)) {
        const double v = QString(item).remove(QLatin1Char(',')).trimmed().toDouble();
        if (std::fabs(v) <= 2147483647.0)
            datum = int(std::nearbyint(v));   // halves to the even neighbour
    }
    m_list->setItemData(at, datum, Qt::UserRole);
    m_codes.insert(at, item2);
    m_newIndex = at;
}

void HCCombo::Clear()
{
    {
        const QSignalBlocker block(m_list);
        m_list->clear();
    }
    m_codes.clear();
    m_text2.clear();
    m_newIndex = -1;
}

int HCCombo::listCount() const
{
    return m_list->count();
}

int HCCombo::listIndex() const
{
    return m_list->currentIndex();
}

void HCCombo::setListIndex(int index)
{
    if (index < -1 || index >= m_list->count())
        return;
    // The list is silent when the item is already current; Click is raised
    // whenever code sets the item all the same.
    if (index == m_list->currentIndex()) {
        currentChanged(index);
        return;
    }
    m_list->setCurrentIndex(index);
    m_text2 = m_codes.value(index);
}

void HCCombo::currentChanged(int index)
{
    m_text2 = m_codes.value(index);
    emit Click();
}

void HCCombo::SetListSize(int twipWidth, int twipHeight)
{
    m_droppedWidth = twipsToPixelsX(twipWidth);
    m_droppedHeight = twipsToPixelsY(twipHeight);
    m_list->dropHeight = m_droppedHeight;
    m_list->view()->setMinimumWidth(qMax(m_droppedWidth, m_list->width()));
    m_list->update();
}

QString HCCombo::text() const
{
    return m_list->currentIndex() >= 0 ? m_list->currentText() : QString();
}

void HCCombo::setText(const QString& text)
{
    const int i = m_list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        setListIndex(i);
}

QString HCCombo::list(int index) const
{
    return m_list->itemText(index);
}

void HCCombo::setList(int index, const QString& text)
{
    m_list->setItemText(index, text);
}

QString HCCombo::list2(int index) const
{
    return m_codes.value(index);
}

void HCCombo::setList2(int index, const QString& code)
{
    if (index >= 0 && index < m_codes.size())
        m_codes[index] = code;
}

int HCCombo::itemData(int index) const
{
    if (index == -2)
        index = m_list->currentIndex();
    return m_list->itemData(index, Qt::UserRole).toInt();
}

void HCCombo::setItemData(int index, int value)
{
    if (index >= 0 && index < m_list->count())
        m_list->setItemData(index, value, Qt::UserRole);
}

int HCCombo::FindItemData(int nItem) const
{
    for (int i = 0; i < m_list->count(); ++i)
        if (itemData(i) == nItem)
            return i;
    return -1;
}

int HCCombo::FindCODE(const QString& code, bool bMoveListidx)
{
    const int i = int(m_codes.indexOf(code));
    if (i >= 0 && bMoveListidx)
        setListIndex(i);
    return i;
}

QColor HCCombo::backColor() const
{
    return m_list->palette().color(QPalette::Base);
}

void HCCombo::setBackColor(const QColor& color)
{
    QPalette p = m_list->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    m_list->setPalette(p);
}

QColor HCCombo::foreColor() const
{
    return m_list->palette().color(QPalette::Text);
}

void HCCombo::setForeColor(const QColor& color)
{
    QPalette p = m_list->palette();
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    m_list->setPalette(p);
}

void HCCombo::resizeEvent(QResizeEvent*)
{
    layoutList();
}

void HCCombo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        layoutList();
    QWidget::changeEvent(event);
}

void HCCombo::layoutList()
{
    const int h = m_list->sizeHint().height();
    m_list->setGeometry(0, 0, width(), h);
    if (height() != h)
        resize(width(), h);
}

bool HCCombo::eventFilter(QObject* watched, QEvent* event)
{
    const bool inList = watched == m_view;
    if (watched != m_list && !inList)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(static_cast<QKeyEvent*>(event), inList);
    case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(event);
        KeyArgs up{winKeyCode(e), winShiftState(e)};
        if (up.keyCode != 0 && !e->isAutoRepeat())
            emit KeyUp(up);
        return false;
    }
    case QEvent::MouseButtonDblClick:
        if (!inList)
            emit DblClick();
        return false;
    case QEvent::FocusIn:
        if (inList)
            return false;
        if (m_focusMoves.arrived(static_cast<QFocusEvent*>(event))) {
            if (m_focusEffect)
                setBackColor(m_focusEffectParam);
            m_listDue = m_autoShowItem;
        }
        // Also when the window lost the activation and got it back before
        // the list could open.
        if (m_listDue)
            openListOnArrival();
        return false;
    case QEvent::FocusOut:
        if (inList)
            return false;
        // The opened list takes the focus (under X11 as a plain move, not
        // as a pop-up's): the box keeps it, and the focus coming back from
        // the list, whatever closed it, is no arrival.
        if (listHasFocus()) {
            m_focusMoves.intoOwnPopup();
            m_listDue = false;
        } else if (m_focusMoves.left(static_cast<QFocusEvent*>(event))) {
            m_listDue = false;
            if (m_focusEffect)
                setBackColor(Qt::white);
        }
        return false;
    default:
        return false;
    }
}

void HCCombo::openListOnArrival()
{
    // Opened once the focus has settled (a click on the box opens the list
    // by itself). The box may have lost the focus meanwhile with its window
    // (the window manager taking the activation a moment): the list is due
    // until the box opens it or the focus really leaves it.
    const auto open = [this] {
        if (m_listDue && m_list->hasFocus() && !m_list->view()->isVisible()) {
            m_listDue = false;
            m_list->showPopup();
        }
    };
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        new AfterRelease(m_list, open);
    else
        QTimer::singleShot(0, m_list, open);
}

bool HCCombo::listHasFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == m_view->window();
}

bool HCCombo::keyPress(QKeyEvent* e, bool inList)
{
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
        return false;
    KeyArgs down{winKeyCode(e), winShiftState(e)};
    const int original = down.keyCode;
    if (original != 0)
        emit KeyDown(down);
    if (original != 0 && down.keyCode == 0)
        return true;   // the window took the key
    if (m_autoTab && (down.keyCode == WinKey::Right || down.keyCode == WinKey::Return
                      || down.keyCode == WinKey::Left)) {
        if (inList) {
            // The highlighted item is taken, as the list does on Enter.
            const int row = m_list->view()->currentIndex().row();
            if (down.keyCode != WinKey::Left && row >= 0)
                m_list->setCurrentIndex(row);
            m_list->hidePopup();
        }
        FocusValidation::moveFocus(m_list, down.keyCode != WinKey::Left);
        return true;
    }
    const int ch = winKeyAscii(e);
    if (ch != 0) {
        KeyPressArgs press{ch};
        emit KeyPress(press);
        if (press.keyAscii == 0)
            return true;
    }
    return false;
}

QComboBox* HCCombo::cmbMain() const
{
    return m_list;
}
