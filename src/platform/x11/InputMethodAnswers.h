#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

// The keys the desktop's input method has not answered yet. An input
// method that runs in a process of its own (ibus) takes each key the
// program reads into a text box and answers it later, over D-Bus: it may
// commit text, show or change what it composes, hand the key back or send
// keys of its own. Qt keeps one pending call a key, a child of its input
// context; it is answered once its reply has been acted on.
class InputMethodAnswers : public QObject {
    Q_OBJECT
public:
    InputMethodAnswers();

    // Whether a key waits for its answer.
    bool pending();

signals:
    // The last key waiting was answered.
    void answered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* call);
    void done(QObject* call);

    struct Call {
        QPointer<QObject> call;
        // Its reply came; it counts as answered once the events that came
        // before the reply (the text committed with it) were handled.
        bool replied = false;
    };
    std::vector<Call> m_calls;
};
