#pragma once
// One running copy per user: an exclusive advisory lock (flock) on "<name>.lock" in the
// user's runtime folder. The system drops the lock when the process ends in any way, a
// crash or SIGKILL included, so a dead copy never blocks the next start. The holder writes
// its process id into the file (for diagnostics; the lock, not the content, decides).

#include <QString>

namespace kelvo {

class SingleInstanceGuard {
public:
    // folder empty: the user's runtime folder (XDG_RUNTIME_DIR), else the temporary folder.
    explicit SingleInstanceGuard(const QString& name, const QString& folder = {});
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // False when another process holds the lock. When the lock file cannot be opened at
    // all (unwritable folder) the start is allowed: the guard never keeps the user out.
    bool acquire();
    QString lockPath() const { return path_; }

private:
    QString path_;
    int fd_ = -1;
};

} // namespace kelvo
