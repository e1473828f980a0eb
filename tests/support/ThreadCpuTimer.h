#pragma once

#include <QtGlobal>
#include <ctime>

// The processor time this thread has spent since start(): what a piece of
// work costs, not how long a loaded machine kept it waiting. Tests that
// compare the cost of two pieces of work measure with it, so that busy
// processes beside them change nothing.
class ThreadCpuTimer {
public:
    void start() { m_start = now(); }
    qint64 nsecsElapsed() const { return now() - m_start; }

private:
    static qint64 now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    qint64 m_start = now();
};
