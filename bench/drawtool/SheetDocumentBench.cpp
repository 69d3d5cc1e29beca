// The tool's whole load and save of a busy drawing document (20 images of 500 objects, freehand
// strokes of 200 points among them) next to pugixml's own parse and print of the same file:
// - pugixmlParseAndPrint: the reference;
// - toolLoad: the file read and every image turned into a page with its objects and regions,
//   as at start-up (no page is drawn before it is shown);
// - drawAllPages: every page drawn once more, as when the user visits each tab;
// - toolSave: the file read to see that it is unchanged on disk, the pages written into the
//   document kept from loading, and saved safely;
// - toolLoadAndSave: both, the figure the target is set against;
// - toolClose: freeing the pages and the document afterwards, as when the tool closes (left out
//   of the figures above, as it is neither loading nor saving).
#include "drawtool/sheet/uPlainDrawToolState.h"
#include "drawtool/sheet/uPlainSheetHost.h"
#include "platform/ResourceLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <sstream>

namespace {

constexpr int imageCount = 20;
constexpr int objectsPerImage = 500;

std::string coords(int seed, int count) {
    std::string text;
    char point[8];
    for (int i = 0; i < count; ++i) {
        std::snprintf(point, sizeof point, "%03X%03X", (seed * 37 + i * 5) % 500,
                      (seed * 11 + i * 3) % 400);
        text += point;
    }
    return text;
}

// Per image: 3 registrations, 100 freehand regions of 40 points, 150 freehand strokes of 200
// points, 100 lines, 100 texts and 50 free needles.
QByteArray busyDocument() {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<QVDraw>\n"
           "  <JournalData VGName=\"\xC5sa \xD6"
           "berg\" VGInit=\"\xC5\xD6\" Date=\"2024-05-02\" "
           "PatientID=\"19121212-1212\"/>\n  <Images>\n";
    for (int i = 0; i < imageCount; ++i) {
        xml << "    <Image Typ=\"1\" DllName=\"qdrawstd.dll\" DllIndex=\"1\" Alias=\"Sida " << i
            << "\">\n      <Layers>\n";
        for (int l = 0; l < 3; ++l)
            xml << "        <Layer PainID=\"" << 1000 + l << "\" Date=\"2024-01-0" << l + 1
                << "\" VGName=\"Per Ek\" VGInit=\"PE\" Sign=\"" << (l == 0)
                << "\" Comment=\"Uppf\xF6ljning\"/>\n";
        xml << "      </Layers>\n      <Rgns>\n";
        for (int o = 0; o < 100; ++o)
            xml << "        <Rgn PainID=\"" << 1000 + o % 3
                << "\" Typ=\"7\" Color=\"$66FF0000\" PainName=\"Br\xE4nnande\" Pattern=\"4\" "
                   "Coords=\""
                << coords(o, 40)
                << "\" Vas1=\"2\" Vas2=\"6\" Comment=\"V\xE4rre p\xE5 morgonen\"/>\n";
        xml << "      </Rgns>\n      <Pens>\n";
        for (int o = 100; o < 350; ++o)
            xml << "        <Pen PainID=\"" << 1000 + o % 3 << "\" Typ=\"" << (o < 250 ? 2 : 5)
                << "\" Color=\"$FF008000\" Width=\"3\" Dot=\"0\" Coords=\""
                << coords(o, o < 250 ? 200 : 2) << "\"/>\n";
        xml << "      </Pens>\n      <Txts>\n";
        for (int o = 350; o < 450; ++o)
            xml << "        <Txt PainID=\"" << 1000 + o % 3
                << "\" Color=\"$FF000000\" Font=\"Arial\" FontSize=\"10\" FontStyle=\"1\" "
                   "Shadow=\"0\" X=\""
                << o % 450 << "\" Y=\"" << o % 380 << "\" Text=\"Stel i nacken\"/>\n";
        xml << "      </Txts>\n      <Needles>\n";
        for (int o = 450; o < 500; ++o)
            xml << "        <Needle PainID=\"" << 1000 + o % 3
                << "\" Meridian=\"\" Point=\"0\" Direction=\"1\" Stimuli=\"0\" FreqLo=\"0\" "
                   "FreqHi=\"0\" Combine=\"0\" Deqi=\"0\" Ampere=\"0\" Place=\"0\" Cun=\"5\" "
                   "Libero=\"1\" X=\""
                << o % 400 + 20 << "\" Y=\"" << o % 300 + 20
                << "\" Minutes=\"20\" Comment=\"Bilateralt\"/>\n";
        xml << "      </Needles>\n    </Image>\n";
    }
    xml << "  </Images>\n  <IncludeImage Data=\"\"/>\n</QVDraw>\n";
    const std::string text = xml.str();
    return QByteArray(text.data(), qsizetype(text.size()));
}

struct Fixture {
    Fixture() {
        // Benchmarks live in bench/ beside the program folder bin/.
        qv::ResourceLibrary::setProgramFolder(QCoreApplication::applicationDirPath() +
                                              QStringLiteral("/../bin"));
        path = folder.filePath(QStringLiteral("stor.xml"));
        bytes = busyDocument();
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    QTemporaryDir folder;
    QString path;
    QByteArray bytes;
};

Fixture& fixture() {
    static Fixture shared;
    return shared;
}

struct Loaded {
    TPlainDrawToolState state;
    TPlainSheetHost host{state};
    TSheetDocument document;
    qvxml::TXMLQVDrawDocument xml;
};

std::unique_ptr<Loaded> load(const QString& path) {
    auto loaded = std::make_unique<Loaded>();
    if (!loaded->xml.LoadFromFile(path))
        return nullptr;
    loaded->state.loadFinished = false;
    loaded->document.Read(loaded->xml, loaded->host);
    loaded->state.loadFinished = true;
    return loaded;
}

void pugixmlParseAndPrint(benchmark::State& state) {
    const QByteArray& bytes = fixture().bytes;
    for (auto _ : state) {
        pugi::xml_document document;
        document.load_buffer(bytes.constData(), std::size_t(bytes.size()), pugi::parse_full,
                             pugi::encoding_latin1);
        std::ostringstream out;
        document.save(out, "  ", pugi::format_default, pugi::encoding_latin1);
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(pugixmlParseAndPrint)->Unit(benchmark::kMillisecond);

// Frees what an iteration loaded with the clock stopped.
void closeUntimed(benchmark::State& state, std::unique_ptr<Loaded>& loaded) {
    state.PauseTiming();
    loaded.reset();
    state.ResumeTiming();
}

void toolLoad(benchmark::State& state) {
    for (auto _ : state) {
        auto loaded = load(fixture().path);
        if (!loaded || loaded->host.pages.size() != imageCount)
            state.SkipWithError("document not read");
        benchmark::DoNotOptimize(loaded.get());
        closeUntimed(state, loaded);
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes.size());
}
BENCHMARK(toolLoad)->Unit(benchmark::kMillisecond);

void drawAllPages(benchmark::State& state) {
    auto loaded = load(fixture().path);
    for (auto _ : state)
        for (const auto& page : loaded->host.pages)
            page->Redraw();
}
BENCHMARK(drawAllPages)->Unit(benchmark::kMillisecond);

void toolSave(benchmark::State& state) {
    auto loaded = load(fixture().path);
    for (auto _ : state) {
        if (!loaded || !loaded->document.Save(loaded->xml, loaded->host))
            state.SkipWithError("document not saved");
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes.size());
}
BENCHMARK(toolSave)->Unit(benchmark::kMillisecond);

void toolLoadAndSave(benchmark::State& state) {
    for (auto _ : state) {
        auto loaded = load(fixture().path);
        if (!loaded || !loaded->document.Save(loaded->xml, loaded->host))
            state.SkipWithError("document not read or saved");
        closeUntimed(state, loaded);
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes.size());
}
BENCHMARK(toolLoadAndSave)->Unit(benchmark::kMillisecond);

void toolClose(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto loaded = load(fixture().path);
        if (!loaded || !loaded->document.Save(loaded->xml, loaded->host))
            state.SkipWithError("document not read or saved");
        state.ResumeTiming();
        loaded.reset();
    }
}
BENCHMARK(toolClose)->Unit(benchmark::kMillisecond);

} // namespace
