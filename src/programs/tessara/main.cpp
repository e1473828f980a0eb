#include "app/core/AppContext.h"
#include "app/core/Messages.h"
#include "app/db/DataAccess.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));

    Settings settings(Settings::defaultFolder());
    DialogMessageService messages;
    Clock clock;
    AppContext context(QCoreApplication::applicationDirPath(), settings, messages, clock);

    context.gDBPath = context.appFolder() + QStringLiteral("/DBS");
    const QString file = context.gDBPath + QStringLiteral("/dbMain.db");
    if (!OpenDB(file, QString()))
        return 1;
    context.gDBFile = file;

    QMainWindow window;
    window.setWindowTitle(context.gAppTitle);
    window.setCentralWidget(new QMdiArea(&window));
    window.showMaximized();
    const int rc = qapp.exec();
    CloseDB();
    return rc;
}
