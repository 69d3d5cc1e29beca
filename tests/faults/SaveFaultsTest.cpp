// Saves that meet a failing disk: for every save the writes are cut after N bytes for N from 0
// to the file's size (at least 100 points), and the flush to disk and the rename fail. Each
// time the file keeps its old bytes exactly (or holds the complete new ones when the fault
// never came), no temporary file is left, the user is told, and a later save succeeds.
#include "faults/FileFaults.h"

#include "drawtool/sheet/uPlainDrawToolState.h"
#include "drawtool/sheet/uPlainSheetHost.h"
#include "drawtool/shell/uPagePrint.h"
#include "platform/Jpeg.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/ResourceLibrary.h"
#include "viewer/PictureImport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using qvtest::FileFault;
using qvtest::ScopedFileFault;

namespace {

std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// One kind of save and the file it must not damage.
struct Save {
    QString file;
    // What the file holds before each save; nothing: it does not exist.
    std::optional<QByteArray> original;
    // Performs the save; false and the text the user is shown when it failed.
    std::function<bool(QString& told)> run;
};

// Tries the save under every fault and returns how many fault points were tried.
int saveUnderFaults(const Save& save) {
    const QDir folder = QFileInfo(save.file).dir();
    auto restore = [&] {
        QFile::remove(save.file);
        if (save.original)
            writeFile(save.file, *save.original);
    };
    // The complete new file, from a save without faults.
    restore();
    QString told;
    EXPECT_TRUE(save.run(told)) << told.toStdString();
    const std::optional<QByteArray> expected = readFile(save.file);
    EXPECT_TRUE(expected && expected != save.original);
    if (!expected)
        return 0;
    restore();
    const QStringList filesBefore = folder.entryList(QDir::Files | QDir::Hidden);

    std::vector<std::pair<FileFault, qint64>> faults = {{FileFault::Sync, 0},
                                                        {FileFault::Rename, 0}};
    for (qint64 bytes : qvtest::faultPoints(expected->size()))
        faults.push_back({FileFault::WriteAfter, bytes});
    int tried = 0;
    for (const auto& [kind, bytes] : faults) {
        SCOPED_TRACE(testing::Message() << "fault " << int(kind) << " after " << bytes);
        told.clear();
        bool saved = false, triggered = false;
        {
            const ScopedFileFault fault(kind, bytes);
            saved = save.run(told);
            triggered = fault.triggered();
        }
        ++tried;
        if (triggered) {
            EXPECT_FALSE(saved);
            EXPECT_FALSE(told.isEmpty());
            EXPECT_EQ(readFile(save.file), save.original);
        } else {
            EXPECT_TRUE(saved) << told.toStdString();
            EXPECT_EQ(readFile(save.file), expected);
        }
        if (triggered) {
            EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), filesBefore);
        }
        // The disk works again: the next save goes through.
        EXPECT_TRUE(save.run(told)) << told.toStdString();
        EXPECT_EQ(readFile(save.file), expected);
        restore();
        if (testing::Test::HasFailure())
            break;
    }
    return tried;
}

// A picture with detail, so that its file is some kilobytes.
QImage noisePicture() {
    QImage picture(48, 40, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, random.generate() | 0xFF000000u);
    return picture;
}

class SaveFaults : public ::testing::Test {
protected:
    void SetUp() override {
        qv::ResourceLibrary::setProgramFolder(QStringLiteral(QV_BIN_DIR));
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override { qv::ResourceLibrary::setProgramFolder(QString()); }

    // A document read into its page as the tool does, with a stroke drawn on the page since.
    void openDrawing() {
        documentPath = folder.filePath(QStringLiteral("dokument.xml"));
        writeFile(documentPath, drawing);
        ASSERT_TRUE(xml.LoadFromFile(documentPath).isOk());
        document.Read(xml, host);
        ASSERT_EQ(host.pages.size(), 1u);
        QVector<QPoint> stroke;
        for (int i = 0; i < 300; ++i)
            stroke.append(QPoint(i % 400, (i * 7) % 300));
        host.pages[0]->AddPen(4, ToolPen, 0, 2, 0xFF000000u, stroke);
    }

    // Messages shown during `run`, as one text.
    QString shown(const std::function<void()>& run) {
        messages.clear();
        run();
        return messages.join('\n');
    }

    const QByteArray drawing =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<QVDraw>\n"
        "  <JournalData VGName=\"\xc5"
        "sa \xd6"
        "berg\" PatientID=\"19121212-1212\"/>\n"
        "  <Images>\n"
        "    <Image Typ=\"1\" DllName=\"qdrawstd.dll\" DllIndex=\"1\" Alias=\"Tom sida\">"
        "<Layers><Layer PainID=\"4\" Sign=\"0\"/></Layers></Image>\n"
        "  </Images>\n  <Okand Varde=\"1\"/>\n</QVDraw>\n";

    QTemporaryDir folder;
    QStringList messages;
    qv::ScopedMessageResponder answers{[this](const qv::MessageRequest& request) {
        messages << request.text;
        return request.escapeButton;
    }};
    TPlainDrawToolState state;
    QString documentPath;
    qvxml::TXMLQVDrawDocument xml;
    TPlainSheetHost host{state};
    TSheetDocument document;
};

} // namespace

TEST_F(SaveFaults, DrawingDocument) {
    openDrawing();
    const int tried = saveUnderFaults({documentPath, drawing, [&](QString& told) {
                                           qv::Status status = qv::Status::ok();
                                           told = shown([&] { status = document.Save(xml, host); });
                                           // The user is shown what the save says.
                                           if (!status) {
                                               EXPECT_EQ(told, status.message());
                                           }
                                           return status.isOk();
                                       }});
    EXPECT_GE(tried, 100);
}

TEST_F(SaveFaults, PageExportedAsPicture) {
    openDrawing();
    for (const char* name : {"sida.jpg", "sida.bmp"}) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(QString::fromLatin1(name));
        // The picture saved there before, which a failed export must leave as it is.
        const QByteArray earlier = qv::Jpeg::encode(noisePicture(), 90);
        const int tried = saveUnderFaults({path, earlier, [&](QString& told) {
                                               bool saved = false;
                                               told = shown([&] {
                                                   saved = PagePrint::SavePageTo(
                                                       *host.pages[0], nullptr, path, nullptr);
                                               });
                                               return saved;
                                           }});
        EXPECT_GE(tried, 100);
    }
}

TEST_F(SaveFaults, ViewerImport) {
    const QString source = folder.filePath(QStringLiteral("bild.jpg"));
    const QByteArray picture = qv::Jpeg::encode(noisePicture(), 90);
    writeFile(source, picture);
    const QString target = folder.filePath(QStringLiteral("import.b64"));
    for (const bool base64 : {false, true}) {
        SCOPED_TRACE(base64 ? "base64" : "copy");
        // The host reads whatever is at the target as the picture: after a failure, nothing.
        const int tried =
            saveUnderFaults({target, std::nullopt, [&](QString& told) {
                                 const PictureImport::Result result =
                                     PictureImport::importPicture(source, target, base64);
                                 told = PictureImport::message(result, source, target);
                                 return result == PictureImport::Result::Ok;
                             }});
        EXPECT_GE(tried, 100);
        EXPECT_EQ(readFile(source), picture);
    }
}

TEST_F(SaveFaults, SettingsStore) {
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
    qv::Registry settings(QStringLiteral("\\Software\\Quorvik\\QVDraw"));
    ASSERT_TRUE(settings.writeString(QStringLiteral("FontName"), QStringLiteral("Arial")));
    ASSERT_TRUE(settings.writeInteger(QStringLiteral("Width"), 1024));
    qv::Registry other(QStringLiteral("\\Software\\Quorvik\\QVDraw\\Recent"));
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(other.writeString(QStringLiteral("File%1").arg(i),
                                      QStringLiteral("/home/vard/dokument-%1.xml").arg(i)));
    const QStringList files = QDir(qv::Registry::storageFolder()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString file = qv::Registry::storageFolder() + '/' + files[0];

    const int tried =
        saveUnderFaults({file, readFile(file), [&](QString& told) {
                             const bool written = settings.writeString(
                                 QStringLiteral("FontName"), QStringLiteral("Liberation Sans"));
                             told = written ? QString() : QStringLiteral("not stored");
                             return written;
                         }});
    EXPECT_GE(tried, 100);
    qputenv("XDG_CONFIG_HOME", home);
}
