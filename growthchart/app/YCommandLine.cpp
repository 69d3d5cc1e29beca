/*
 * Reads the chart number and the print-and-end flag from the arguments that follow the program
 * name; with no chart argument the number is 0.
 */
#include "growthchart/app/YCommandLine.h"

#include "platform/IniFile.h"
#include "platform/Locale.h"

int TYmraCommandLine::ChartNumber() const {
    if (Args.size() < 2)
        return 0;
    const QString& text = Args.at(1);
    if (const std::optional<int> number = qv::IniFile::toInteger(text))
        return *number;
    throw qv::ConvertError("'" + text.toStdString() + "' is not a valid integer value");
}

bool TYmraCommandLine::PrintAndEnd() const {
    return Args.size() >= 3 && Args.at(2).toUpper() == QLatin1String("P");
}
