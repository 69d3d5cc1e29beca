#pragma once
// What every fuzz target shares: a Qt application on the offscreen platform, the Swedish
// locale whatever the machine's, the resource libraries of the build's program folder, and a
// private folder for inputs that the code under test reads only from files.
#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace qvfuzz {

// A file in the process's own temporary folder holding bytes; the same name is reused.
QString writeInput(const QString& name, const QByteArray& bytes);
QString tempFolder();

[[noreturn]] void fail(const char* condition, const char* file, int line);

} // namespace qvfuzz

// A property every input must keep; a broken one is a finding like a crash.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            qvfuzz::fail(#condition, __FILE__, __LINE__);                                          \
    } while (false)
