#pragma once

#include <QDate>
#include <QDateTime>

// Every "today" and "now" of the program comes from here, so that tests can
// set the date.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const;
    QDate today() const { return now().date(); }
};

// A clock that stands still at the time a test gives it.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at) : m_at(std::move(at)) {}
    QDateTime now() const override { return m_at; }
    void set(const QDateTime& at) { m_at = at; }
    void setDate(const QDate& d) { m_at.setDate(d); }

private:
    QDateTime m_at;
};
