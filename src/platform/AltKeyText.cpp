/*
 * Takes the typed text away from Alt key presses bound for text inputs and leaves the key code, so
 * the input still reacts to the key itself.
 */
#include "platform/AltKeyText.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
bool isTextInput(const QObject* o)
{
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o)
           || qobject_cast<const QComboBox*>(o) || qobject_cast<const QTextEdit*>(o)
           || qobject_cast<const QPlainTextEdit*>(o);
}

bool typesWithAlt(const QKeyEvent* e)
{
    const Qt::KeyboardModifiers m = e->modifiers();
    // Alt alone with a non-empty text qualifies; Ctrl or AltGr held as well keeps the text, and a
    // bare Alt press has no text to take.
    return (m & Qt::AltModifier) && !(m & (Qt::ControlModifier | Qt::GroupSwitchModifier))
           && !e->text().isEmpty();
}

// The event keeps its text to itself: a member pointer taken through a
// derived class reaches it.
struct KeyText : QKeyEvent {
    static void clear(QKeyEvent* e) { e->*(&KeyText::m_text) = QString(); }
};
}

void DropAltKeyText(QObject* receiver, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !isTextInput(receiver))
        return;
    auto* e = static_cast<QKeyEvent*>(event);
    if (typesWithAlt(e))
        KeyText::clear(e);
}
