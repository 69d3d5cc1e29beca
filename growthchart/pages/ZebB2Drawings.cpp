/*
 * Draws two parts of the school chart: the parents' nomogram, whose seven SD lines come from the
 * height reference at 18 years, and the puberty diagram, whose bars come from fixed age tables per
 * sex. SdValueAt reads one reference value and serves the nomogram through lastValue. The nomogram
 * then maps each parent's height from the parent's own sex's ±3 SD range onto the child's ±3 SD
 * lines. The puberty diagram gets the boy or girl rows from PubertyRows and draws each row's bar
 * segments shifted by a per-sex age offset. It then marks the patient's stage dates and, through
 * MarkedVisits, the visits that reached the stage.
 */
#include "growthchart/pages/ZebB2Drawings.h"
#include "growthchart/pages/GrowthChartPage.h"

#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/chart/GExRefCurve.h"
#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/engine/refs/GExRefs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

namespace {
constexpr int shapeFilledCircle = sbFilled | sbSmallCircle;
constexpr TGPointValue markerSize = 2.0L;
// Average year length including leap days; stageAge divides a day count by it, so 4383 days give
// exactly 12.0 years.
constexpr double daysPerYear = 365.25;
// Height of one puberty bar; row tops within a group are 3.5 apart, so the bars of a group touch.
constexpr double rowHeight = 3.5;
const QString arial = QStringLiteral("Arial");

// ---- Parents' nomogram -------------------------------------------------------------------

// From +3 SD down to -3 SD: pen style and width.
const std::pair<Qt::PenStyle, int> sdPens[] = {
    {Qt::DotLine, 1}, {Qt::SolidLine, 2}, {Qt::SolidLine, 3}, {Qt::SolidLine, 4},
    {Qt::SolidLine, 3}, {Qt::SolidLine, 2}, {Qt::DotLine, 1}};
// Indexed like sdPens and ys: k = 0 is +3 SD, k = 3 is the median and k = 6 is -3 SD.
const char* const sdLabels[] = {"+3", "+2", "+1", "M", "-1", "-2", "-3"};

// One parent's height axis in the nomogram; each centimetre from From to To gets a tick, and each
// tenth also gets a label.
struct TParentAxis {
    double X;          // share of the nomogram's width
    bool Male;
    int From, To;      // cm
    int Side;          // -1 ticks and labels to the left, +1 to the right
    const char* Caption;
};
// Mother at 26 % and father at 82 % of the nomogram's width; the SD axis is drawn midway between
// them, at 54 %.
const TParentAxis parentAxes[] = {{0.26, false, 148, 187, -1, "Moder"},
                                  {0.82, true, 159, 201, 1, "Fader"}};

// The parents' heights and the SD lines are read at 18 years.
constexpr double adultAge = 18.0;

// The reference value at 18 years for an SD score given as an integer order, so order 3 reads +3
// SD and order -3 reads -3 SD.
std::optional<TGPointValue> lastValue(TGExFileReference& heights, int group, TGPointValue order) {
    return SdValueAt(heights, group, adultAge, double(order));
}
} // namespace

std::optional<double> SdValueAt(TGExFileReference& reference, int group, double age,
                                double sds) {
    try {
        const TMedicalReferenceContainer* container = reference.GetContainer();
        if (!container || container->Count() == 0)
            return std::nullopt;
        // LookupRow fills a buffer sized to the container's own row size for the age, and
        // ValueOfSds reads the group's value at the SD score out of that row.
        std::vector<std::uint8_t> row(size_t(container->RowSize()));
        container->LookupRow(row.data(), age);
        const double value = double(container->ValueOfSds(group, row.data(), sds));
        // Zero, negative and non-finite results count as missing, so the logarithmic mapping in
        // DrawParentsNomogram only ever gets positive values.
        return std::isfinite(value) && value > 0 ? std::optional<double>(value) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt; // an unreadable file is reported when the page is drawn
    }
}

void DrawParentsNomogram(TGCustomDrawer& drawer, const TGExGenericGraphObject& nomogram,
                         TGExFileReference& heights, const TGExPatientData& patient) {
    const TGExUnitConv& y = nomogram.ConvY();
    const TGPointValue w = nomogram.MMWidth();
    // The reference numbers its groups 0 for boys and 1 for girls; the SD lines follow the child's
    // sex.
    const int child = patient.IsMale() ? 0 : 1;
    TGPointValue ys[7];
    for (int k = 0; k < 7; ++k) {
        // k runs from +3 SD (3 - 0) down to -3 SD (3 - 6). A missing value ends the whole
        // nomogram: lines already drawn remain, but no axes, labels or parents' line are drawn.
        const auto value = lastValue(heights, child, 3 - k);
        if (!value)
            return; // a reference without rows: no SD lines to draw on
        ys[k] = y.ValueToPos(*value);
        drawer.DrawLine(clBlack, sdPens[k].first, sdPens[k].second, 0, ys[k], w, ys[k]);
    }
    // The axes reach 3 units from the +3 SD line on one side and 4.2 from the -3 SD line on the
    // other; the captions are placed from top.
    const TGPointValue top = ys[0] - 3, bottom = ys[6] + 4.2L;
    const TGPointValue xs = (parentAxes[0].X + parentAxes[1].X) / 2 * w;
    for (TGPointValue x : {parentAxes[0].X * w, parentAxes[1].X * w, xs})
        drawer.DrawLine(clBlack, Qt::SolidLine, 2, x, bottom, x, top);
    // A parent's height on the parent's axis: the parent's sex's ±3 SD range at 18 years
    // spread over the child's.
    const auto parentPos = [&](bool male, double cm) -> std::optional<TGPointValue> {
        // The parent's sex's -3 and +3 SD values at 18 years; if either is missing, or hi is not
        // above lo, the parent has no position.
        const auto lo = lastValue(heights, male ? 0 : 1, -3);
        const auto hi = lastValue(heights, male ? 0 : 1, 3);
        if (!lo || !hi || *hi <= *lo)
            return std::nullopt;
        // f is the parent's place in that range, logarithmic when the y axis is. For example,
        // linear with lo 150, hi 180 and 165 cm gives f = 0.5, midway between the child's -3 and
        // +3 SD lines; nothing clamps f to 0..1.
        const TGPointValue f = y.Type() == TGExUnitConv::ctLogarithmic
                                   ? std::log(cm / *lo) / std::log(*hi / *lo)
                                   : (cm - *lo) / (*hi - *lo);
        return ys[6] + (ys[0] - ys[6]) * f;
    };
    for (const TParentAxis& axis : parentAxes) {
        const TGPointValue x = axis.X * w;
        const bool ownSex = axis.Male == patient.IsMale();
        // lo and hi do not depend on cm, so the break ends the loop on its first pass or never.
        for (int cm = axis.From; cm <= axis.To; ++cm) {
            const auto pos = parentPos(axis.Male, cm);
            if (!pos)
                break;
            // Tens get a two-sided tick and a bold label on the axis's Side, in size 9 on the axis
            // of the child's own sex and 6 on the other.
            if (cm % 10 == 0) {
                drawer.DrawLine(clBlack, Qt::SolidLine, 2, x - 1, *pos, x + 1, *pos);
                drawer.DrawLabel(QString::number(cm), arial, axis.Side < 0 ? 1 : 0, true,
                                 TGraphFont::fsBold, clBlack, ownSex ? 9 : 6, *pos,
                                 x + axis.Side * 1.2L);
            } else {
                // Other centimetres get a short tick on the label side only.
                drawer.DrawLine(clBlack, Qt::SolidLine, 1, x, *pos, x + axis.Side * 0.75L, *pos);
            }
        }
        // Captions are placed relative to top, so they move with the +3 SD line.
        drawer.DrawLabelTop(axis.Caption, arial, 2, false, {}, clBlack, 7, top - 6.6L, x);
        drawer.DrawLabelTop("längd", arial, 2, false, {}, clBlack, 7, top - 3.6L, x);
    }
    drawer.DrawLabelTop("SD", arial, 2, false, {}, clBlack, 7, top - 6.6L, xs);
    drawer.DrawLabelTop("score", arial, 2, false, {}, clBlack, 7, top - 3.6L, xs);
    // SD names sit 1.5 before their lines and 1 from the middle axis.
    for (int k = 0; k < 7; ++k)
        drawer.DrawLabel(sdLabels[k], arial, 0, false, {}, clBlack, 7, ys[k] - 1.5L, xs + 1);
    // The parents' line needs both heights above 0 and both mapped; it joins the mother's axis to
    // the father's, thick and in the sex colour.
    const double mother = FieldNumber(OptionalField(patient, "MotherHeight"));
    const double father = FieldNumber(OptionalField(patient, "FatherHeight"));
    if (mother > 0 && father > 0) {
        const auto m = parentPos(false, mother), f = parentPos(true, father);
        if (m && f)
            drawer.DrawLine(SexColor(patient), Qt::SolidLine, 6, parentAxes[0].X * w, *m,
                            parentAxes[1].X * w, *f);
    }
}

// ---- Puberty diagram ---------------------------------------------------------------------

namespace {
// Each row holds its label, visit field, stage, patient date field, row top, and the ages A to D
// that bound three bar segments.
const TPubertyRow boyRows[] = {
    {"5", "PH", 5, "PubStage5Date", 28, 12.79, 14.08, 17, 18.94},
    {"4", "PH", 4, "PubStage4Date", 31.5, 11.96, 13, 15.24, 16.56},
    {"3", "PH", 3, "PubStage3Date", 35, 11.39, 12.35, 14.5, 15.77},
    {"2", "PH", 2, "PubStage2Date", 38.5, 10.35, 11.39, 13.74, 15.05},
    {"5", "BG", 5, "BGStage5Date", 45, 12.75, 13.92, 16.43, 17.85},
    {"4", "BG", 4, "BGStage4Date", 48.5, 11.81, 12.81, 15.15, 16.5},
    {"3", "BG", 3, "BGStage3Date", 52, 10.84, 11.92, 14.3, 15.68},
    {"2", "BG", 2, "BGStage2Date", 55.5, 10.18, 11.17, 13.32, 14.59},
};
// The girls' table adds the menarche row (stage 0, a boolean field) and ends B 5 with D = -1,
// which DrawPubertyDiagram draws as an open dotted segment.
const TPubertyRow girlRows[] = {
    {"", "Menarche", 0, "Menarche", 23, 10.98, 12, 14.1, 15.38},
    {"5", "PH", 5, "PubStage5Date", 30, 12.1, 13.6, 17.1, 18.379},
    {"4", "PH", 4, "PubStage4Date", 33.5, 10.93, 11.9, 13.95, 15.14},
    {"3", "PH", 3, "PubStage3Date", 37, 10.01, 11, 13.13, 14.4},
    {"2", "PH", 2, "PubStage2Date", 40.5, 9.53, 10.44, 12.56, 13.78},
    {"5", "BG", 5, "BGStage5Date", 47, 12.05, 13.7, 17.68, -1},
    {"4", "BG", 4, "BGStage4Date", 50.5, 10.6, 11.8, 14.5, 16},
    {"3", "BG", 3, "BGStage3Date", 54, 9.6, 10.6, 13.04, 14.4},
    {"2", "BG", 2, "BGStage2Date", 57.5, 9.1, 10.01, 12.02, 13.2},
};
// The girl's open B 5 segment: from 17.7 years (with the offset) to 17.97 (without).
constexpr double openFrom = 17.7, openTo = 17.97;

// A title line of the puberty diagram: its top below y0 and its font size; every title is drawn at
// age 18.5.
struct TTitle {
    const char* Text;
    double Top, Size;
};
const TTitle boyTitles[] = {{"PUBERTETS-", 14, 7.92}, {"UTVECKLING", 17, 7.92},
                            {"PUBES-", 27.8, 7.92},   {"BEHÅRING", 31.3, 7.92},
                            {"GENITALIA", 44.8, 7.92}, {"UTVECKLING", 47.8, 7.92}};
const TTitle girlTitles[] = {{"PUBERTETS-", 10, 7.92}, {"UTVECKLING", 13, 7.92},
                             {"MENARCHE", 23, 7.92},   {"PUBES-", 30.2, 7.92},
                             {"BEHÅRING", 33.2, 7.92}, {"BRÖST-", 47, 7.92},
                             {"UTVECKLING", 50, 7.92}, {"OBS! Alla flickor", 53, 7},
                             {"uppnår ej stadium 5", 55, 7}};
// Heads over the four bar boundaries, placed at the per-sex head ages below after the sex's offset
// is added.
const char* const columnHeads[] = {"2SD", "1SD", "1SD", "2SD"};
const double boyHeadAges[] = {12.6, 13.9, 16.8, 18.75};
const double girlHeadAges[] = {10.88, 11.8, 13.9, 15.2};

// A visit qualifies when its field has a value that equals the stage exactly, or that is true for
// menarche; so a PH of 4 does not mark the PH 3 row.
bool qualifies(const TGExVisitData& visit, const TPubertyRow& row) {
    const TGExCustomField* field = OptionalField(visit, row.Field);
    if (!HasValue(field))
        return false;
    return row.Stage > 0 ? field->AsInteger() == row.Stage : field->AsBoolean();
}

// The age in years at the patient's date field, none when it is empty or not a date.
std::optional<double> stageAge(const TGExPatientData& patient, const char* name) {
    const TGExCustomField* field = OptionalField(patient, name);
    const QDate birth = patient.BirthDate();
    if (!HasValue(field) || !birth.isValid())
        return std::nullopt;
    try {
        // Days since 1899-12-30, the day count of the data's dates.
        const QDate date = QDate(1899, 12, 30).addDays(std::llround(std::floor(field->AsDateTime())));
        // Whole days from birth divided by 365.25; a date before the birth gives a negative age.
        return birth.daysTo(date) / daysPerYear;
    } catch (const std::exception&) {
        // A text that is not a date has no place on the age axis.
        return std::nullopt;
    }
}
} // namespace

// The row count comes back through count: 8 for boys and 9 for girls.
const TPubertyRow* PubertyRows(bool male, int& count) {
    count = male ? int(std::size(boyRows)) : int(std::size(girlRows));
    return male ? boyRows : girlRows;
}

QList<int> MarkedVisits(const TGExData& data, const TPubertyRow& row, bool showAll) {
    QList<int> marked;
    int found = 0;
    // found counts qualifying visits in index order, and only the first passes found++ == 0. If
    // visits 1, 3 and 4 qualify, the result is [1], unless showAll or the menarche row (Stage 0)
    // lets all three through.
    for (int i = 0; i < data.Visits().Count(); ++i)
        if (qualifies(*data.Visits().Item(i), row) && (found++ == 0 || showAll || row.Stage == 0))
            marked << i;
    return marked;
}

void DrawPubertyDiagram(TGCustomDrawer& drawer, const TGExGenericGraphObject& chart,
                        const TGExData& data) {
    const TGExPatientData& patient = data.Patient();
    const bool male = patient.IsMale();
    const TColor color = SexColor(patient);
    const TGExUnitConv& x = chart.ConvX();
    // The diagram starts at 57 % of the chart's height less 6; titles, heads and rows are all
    // offsets from y0.
    const double y0 = double(chart.MMHeight()) * 0.57 - 6;
    // Bars, heads and labels shift left by half a year for boys and 0.4 for girls; stage dates and
    // visit markers use their own values without this shift.
    const double o = male ? -0.5 : -0.4;
    const auto at = [&x](double age) { return x.ValueToPos(age); };
    for (const TTitle& title : male ? std::span<const TTitle>(boyTitles)
                                    : std::span<const TTitle>(girlTitles))
        drawer.DrawLabelTop(QString::fromUtf8(title.Text), arial, 0, false, {}, clBlack,
                            title.Size, y0 + title.Top, at(18.5));
    for (int i = 0; i < 4; ++i)
        drawer.DrawLabelTop(columnHeads[i], arial, 2, false, {}, clBlack, 7,
                            y0 + (male ? 25 : 20), at(o + (male ? boyHeadAges : girlHeadAges)[i]));
    // Empty ShowAllPubInfo counts as false, so only each row's first qualifying visit is marked.
    const TGExCustomField* showAllField = OptionalField(patient, "ShowAllPubInfo");
    const bool showAll = HasValue(showAllField) && showAllField->AsBoolean();
    int count = 0;
    const TPubertyRow* rows = PubertyRows(male, count);
    for (const TPubertyRow& row : std::span(rows, size_t(count))) {
        const double top = y0 + row.Top;
        const auto segment = [&](double from, double to) {
            const TGRect r{at(from), top, at(to), top + rowHeight};
            drawer.FillRect(clWhite, r);
            drawer.DrawFrame(15, clBlack, Qt::SolidLine, 3, r);
        };
        // Consecutive segments share their boundaries; each is filled white before it is framed,
        // so it covers what is already drawn beneath it.
        segment(row.A + o, row.B + o);
        segment(row.B + o, row.C + o);
        if (row.D > 0) {
            segment(row.C + o, row.D + o);
        } else {
            // Without D, the last segment runs from openFrom with the offset to openTo without it.
            // Its frame mask 1|4|8 leaves out bit 2, which the closed segments' mask 15 includes.
            const TGRect r{at(openFrom + o), top, at(openTo), top + rowHeight};
            drawer.FillRect(clWhite, r);
            drawer.DrawFrame(1 | 4 | 8, clBlack, Qt::DotLine, 3, r);
        }
        // Menarche has an empty label. Other labels sit at A + 0.75·o: for a boy's PH 5 row that
        // is 12.79 - 0.375 = 12.415, against the bar's start at 12.29.
        if (*row.Label)
            drawer.DrawLabelTop(row.Label, arial, 0, false, {}, clBlack, 7.2, top + 0.4,
                                at(0.75 * o + row.A));
        // Stage dates are marked at top + 2.5 and visits at top + 1.8, so both show when they fall
        // at the same age.
        if (const auto age = stageAge(patient, row.DateField))
            drawer.DrawPointSymbol(shapeFilledCircle, color, color, markerSize, top + 2.5,
                                   at(*age));
        for (int i : MarkedVisits(data, row, showAll))
            drawer.DrawPointSymbol(shapeFilledCircle, color, color, markerSize, top + 1.8,
                                   at(data.Visits().Item(i)->CA()));
    }
}
