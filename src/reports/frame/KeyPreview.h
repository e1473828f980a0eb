#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

// Key preview for a window: every key pressed while the focus is inside the
// window reaches the handler first, then the control with the focus as
// usual (the handler never swallows it).
class KeyPreview : public QObject {
public:
    using Handler = std::function<void(QKeyEvent*)>;
    KeyPreview(QWidget* window, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    Handler m_handler;
};
