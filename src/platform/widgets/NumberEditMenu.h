#pragma once

#include <functional>

class QLineEdit;
class QPoint;

// The line edit's own right-button menu, with its paste going through the
// caller's number check instead of straight into the edit.
void ShowNumberEditMenu(QLineEdit* edit, const QPoint& globalPos, std::function<void()> paste);
