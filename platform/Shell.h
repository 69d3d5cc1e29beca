#pragma once
// The desktop around the programs: the program folder, opening files and addresses with the
// desktop's default program, and starting programs. Nothing here goes through a command shell.
#include <QString>
#include <QStringList>

namespace qv::Shell {

// The folder of the running executable (the program folder).
QString programFolder();

// Opens a file or address with the program the desktop associates with it.
bool openWithDefaultProgram(const QString& pathOrAddress, QString* error = nullptr);

// The executable the desktop uses for web pages (HTML files, http addresses); empty when none.
QString defaultBrowserProgram();
// The executable the desktop uses for addresses of a scheme ("mailto"); empty when none.
QString defaultProgramForScheme(const QString& scheme);

// Starts a program detached with the given arguments, each passed as one argument.
bool startDetached(const QString& program, const QStringList& args, QString* error = nullptr);

} // namespace qv::Shell
