// Documents that push the tool's limits, loaded as at start-up and drawn:
// - needlesLoaded: 25,000 table needles of one registration, each on a point of its own;
// - longStrokeDrawn: the first drawing of a freehand stroke of the most points a document may
//   hold, jumping across the picture, solid and dotted 30 pixels wide;
// - linesDrawn: 15,000 translucent lines on one page, drawn twice (the second time from what
//   the painting caches kept).
#include "drawtool/objects/uPainPen.h"
#include "drawtool/sheet/uPlainDrawToolState.h"
#include "drawtool/sheet/uPlainSheetHost.h"
#include "platform/MessageBox.h"
#include "platform/ResourceLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>
#include <sstream>

namespace {

// Wraps the given Image markup in the QVDraw root, after a JournalData element, under a Latin-1
// declaration.
std::string document(const std::string& image) {
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<QVDraw>\n"
           "  <JournalData PatientID=\"19121212-1212\"/>\n  <Images>" +
           image + "</Images>\n</QVDraw>\n";
}

// One Image holding a single layer with PainID 1, the registration every object below refers to.
std::string page(const std::string& dll, int index, const std::string& objects) {
    return "<Image Typ=\"1\" DllName=\"" + dll + "\" DllIndex=\"" + std::to_string(index) +
           "\" Alias=\"Sida\"><Layers><Layer PainID=\"1\" Sign=\"0\"/></Layers>" + objects +
           "</Image>";
}

// Six uppercase hex digits per point, three for x and three for y, so values must stay below
// 0x1000. Example: (190, 5) gives "0BE005". The eight-byte buffer holds the six digits plus the
// terminator.
std::string coords(const std::vector<std::pair<int, int>>& points) {
    std::string text;
    char point[8];
    for (const auto& [x, y] : points) {
        std::snprintf(point, sizeof point, "%03X%03X", x, y);
        text += point;
    }
    return text;
}

std::string needles() {
    std::ostringstream xml;
    xml << "<Needles>";
    // Point counts up from 1, so every needle sits on a point of its own.
    for (int i = 1; i <= 25000; ++i)
        xml << "<Needle PainID=\"1\" Meridian=\"ST\" Point=\"" << i
            << "\" Direction=\"0\" Libero=\"0\" X=\"-1\" Y=\"-1\"/>";
    xml << "</Needles>";
    return xml.str();
}

std::string longStroke(int width, int dot) {
    // The fixed seed gives the same MaxPoints random points on each run, spread over 0..899 by
    // 0..699.
    std::mt19937 random(5);
    std::uniform_int_distribution<int> x(0, 899);
    std::uniform_int_distribution<int> y(0, 699);
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i < TPainPen::MaxPoints; ++i)
        points.emplace_back(x(random), y(random));
    return "<Pens><Pen PainID=\"1\" Typ=\"2\" Color=\"$FF0000FF\" Width=\"" +
           std::to_string(width) + "\" Dot=\"" + std::to_string(dot) + "\" Coords=\"" +
           coords(points) + "\"/></Pens>";
}

std::string lines() {
    std::ostringstream xml;
    xml << "<Pens>";
    for (int i = 0; i < 15000; ++i) {
        // Each line runs 190 pixels down and right from its start, so ends reach at most (889,
        // 689). The colour's top byte, 80 in hex, makes the lines half translucent.
        const int x = i % 700, y = (i * 7) % 500;
        xml << "<Pen PainID=\"1\" Typ=\"5\" Color=\"$80FF0000\" Width=\"3\" Dot=\"0\" Coords=\""
            << coords({{x, y}, {x + 190, y + 190}}) << "\"/>";
    }
    xml << "</Pens>";
    return xml.str();
}

struct Loaded {
    // Writes the text into the object's own temporary folder, loads it, and builds the pages into
    // host. If loading fails, host keeps no pages, which the callers' size checks report as an
    // error.
    Loaded(const std::string& text) {
        // Benchmarks live in bench/ beside the program folder bin/.
        qv::ResourceLibrary::setProgramFolder(QCoreApplication::applicationDirPath() +
                                              QStringLiteral("/../bin"));
        const QString path = folder.filePath(QStringLiteral("dokument.xml"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text.data(), qint64(text.size()));
        file.close();
        if (!xml.LoadFromFile(path))
            return;
        // loadFinished is false only while Read runs, as during start-up.
        state.loadFinished = false;
        document.Read(xml, host);
        state.loadFinished = true;
    }
    QTemporaryDir folder;
    TPlainDrawToolState state;
    // host is bound to state, so state must stay declared before host.
    TPlainSheetHost host{state};
    TSheetDocument document;
    qvxml::TXMLQVDrawDocument xml;
};

void needlesLoaded(benchmark::State& state) {
    const std::string text = document(page("qdrawaku.dll", 2, needles()));
    // Answers every message box with its escape button, so loading 25,000 needles never waits on a
    // dialog.
    qv::ScopedMessageResponder quiet([](const qv::MessageRequest& r) { return r.escapeButton; });
    for (auto _ : state) {
        Loaded loaded(text);
        if (loaded.host.pages.size() != 1 || loaded.host.pages[0]->Graphics.size() != 25000)
            state.SkipWithError("needles not read");
    }
}
BENCHMARK(needlesLoaded)->Unit(benchmark::kMillisecond);

void longStrokeDrawn(benchmark::State& state) {
    // Argument 0 gives a solid stroke 3 pixels wide; argument 1 gives a dotted stroke (Dot 2) 30
    // pixels wide.
    const bool dotted = state.range(0) != 0;
    const std::string text =
        document(page("qdrawstd.dll", 4, longStroke(dotted ? 30 : 3, dotted ? 2 : 0)));
    for (auto _ : state) {
        // The first drawing, which outlines the stroke.
        state.PauseTiming();
        // Building and freeing happen with the clock stopped, so only the first Redraw of a
        // freshly read stroke is timed.
        auto loaded = std::make_unique<Loaded>(text);
        if (loaded->host.pages.size() != 1 || loaded->host.pages[0]->Graphics.size() != 1)
            state.SkipWithError("stroke not read");
        state.ResumeTiming();
        loaded->host.pages[0]->Redraw();
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(longStrokeDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void linesDrawn(benchmark::State& state) {
    // Loaded once, so every iteration after the first redraws from whatever the painting caches
    // kept.
    Loaded loaded(document(page("qdrawstd.dll", 4, lines())));
    if (loaded.host.pages.size() != 1 || loaded.host.pages[0]->Graphics.size() != 15000)
        state.SkipWithError("lines not read");
    for (auto _ : state)
        loaded.host.pages[0]->Redraw();
}
BENCHMARK(linesDrawn)->Unit(benchmark::kMillisecond);

} // namespace
