#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <vector>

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
// An input method that does not answer within the time-out (stopped, not
// gone) is not waited for until it answers again.
class InputMethodAnswers : public QObject {
    Q_OBJECT
public:
    InputMethodAnswers();

    // The key Qt reads next only types into `box`; null: it may act.
    void nextKeyTypesInto(QObject* box);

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

    struct Call {
        QPointer<QObject> call;
        // Its reply came; it counts as answered once the events that came
        // before the reply (the text committed with it) were handled.
        bool replied = false;
        // The box its key only types into; null when it may act.
        QPointer<QObject> onlyInto;
        qint64 madeAt = 0;
    };
    std::vector<Call> m_calls;
    QPointer<QObject> m_nextInto;
    QElapsedTimer m_clock;
    qint64 m_lastAnswer = 0;
    // A call timed out, or the input method answered nothing for the whole
    // time-out while keys waited, and it has not answered since.
    bool m_silent = false;
};
