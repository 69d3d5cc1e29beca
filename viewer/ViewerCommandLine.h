#pragma once
// The host's command line: qvimg TITLE FILE MODE [-64].
#include <QString>
#include <QStringList>
#include <optional>

enum class ViewerMode { View, Print, Import };

struct ViewerCommandLine {
    QString Title;
    QString FileName;   // the picture; in import mode replaced by the picked file
    QString TargetName; // import mode: the file to write
    QString Mode;       // as given
    ViewerMode mode = ViewerMode::View;
    bool Base64Output = false;

    // args without the program name. Empty when there are fewer than three: the program ends.
    static std::optional<ViewerCommandLine> parse(const QStringList& args);
};
