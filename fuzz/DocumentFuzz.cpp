// The drawing document opened as the drawing tool opens it: parsed, bound, its images read into
// pages with their pictures from the resource libraries, the first pages drawn, and saved back.
// What is saved must open again and save to the same bytes.
#include "drawtool/objects/uAkupunktur.h"
#include "drawtool/sheet/uPlainDrawToolState.h"
#include "drawtool/sheet/uPlainSheetHost.h"
#include "fuzz/FuzzSupport.h"
#include "platform/ResourceLibrary.h"

namespace {

// Pages drawn per input: drawing is the slow part, and later pages take the same paths.
constexpr int drawnPages = 2;

struct Tool {
    Tool() {
        if (!qv::ResourceLibrary::locate(QStringLiteral("qdrawaku.dll")).isEmpty()) {
            table.Build();
            state.akuTable = &table;
        }
    }
    TAkuTable table;
    // Its user answers no question with yes and reads no message.
    TPlainDrawToolState state;
};

QByteArray openAndSave(const QByteArray& bytes, Tool& tool, bool draw) {
    qvxml::TXMLQVDrawDocument xml;
    if (!xml.LoadFromBytes(bytes, QStringLiteral("fuzz.xml")))
        return {};
    TPlainSheetHost host(tool.state);
    TSheetDocument document;
    tool.state.loadFinished = false;
    document.Read(xml, host);
    tool.state.loadFinished = true;
    if (draw) {
        int drawn = 0;
        for (TPainSheetModel* page : host.Sheets()) {
            if (drawn++ == drawnPages)
                break;
            page->DeselectAll();
            page->ShownPicture();
            page->ReleasePicture();
        }
    }
    document.WriteImages(xml, host);
    const QByteArray saved = xml.SaveToBytes();
    FUZZ_CHECK(!saved.isEmpty());
    return saved;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Tool& tool = *new Tool;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray saved = openAndSave(bytes, tool, true);
    if (saved.isEmpty())
        return 0;
    // Saving again what was saved changes nothing: nothing is lost or altered on each save.
    FUZZ_CHECK(openAndSave(saved, tool, false) == saved);
    return 0;
}
