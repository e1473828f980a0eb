#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <memory>

// The clerk's keys, as the keyboard delivers them: each key goes to the
// widget that has the focus when the key is handled, never to one the test
// names, and nothing is given the focus by the test.
//
// Two ways to type:
// - now(): each key at once, one after the other, with no event processed in
//   between (a typist faster than any timer);
// - queue() then drain(): the keys wait in the event queue, one handled per
//   pass of whichever event loop runs (a message box's too), with a pause of
//   `pauseMs` between two keys (0: the next pass). This is how keys typed
//   ahead of a modal box reach it, and how a typist at 30 to 120 ms a key
//   meets the program's own timers. A queued key waits while a modal window
//   has not got the keyboard yet, as the program makes keys wait on a real
//   desktop (InputOrder): it never lands in the window the box blocks.
//
// A key is a QKeySequence of one chord ("Alt+N", "F4", "Return") or one
// character of a text.
class Typist {
public:
    explicit Typist(int pauseMs = 0) : m_pauseMs(pauseMs) {}
    ~Typist() { *m_token = false; }

    // Where a key goes now: an open pop-up (its focus, else itself), else the
    // focus, else the modal box, else the active window.
    static QWidget* target()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        if (QWidget* w = QApplication::focusWidget())
            return w;
        if (QWidget* w = QApplication::activeModalWidget())
            return w;
        return QApplication::activeWindow();
    }

    // Whether a key can land: no modal window, or the modal window (or a
    // pop-up) has the keyboard.
    static bool keyboardReady()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || QApplication::activePopupWidget())
            return true;
        if (QWidget* focus = QApplication::focusWidget())
            return focus == modal || modal->isAncestorOf(focus);
        return QApplication::activeWindow() == modal;
    }

    // Keys typed at once, in order.
    static bool now(const QString& text)
    {
        for (QChar ch : text)
            if (!sendChar(ch))
                return false;
        return true;
    }
    static bool now(const QKeySequence& chord)
    {
        if (chord.isEmpty())
            return false;
        return sendChord(chord[0]);
    }
    template <typename... Rest>
    static bool now(const QKeySequence& chord, const Rest&... rest)
    {
        return now(chord) && now(rest...);
    }

    // Keys put in the queue behind those already there.
    Typist& queue(const QString& text)
    {
        for (QChar ch : text)
            m_keys.push_back(Key{QKeyCombination(), ch});
        schedule();
        return *this;
    }
    Typist& queueKey(const QKeySequence& chord)
    {
        m_keys.push_back(Key{chord[0], QChar()});
        schedule();
        return *this;
    }
    // A chord held down until the keyboard repeats it: its press, `repeats`
    // repeated presses and the release, each queued as a key of its own.
    Typist& queueHeld(const QKeySequence& chord, int repeats)
    {
        m_keys.push_back(Key{chord[0], QChar(), Held::Press});
        for (int i = 0; i < repeats; ++i)
            m_keys.push_back(Key{chord[0], QChar(), Held::Repeat});
        m_keys.push_back(Key{chord[0], QChar(), Held::Release});
        schedule();
        return *this;
    }
    // Runs the event loop until every queued key was handled (or the time
    // is up: false).
    bool drain(int timeoutMs = 5000)
    {
        QElapsedTimer t;
        t.start();
        while ((!m_keys.empty() || m_scheduled) && t.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        return m_keys.empty() && !m_scheduled;
    }
    bool idle() const { return m_keys.empty() && !m_scheduled; }

private:
    // A part of a held chord; None: a chord or character pressed and let go.
    enum class Held { None, Press, Repeat, Release };
    struct Key {
        QKeyCombination chord;
        QChar ch;
        Held held = Held::None;
    };

    static bool sendChar(QChar ch)
    {
        const QPointer<QWidget> w = target();
        if (!w)
            return false;
        if (ch == QLatin1Char('\t'))
            pressAndRelease(w, Qt::Key_Tab);
        else if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
            pressAndRelease(w, Qt::Key_Return);
        else
            pressAndRelease(w, ch.toLatin1());
        return true;
    }
    static bool sendChord(QKeyCombination chord)
    {
        const QPointer<QWidget> w = target();
        if (!w)
            return false;
        pressAndRelease(w, chord.key(), chord.keyboardModifiers());
        return true;
    }
    // What the press does may close the widget's window (an access key
    // that closes it): the key is then let go over nothing.
    template <typename Key>
    static void pressAndRelease(const QPointer<QWidget>& w, Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyPress(w, key, modifiers);
        if (w)
            QTest::keyRelease(w, key, modifiers);
    }
    static bool sendHeld(QKeyCombination chord, Held part)
    {
        QWidget* w = target();
        if (!w)
            return false;
        const Qt::Key key = chord.key();
        const Qt::KeyboardModifiers modifiers = chord.keyboardModifiers();
        if (part == Held::Press) {
            QTest::keyPress(w, key, modifiers);
        } else if (part == Held::Release) {
            QTest::keyRelease(w, key, modifiers);
        } else {
            const char ascii = QTest::keyToAscii(key);
            QTest::simulateEvent(w, true, key, modifiers, ascii ? QString(QLatin1Char(ascii)) : QString(),
                                 /*repeat=*/true);
        }
        return true;
    }

    void schedule(int delayMs = -1)
    {
        if (m_scheduled || m_keys.empty())
            return;
        m_scheduled = true;
        if (delayMs < 0)
            delayMs = m_first ? 0 : m_pauseMs;
        QTimer::singleShot(delayMs, Qt::PreciseTimer, [this, alive = m_token] {
            if (!*alive)
                return;
            m_scheduled = false;
            if (m_keys.empty())
                return;
            if (!keyboardReady()) {
                // Again shortly, until the box has the keyboard.
                schedule(1);
                return;
            }
            m_first = false;
            const Key k = m_keys.front();
            m_keys.pop_front();
            // The next key waits for the next pass, so that whatever this one
            // starts (a box, a command) runs before it.
            schedule();
            if (k.held != Held::None)
                sendHeld(k.chord, k.held);
            else if (k.ch.isNull())
                sendChord(k.chord);
            else
                sendChar(k.ch);
        });
    }

    int m_pauseMs;
    bool m_first = true;
    bool m_scheduled = false;
    std::deque<Key> m_keys;
    std::shared_ptr<bool> m_token = std::make_shared<bool>(true);

public:
    Typist(const Typist&) = delete;
    Typist& operator=(const Typist&) = delete;
};
