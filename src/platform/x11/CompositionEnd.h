#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QDBusAbstractInterface;
class QDBusPendingCallWatcher;
class QInputMethodEvent;
class QPlatformInputContext;

// A syllable the input method composes is stored once, in the box it was
// composed in, whatever ends the composing.
//
// A key that ends it (a letter of the next syllable, Tab, Enter, a
// function key, a chord) goes to the input method first, which commits the
// syllable where it is typed before the key acts. A click, a change of
// focus or of the active window ends it from Qt's side: Qt commits the
// syllable itself and then resets the input method, and some input methods
// (ibus-hangul) answer the reset by committing the same syllable once more,
// which Qt hands, later, to whatever has the keyboard by then: a second
// box, the clicked place of the same box, a grid cell whose edit it starts.
// Here the input method's commit of a syllable Qt has just committed is
// let go, and so is the emptied composition that comes before it, in its
// answer to that reset only: the input method answers in turn, so its
// answer ends with its answer to a question asked right after the reset,
// which comes before what it says about any key typed later. An input
// method that clears the syllable on a reset loses nothing, Qt has stored
// it, and what it commits after its answer goes where it is typed.
//
// A click where nothing takes the keyboard (a dialog's button that takes
// none, whose action ends the edit of the box or cell being typed) would
// leave the syllable composing while the edit ends without it; it ends the
// composing before the button acts, as a click into another box would.
//
// It follows the input method from the events the application sees: the
// calls of the input method's D-Bus signals (each hands Qt one input method
// event at once), from whichever proxy of its context Qt has now (ibus
// started again), and the input method events.
class CompositionEnd : public QObject {
public:
    // Over Qt's input context, if there is one.
    CompositionEnd();
    // Over `context`, which commits as Qt's input context does (tests give
    // one of their own).
    explicit CompositionEnd(QPlatformInputContext* context);
    ~CompositionEnd() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the call is the delivery of the input method's own signal.
    bool fromInputMethod(QObject* receiver);
    // True: the event goes nowhere.
    bool see(QInputMethodEvent& event, bool fromInputMethod);
    // Before a click acts.
    void endComposing();
    // Once Qt has reset the input method after its commit: asks it
    // something, so that the answer to the reset ends with the answer to
    // that.
    void askAfterReset();

    QPlatformInputContext* m_context;
    // The input method's context, as Qt's side has the one in use.
    QPointer<QDBusAbstractInterface> m_inputMethod;
    // The input method's signal is being delivered: the next input method
    // event is its.
    bool m_signalled = false;
    // What the input method shows being composed.
    QString m_composing;
    // What Qt committed itself, which the input method may commit again in
    // answer to the reset that followed; until that answer has ended.
    QString m_committed;
    bool m_askDue = false;
    QPointer<QDBusPendingCallWatcher> m_askedAfterReset;
};
