#pragma once
// The viewer's per-user settings under "Software\Quorvik\QVImg2": the last folder of the file
// dialogs and a start zoom per picture extension.
#include <QString>
#include <optional>

namespace ViewerSettings {

QString lastDir();
bool setLastDir(const QString& folder);

// extension with its dot, as in ".jpg".
std::optional<double> startZoom(const QString& extension);
bool setStartZoom(const QString& extension, double zoom);

// The picture's extension with the dot; empty when it has none.
QString extensionOf(const QString& fileName);

} // namespace ViewerSettings
