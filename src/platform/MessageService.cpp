/*
 * Message boxes: show swaps a busy pointer for the arrow around each box, then hands the request
 * to ask, which shows a QMessageBox or, in tests, records it and takes a queued answer. The free
 * functions give a button set's answers in shown order, and the answers for Enter and Esc; both
 * services use them, so a box closed without a click and an unscripted test box answer alike.
 */
#include "platform/MessageService.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

QList<int> answersOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return {MsgOk};
    case MsgButtons::OkCancel: return {MsgOk, MsgCancel};
    case MsgButtons::YesNo: return {MsgYes, MsgNo};
    case MsgButtons::YesNoCancel: return {MsgYes, MsgNo, MsgCancel};
    case MsgButtons::RetryCancel: return {MsgRetry, MsgCancel};
    }
    // Only for a value outside the enum; no list here is empty, so first() below always has an
    // element.
    return {MsgOk};
}

int defaultAnswer(const MessageRequest& request)
{
    const QList<int> answers = answersOf(request.buttons);
    const int i = request.defaultButton;
    // An index outside the buttons falls back to the first: defaultButton 3 on a Yes/No box gives
    // MsgYes.
    return (i >= 0 && i < answers.size()) ? answers[i] : answers.first();
}

int escapeAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return MsgOk;
    case MsgButtons::YesNo: return 0;
    default: return MsgCancel;
    }
}

namespace {
// Yes, No and Retry carry the access keys Y, N and R through the & marker; any other answer gets
// the OK label.
QString buttonText(int answer)
{
    switch (answer) {
    case MsgOk: return QStringLiteral("확인");
    case MsgCancel: return QStringLiteral("취소");
    case MsgYes: return QStringLiteral("예(&Y)");
    case MsgNo: return QStringLiteral("아니요(&N)");
    case MsgRetry: return QStringLiteral("다시 시도(&R)");
    default: return QStringLiteral("확인");
    }
}

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Windows texts break lines with CR LF or a lone CR.
QString displayText(QString text)
{
    // CR LF is replaced first; replacing lone CRs first would turn each CR LF into two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
}

int MessageService::show(const MessageRequest& request)
{
    const bool busy = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                      && QGuiApplication::overrideCursor()
                      && QGuiApplication::overrideCursor()->shape() != Qt::ArrowCursor;
    if (!busy)
        return ask(request);
    // The arrow is pushed over the busy cursor, and Restore pops it on every way out of this
    // scope, so the busy cursor returns once the box is answered.
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    struct Restore {
        ~Restore() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    return ask(request);
}

int DialogMessageService::ask(const MessageRequest& request)
{
    QMessageBox box(qtIcon(request.icon), request.title, displayText(request.text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    const QList<int> answers = answersOf(request.buttons);
    QList<QPushButton*> buttons;
    for (int answer : answers) {
        const auto role = (answer == MsgNo || answer == MsgCancel) ? QMessageBox::RejectRole
                                                                  : QMessageBox::AcceptRole;
        buttons.append(box.addButton(buttonText(answer), role));
    }
    const int def = qBound(0, request.defaultButton, int(buttons.size()) - 1);
    box.setDefaultButton(buttons[def]);
    // Every box but Yes/No has its escape answer among its own buttons (Cancel, or the lone OK),
    // so indexOf finds it.
    const int esc = escapeAnswer(request.buttons);
    if (esc != 0)
        box.setEscapeButton(buttons[answers.indexOf(esc)]);
    box.exec();
    // A box closed without any of these buttons gives -1; it is answered like Esc when it has an
    // escape answer, else like Enter.
    const int clicked = buttons.indexOf(static_cast<QPushButton*>(box.clickedButton()));
    if (clicked < 0)
        return esc != 0 ? esc : defaultAnswer(request);
    return answers[clicked];
}

int ScriptedMessageService::ask(const MessageRequest& request)
{
    m_shown.append(request);
    const QCursor* pointer = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                 ? QGuiApplication::overrideCursor()
                                 : nullptr;
    m_pointers.append(pointer ? pointer->shape() : Qt::ArrowCursor);
    if (m_whenShown)
        m_whenShown(request);
    // Queued answers are used first-queued first; with none left the default button answers.
    if (m_answers.empty())
        return defaultAnswer(request);
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
