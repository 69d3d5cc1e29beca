#pragma once
// File-system faults injected beneath the code under test: the test executable that links
// FileFaults.cpp replaces write, fsync/fdatasync and rename/link for itself and every library it
// loads (Qt's file classes included), passing each call through unless a fault is armed.
#include <QtGlobal>
#include <vector>

namespace qvtest {

enum class FileFault {
    WriteAfter, // writes to regular files fail (ENOSPC) once `bytes` have been written in all
    Sync,       // every fsync and fdatasync fails (EIO)
    Rename      // every rename and link fails (EIO), so a written file cannot take its place
};

class ScopedFileFault {
public:
    explicit ScopedFileFault(FileFault kind, qint64 bytes = 0);
    ~ScopedFileFault();
    ScopedFileFault(const ScopedFileFault&) = delete;
    ScopedFileFault& operator=(const ScopedFileFault&) = delete;

    // Whether a call failed because of this fault.
    bool triggered() const;
};

// The byte counts at which to cut the writes of a save of `size` bytes: 0, `size` and evenly
// spread points between them, at least `count` in all when the size allows.
std::vector<qint64> faultPoints(qint64 size, int count = 100);

} // namespace qvtest
