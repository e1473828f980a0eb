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
// context; a key counts as answered once Qt has acted on its reply.
//
// Qt sends the keys on as they come and binds each answer to where the
// keyboard was: a key handed back goes to the window that had the keyboard
// when the key was read, text to whatever has the focus when it arrives.
// So a key whose answer only types into the box that has the focus can be
// followed at once by more keys for that box; a key whose answer may act
// (move the keyboard, open a box) cannot.
//
// Qt acts on the replies in the order they reach it, which is not always
// the order of the keys: a reply that is in before Qt watches for it (the
// program was held up meanwhile) reaches it later than the replies to keys
// read after it, and a key Qt reads while its reply is already in goes on
// at once. A key Qt hands on ahead of answers due to keys read before it is
// kept back until they are acted on, and kept keys go on in the order read;
// those kept behind a key that opens a box go on within the box's loop.
//
// An input method that does not answer within the time-out (stopped, not
// gone) is not waited for until it answers again.
class InputMethodAnswers : public QObject {
    Q_OBJECT
public:
    // Watches Qt's input context, if there is one.
    InputMethodAnswers();
    // Watches `context`, which makes the calls as Qt's input context does
    // (tests give one of their own).
    explicit InputMethodAnswers(QObject* context);

    // Qt reads a key now (its time and key code, as the X server sent it):
    // one that only types into `box`; null: it may act.
    void keyRead(quint32 time, quint32 code, bool press, QObject* box);

    // Whether a key waits for its answer.
    bool pending();
    // Whether a key waits for an answer that may act, or that types into
    // another box than `box`.
    bool pendingBeyond(QObject* box);

    // The program's hold on input ended: the kept keys whose turn it is
    // go on, once what runs now is done (while it holds, none does).
    void inputGoesOn();
    // The held step failed: the kept keys are dropped with the rest of the
    // input made until now. Returns how many were presses.
    int dropKeptKeys();

    // The longest the program waits for one answer: the time-out of Qt's
    // calls to the input method (D-Bus's own). Tests shorten it.
    static void setTimeout(std::chrono::milliseconds timeout);

signals:
    // A key was answered.
    void answered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
        // Qt acts on its reply: it counts as answered once that is done.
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

    void called(QObject* call);
    // Qt is about to act on the reply to `call`.
    void actOn(Call& call);
    void done(QObject* call);
    // Drops the answered calls; false while the input method is silent.
    bool answering();
    // Whether a key read before the `order`-th waits for its answer.
    bool answerDueBefore(uint64_t order) const;
    // The read of the key Qt hands on now; null if it was not read here.
    Read* ownRead(const QKeyEvent& key);
    Read* readOf(uint64_t order);
    // Whether the key Qt hands on now came ahead of answers due before it:
    // then it is kept back.
    bool keepBack(QWindow* window, const QKeyEvent& key);
    // Hands on the kept keys whose turn it is; whether it handed on any.
    bool handOnKeptKeys();
    // handOnKeptKeys again at the next turn of a loop: within the loop of a
    // box that the key handed on now opens.
    void lookAgainWithin();

    QObject* m_context = nullptr;
    std::deque<Read> m_read;
    uint64_t m_order = 0;
    std::vector<Call> m_calls;
    // In the order read.
    std::deque<Kept> m_kept;
    // The key whose reply Qt acts on now (0: none): the key Qt hands on
    // meanwhile is that one.
    uint64_t m_acting = 0;
    // The kept key being handed on: the filter lets it through.
    const Kept* m_handingOn = nullptr;
    bool m_lookPosted = false;
    QElapsedTimer m_clock;
    qint64 m_lastAnswer = 0;
    // A call timed out, or the input method answered nothing for the whole
    // time-out while keys waited, and it has not answered since.
    bool m_silent = false;
};
