#pragma once

#include "app/backup/Backup.h"
#include "platform/widgets/PictureButton.h"

#include <QtTest>

// Answers the backup dialog as a user does: "enter", "esc", "close" (its
// close box) or "clickN" (a click on button N).
inline void answerBackupDialog(frmMsgBackUp* d, const QString& choice)
{
    QWidget* focus = d->focusWidget() ? d->focusWidget() : d;
    if (choice == QLatin1String("enter"))
        QTest::keyClick(focus, Qt::Key_Return);
    else if (choice == QLatin1String("esc"))
        QTest::keyClick(focus, Qt::Key_Escape);
    else if (choice == QLatin1String("close"))
        d->close();
    else
        QTest::mouseClick(d->cmdResult(choice.right(1).toInt()), Qt::LeftButton);
}
