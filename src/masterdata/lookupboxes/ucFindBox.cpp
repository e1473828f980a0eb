/*
 * A composite lookup control with a code panel and a name line edit. An event filter on the name
 * box sends its keys out as KeyDown, KeyPress and KeyUp signals, runs ProcFind on Enter, and moves
 * the focus on Up and Down. ProcFind searches through FindByKind, and FindName fetches a name by
 * key through LookupName. The panel and m_code always change together in setCode. Every
 * textChanged from the name box empties the key, so the order of setText and setCode calls decides
 * what ends up stored.
 */
#include "masterdata/lookupboxes/ucFindBox.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "controls/FocusValidation.h"
#include "controls/SelectOnFocus.h"
#include "masterdata/lookup/NameLookups.h"
#include "masterdata/lookup/RecordFinders.h"
#include "platform/Twips.h"
#include "platform/WinColor.h"
#include "platform/widgets/Panel3D.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
const int CodePanelTwips = 735;
const int GapTwips = 50;
// The named colour stands as it is and is passed through winColor.
const int DisabledGrey = 14737632;

// Only the Base role is changed, which is the line edit's background, so text and other palette
// colours are kept.
void setBase(QLineEdit* edit, const QColor& color)
{
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, color);
    edit->setPalette(pal);
}
}

ucFindBox::ucFindBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ucFindBox"));
    pnlCCode = new Panel3D(this);
    pnlCCode->setObjectName(QStringLiteral("pnlCCode"));
    pnlCCode->setBevelOuter(Panel3D::Bevel::Inset);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    // The box takes focus through its name box, so focusing the control lands in the line edit.
    setFocusProxy(txtName);
    setFocusPolicy(txtName->focusPolicy());
    resize(twipsToPixelsX(4770), twipsToPixelsY(345));
    // The name box is placed before layOut runs, because layOut's guard compares the control's
    // width with the name box's left edge.
    txtName->move(twipsToPixelsX(CodePanelTwips + GapTwips), 0);
    layOut();

    txtName->installEventFilter(this);
    SelectOnFocus(txtName);
    connect(txtName, &QLineEdit::textChanged, this, &ucFindBox::nameChanged);
}

QString ucFindBox::Text() const
{
    return txtName->text();
}

void ucFindBox::setText(const QString& text)
{
    txtName->setText(text);
    // The key is also cleared here directly, not only through the textChanged path.
    if (text.isEmpty())
        setCode(QString());
}

void ucFindBox::setCode(const QString& code)
{
    m_code = code;
    pnlCCode->setCaption(code);
}

bool ucFindBox::Enabled() const
{
    return txtName->isEnabled();
}

void ucFindBox::SetEnabled(bool enabled)
{
    txtName->setEnabled(enabled);
    setBase(txtName, enabled ? QColor(Qt::white) : winColor(DisabledGrey));
}

QFont ucFindBox::Font() const
{
    return txtName->font();
}

void ucFindBox::setFont(const QFont& font)
{
    txtName->setFont(font);
}

void ucFindBox::setCodeShow(bool on)
{
    m_codeShow = on;
    pnlCCode->setVisible(on);
    layOut();
}

QColor ucFindBox::BackColor() const
{
    return txtName->palette().color(QPalette::Base);
}

void ucFindBox::setBackColor(const QColor& color)
{
    setBase(txtName, color);
}

void ucFindBox::nameChanged()
{
    // Any edit to the name makes a previously chosen key stale, so it is dropped at once.
    setCode(QString());
    emit AfterFind(false);
}

void ucFindBox::FindName(const QString& CCode, const QString&)
{
    if (CCode.isEmpty()) {
        setText(QString());
        return;
    }
    QString name;
    // An unknown FindType looks nothing up, so the name box is emptied while the key is still set
    // to CCode.
    if (const auto kind = KindFromFindType(m_findType)) {
        try {
            name = LookupName(*kind, CCode);
        } catch (const AppError& e) {
            ShowUnexpectedError(e.number(), e.description(), QStringLiteral("FindName"),
                                OwnerKind::UserControl, QStringLiteral("ucFindBox"));
            return;
        }
    }
    // Setting the text fires nameChanged, which clears the key and raises AfterFind(false), so
    // setCode must follow it.
    txtName->setText(name);
    setCode(CCode);
}

void ucFindBox::ProcFind()
{
    // A non-empty key means the shown name is still the chosen record, because any edit clears the
    // key, so Enter only moves the focus on instead of searching again.
    if (!m_code.isEmpty()) {
        if (m_autoTab)
            moveOn(true);
        return;
    }
    QString key, display;
    if (const auto kind = KindFromFindType(m_findType))
        display = FindByKind(*kind, txtName->text(), key, nullptr, 2, m_addNew);
    // An empty key covers an unknown FindType, a cancelled picker, no match, and a declined
    // registration.
    if (key.isEmpty()) {
        emit AfterFind(false);
        txtName->setFocus();
        return;
    }
    // The order matters: the text change clears the key and raises AfterFind(false) first, then
    // the key is stored and AfterFind(true) follows.
    txtName->setText(DisplayName(display));
    setCode(key);
    emit AfterFind(true);
    // A window that sent the clerk elsewhere on the choice keeps it so.
    // (The window's focus widget is asked: a box shown meanwhile may have
    // left the window inactive.)
    if (m_autoTab && txtName->window()->focusWidget() == txtName)
        moveOn(true);
}

void ucFindBox::moveOn(bool forward)
{
    FocusValidation::moveFocus(txtName, forward);
}

bool ucFindBox::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != txtName)
        return QWidget::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(e);
        // A key without a key number (Hangul, punctuation typed with Shift)
        // raises no KeyDown and goes on to the name box as it is.
        KeyArgs k{winKeyCode(ke), winShiftState(ke)};
        if (k.keyCode != 0) {
            emit KeyDown(k);
            // A KeyDown handler that cancels the key swallows it, so the box's own Enter, Up and
            // Down handling never runs.
            if (k.cancelled())
                return true;
        }
        if (k.keyCode == WinKey::Up || k.keyCode == WinKey::Down) {
            // With AutoTab off, Up and Down reach the line edit as normal keys and raise no
            // KeyPress.
            if (!m_autoTab)
                break;
            moveOn(k.keyCode == WinKey::Down);
            return true;
        }
        // Enter is always consumed, so it never reaches the window's default button.
        if (k.keyCode == WinKey::Return) {
            ProcFind();
            return true;
        }
        KeyPressArgs p{winKeyAscii(ke)};
        // Only keys that produce a character are reported through KeyPress.
        if (p.keyAscii != 0) {
            emit KeyPress(p);
            if (p.cancelled())
                return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(e);
        KeyArgs k{winKeyCode(ke), winShiftState(ke)};
        emit KeyUp(k);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}

void ucFindBox::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layOut();
}

void ucFindBox::layOut()
{
    // The layout is skipped while the control is no wider than the name box's left edge, which
    // would otherwise give the name box a negative width.
    if (width() <= txtName->x())
        return;
    const int h = height();
    if (m_codeShow) {
        // For example, the 4770-twip default gives a 735-twip panel, a 50-twip gap, and a name box
        // 3985 twips wide.
        const int panel = twipsToPixelsX(CodePanelTwips);
        pnlCCode->setGeometry(0, 0, panel, h);
        const int left = panel + twipsToPixelsX(GapTwips);
        txtName->setGeometry(left, 0, width() - left, h);
    } else {
        txtName->setGeometry(0, 0, width(), h);
    }
}
