#pragma once

#include <QColor>

// The fore colour, back style and border style that the date controls store
// for their callers; they change nothing on screen.
class StoredLookProperties {
public:
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor& c) { m_foreColor = c; }
    int backStyle() const { return m_backStyle; }
    void setBackStyle(int v) { m_backStyle = v; }
    int borderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v) { m_borderStyle = v; }
    void Refresh() {}

private:
    QColor m_foreColor = QColor(0, 0, 0);
    int m_backStyle = 0;
    int m_borderStyle = 0;
};
