// Loading and saving a busy drawing document (20 images of 500 objects, freehand strokes of 200
// points among them), next to pugixml's own parse and print of the same file:
// - documentLoadAndSave: the file layer alone, loaded and printed in ISO-8859-1;
// - toolCycle: as the tool does it, every attribute read through the accessors into plain
//   records, `Images` cleared and written again through the setters, then printed
//   (toolRead and toolWrite are its two halves).
#include "drawtool/document/QVXMLdocument.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sstream>
#include <vector>

using namespace qvxml;

namespace {

constexpr int imageCount = 20;
constexpr int objectsPerImage = 500;

// Plain record of one Pen element, filled by positional brace initialisation in readPages, so its
// member order must match the order of the accessor calls there.
struct Stroke {
    int painId, typ, width, dot;
    quint32 color;
    QList<QPoint> coords;
};
// Plain record of one Rgn element; readPages fills it positionally, so reordering members would
// silently put values into the wrong fields.
struct Region {
    int painId, typ, pattern, vas1, vas2;
    quint32 color;
    QString painName, comment;
    QList<QPoint> coords;
};
// Plain record of one Txt element, filled positionally like the other records.
struct Text {
    int painId, fontSize, fontStyle, shadow, x, y;
    quint32 color;
    QString font, text;
};
// Holds every needle attribute the accessors offer, including ones writeDocument never sets, so
// readPages and writePages copy whatever values the accessors return for those too.
struct Needle {
    int painId, point, direction, stimuli, freqLo, freqHi, combine, deqi, ampere, place, cun,
        libero, x, y, minutes;
    QString meridian, comment;
};
// One registration; readPages fills it positionally in this member order.
struct Layer {
    int painId, sign;
    QString date, vgName, vgInit, comment;
};
// One image with its header attributes and one list per object kind; readPages fills the lists in
// the order layers, regions, strokes, texts, needles.
struct Page {
    int typ, dllIndex;
    QString dllName, alias;
    std::vector<Layer> layers;
    std::vector<Region> regions;
    std::vector<Stroke> strokes;
    std::vector<Text> texts;
    std::vector<Needle> needles;
};

// Deterministic points, so every run builds the same file; each coordinate wraps into 0..4095.
// Example: seed 2, i 3 gives x = (74 + 15) % 4096 = 89 and y = (22 + 9) % 4096 = 31.
QList<QPoint> freehand(int seed, int count) {
    QList<QPoint> points;
    for (int i = 0; i < count; ++i)
        points.append(QPoint((seed * 37 + i * 5) % 4096, (seed * 11 + i * 3) % 4096));
    return points;
}

// Per image: 3 registrations, 100 freehand regions of 40 points, 150 freehand strokes of 200
// points, 100 lines, 100 texts and 50 needles.
QString writeDocument(const QString& folder) {
    const QString fileName = folder + "/stor.xml";
    QFile file(fileName);
    // Writes only a skeleton with an empty Images element, so the document class can load it and
    // the loop below fills Images through the setters.
    file.open(QIODevice::WriteOnly);
    file.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<QVDraw>\n  <JournalData "
               "VGName=\"\xC5sa Lindqvist\" VGInit=\"\xC5L\" Date=\"2026-11-30\" "
               "PatientID=\"402117\"/>\n  <Images/>\n</QVDraw>\n");
    file.close();

    // The document is loaded from the skeleton, and its path is what this function returns, so the
    // benchmarks read back whatever Save writes.
    TXMLQVDrawDocument document;
    document.LoadFromFile(fileName);
    TXMLImagesType images = document.QVDraw().Images();
    for (int i = 0; i < imageCount; ++i) {
        TXMLImageType image = images.Add();
        image.SetTyp(1);
        image.SetDllName("qdrawstd.dll");
        image.SetDllIndex(i);
        image.SetAlias(QStringLiteral("Kropp framifrån %1").arg(i));
        for (int l = 0; l < 3; ++l) {
            TXMLLayerType layer = image.Layers().Add();
            layer.SetPainID(1000 + l);
            layer.SetDate("2026-11-06");
            layer.SetVGName(QStringLiteral("Jöns Håkansson"));
            layer.SetVGInit("JH");
            layer.SetSign(l == 0);
            layer.SetComment(QStringLiteral("Uppföljning"));
        }
        // The object index picks the kind: 0–99 regions, 100–249 freehand pens of 200 points (Typ
        // 2), 250–349 two-point lines (Typ 5), 350–449 texts, 450–499 needles. painId cycles
        // through 1000..1002, the three layers' PainIDs.
        for (int o = 0; o < objectsPerImage; ++o) {
            const int painId = 1000 + o % 3;
            if (o < 100) {
                TXMLRgnType region = image.Rgns().Add();
                region.SetPainID(painId);
                region.SetTyp(7);
                region.SetColor(0x66FF0000);
                region.SetPainName(QStringLiteral("Brännande"));
                region.SetPattern(4);
                region.SetCoords(freehand(o, 40));
                region.SetVas1(2);
                region.SetVas2(6);
                region.SetComment(QStringLiteral("Värre på morgonen"));
            } else if (o < 350) {
                TXMLPenType pen = image.Pens().Add();
                pen.SetPainID(painId);
                pen.SetTyp(o < 250 ? 2 : 5);
                pen.SetColor(0xFF008000);
                pen.SetWidth(3);
                pen.SetDot(0);
                pen.SetCoords(freehand(o, o < 250 ? 200 : 2));
            } else if (o < 450) {
                TXMLTxtType text = image.Txts().Add();
                text.SetPainID(painId);
                text.SetColor(0xFF000000);
                text.SetFont("Arial");
                text.SetFontSize(10);
                text.SetFontStyle(1);
                text.SetShadow(0);
                text.SetX(o);
                text.SetY(o / 2);
                text.SetText(QStringLiteral("Stel i nacken, ömmar vid tryck"));
            } else {
                TXMLNeedleType needle = image.Needles().Add();
                needle.SetPainID(painId);
                needle.SetMeridian("LI");
                needle.SetPoint(o % 20);
                needle.SetLibero(o % 2);
                // Odd indices give a position, even ones -1 for both coordinates. Example: o = 451
                // gives X = Y = 451, while o = 450 gives -1.
                needle.SetX(o % 2 ? o : -1);
                needle.SetY(o % 2 ? o : -1);
                needle.SetMinutes(20);
                needle.SetComment("Bilateralt");
            }
        }
    }
    document.Save();
    return fileName;
}

// The function-local statics create the temporary folder and the file once, on first use, and
// share them among all benchmarks. The folder is declared first, so its path exists before
// writeDocument runs, and it lives until program exit.
const QString& documentFile() {
    static QTemporaryDir folder;
    static const QString fileName = writeDocument(folder.path());
    return fileName;
}

// Copies every attribute through the accessors into plain records, so the document is no longer
// needed once this returns.
std::vector<Page> readPages(const TXMLQVDrawDocument& document) {
    std::vector<Page> pages;
    for (TXMLImageType image : document.QVDraw().Images()) {
        // The five empty braces value-initialise the per-kind vectors, which the loops below fill.
        Page page{image.Typ(), image.DllIndex(), image.DllName(), image.Alias(), {}, {}, {}, {},
                  {}};
        for (TXMLLayerType l : image.Layers())
            page.layers.push_back(
                {l.PainID(), l.Sign(), l.Date(), l.VGName(), l.VGInit(), l.Comment()});
        for (TXMLRgnType r : image.Rgns())
            page.regions.push_back({r.PainID(), r.Typ(), r.Pattern(), r.Vas1(), r.Vas2(), r.Color(),
                                    r.PainName(), r.Comment(), r.Coords()});
        for (TXMLPenType p : image.Pens())
            page.strokes.push_back(
                {p.PainID(), p.Typ(), p.Width(), p.Dot(), p.Color(), p.Coords()});
        for (TXMLTxtType t : image.Txts())
            page.texts.push_back({t.PainID(), t.FontSize(), t.FontStyle(), t.Shadow(), t.X(), t.Y(),
                                  t.Color(), t.Font(), t.Text()});
        for (TXMLNeedleType n : image.Needles())
            page.needles.push_back({n.PainID(), n.Point(), n.Direction(), n.Stimuli(), n.FreqLo(),
                                    n.FreqHi(), n.Combine(), n.Deqi(), n.Ampere(), n.Place(),
                                    n.Cun(), n.Libero(), n.X(), n.Y(), n.Minutes(), n.Meridian(),
                                    n.Comment()});
        pages.push_back(std::move(page));
    }
    return pages;
}

// Clear comes first because Add appends: without it, each call would add the pages again after the
// old ones, and toolWrite calls this repeatedly on one document.
void writePages(TXMLQVDrawDocument& document, const std::vector<Page>& pages) {
    TXMLImagesType images = document.QVDraw().Images();
    images.Clear();
    for (const Page& page : pages) {
        TXMLImageType image = images.Add();
        image.SetTyp(page.typ);
        image.SetDllName(page.dllName);
        image.SetDllIndex(page.dllIndex);
        image.SetAlias(page.alias);
        // Each collection handle is fetched once per image and reused for every Add, unlike
        // writeDocument, which asks the image for it per object.
        TXMLLayersType layers = image.Layers();
        for (const Layer& l : page.layers) {
            TXMLLayerType layer = layers.Add();
            layer.SetPainID(l.painId);
            layer.SetDate(l.date);
            layer.SetVGName(l.vgName);
            layer.SetVGInit(l.vgInit);
            layer.SetSign(l.sign);
            layer.SetComment(l.comment);
        }
        TXMLRgnsType regions = image.Rgns();
        for (const Region& r : page.regions) {
            TXMLRgnType region = regions.Add();
            region.SetPainID(r.painId);
            region.SetTyp(r.typ);
            region.SetColor(r.color);
            region.SetPainName(r.painName);
            region.SetPattern(r.pattern);
            region.SetCoords(r.coords);
            region.SetVas1(r.vas1);
            region.SetVas2(r.vas2);
            region.SetComment(r.comment);
        }
        TXMLPensType pens = image.Pens();
        for (const Stroke& s : page.strokes) {
            TXMLPenType pen = pens.Add();
            pen.SetPainID(s.painId);
            pen.SetTyp(s.typ);
            pen.SetColor(s.color);
            pen.SetWidth(s.width);
            pen.SetDot(s.dot);
            pen.SetCoords(s.coords);
        }
        TXMLTxtsType texts = image.Txts();
        for (const Text& t : page.texts) {
            TXMLTxtType text = texts.Add();
            text.SetPainID(t.painId);
            text.SetColor(t.color);
            text.SetFont(t.font);
            text.SetFontSize(t.fontSize);
            text.SetFontStyle(t.fontStyle);
            text.SetShadow(t.shadow);
            text.SetX(t.x);
            text.SetY(t.y);
            text.SetText(t.text);
        }
        TXMLNeedlesType needles = image.Needles();
        for (const Needle& n : page.needles) {
            TXMLNeedleType needle = needles.Add();
            needle.SetPainID(n.painId);
            needle.SetDirection(n.direction);
            needle.SetMeridian(n.meridian);
            needle.SetPoint(n.point);
            needle.SetStimuli(n.stimuli);
            needle.SetMinutes(n.minutes);
            needle.SetComment(n.comment);
            needle.SetLibero(n.libero);
            needle.SetX(n.x);
            needle.SetY(n.y);
            needle.SetFreqLo(n.freqLo);
            needle.SetFreqHi(n.freqHi);
            needle.SetCombine(n.combine);
            needle.SetCun(n.cun);
            needle.SetDeqi(n.deqi);
            needle.SetAmpere(n.ampere);
            needle.SetPlace(n.place);
        }
    }
}

// A pugixml writer that appends each chunk it receives to text, so the reference prints into
// memory rather than to disk, as SaveToBytes does.
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

} // namespace

// Each iteration loads from disk, reads every attribute out, writes them all back and serialises
// to bytes. Passing the byte count to DoNotOptimize keeps the result from being discarded.
static void toolCycle(benchmark::State& state) {
    const QString& fileName = documentFile();
    for (auto _ : state) {
        TXMLQVDrawDocument document;
        // Stops the benchmark with an error instead of timing cycles over a document that failed
        // to load.
        if (!document.LoadFromFile(fileName).isOk()) {
            state.SkipWithError("document not readable");
            return;
        }
        const std::vector<Page> pages = readPages(document);
        writePages(document, pages);
        benchmark::DoNotOptimize(document.SaveToBytes().size());
    }
    // Throughput is reported against the file's size on disk, once per iteration.
    state.SetBytesProcessed(state.iterations() * QFileInfo(fileName).size());
}
BENCHMARK(toolCycle)->Unit(benchmark::kMillisecond);

// The file layer alone: load and serialise, with no accessor traffic.
static void documentLoadAndSave(benchmark::State& state) {
    const QString& fileName = documentFile();
    for (auto _ : state) {
        TXMLQVDrawDocument document;
        document.LoadFromFile(fileName);
        benchmark::DoNotOptimize(document.SaveToBytes().size());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(fileName).size());
}
BENCHMARK(documentLoadAndSave)->Unit(benchmark::kMillisecond);

// Reference figure: pugixml parses the same file and prints it in Latin-1 with the same
// indentation into memory.
static void pugixmlParseAndPrint(benchmark::State& state) {
    const std::string fileName = documentFile().toStdString();
    for (auto _ : state) {
        pugi::xml_document document;
        if (!document.load_file(fileName.c_str())) {
            state.SkipWithError("document not readable");
            return;
        }
        StringWriter writer;
        document.save(writer, "  ", pugi::format_default, pugi::encoding_latin1);
        benchmark::DoNotOptimize(writer.text.size());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(documentFile()).size());
}
BENCHMARK(pugixmlParseAndPrint)->Unit(benchmark::kMillisecond);

// Loading is inside the timed loop, so this is load plus reading into records.
static void toolRead(benchmark::State& state) {
    const QString& fileName = documentFile();
    for (auto _ : state) {
        TXMLQVDrawDocument document;
        document.LoadFromFile(fileName);
        benchmark::DoNotOptimize(readPages(document).size());
    }
}
BENCHMARK(toolRead)->Unit(benchmark::kMillisecond);

// Loading and reading happen once, untimed. Each iteration rewrites the same document in place,
// which relies on the Clear in writePages to keep its size constant.
static void toolWrite(benchmark::State& state) {
    TXMLQVDrawDocument document;
    document.LoadFromFile(documentFile());
    const std::vector<Page> pages = readPages(document);
    for (auto _ : state) {
        writePages(document, pages);
        benchmark::DoNotOptimize(document.SaveToBytes().size());
    }
}
BENCHMARK(toolWrite)->Unit(benchmark::kMillisecond);

// The whole save as the tool does it, into a temporary file renamed over the document.
static void saveToDisk(benchmark::State& state) {
    // Loaded once; each save goes to a ".copy" file beside the shared document, so the file the
    // other benchmarks load stays unchanged.
    TXMLQVDrawDocument document;
    document.LoadFromFile(documentFile());
    const QString copy = documentFile() + ".copy";
    for (auto _ : state)
        benchmark::DoNotOptimize(document.SaveToFile(copy).isOk());
}
BENCHMARK(saveToDisk)->Unit(benchmark::kMillisecond);
