/*
 * Builds the line edit's standard right-button menu, rewires each paste entry to the caller's
 * function, and pops the menu up at the given point; the menu deletes itself once closed.
 */
#include "platform/widgets/NumberEditMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>

namespace {
// The menu's paste: named so by newer Qt, known by its key otherwise.
bool isPaste(const QAction* a)
{
    if (a->objectName() == QLatin1String("edit-paste"))
        return true;
    const QString key = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    return !key.isEmpty() && a->text().endsWith(QLatin1Char('\t') + key);
}
}

void ShowNumberEditMenu(QLineEdit* edit, const QPoint& globalPos, std::function<void()> paste)
{
    QMenu* menu = edit->createStandardContextMenu();
    for (QAction* a : menu->actions()) {
        if (isPaste(a)) {
            // Every existing receiver is cut first, so the edit's own paste no longer runs
            // alongside the caller's.
            QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            QObject::connect(a, &QAction::triggered, edit, paste);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}
