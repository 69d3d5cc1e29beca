/*
 * Generates the C++ source of one library in memory and then writes it in one go. The text holds
 * one byte array rN for each resource, an entries table whose Nth row points at rN, two name
 * lists, and the exported qvResourceTable and qvCatalogue, which point at these. Every name passes
 * through latin1Literal, which throws on names that cannot be stored. QSaveFile replaces the
 * target only when commit succeeds, so a failed write leaves any earlier file in place.
 */
#include "LibraryWriter.h"

#include <QFile>
#include <QSaveFile>
#include <stdexcept>

namespace art {

namespace {

// A C string literal of the name's Latin-1 bytes; octal escapes cannot run into the next
// character the way hexadecimal ones can.
QByteArray latin1Literal(const QString& text) {
    // toLatin1 replaces characters it cannot encode, so the round-trip comparison catches them.
    // The 255-byte limit keeps each name within a name buffer.
    const QByteArray bytes = text.toLatin1();
    if (QString::fromLatin1(bytes) != text || bytes.size() > 255)
        throw std::runtime_error("name does not fit a name buffer: " + text.toStdString());
    QByteArray out = "\"";
    for (unsigned char c : bytes) {
        // Printable ASCII other than the quote and the backslash is copied as is. Every other byte
        // becomes a three-digit octal escape, for example a tab (9) becomes \011. The fixed width
        // matters: octal escapes stop after three digits, so a following digit cannot be absorbed.
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
            out += char(c);
        else
            out += '\\' + QByteArray::number(c, 8).rightJustified(3, '0');
    }
    return out + "\"";
}

// The list ends with nullptr, while qvCatalogue also records the count separately.
QByteArray nameList(const char* variable, const QStringList& names) {
    QByteArray out = QByteArray("const char* const ") + variable + "[] = {";
    for (const QString& name : names)
        out += latin1Literal(name) + ", ";
    return out + "nullptr};\n";
}

// A newline comes before every 40th value, including the first; the trailing comma is allowed in
// an initialiser.
QByteArray byteArray(int index, const QByteArray& data) {
    QByteArray out = "const unsigned char r" + QByteArray::number(index) + "[] = {";
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i % 40 == 0)
            out += "\n";
        out += QByteArray::number(uchar(data[i])) + ',';
    }
    return out + "};\n";
}

} // namespace

void writeLibrarySource(const LibrarySource& library, const QString& path) {
    QByteArray out = "// Made by qvart from the pictures in resources/art. Not to be edited.\n"
                     "#include \"resources/library/LibraryCatalogue.h\"\n\nnamespace {\n\n";
    for (size_t i = 0; i < library.resources.size(); ++i)
        out += byteArray(int(i), library.resources[i].data);
    out += "\nconst QvResourceEntry entries[] = {\n";
    for (size_t i = 0; i < library.resources.size(); ++i) {
        const LibraryResource& r = library.resources[i];
        // An empty name becomes nullptr, and the row's numeric id identifies the resource instead.
        const QByteArray name = r.name.isEmpty() ? "nullptr" : latin1Literal(r.name);
        out += "    {" + QByteArray::number(r.type) + ", " + QByteArray::number(r.id) + ", " +
               name + ", r" + QByteArray::number(i) + ", sizeof r" + QByteArray::number(i) + "},\n";
    }
    out += "};\n\n";
    out += nameList("imageNames", library.imageNames);
    out += nameList("symbolNames", library.symbolNames);
    out += "\n} // namespace\n\n";
    // The count is converted to qulonglong because QByteArray::number has no size_t overload.
    out += "const QvResourceTable qvResourceTable = {QV_RESOURCE_TABLE_MAGIC, "
           "QV_RESOURCE_TABLE_VERSION, sizeof(QvResourceEntry), " +
           QByteArray::number(qulonglong(library.resources.size())) + ", entries};\n\n";
    out += "const LibraryCatalogue qvCatalogue = {" + latin1Literal(library.header) + ", " +
           QByteArray::number(library.resType) + ", " +
           QByteArray::number(library.imageNames.size()) + ", imageNames, " +
           QByteArray::number(library.symbolNames.size()) + ", symbolNames};\n";

    QSaveFile file(path);
    // A short write counts as failure too. commit is what moves the finished text into place.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace art
