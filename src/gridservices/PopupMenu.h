#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// One entry of a pop-up menu built from an item list.
struct PopupMenuItem {
    bool separator = false;
    int number = 0;
    QString caption;
    bool enabled = true;
};

// Reads an item list: "-" a separator, "X" greys the next item, any other
// text an item whose first two characters are its number and the rest its
// caption.
QList<PopupMenuItem> PopupMenuItems(const QStringList& items);

// Shows the menu at the mouse pointer, owned by frm, and returns the chosen
// item's number; 0 when it was closed without a choice.
int ShowPopupMenu(QWidget* frm, const QStringList& items);

// Tests choose the entry: the chooser gets the items and returns a number.
using PopupMenuChooser = std::function<int(const QList<PopupMenuItem>& items)>;
void setPopupMenuChooser(PopupMenuChooser chooser);
