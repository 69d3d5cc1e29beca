#pragma once
// Version data of an executable: company, file and product version and the like, which the build
// embeds in the program file (qv_embed_version_info in VersionInfo.cmake) as the ELF section
// ".qv_version". The data is a list of entries addressed by key, as on Windows:
//   "\VarFileInfo\Translation"            "041d04e4" (language and code page, 4 hex digits each)
//   "\StringFileInfo\041d04e4\CompanyName" "Quorvik AB"
// Files are untrusted: anything that is not an ELF file with well-formed data gives nothing.
#include <QMap>
#include <QString>
#include <optional>

namespace qv {

namespace VersionInfo {

using Entries = QMap<QString, QString>;

// Name of the section the build writes and the reader looks for.
inline constexpr char sectionName[] = ".qv_version";
// Larger sections are not read.
inline constexpr qint64 maxSectionSize = 64 * 1024;

// The entries of the file's version data; nothing when the file has none or cannot be read.
std::optional<Entries> read(const QString& path);

// A file name without a folder is looked for as libraries are: in the program folder first,
// then in the folders of PATH. A name with a folder is taken as it is. Empty when not found.
QString locate(const QString& file);

} // namespace VersionInfo

// One string of a file's version data, e.g. "CompanyName", in the file's first translation.
// Empty when the file is not found, has no version data or no such string.
QString GetVersionString(const QString& file, const QString& name);

} // namespace qv
