// qvres LIB: shows what a drawing-tool resource library offers, through the same calls as the
// drawing tool's resource picker, and lists its resource table.
// qvres LIB TYPE ID|NAME FILE: writes the bytes of one resource to FILE.
// LIB is a file name in the program folder or a path to a library anywhere.
#include "platform/ResourceLibrary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <optional>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

struct TypeName {
    quint32 type;
    const char* name;
};
constexpr TypeName typeNames[] = {{QV_RT_CURSOR, "cursor"},
                                  {QV_RT_BITMAP, "bitmap"},
                                  {QV_RT_ICON, "icon"},
                                  {QV_RT_RCDATA, "rcdata"},
                                  {QV_RT_JPEG, "jpeg"}};

QString typeName(quint32 type) {
    for (const TypeName& t : typeNames)
        if (t.type == type)
            return t.name;
    return QString::number(type);
}

std::optional<quint32> typeFromText(const QString& text) {
    for (const TypeName& t : typeNames)
        if (text.compare(t.name, Qt::CaseInsensitive) == 0)
            return t.type;
    bool ok = false;
    const uint number = text.toUInt(&ok);
    return ok ? std::optional<quint32>(number) : std::nullopt;
}

QString orMissing(const std::optional<QString>& text) {
    return text ? *text : QStringLiteral("(saknas)");
}

// The picker's view: verification, title, kind, images and symbols.
void printCatalogue(qv::ResourceLibrary& library) {
    const std::optional<QString> verify = library.callName("VerifyQVDraw");
    out << "Fil:          " << library.fileName() << "\n";
    out << "Verifiering:  " << orMissing(verify)
        << (verify == QStringLiteral(QV_VERIFY_TEXT) ? " (godkänd)" : " (underkänd)") << "\n";
    out << "Rubrik:       "
        << library.callName("GetHeader").value_or(QStringLiteral("Resurs - rubrik ej angiven"))
        << "\n";
    out << "Bildtyp:      " << library.callInteger("GetResType").value_or(0) << "\n";
    const struct {
        const char* title;
        const char* count;
        const char* alias;
    } lists[] = {{"Bilder", "GetImgCount", "GetImgAlias"},
                 {"Symboler", "GetSymCount", "GetSymAlias"}};
    for (const auto& list : lists) {
        const int count = library.callInteger(list.count).value_or(0);
        out << list.title << " (" << count << "):\n";
        for (int n = 1; n <= count && n <= 10000; ++n)
            out << "  " << n << "  " << orMissing(library.callName(list.alias, n)) << "\n";
    }
}

// Every entry of the resource table, once the platform has found it all inside the library.
void printTable(qv::ResourceLibrary& library) {
    const QvResourceTable* table = library.resourceTable();
    if (!table) {
        out << "Resurstabell: saknas eller ogiltig (" << library.errorString() << ")\n";
        return;
    }
    out << "Resurser (" << table->entryCount << "):\n";
    for (quint32 i = 0; i < table->entryCount; ++i) {
        const QvResourceEntry& e = table->entries[i];
        const QString id = e.name ? QString::fromUtf8(e.name) : QString::number(e.id);
        out << "  " << typeName(e.type).leftJustified(7) << id.leftJustified(16) << e.size
            << " byte\n";
    }
}

int extract(qv::ResourceLibrary& library, const QString& typeText, const QString& idText,
            const QString& path) {
    const std::optional<quint32> type = typeFromText(typeText);
    if (!type) {
        err << "Okänd resurstyp: " << typeText << "\n";
        return 2;
    }
    bool isNumber = false;
    const int id = idText.toInt(&isNumber);
    const std::optional<QByteArray> bytes =
        isNumber ? library.resource(*type, id) : library.resource(*type, idText);
    if (!bytes) {
        err << library.errorString() << "\n";
        return 1;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        err << "Kan inte skriva filen " << path << ": " << file.errorString() << "\n";
        return 1;
    }
    out << "Skrev " << bytes->size() << " byte till " << path << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1 && args.size() != 4) {
        err << "Användning: qvres BIBLIOTEK [TYP ID|NAMN FIL]\n"
               "  TYP: rcdata, bitmap, cursor, icon, jpeg eller ett nummer\n";
        return 2;
    }
    // A bare name is looked up in the program folder, as the drawing tool does.
    const QFileInfo info(args[0]);
    const bool bare = qv::ResourceLibrary::isBareName(args[0]) && !args[0].contains('/');
    qv::ResourceLibrary library(bare ? QString() : info.absolutePath());
    if (!library.load(bare ? args[0] : info.fileName())) {
        err << library.errorString() << "\n";
        return 1;
    }
    if (args.size() == 4)
        return extract(library, args[1], args[2], args[3]);
    printCatalogue(library);
    printTable(library);
    if (!library.damage().isEmpty()) {
        err << library.damage() << "\n";
        return 1;
    }
    return 0;
}
