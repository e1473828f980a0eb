/*
 * Wraps a single-line editor in a widget that filters, converts and formats what is typed
 * according to the box's kind. The outer widget hands its focus to the inner line edit and watches
 * that editor's events through eventFilter. A key goes from keyPress, which raises KeyDown and may
 * move the focus, to charTyped, which raises KeyPress and passes the character through acceptChar.
 * That character is then either left for the line edit to handle or inserted here in its changed
 * form. Input-method commits pass through the same per-character check. Text changes regroup
 * thousands separators while typing, and focus arrival and leaving, or endEdit, apply the focus
 * colour and the kind's final formatting.
 */
#include "controls/HCText.h"

#include "core/Messages.h"
#include "core/forms/OpenEdit.h"
#include "controls/Beep.h"
#include "controls/ByteLength.h"
#include "core/text/TextFormat.h"
#include "platform/Twips.h"
#include "platform/grid/NumberEntry.h"
#include "platform/widgets/NumberEditMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {
// White is the enabled background and the colour restored when the focus leaves; the grey marks a
// disabled box.
const QColor kWhite(255, 255, 255);
const QColor kDisabledGrey(224, 224, 224);

// The character a key types, as the windows number it: 13 Enter, 8
// Backspace, 27 Esc, 1 to 26 for Ctrl with a letter; 0 when it types none.

QString trimBlanks(const QString& s)
{
    // Only the space character is stripped, not tabs or other whitespace: "  ab " gives "ab", but
    // a leading tab stays.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}
}

// Shows a chosen character for every typed one in a password box.
class PasswordStyle : public QProxyStyle {
public:
    // The base is a new instance of the application's current style, found by its name, and
    // QProxyStyle takes ownership of that base, so the password box keeps the look of the other
    // controls.
    explicit PasswordStyle(QChar ch) : QProxyStyle(QStyleFactory::create(qApp->style()->name())), m_ch(ch) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        // Only the password-character hint is answered here; every other hint goes to the base
        // style.
        if (hint == SH_LineEdit_PasswordCharacter)
            return m_ch.unicode();
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }

private:
    QChar m_ch;
};

HCText::HCText(QWidget* parent) : QWidget(parent), m_box(new QLineEdit(this))
{
    m_box->setObjectName(QStringLiteral("txtBox"));
    // This is a character limit on the inner editor; the byte limit the windows set is kept
    // separately in m_maxLength.
    m_box->setMaxLength(32767);
    // Focusing the HCText widget lands in the inner box, so callers can call setFocus on either
    // one.
    setFocusPolicy(m_box->focusPolicy());
    setFocusProxy(m_box);
    // Every event of the inner box reaches eventFilter before the line edit sees it.
    m_box->installEventFilter(this);
    connect(m_box, &QLineEdit::textChanged, this, &HCText::onTextChanged);
    // The check runs when the focus is about to leave for a control that validates, and false
    // keeps the focus here. A refused fraction stops the check before Validate is raised, so
    // handlers never see such a text.
    FocusValidation::setCheck(m_box, [this] {
        if (refuseFraction())
            return false;
        bool cancel = false;
        emit Validate(cancel);
        return !cancel;
    });
    // A command can end the edit without the focus leaving; the flag decides whether the fraction
    // check and Validate run first.
    OpenEdit::setEnder(m_box, [this](bool checked) { return endEdit(checked); });
    paintBack(kWhite);
    layoutBox();
}

HCText::~HCText() = default;

QSize HCText::sizeHint() const
{
    return m_box->sizeHint();
}

void HCText::readProperties(const HCTextDesign& d)
{
    QWidget::setEnabled(d.enabled);
    setForeColor(d.foreColor);
    // The text is set before the kind is read, so onTextChanged does no separator formatting here.
    // The number formatting below is done once the kind is known.
    m_box->setText(d.text);
    m_convertCase = d.convertCase;
    m_acceptType = d.acceptType;
    m_showSeparate = d.showSeparate;
    setMaxLength(d.maxLength);
    // The kind decides the alignment once, when the box is built.
    m_box->setAlignment(isNumber() ? Qt::AlignRight | Qt::AlignVCenter
                                   : Qt::AlignLeft | Qt::AlignVCenter);
    if (isNumber()) {
        if (m_box->text().isEmpty())
            m_box->setText(QStringLiteral("0"));
        if (readsAsNumber(m_box->text()))
            m_box->setText(formatNumber(m_box->text(), {m_showSeparate, 0}));
    }
    m_box->setReadOnly(d.locked);
    setBackColor(d.backColor);
    setIMEMode(d.imeMode);
    // A negative decimal count from the design is silently made 0, whereas setDecPlace shows a
    // message.
    m_decPlace = qMax(0, d.decPlace);
    setPasswordChar(d.passwordChar);
    m_autoTab = d.autoTab;
    m_appearance = d.appearance;
    if (d.font)
        setFont(*d.font);
    m_focusEffect = d.focusEffect;
    m_focusEffectParam = d.focusEffectParam;
    setBorderStyle(d.borderStyle);
    setTopMagin(d.topMagin);
    m_caption = d.caption;
    // Setting the text above raised Change and marked the box changed; a freshly built box starts
    // as unchanged.
    m_bChanged = false;
}

// This hides QWidget::setEnabled rather than overriding it, so the recolouring happens only when
// it is called through an HCText.
void HCText::setEnabled(bool enabled)
{
    QWidget::setEnabled(enabled);
    paintBack(enabled ? kWhite : kDisabledGrey);
}

QColor HCText::foreColor() const
{
    return m_box->palette().color(QPalette::Text);
}

void HCText::setForeColor(const QColor& color)
{
    QPalette p = m_box->palette();
    // An invalid colour falls back to the application palette's text colour.
    p.setColor(QPalette::Text, color.isValid() ? color : QApplication::palette().color(QPalette::Text));
    m_box->setPalette(p);
}

QString HCText::text() const
{
    // A fraction still being typed in a whole-number box reads as typed,
    // never rounded to a number the clerk did not enter.
    if (wholeNumbers() && m_box->text().contains(QLatin1Char('.')))
        return QString(m_box->text()).remove(QLatin1Char(','));
    if (isNumber() && m_showSeparate)
        return formatNumber(m_box->text(), {false, m_decPlace});
    return m_box->text();
}

void HCText::setText(const QString& text)
{
    // The inner setText raises textChanged, so onTextChanged formats the text once, and the call
    // below may set it a second time. Change can therefore be raised more than once for one call.
    m_box->setText(text);
    if (isNumber() && m_showSeparate) {
        const QString shown = formatNumber(m_box->text(), {true, m_decPlace});
        if (shown != m_box->text())
            m_box->setText(shown);
    }
}

void HCText::setAcceptType(int value)
{
    m_acceptType = value;
    // Kinds that filter keys turn the input method off, so the IME state follows the kind.
    applyIme();
}

void HCText::setShowSeparate(bool value)
{
    m_showSeparate = value;
    // Text that does not read as a number is left as it is; only the grouping changes, and the
    // decimal count passed is 0.
    if (isNumber() && readsAsNumber(m_box->text()))
        m_box->setText(formatNumber(m_box->text(), {value, 0}));
}

void HCText::setMaxLength(int value)
{
    // A byte limit that only the key release and leaving apply: the inner
    // field's own limit counts characters and would also cut text set by code.
    m_maxLength = qMax(0, value);
}

bool HCText::locked() const
{
    return m_box->isReadOnly();
}

void HCText::setLocked(bool value)
{
    m_box->setReadOnly(value);
}

void HCText::setIMEMode(int mode)
{
    m_imeMode = mode;
    applyIme();
}

void HCText::applyIme()
{
    // Qt has no Hangul mode to force; the alphanumeric mode asks the input
    // method for Latin, and "disabled" (or a kind that takes no Hangul)
    // turns the input method off for the box.
    const bool off = m_imeMode == ImeDisable || filtersKeys();
    // applyIme also runs on every focus arrival, so a mode set while the box has no focus takes
    // effect when it is next entered.
    m_box->setAttribute(Qt::WA_InputMethodEnabled, !off);
    m_box->setInputMethodHints(m_imeMode == ImeAlpha ? Qt::ImhPreferLatin : Qt::ImhNone);
}

void HCText::setDecPlace(int value)
{
    // Only negatives are refused; the shown text is not reformatted for the new count.
    if (value < 0) {
        MsgBox(QStringLiteral("음수는 설정할 수 없습니다."));
        value = 0;
    }
    m_decPlace = value;
}

void HCText::setPasswordChar(const QString& ch)
{
    // Only the first character counts. An empty string turns off masking but leaves any earlier
    // style installed.
    m_passwordChar = ch.left(1);
    if (m_passwordChar.isEmpty()) {
        m_box->setEchoMode(QLineEdit::Normal);
        return;
    }
    auto* style = new PasswordStyle(m_passwordChar.at(0));
    // Parenting the style to the box makes Qt delete it with the box.
    style->setParent(m_box);
    m_box->setStyle(style);
    // The previous style is deleted only after the new one is installed, so the box never points
    // at a deleted style.
    delete m_passwordStyle;
    m_passwordStyle = style;
    m_box->setEchoMode(QLineEdit::Password);
}

QColor HCText::backColor() const
{
    return m_box->palette().color(QPalette::Base);
}

void HCText::setBackColor(const QColor& color)
{
    QPalette p = m_box->palette();
    p.setColor(QPalette::Base, color);
    m_box->setPalette(p);
}

// Painting both the editor base and the outer window keeps the strip around the box the same
// colour as the field.
void HCText::paintBack(const QColor& color)
{
    setBackColor(color);
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void HCText::setBorderStyle(int value)
{
    m_borderStyle = value;
    // A style of 0 removes the frame; any other value shows it.
    m_box->setFrame(value != 0);
}

void HCText::setTopMagin(int twips)
{
    m_topMagin = twips;
    layoutBox();
}

void HCText::resizeEvent(QResizeEvent*)
{
    layoutBox();
}

void HCText::layoutBox()
{
    const int h = height();
    const int m = twipsToPixelsY(m_topMagin);
    // The margin is applied at both the top and the bottom, but only when the height holds both.
    // Example: with h=20 and m=8 the box gets y=8 and height 4. With h=14 and m=8, 16 is more than
    // 14, so the margin is 0 and the box fills the widget.
    const int margin = (h >= 2 * m) ? m : 0;
    // The outer widget paints its own background only when a margin strip is visible.
    setAutoFillBackground(margin > 0);
    if (margin > 0) {
        QPalette p = palette();
        p.setColor(QPalette::Window, kWhite);
        setPalette(p);
    }
    m_box->setGeometry(0, margin, width(), h - 2 * margin);
}

QString HCText::FormatTime(const QString& sTime)
{
    const QString shaped = timeShape(sTime);
    // An empty shape means the text had no time form at all, and this returns "" without a
    // message.
    if (shaped.isEmpty())
        return QString();
    const QString time = validTimeText(shaped);
    if (!time.isEmpty())
        return time;
    // The text had a time's shape but is not a valid time, so the message shows the shaped text
    // and the accepted range.
    MsgInfo(QStringLiteral("[") + shaped
            + QStringLiteral("]는 시간형식이 아닙니다.(00:00~23:59)\r\n시:분 방식으로 입력하세요.\r\n"
                             "예) 14:25 또는 1425\r\n     01:05 또는 0105"));
    return QString();
}

bool HCText::eventFilter(QObject* watched, QEvent* event)
{
    // Events of other watched objects go to the base filter unchanged.
    if (watched != m_box)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        keyRelease(static_cast<QKeyEvent*>(event));
        return false;
    case QEvent::InputMethod:
        inputMethod(static_cast<QInputMethodEvent*>(event));
        return false;
    case QEvent::ContextMenu:
        // Only number boxes replace the line edit's own menu; returning true stops the default
        // menu.
        if (!isNumber())
            return false;
        numberContextMenu(static_cast<QContextMenuEvent*>(event));
        return true;
    case QEvent::FocusIn:
        // gotFocus and lostFocus run only when m_focusMoves reports a real arrival or leaving.
        if (m_focusMoves.arrived(static_cast<QFocusEvent*>(event)))
            gotFocus();
        return false;
    case QEvent::FocusOut:
        if (m_focusMoves.left(static_cast<QFocusEvent*>(event)))
            lostFocus();
        return false;
    case QEvent::MouseButtonRelease:
        // Click is raised only when the button comes up inside the box, so pressing and dragging
        // out raises none.
        if (m_box->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            emit Click();
        return false;
    case QEvent::MouseButtonDblClick:
        emit DblClick();
        return false;
    default:
        return false;
    }
}

bool HCText::keyPress(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
        return false;   // the window moves the focus

    // Ctrl+V types a control character, which the key filter refuses; the
    // paste keys that type none (Shift+Insert) paste through the number check.
    if (isNumber() && e->matches(QKeySequence::Paste) && winKeyAscii(e, true) == 0) {
        pasteNumber();
        return true;
    }

    KeyArgs down{winKeyCode(e), winShiftState(e)};
    int move = 0;   // +1 next control, -1 previous
    if (down.keyCode == WinKey::Down && m_autoTab)
        move = 1;
    else if (down.keyCode == WinKey::Up && m_autoTab)
        move = -1;
    else if ((down.keyCode == WinKey::Decimal || down.keyCode == WinKey::OemPeriod) && m_decPlace > 0) {
        // Example: with "1,234.00" and the caret anywhere, the caret jumps to index 6, just after
        // the point, or to the start when there is no point. The typed '.' is then judged by
        // acceptChar like any other character.
        const int dot = int(m_box->text().indexOf(QLatin1Char('.')));
        m_box->setCursorPosition(dot >= 0 ? dot + 1 : 0);
    }
    // The box's own move comes first, so that a window that moves the focus
    // in its KeyDown handler has the last word.
    if (move != 0)
        FocusValidation::moveFocus(m_box, move > 0);
    // The code is saved so a KeyDown handler that changes or clears keyCode can be detected below.
    const int original = down.keyCode;
    if (down.keyCode != 0)
        emit KeyDown(down);
    // A Down or Up that moved the focus is consumed and types nothing.
    if (move != 0)
        return true;
    // The key code counts as kept when there was none, or when the handlers left it unchanged.
    const bool keyCodeKept = original == 0 || down.keyCode == original;

    const int ch = winKeyAscii(e, true);
    if (ch == 0)
        return !keyCodeKept;   // a key the window cancelled does not reach the box
    // The return value says whether the line edit is kept from seeing the key.
    return charTyped(ch, keyCodeKept, e);
}

void HCText::pasteNumber()
{
    // A locked box ignores pastes.
    if (m_box->isReadOnly())
        return;
    // The clipboard text is checked against the box's decimal count; a clean result is inserted at
    // the caret, replacing any selection.
    const NumberEntry::Pasted p = NumberEntry::pasted(QApplication::clipboard()->text(), m_decPlace);
    if (p.fault == NumberEntry::Fault::Fraction) {
        MsgInfo(fractionRefusal());
        m_box->setFocus();
        return;
    }
    if (p.fault != NumberEntry::Fault::None) {
        // Clipboard text that is not a number only beeps and inserts nothing.
        Beep();
        return;
    }
    m_box->insert(p.text);
}

QString HCText::fractionRefusal() const
{
    const QString text = QStringLiteral("소수점 없이 정수로 입력하세요.");
    if (m_caption.isEmpty())
        return text;
    // With a caption, the message names the box and attaches the particle NumberEntry picks for
    // that caption.
    return m_caption + NumberEntry::topicParticle(m_caption) + QLatin1Char(' ') + text;
}

bool HCText::refuseFraction()
{
    // The check uses a decimal count of 0, so any fractional part counts as a fraction; locked
    // boxes are never refused.
    if (!wholeNumbers() || m_box->isReadOnly()
        || NumberEntry::pasted(m_box->text(), 0).fault != NumberEntry::Fault::Fraction)
        return false;
    MsgInfo(fractionRefusal());
    m_box->setFocus();
    m_box->selectAll();
    return true;
}

void HCText::numberContextMenu(QContextMenuEvent* e)
{
    // The menu's paste goes through the same check as Ctrl+V.
    ShowNumberEditMenu(m_box, e->globalPos(), [this] { pasteNumber(); });
}

// Filter and case of a typed character; false when it is refused.
bool HCText::acceptChar(int& key)
{
    // One decimal point in a whole-number box: a fraction is refused with
    // its reason when the edit ends, never joined into a larger number.
    QString kept = m_box->text();
    // The selection is removed first, so typing '.' over a selected point still counts as the only
    // point.
    if (m_box->hasSelectedText())
        kept.remove(m_box->selectionStart(), m_box->selectedText().size());
    const bool point = key == '.' && wholeNumbers() && !kept.contains(QLatin1Char('.'));
    // Backspace, Enter, '-' in a number box and a first point in a whole-number box pass every
    // filter.
    const bool always = key == 8 || key == 13 || (key == '-' && isNumber()) || point;
    if (filtersKeys()) {
        bool ok = always;
        // Only ASCII is judged: Letters takes A to Z and a to z, and the other filtering kinds
        // take digits. Any non-ASCII character is refused and beeps.
        if (!ok && key > 0 && key < 128) {
            if (m_acceptType == Letters)
                ok = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
            else
                ok = key >= '0' && key <= '9';
        }
        if (!ok) {
            key = 0;
            Beep();
            return false;
        }
    }
    // A character that a KeyPress handler set to 0 ends here without a beep when the kind does not
    // filter.
    if (key == 0)
        return false;
    // Case conversion never applies to the digit kinds.
    const bool digitKind = m_acceptType == Number || m_acceptType == Telephone
                           || m_acceptType == TimeOfDay || m_acceptType == TenDigits;
    if (!digitKind) {
        const QChar c = QChar(char16_t(key));
        // A case setting of 1 upper-cases letters, 2 lower-cases them, and any other value leaves
        // them alone.
        if (key < 0x10000 && c.isLetter()) {
            if (m_convertCase == 1)
                key = c.toUpper().unicode();
            else if (m_convertCase == 2)
                key = c.toLower().unicode();
        }
    }
    return true;
}

bool HCText::charTyped(int original, bool keyCodeKept, QKeyEvent*)
{
    // KeyPress handlers may replace or clear keyAscii before the filter sees it.
    KeyPressArgs press{original};
    emit KeyPress(press);
    int key = press.keyAscii;
    if (!acceptChar(key))
        return true;
    // Enter is always consumed, and moves the focus on only with autoTab.
    if (key == 13) {
        if (m_autoTab)
            FocusValidation::moveFocus(m_box, true);
        return true;
    }
    // Returning false lets the line edit handle the unchanged key itself.
    if (key == original && keyCodeKept)
        return false;   // the box acts on the key as it came
    if (m_box->isReadOnly())
        return true;
    if (key == 8)
        m_box->backspace();
    else if (key >= 32)
        m_box->insert(QString::fromUcs4(reinterpret_cast<const char32_t*>(&key), 1));
    return true;
}

void HCText::inputMethod(QInputMethodEvent* e)
{
    // Only the committed text is filtered; the text still being composed is left as it is.
    const QString commit = e->commitString();
    if (commit.isEmpty())
        return;
    QString kept;
    // Each committed character gets its own KeyPress and filter. Example: in a text box with case
    // setting 1, a commit of "ab" becomes "AB".
    for (char32_t c : commit.toUcs4()) {
        KeyPressArgs press{int(c)};
        emit KeyPress(press);
        int key = press.keyAscii;
        if (acceptChar(key) && key >= 32)
            kept += QString::fromUcs4(reinterpret_cast<const char32_t*>(&key), 1);
    }
    if (kept != commit)
        e->setCommitString(kept);
}

void HCText::keyRelease(QKeyEvent* e)
{
    // Auto-repeat releases are skipped, so a held key raises KeyUp and cuts the text only once.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || e->isAutoRepeat())
        return;
    KeyArgs up{winKeyCode(e), winShiftState(e)};
    if (up.keyCode != 0)
        emit KeyUp(up);
    cutToMaxLength();
}

void HCText::cutToMaxLength()
{
    // In a number box with separators the limit counts what was typed; the
    // separators are put back when the cut text is shown.
    const QString t = isNumber() && m_showSeparate ? text() : m_box->text();
    // Length is counted in CP949 bytes, where a Hangul syllable counts 2. Setting the cut text
    // re-enters onTextChanged, which puts the separators back, and the caret then goes to the end.
    if (m_maxLength > 0 && !t.isEmpty() && cp949ByteLength(t) > m_maxLength) {
        m_box->setText(cp949Left(t, m_maxLength));
        m_box->end(false);
    }
}

void HCText::onTextChanged()
{
    // Separators are regrouped while typing, so the caret has to be moved to stay beside the typed
    // digit.
    if (isNumber() && m_showSeparate) {
        const QString shown = m_box->text();
        const NumberPattern pattern{true, m_decPlace};
        int surplus = 0;
        const int dot = int(shown.indexOf(QLatin1Char('.')));
        if (m_decPlace > 0 && dot >= 0)
            surplus = int(shown.size()) - (dot + 1) - m_decPlace;
        QString next;
        if (surplus > 0)
            next = formatNumber(shown.left(shown.size() - surplus), pattern);
        else if (shown == QLatin1String("-") || shown == QLatin1String("-0"))
            next = shown;   // a negative number being begun
        else if (m_decPlace == 0 && dot >= 0)
            next = formatNumber(shown.left(dot), pattern) + shown.mid(dot);   // groups before the point
        else
            next = formatNumber(shown, pattern);
        if (next != shown) {
            const int s = m_box->cursorPosition();
            int caret = s;
            // Example: typing 4 at the end of "123" gives "1234" with the caret at 4; that formats
            // to "1,234", which is longer, so the caret goes to 5.
            if (next.size() > shown.size())
                caret = (m_decPlace > 0 && dot < 0) ? s : s + 1;
            else if (next.size() < shown.size())
                caret = surplus > 0 ? s : qMax(0, s - 1);
            // This re-enters the slot; that pass finds the text already shown as formatted and
            // only marks the change.
            m_box->setText(next);
            m_box->setCursorPosition(caret);
        }
    }
    // Any edit, including one made by code, marks the box changed until the next focus arrival or
    // endEdit.
    m_bChanged = true;
    emit Change();
}

void HCText::gotFocus()
{
    // m_bChanged reports only edits made since the focus arrived.
    m_bChanged = false;
    if (m_focusEffect)
        paintBack(m_focusEffectParam);
    // Selecting everything lets the next key replace the whole value.
    m_box->selectAll();
    applyIme();
    emit GotFocus();
}

bool HCText::endEdit(bool checked)
{
    if (checked) {
        if (refuseFraction())
            return false;
        bool cancel = false;
        emit Validate(cancel);
        if (cancel)
            return false;
    }
    // As the focus leaving and coming back: the leave formatting now, and
    // the box counts as unchanged from here on.
    lostFocus();
    m_bChanged = false;
    // lostFocus has painted the box white; a box that still has the focus gets its focus colour
    // back.
    if (m_focusEffect && m_box->hasFocus())
        paintBack(m_focusEffectParam);
    return true;
}

void HCText::lostFocus()
{
    if (m_focusEffect)
        paintBack(kWhite);
    // Only spaces are trimmed, before any formatting by kind.
    QString t = trimBlanks(m_box->text());
    if (t != m_box->text())
        m_box->setText(t);
    if (isNumber()) {
        // A whole number typed with its point ("15.0", "2.") keeps its digits.
        const NumberEntry::Pasted whole = NumberEntry::pasted(m_box->text(), m_decPlace);
        // Example: "15.0" in a whole-number box passes the check without a fault and is replaced
        // through setText with NumberEntry's whole form.
        if (wholeNumbers() && whole.fault == NumberEntry::Fault::None && m_box->text().contains(QLatin1Char('.')))
            setText(whole.text);
        // Text whose leading number is zero becomes exactly "0".
        if (leadingNumberIsZero(m_box->text()) && m_box->text() != QLatin1String("0"))
            m_box->setText(QStringLiteral("0"));
    } else if (!m_box->text().isEmpty()) {
        t = m_box->text();
        if (m_acceptType == Telephone)
            t = formatTelNo(t);
        else if (m_acceptType == TimeOfDay)
            t = FormatTime(t);
        else if (m_acceptType == TenDigits)
            t = formatTenDigits(QString(t).remove(QLatin1Char('-')));
        // FormatTime may return "" after its message, and that clears the box.
        if (t != m_box->text())
            m_box->setText(t);
        const int bytes = cp949ByteLength(t);
        // The byte limit is checked and enforced here only for boxes that are not numbers.
        if (m_maxLength > 0 && !t.isEmpty() && bytes > m_maxLength) {
            MsgInfo(QStringLiteral("최대 입력 길이를 초과하였습니다. 입력된 자료는 길이에 맞게 자동으로 "
                                   "짤립니다.\r\n\r\n현재 입력된 길이는 ")
                        + QString::number(bytes) + QStringLiteral(" 이며, 최대입력 길이는 ")
                        + QString::number(m_maxLength)
                        + QStringLiteral(" 입니다.\r\n(한글은 한 글자당 길이가 2입니다.)"),
                    QStringLiteral("입력길이 초과"));
            cutToMaxLength();
        }
    }
    // LostFocus is raised on every leaving, whatever the formatting did.
    emit LostFocus();
}
