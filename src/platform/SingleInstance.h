#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Lets one copy of a program run per computer user: a lock file named after
// the program's canonical path, in the user's runtime folder. A copy that
// died leaves a stale lock, which the next start takes over.
class SingleInstance {
public:
    // program: the executable's path; folder: where the lock lives (the
    // user's runtime folder when empty).
    explicit SingleInstance(const QString& program, const QString& folder = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the only running copy; the lock is then held until
    // this object goes away.
    bool acquire();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
