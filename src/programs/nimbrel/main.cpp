// Nimbrel.exe: a transient notice. Command: Nimbrel.exe <text>/T<milliseconds>
// Shows the text for the given time without taking the focus, then exits.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <QTimer>

namespace {
constexpr int kDefaultMs = 500;
constexpr int kLongestMs = 60000;

struct Notice {
    QString text;
    int milliseconds = kDefaultMs;
};

// The whole command after the program is the text followed by "/T" and the
// milliseconds. Arguments split at blanks are joined again; a command
// without a readable time keeps the whole text and the default time.
Notice parse(const QStringList& arguments)
{
    Notice n;
    const QString command = arguments.mid(1).join(QLatin1Char(' '));
    const int at = command.lastIndexOf(QStringLiteral("/T"), -1, Qt::CaseInsensitive);
    bool ok = false;
    const int ms = at >= 0 ? command.mid(at + 2).trimmed().toInt(&ok) : 0;
    if (ok) {
        n.text = command.left(at);
        n.milliseconds = qBound(0, ms, kLongestMs);
    } else {
        n.text = command;
    }
    n.text = n.text.trimmed();
    return n;
}
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const Notice notice = parse(app.arguments());
    if (notice.text.isEmpty() || notice.milliseconds == 0)
        return 0;

    QLabel label(notice.text);
    // A tool tip kind of window: on top, no frame, never activated, so the
    // window that asked for the notice keeps the keyboard focus.
    label.setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                         | Qt::WindowDoesNotAcceptFocus);
    label.setAttribute(Qt::WA_ShowWithoutActivating);
    label.setFocusPolicy(Qt::NoFocus);
    QFont f(QStringLiteral("NanumGothic"));
    f.setPointSize(11);
    f.setBold(true);
    label.setFont(f);
    label.setStyleSheet(QStringLiteral(
        "QLabel { background: #fffbe6; color: #3a3a3a; border: 1px solid #b8a76a;"
        " padding: 14px 28px; }"));
    label.adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = label.frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        label.move(r.topLeft());
    }
    label.show();
    QTimer::singleShot(notice.milliseconds, Qt::PreciseTimer, &app, &QCoreApplication::quit);
    return app.exec();
}
