#pragma once

#include "core/AppContext.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// While it lives, the program's message boxes are real ones, answered by the
// keys the test types (Typist::queue), and each takes the focus while it
// shows (the program gives the activation back as it closes). A box still
// open after 3 s is closed.
class RealMessageBoxes : public QObject {
public:
    RealMessageBoxes() : m_before(&app().messages())
    {
        app().setMessages(m_boxes);
        qApp->installEventFilter(this);
    }
    ~RealMessageBoxes() override
    {
        qApp->removeEventFilter(this);
        app().setMessages(*m_before);
    }
    // The boxes shown so far, and their texts.
    int shown() const { return m_shown; }
    const QStringList& texts() const { return m_texts; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!qobject_cast<QMessageBox*>(o))
            return false;
        if (e->type() == QEvent::Show) {
            ++m_shown;
            m_texts << static_cast<QMessageBox*>(o)->text();
            // A box no key answers is closed after a while: the test fails
            // instead of waiting.
            QTimer::singleShot(3000, static_cast<QMessageBox*>(o), &QMessageBox::reject);
        }
        return false;
    }

private:
    DialogMessageService m_boxes;
    MessageService* m_before;
    int m_shown = 0;
    QStringList m_texts;
};
