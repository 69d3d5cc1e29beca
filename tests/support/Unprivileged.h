#pragma once
// File permissions do not bind root, and CI runs as root. A test of what an ordinary user may
// not do starts with QV_RUN_UNPRIVILEGED(): as root it runs the same test again in a process of
// the unprivileged user (through setpriv) and passes or fails with it; as any other user the
// test body runs as it stands.
#include <QString>
#include <gtest/gtest.h>

namespace qvtest {

// True when this process runs as root and the current test has been run as the unprivileged
// user instead; a failure of that run has been reported.
bool rerunAsUnprivileged();

} // namespace qvtest

#define QV_RUN_UNPRIVILEGED()                                                                      \
    do {                                                                                           \
        if (qvtest::rerunAsUnprivileged())                                                         \
            return;                                                                                \
    } while (0)
