/*
 * Turns a coded list of strings into menu entries and shows them in a QMenu at the pointer, or
 * passes them to a chooser installed with setPopupMenuChooser and kept in a function-local static.
 * Each action carries its item number in its data, and that number is what the caller gets back.
 */
#include "gridservices/PopupMenu.h"

#include "core/Messages.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>

namespace {
PopupMenuChooser& chooser()
{
    static PopupMenuChooser c;
    return c;
}
}

void setPopupMenuChooser(PopupMenuChooser c)
{
    chooser() = std::move(c);
}

QList<PopupMenuItem> PopupMenuItems(const QStringList& items)
{
    QList<PopupMenuItem> out;
    // An "X" greys only the next item, because the flag is cleared after each item but not by
    // separators. So "X", "-", "05..." greys item 05.
    bool grey = false;
    for (const QString& t : items) {
        if (t == QLatin1String("-")) {
            PopupMenuItem sep;
            sep.separator = true;
            out.append(sep);
        } else if (t == QLatin1String("X")) {
            grey = true;
        } else {
            PopupMenuItem it;
            bool ok = false;
            // "03Reset" gives number 3 and caption "Reset". "ab..." gives number 0, the same
            // number as closing the menu.
            const int n = t.left(2).toInt(&ok);
            it.number = ok ? n : 0;
            it.caption = t.mid(2);
            it.enabled = !grey;
            grey = false;
            out.append(it);
        }
    }
    return out;
}

int ShowPopupMenu(QWidget* frm, const QStringList& items)
{
    try {
        const QList<PopupMenuItem> list = PopupMenuItems(items);
        // The chooser gets the parsed list, separators and disabled items included.
        if (chooser())
            return chooser()(list);
        QMenu menu(frm);
        for (const PopupMenuItem& it : list) {
            if (it.separator) {
                menu.addSeparator();
                continue;
            }
            QAction* a = menu.addAction(it.caption);
            a->setData(it.number);
            a->setEnabled(it.enabled);
        }
        // An item chosen while an edit is open is triggered only once the
        // menu has closed and the edit has ended (OpenEdit): exec() then
        // returns none, and the item is known by its trigger.
        QPointer<QAction> triggered;
        // The connection belongs to menu, which is destroyed at the end of this scope, so the
        // lambda cannot outlive the local it writes to.
        QObject::connect(&menu, &QMenu::triggered, &menu, [&triggered](QAction* a) { triggered = a; });
        QAction* chosen = menu.exec(QCursor::pos());
        if (!chosen)
            chosen = triggered;
        return chosen ? chosen->data().toInt() : 0;
    } catch (const std::exception& e) {
        ShowUnexpectedError(e, QStringLiteral("ShowPopupMenu"), OwnerKind::Module,
                            QStringLiteral("ModWinApi"));
        // An exception is shown and then reported as no choice.
        return 0;
    }
}
