#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <deque>
#include <vector>

class QKeyEvent;
class QWindow;

// The keys the desktop's input method has not answered yet. An input
// method that runs in a process of its own (ibus) takes each key the
// program reads into a text box and answers it later, over D-Bus: it may
// commit text, show or change what it composes, hand the key back or send
// keys of its own. Qt keeps one pending call a key, a child of its input
// context; it is answered once its reply has been acted on.
//
// Qt sends the keys on as they come and binds each answer to where the
// keyboard was: a key handed back goes to the window that had the keyboard
// when the key was read, text to whatever has the focus when it arrives.
// So a key whose answer only types into the box that has the focus can be
// followed at once by more keys for that box; a key whose answer may act
// (move the keyboard, open a box) cannot.
//
// Should the reply be in already when Qt looks for it (the input method
// answered while the program was held up), Qt hands the key on at once,
// ahead of the answers to the keys read before it: such a key is kept
// back until they are answered.
//
// An input method that does not answer within the time-out (stopped, not
// gone) is not waited for until it answers again.
class InputMethodAnswers : public QObject {
    Q_OBJECT
public:
    InputMethodAnswers();

    // Qt reads a key now (its time and key code, as the X server sent it):
    // one that only types into `box`; null: it may act.
    void keyRead(quint32 time, quint32 code, bool press, QObject* box);

    // Whether keys typed into `focus` go to an input method that answers
    // them later.
    bool takesKeysOf(QObject* focus) const;

    // Whether a key waits for its answer.
    bool pending();
    // Whether a key waits for an answer that may act, or that types into
    // another box than `box`.
    bool pendingBeyond(QObject* box);

    // The longest the program waits for one answer: the time-out of Qt's
    // calls to the input method (D-Bus's own). Tests shorten it.
    static void setTimeout(std::chrono::milliseconds timeout);

signals:
    // A key was answered.
    void answered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* call);
    void done(QObject* call);
    // Drops the answered calls; false while the input method is silent.
    bool answering();
    // Whether a key read before the `order`-th waits for its answer.
    bool answerDueBefore(uint64_t order) const;
    // Whether the key Qt hands on now came ahead of answers due before it:
    // then it is kept back.
    bool keepBack(QWindow* window, const QKeyEvent& key);
    void handOnKeptKeys();

    struct Read {
        quint32 time = 0;
        quint32 code = 0;
        bool press = false;
        uint64_t order = 0;
        QPointer<QObject> onlyInto;
        bool called = false;
        bool handedOn = false;
    };
    struct Call {
        QPointer<QObject> call;
        // Its reply came; it counts as answered once the events that came
        // before the reply (the text committed with it) were handled.
        bool replied = false;
        // The key's place among those read, and the box it only types
        // into (null when it may act).
        uint64_t order = 0;
        QPointer<QObject> onlyInto;
        qint64 madeAt = 0;
    };
    struct Kept {
        QPointer<QWindow> window;
        quint32 time = 0;
        bool press = false;
        int key = 0;
        int modifiers = 0;
        quint32 code = 0;
        quint32 sym = 0;
        quint32 state = 0;
        QString text;
        bool autoRepeat = false;
        uint64_t order = 0;
        QPointer<QObject> onlyInto;
    };
    QObject* m_context = nullptr;
    std::deque<Read> m_read;
    uint64_t m_order = 0;
    std::vector<Call> m_calls;
    std::deque<Kept> m_kept;
    // The kept key being handed on: the filter lets it through.
    const Kept* m_handingOn = nullptr;
    bool m_taken = false;
    QElapsedTimer m_clock;
    qint64 m_lastAnswer = 0;
    // A call timed out, or the input method answered nothing for the whole
    // time-out while keys waited, and it has not answered since.
    bool m_silent = false;
};
