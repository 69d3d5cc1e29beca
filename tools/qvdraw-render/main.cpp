// qvdraw-render DOCUMENT [--out DIR] [--format png|jpg|bmp] [--resave FILE]
//
// Opens a drawing document as the drawing tool does, without a window, writes each image page
// as displayed (picture and the objects of its visible registrations, no selection marks) to
// DIR/page-N.EXT, and with --resave writes the document the way the tool saves it. Messages the
// tool would show in a box go to standard error.
#include "drawtool/objects/uAkupunktur.h"
#include "drawtool/sheet/uPlainDrawToolState.h"
#include "drawtool/sheet/uPlainSheetHost.h"
#include "platform/Jpeg.h"
#include "platform/ResourceLibrary.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTextStream>
#include <exception>

namespace {

enum ExitCode { Ok = 0, Usage = 1, Unreadable = 2, WriteFailed = 3 };

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

int usage(const QString& problem) {
    err() << problem << "\n"
          << "Användning: qvdraw-render DOKUMENT [--out MAPP] [--format png|jpg|bmp] "
             "[--resave FIL]\n";
    err().flush();
    return Usage;
}

struct Options {
    QString document;
    QString out = QStringLiteral(".");
    QString format = QStringLiteral("png");
    QString resave;
};

bool writePage(const QImage& picture, const QString& path, const QString& format) {
    if (format == QLatin1String("jpg")) {
        try {
            qv::Jpeg::encodeFile(picture, path, 90);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    return picture.save(path, format == QLatin1String("bmp") ? "BMP" : "PNG");
}

int run(const Options& options) {
    qvxml::TXMLQVDrawDocument xml;
    if (const qv::Status loaded = xml.LoadFromFile(options.document); !loaded) {
        err() << loaded.message() << "\n";
        return Unreadable;
    }

    TAkuTable table;
    TPlainDrawToolState state;
    // What the tool would show in a box goes to standard error; questions are answered "Nej",
    // so that nothing is deleted or overwritten on the user's behalf.
    state.user.tell = [](const QString& message) {
        err() << message << "\n";
        err().flush();
    };
    // The point table exists only with the acupuncture resource file, as in the tool.
    if (!qv::ResourceLibrary::locate(QStringLiteral("qdrawaku.dll")).isEmpty()) {
        table.Build();
        state.akuTable = &table;
    }
    TPlainSheetHost host(state);
    TSheetDocument document;
    state.loadFinished = false;
    document.Read(xml, host);
    state.loadFinished = true;

    int result = Ok;
    if (!QDir().mkpath(options.out)) {
        err() << "Kan inte skapa mappen " << options.out << "\n";
        return WriteFailed;
    }
    int number = 0;
    for (TPainSheetModel* page : host.Sheets()) {
        ++number;
        page->DeselectAll();
        const QString path =
            QDir(options.out)
                .filePath(QStringLiteral("page-%1.%2").arg(number).arg(options.format));
        const QImage& picture = page->ShownPicture();
        if (picture.isNull()) {
            err() << "Sidan " << number << " (" << page->Alias << ") har ingen bild.\n";
            continue;
        }
        if (!writePage(picture, path, options.format)) {
            err() << "Kan inte skriva " << path << "\n";
            result = WriteFailed;
        }
        // Only one drawn page at a time: a document may hold hundreds.
        page->ReleasePicture();
    }
    if (!options.resave.isEmpty() && !document.Save(xml, host, options.resave))
        result = WriteFailed;
    return result;
}

} // namespace

int main(int argc, char* argv[]) {
    // Headless whatever the environment says: no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QStringList args = app.arguments().mid(1);
    Options options;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--out") && hasValue) {
            options.out = args[++i];
        } else if (arg == QLatin1String("--format") && hasValue) {
            options.format = args[++i].toLower();
        } else if (arg == QLatin1String("--resave") && hasValue) {
            options.resave = args[++i];
        } else if (arg.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("Okänt eller ofullständigt argument: ") + arg);
        } else if (options.document.isEmpty()) {
            options.document = arg;
        } else {
            return usage(QStringLiteral("Bara ett dokument kan anges."));
        }
    }
    if (options.document.isEmpty())
        return usage(QStringLiteral("Inget dokument angivet."));
    if (!QStringList{"png", "jpg", "bmp"}.contains(options.format))
        return usage(QStringLiteral("Okänt bildformat: ") + options.format);
    const int code = run(options);
    err().flush();
    return code;
}
