// Rendering a busy A4 chart page (panels, texts, symbols and polylines; several hundred
// objects) to a 300 dpi picture, as printing and image export do.
#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExText.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// Builds a page that the returned manager holds: one A4 main object with a 10 by 4 grid of panels,
// each carrying a draw hook and seven texts, for 1 + 40 + 280 = 321 visual objects. After this
// returns, the objects are reached only through the manager, as the "objects" counter does.
std::unique_ptr<TGExManager> busyPage() {
    auto manager = std::make_unique<TGExManager>();
    auto* main = new TGExVisualObject(manager.get());
    main->SetBoundsMM({0, 0, 210, 297});
    main->setBackGroundColor(clWhite);
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 4; ++col) {
            auto* panel = new TGExVisualObject(main);
            panel->setAlign(TGExVisualObject::gaNone);
            // Columns step by 50 mm and rows by 29 mm, so the first panel gets {5, 5, 50, 32} and
            // the last (row 9, column 3) gets {155, 266, 200, 293}, still inside the 210 by 297
            // page.
            panel->SetBoundsMM(
                {5 + col * 50.0L, 5 + row * 29.0L, 50 + col * 50.0L, 32 + row * 29.0L});
            // Odd rows get a light fill and even rows clNone, so half the panels exercise the
            // background fill.
            panel->setBackGroundColor(row % 2 ? rgbColor(230, 240, 255) : clNone);
            panel->setBorderSize(3);
            // Curves and point symbols, as graph objects draw them.
            panel->OnDraw = [](QObject*, TGExManager* m, TGExDrawEventType type) {
                // The hook is called for other draw event types too; those return at once so each
                // panel draws its curve only once.
                if (type != deAfterDraw)
                    return;
                TGCustomDrawer* d = m->GDrawer();
                QVector<TGPoint> curve;
                // 41 points with y = 20 - 8 sin(i/6), which keeps every value between 12 and 28.
                for (int i = 0; i <= 40; ++i)
                    curve.append({TGPointValue(i), 20 - 8 * std::sin(i / 6.0L)});
                d->DrawPolyline(curve, int(curve.size()), clBlue, 3, Qt::SolidLine);
                // Every fourth point gets a symbol: i = 0, 4, …, 40, 11 symbols per panel.
                for (int i = 0; i <= 40; i += 4)
                    d->DrawPointSymbol(sbSmallCircle | sbFilled, clRed, clBlack, 1.5L,
                                       20 - 8 * std::sin(i / 6.0L), i);
            };
            // Texts sit two per row over four rows: t % 2 picks the column and t / 2 the row, so t
            // = 5 gets {23, 15, 44, 22}.
            for (int t = 0; t < 7; ++t) {
                auto* text = new TGExTextObject(panel);
                text->setAlign(TGExVisualObject::gaNone);
                text->SetBoundsMM({1 + (t % 2) * 22.0L, 1 + (t / 2) * 7.0L, 22 + (t % 2) * 22.0L,
                                   8 + (t / 2) * 7.0L});
                // Font sizes cycle through 6, 7 and 8.
                text->Font()->setSize(6 + t % 3);
                text->setWordBreak(true);
                text->setText({QString("Vikt %1 kg").arg(row * 10 + col + t), "längd cm"});
            }
        }
    }
    return manager;
}

void BM_RenderA4At300Dpi(benchmark::State& state) {
    auto page = busyPage();
    QImage image(2480, 3508, QImage::Format_RGB32);
    // 11811 dots per metre is 300 dpi (300 / 0.0254 ≈ 11811).
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        page->Print(painter, TGExManager::gpsFitToPage);
        // Ends painting before the bits are handed to DoNotOptimize, so each timed iteration
        // includes all the drawing.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["objects"] = double(page->findChildren<TGExGenericVisualObject*>().size());
}
// Runs five times and reports only the aggregates across those runs.
BENCHMARK(BM_RenderA4At300Dpi)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
