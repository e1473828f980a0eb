#pragma once

#include <functional>

#include <QString>
#include <QList>
#include <qnamespace.h>
#include <deque>

class QWidget;

// Answers carry the Windows numbers that the windows compare with.
enum MsgAnswer : int {
    MsgOk = 1, MsgCancel = 2, MsgAbort = 3, MsgRetry = 4, MsgIgnore = 5, MsgYes = 6, MsgNo = 7
};

enum class MsgIcon { None, Information, Exclamation, Question, Critical };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

struct MessageRequest {
    QString title;
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    int defaultButton = 0;   // 0-based index into the box's buttons
};

// The buttons of a box, in the order they are shown, as answers.
QList<int> answersOf(MsgButtons buttons);
// The answer that Enter gives: the default button.
int defaultAnswer(const MessageRequest& request);
// The answer that Esc or the close box gives; 0 when the box cannot be
// dismissed that way (Yes/No boxes).
int escapeAnswer(MsgButtons buttons);

// Every message box of the program goes through one service. A box is
// always answered under the normal pointer; a busy pointer set for work
// under way comes back after it.
class MessageService {
public:
    virtual ~MessageService() = default;
    int show(const MessageRequest& request);

protected:
    virtual int ask(const MessageRequest& request) = 0;
};

// Production: a modal QMessageBox with Korean button texts.
class DialogMessageService : public MessageService {
protected:
    int ask(const MessageRequest& request) override;
};

// Tests: answers are queued in advance; every box is recorded. A box with no
// queued answer is answered with its default button, as if Enter were pressed.
class ScriptedMessageService : public MessageService {
public:

    void queueAnswer(int answer) { m_answers.push_back(answer); }
    const QList<MessageRequest>& shown() const { return m_shown; }
    MessageRequest last() const { return m_shown.isEmpty() ? MessageRequest{} : m_shown.last(); }
    int count() const { return int(m_shown.size()); }
    void clear() { m_shown.clear(); m_answers.clear(); m_pointers.clear(); }
    int pendingAnswers() const { return int(m_answers.size()); }
    // The pointer each box was shown under.
    const QList<Qt::CursorShape>& pointers() const { return m_pointers; }
    // Runs as each box shows: what a test sees of the screen under it.
    void whenShown(std::function<void(const MessageRequest&)> look) { m_whenShown = std::move(look); }

protected:
    int ask(const MessageRequest& request) override;

private:
    std::deque<int> m_answers;
    QList<MessageRequest> m_shown;
    QList<Qt::CursorShape> m_pointers;
    std::function<void(const MessageRequest&)> m_whenShown;
};
