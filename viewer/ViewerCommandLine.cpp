/*
 * Splits the host's arguments into title, file, mode and the Base64 flag; the file name also
 * becomes the import target, and an unknown mode stays View.
 */
#include "viewer/ViewerCommandLine.h"

std::optional<ViewerCommandLine> ViewerCommandLine::parse(const QStringList& args) {
    if (args.size() < 3)
        return std::nullopt;
    ViewerCommandLine line;
    line.Title = args[0];
    line.FileName = args[1];
    line.TargetName = args[1];
    line.Mode = args[2];
    // Mode letters match in either case, so "-n" and "-N" both select import.
    const QString mode = args[2].toUpper();
    if (mode == "-N")
        line.mode = ViewerMode::Import;
    else if (mode == "-P")
        line.mode = ViewerMode::Print;
    // "-64" counts only as the fourth of exactly four arguments.
    line.Base64Output = args.size() == 4 && args[3] == "-64";
    return line;
}
