#include "app/core/AppContext.h"
#include "app/startup/modMain.h"

#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char** argv)
{
    // Until the real main window is connected: an empty one that ends the
    // program as the main window does.
    setMainWindowOpener([] {
        auto* window = new QMainWindow;
        window->setObjectName(QStringLiteral("frmMain"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(app().gAppTitle);
        window->setCentralWidget(new QMdiArea(window));
        QObject::connect(window, &QObject::destroyed, [] { DestroyApp(); });
        window->showMaximized();
    });
    return Main(argc, argv);
}
