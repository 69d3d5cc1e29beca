/*
 * Intercepts write, fsync, fdatasync, rename, renameat, renameat2, link and linkat by defining
 * them with C linkage. Each call is forwarded to the next definition found through
 * dlsym(RTLD_NEXT) unless its matching fault is armed. Three atomics hold the shared state: which
 * fault is armed, how many bytes writes may still pass, and whether any call was made to fail.
 * ScopedFileFault sets them for its lifetime, and triggered reports whether a failure happened.
 * faultPoints picks the byte limits a test arms WriteAfter with.
 */
#include "faults/FileFaults.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// -1: no fault; otherwise a FileFault.
std::atomic<int> armed{-1};
// The number of bytes writes to regular files may still pass under WriteAfter, reduced by each
// successful write.
std::atomic<qint64> budget{0};
// Set by every call this file makes fail, and read through triggered.
std::atomic<bool> fired{false};

// Finds the definition that follows this one in the search order, so a forwarded call reaches the
// library instead of coming back here.
template <class Function> Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool isArmed(qvtest::FileFault kind) {
    return armed.load() == int(kind);
}

// Only regular files count, so writes to pipes, terminals and sockets, such as test output, pass
// untouched.
bool isRegularFile(int fd) {
    struct stat info;
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

int failWith(int error) {
    fired = true;
    errno = error;
    return -1;
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    // Resolved once, at the first call, and reused after that.
    static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    if (!isArmed(qvtest::FileFault::WriteAfter) || !isRegularFile(fd))
        return next(fd, data, size);
    const qint64 left = budget.load();
    if (left <= 0)
        return failWith(ENOSPC);
    // The write that reaches the limit is cut short, as on a disk that fills up.
    const size_t allowed = size_t(std::min<qint64>(left, qint64(size)));
    const ssize_t written = next(fd, data, allowed);
    // A failed or zero-length write leaves the budget unchanged.
    if (written > 0)
        budget -= written;
    return written;
}

int fsync(int fd) {
    static const auto next = real<int (*)(int)>("fsync");
    // Both flush calls share the Sync fault, so a save fails whichever one it uses.
    return isArmed(qvtest::FileFault::Sync) ? failWith(EIO) : next(fd);
}

int fdatasync(int fd) {
    static const auto next = real<int (*)(int)>("fdatasync");
    return isArmed(qvtest::FileFault::Sync) ? failWith(EIO) : next(fd);
}

int rename(const char* from, const char* to) {
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    // Renames and hard links share one fault, so neither can put a file in place while it is
    // armed.
    return isArmed(qvtest::FileFault::Rename) ? failWith(EIO) : next(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static const auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
    return isArmed(qvtest::FileFault::Rename) ? failWith(EIO) : next(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    static const auto next =
        real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return isArmed(qvtest::FileFault::Rename) ? failWith(EIO)
                                              : next(fromDir, from, toDir, to, flags);
}

int link(const char* from, const char* to) {
    static const auto next = real<int (*)(const char*, const char*)>("link");
    return isArmed(qvtest::FileFault::Rename) ? failWith(EIO) : next(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    static const auto next = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return isArmed(qvtest::FileFault::Rename) ? failWith(EIO)
                                              : next(fromDir, from, toDir, to, flags);
}

} // extern "C"

namespace qvtest {

ScopedFileFault::ScopedFileFault(FileFault kind, qint64 bytes) {
    // fired is cleared and budget set before arming, so any call that sees the fault armed also
    // sees this fault's budget.
    fired = false;
    budget = bytes;
    armed = int(kind);
}

ScopedFileFault::~ScopedFileFault() {
    // Disarming lets every call through again; fired keeps its value for triggered.
    armed = -1;
}

bool ScopedFileFault::triggered() const {
    return fired.load();
}

std::vector<qint64> faultPoints(qint64 size, int count) {
    std::vector<qint64> points;
    // For size 1000 and count 100, the step is 1000 / 99 = 10, giving 0, 10, ..., 990 and then
    // 1000, 101 points. A size below count - 1 gives step 1 and so every byte count.
    const qint64 step = std::max<qint64>(1, size / std::max(1, count - 1));
    for (qint64 at = 0; at < size; at += step)
        points.push_back(at);
    // The full size always comes last, and it is the only point for a size of 0.
    points.push_back(size);
    return points;
}

} // namespace qvtest
