/*
 * Asks for one line of text with a QInputDialog, or passes the question to a handler installed
 * with setInputBoxHandler. The handler is kept in a function-local static that every call shares.
 */
#include "gridservices/InputBox.h"

#include <QApplication>
#include <QInputDialog>

namespace {
InputBoxHandler& handler()
{
    static InputBoxHandler h;
    return h;
}
}

void setInputBoxHandler(InputBoxHandler h)
{
    handler() = std::move(h);
}

QString InputBox(const QString& prompt, const QString& title, const QString& proposed,
                 QWidget* parent)
{
    if (handler())
        return handler()(prompt, title, proposed);
    QInputDialog dlg(parent ? parent : QApplication::activeWindow());
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(proposed);
    dlg.setOkButtonText(QStringLiteral("확인"));
    dlg.setCancelButtonText(QStringLiteral("취소"));
    // Cancel gives an empty QString, the same as an accepted empty answer, so callers cannot tell
    // the two apart.
    return dlg.exec() == QDialog::Accepted ? dlg.textValue() : QString();
}
