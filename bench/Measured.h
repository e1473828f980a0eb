#pragma once

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <ctime>
#include <unistd.h>
#include <valgrind/callgrind.h>
#include <vector>

// One measured run: wall and CPU time, and under callgrind its instruction
// count.
//
// Under valgrind --tool=callgrind --instr-atstart=no each run is one dump,
// labelled with the run's name. The count is read back from that dump,
// which callgrind names callgrind.out.<pid>.<n> in the working folder
// (when valgrind is given --callgrind-out-file, the bench must be told the
// same name with setCallgrindOutFile); -1 when it cannot be read.
struct Times {
    double wall = 0;   // ms
    double cpu = 0;    // ms of this process's CPU
    long long instructions = -1;
};

inline QByteArray& callgrindOutFile()
{
    static QByteArray file;
    return file;
}

inline void setCallgrindOutFile(const QByteArray& file) { callgrindOutFile() = file; }

// The number of dumps this process has written.
inline int& callgrindDumps()
{
    static int dumps = 0;
    return dumps;
}

inline double nowMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The "totals:" line of the n-th dump of this process.
inline long long dumpedInstructions(int n)
{
    const QByteArray base = callgrindOutFile().isEmpty()
                                ? "callgrind.out." + QByteArray::number(qint64(getpid()))
                                : callgrindOutFile();
    QFile f(QString::fromLocal8Bit(base + '.' + QByteArray::number(n)));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        if (line.startsWith("totals:"))
            return line.mid(7).trimmed().toLongLong();
    }
    return -1;
}

template <class F> Times timed(const char* label, F&& run)
{
    const bool valgrind = RUNNING_ON_VALGRIND;
    if (valgrind) {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_START_INSTRUMENTATION;
    }
    const double w0 = nowMs(CLOCK_MONOTONIC);
    const double c0 = nowMs(CLOCK_PROCESS_CPUTIME_ID);
    run();
    const double c1 = nowMs(CLOCK_PROCESS_CPUTIME_ID);
    const double w1 = nowMs(CLOCK_MONOTONIC);
    Times t{w1 - w0, c1 - c0};
    if (valgrind) {
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT(label);
        t.instructions = dumpedInstructions(++callgrindDumps());
    }
    return t;
}

template <class T> T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? T() : v[v.size() / 2];
}
