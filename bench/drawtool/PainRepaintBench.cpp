// Repainting an image page (1000 x 800) with 200 and with 2,000 mixed objects in both painting
// paths, the first paint of such a page, and the hit-test walk a click makes over 2,000 objects.
#include "drawtool/objects/uPainNeedle.h"
#include "drawtool/objects/uPainPen.h"
#include "drawtool/objects/uPainRgn.h"
#include "drawtool/objects/uPainSymbol.h"
#include "drawtool/objects/uPainTNS.h"
#include "drawtool/objects/uPainText.h"
#include "drawtool/render/uRenderMode.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// A minimal IPainOwner page: objects paint into image through painter, which is set only while
// redraw runs. Caret, repaint and change notifications do nothing here.
class BenchPage : public IPainOwner {
public:
    explicit BenchPage(int count = 2000)
        : background(1000, 800, QImage::Format_RGB32), image(background) {
        background.fill(QColor(235, 225, 210));
        // A 32 by 32 white glyph with a diagonal stripe pattern in its inner 20 by 20 square. It
        // is handed to objects through CurrentSymbol.
        qv::Bitmap glyph(32, 32, Qt::white);
        for (int y = 6; y < 26; ++y)
            for (int x = 6; x < 26; ++x)
                if ((x + y) % 5 < 3)
                    glyph.setPixel(x, y, Qt::black);
        symbol = glyph;
        build(count);
    }

    QImage* PageImage() override { return &image; }
    // Null outside redraw, so an object asking for the painter at any other time gets none.
    QPainter* PagePainter() override { return painter; }
    void Repaint() override {}
    void SetDocumentChanged() override {}
    int ImageIndex() const override { return 1; }
    const TAkuTable* AkuTable() const override { return nullptr; }
    // Raw pointers to the objects, still owned by graphics.
    std::vector<TPainGraphic*> GraphicList() const override {
        std::vector<TPainGraphic*> list;
        for (const auto& g : graphics)
            list.push_back(g.get());
        return list;
    }
    void ShowCaret(const QRect&) override {}
    void HideCaret() override {}
    void EndTextEditing() override {}
    qv::Bitmap CurrentSymbol() const override { return symbol; }
    QWidget* DialogParent() const override { return nullptr; }

    // The page's redraw: the picture, then every object in stacking order.
    void redraw() {
        // Copying the background back first means nothing from the previous paint remains.
        image = background;
        QPainter p(&image);
        painter = &p;
        for (const auto& g : graphics)
            g->Paint();
        // Cleared before p goes out of scope, so PagePainter never returns a pointer to a
        // destroyed painter.
        painter = nullptr;
    }

    QImage background;
    QImage image;
    QPainter* painter = nullptr;
    qv::Bitmap symbol;
    std::vector<std::unique_ptr<TPainGraphic>> graphics;

private:
    // Fixed seed 7 makes every page identical. coord(max) gives 0..max-1, so x falls in 20..919, y
    // in 20..719, w in 12..131 and h in 12..101.
    void build(int count) {
        std::mt19937 random(7);
        const auto coord = [&](int max) {
            return int(random() % unsigned(max));
        };
        const TArgb colors[] = {0xFFFF0000u, 0x990000FFu, 0x6600A000u, 0xFF202020u, 0x33FF8000u};
        for (int i = 0; i < count; ++i) {
            const int x = coord(900) + 20;
            const int y = coord(700) + 20;
            const int w = coord(120) + 12;
            const int h = coord(90) + 12;
            std::unique_ptr<TPainGraphic> g;
            // i % 12 picks the kind: 0 and 1 freehand pens, 2–5 pen shapes, 6–8 regions, 9 text,
            // 10 symbol and 11 the remaining kinds.
            switch (i % 12) {
            case 0:
            case 1: {
                auto pen = std::make_unique<TPainPen>(this);
                // 24 points, 4 pixels apart, along a sine wave of amplitude 20.
                for (int k = 0; k < 24; ++k)
                    pen->AddPoint({x + k * 4, y + int(20 * std::sin(k / 3.0))});
                g = std::move(pen);
                break;
            }
            case 2:
                g = std::make_unique<TPainPenRect>(this);
                break;
            case 3:
                g = std::make_unique<TPainPenEllipse>(this);
                break;
            case 4:
                g = std::make_unique<TPainPenLine>(this);
                break;
            case 5:
                g = std::make_unique<TPainPenArrow>(this);
                break;
            case 6: {
                auto rgn = std::make_unique<TPainRgn>(this);
                rgn->Points = {{x, y}, {x + w, y + 10}, {x + w - 10, y + h}, {x + 5, y + h - 5}};
                g = std::move(rgn);
                break;
            }
            case 7:
                g = std::make_unique<TPainRgnRect>(this);
                break;
            case 8:
                g = std::make_unique<TPainRgnEllipse>(this);
                break;
            case 9: {
                auto text = std::make_unique<TPainText>(this);
                text->FontName = QStringLiteral("Arial");
                text->FontSize = 12;
                text->Shadow = i % 2;
                text->SetText(QStringLiteral("Smärta %1").arg(i));
                text->Editing = false;
                g = std::move(text);
                break;
            }
            case 10:
                g = std::make_unique<TPainSymbol>(this);
                break;
            default: {
                if (i % 3 == 0) {
                    auto tens = std::make_unique<TPainTNS>(this);
                    tens->SetBoxes(x, y, x + 40, y + 30);
                    g = std::move(tens);
                } else if (i % 3 == 1) {
                    g = std::make_unique<TPainUltra>(this);
                } else {
                    auto needle = std::make_unique<TPainNeedle>(this);
                    needle->Libero = true;
                    needle->SetStimuli(i % 3);
                    g = std::move(needle);
                }
                break;
            }
            }
            // Shared attributes cycle with i: Width 1..8, Dot 0..3, Pattern 1..7 and five colours.
            // Alpha comes from the colour's top byte, for example 0x990000FF gives 0x99 (153).
            g->Width = 1 + i % 8;
            g->Dot = i % 4;
            g->Pattern = 1 + i % 7;
            g->SetColor(colors[i % 5]);
            g->Alpha = std::uint8_t(g->ColorArgb >> 24);
            // TNS objects keep the boxes set by SetBoxes; every other object takes its bounds from
            // the random rectangle.
            if (auto* tens = dynamic_cast<TPainTNS*>(g.get()); !tens) {
                g->SetStartPoint(x, y);
                g->SetEndPoint(x + w, y + h);
            }
            // The region is built after all geometry is set, before the object is painted or
            // hit-tested.
            g->BuildRegion();
            graphics.push_back(std::move(g));
        }
    }
};

void repaint(benchmark::State& state, bool gdiPlus) {
    // The scope selects the painting path for this benchmark. The page is built once, so from the
    // second iteration on, objects can reuse what earlier paints kept.
    TRenderModeScope mode(gdiPlus);
    BenchPage page(int(state.range(0)));
    for (auto _ : state) {
        page.redraw();
        benchmark::DoNotOptimize(page.image.constBits());
    }
}

void BM_RepaintArgbPath(benchmark::State& state) {
    repaint(state, true);
}
BENCHMARK(BM_RepaintArgbPath)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The first paint of a page just read or zoomed: no object has been painted before, so none has
// its stroke kept from an earlier paint.
void BM_FirstPaintArgbPath(benchmark::State& state) {
    TRenderModeScope mode(true);
    // Each iteration builds a fresh page with the clock stopped; assigning to the pointer frees
    // the previous page, also untimed.
    std::unique_ptr<BenchPage> page;
    for (auto _ : state) {
        state.PauseTiming();
        page = std::make_unique<BenchPage>(int(state.range(0)));
        state.ResumeTiming();
        page->redraw();
        benchmark::DoNotOptimize(page->image.constBits());
    }
}
BENCHMARK(BM_FirstPaintArgbPath)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_RepaintClassicPath(benchmark::State& state) {
    repaint(state, false);
}
BENCHMARK(BM_RepaintClassicPath)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// A click: every object from the top down until one is hit, as the page selects.
void BM_HitTestWalk(benchmark::State& state) {
    BenchPage page;
    // 64 fixed clicks from seed 11 are used in turn. The walk goes from the back of the vector,
    // the topmost object, since redraw paints in vector order.
    std::mt19937 random(11);
    std::vector<QPoint> clicks;
    for (int i = 0; i < 64; ++i)
        clicks.emplace_back(int(random() % 1000), int(random() % 800));
    std::size_t next = 0;
    for (auto _ : state) {
        const QPoint click = clicks[next++ % clicks.size()];
        TPainGraphic* found = nullptr;
        for (auto it = page.graphics.rbegin(); it != page.graphics.rend() && !found; ++it)
            if ((*it)->HitTest(click.x(), click.y()))
                found = it->get();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_HitTestWalk)->Unit(benchmark::kMicrosecond);

// The worst click: on empty picture, so all 2,000 objects are asked.
void BM_HitTestMiss(benchmark::State& state) {
    BenchPage page;
    for (auto _ : state) {
        bool hit = false;
        // (-50, -50) lies outside the page, and the loop does not stop early, so each of the 2,000
        // objects is asked.
        for (auto it = page.graphics.rbegin(); it != page.graphics.rend(); ++it)
            hit |= (*it)->HitTest(-50, -50);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_HitTestMiss)->Unit(benchmark::kMicrosecond);

} // namespace
