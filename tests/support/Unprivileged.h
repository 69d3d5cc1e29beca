#pragma once
// File permissions do not bind root, and the tests run as root in CI. A test that needs them
// begins with QV_RUN_UNPRIVILEGED(): under root it runs itself again in a child process as the
// user "nobody" (through setpriv), takes the child's outcome as its own and returns; under any
// other user it simply goes on.
namespace qvtest {

// True when the test already ran in the child: the caller returns at once.
bool rerunAsUnprivilegedUser();

} // namespace qvtest

#define QV_RUN_UNPRIVILEGED()                                                                      \
    do {                                                                                           \
        if (qvtest::rerunAsUnprivilegedUser())                                                     \
            return;                                                                                \
    } while (0)
