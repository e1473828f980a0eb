#include "app/core/AppContext.h"
#include "app/startup/modMain.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>

namespace {
// Stands in for the main window until the real one is connected: it ends
// the program as the main window does.
class PlaceholderMainWindow : public QMainWindow {
protected:
    void closeEvent(QCloseEvent* event) override
    {
        DestroyApp();
        event->accept();
    }
};
}

int main(int argc, char** argv)
{
    setMainWindowOpener([] {
        auto* window = new PlaceholderMainWindow;
        window->setObjectName(QStringLiteral("frmMain"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(app().gAppTitle);
        window->setCentralWidget(new QMdiArea(window));
        window->showMaximized();
    });
    return Main(argc, argv);
}
