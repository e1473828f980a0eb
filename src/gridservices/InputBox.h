#pragma once

#include <QString>
#include <functional>

class QWidget;

// The one-line input box: prompt, title and a proposed answer; the typed
// text, or an empty text on Cancel. Tests put a scripted answerer in place
// of the dialog.
QString InputBox(const QString& prompt, const QString& title, const QString& proposed,
                 QWidget* parent = nullptr);

using InputBoxHandler =
    std::function<QString(const QString& prompt, const QString& title, const QString& proposed)>;
// Replaces the dialog; an empty handler brings the dialog back.
void setInputBoxHandler(InputBoxHandler handler);
