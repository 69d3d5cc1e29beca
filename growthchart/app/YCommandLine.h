#pragma once
// The host's command line: Ymra2000 INPUT.ini [CHART] [P].
#include <QString>
#include <QStringList>

struct TYmraCommandLine {
    QStringList Args; // without the program name

    // The INI file; empty without arguments.
    QString IniFileName() const { return Args.value(0); }
    // The chart number: 0 unless a second argument is given. Decimal, or hexadecimal after
    // "0x"; anything else throws qv::ConvertError "'ARG' is not a valid integer value".
    int ChartNumber() const;
    // The third argument is "P" in any case: print without dialog and end.
    bool PrintAndEnd() const;
};
