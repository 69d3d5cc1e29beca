#pragma once
// The chart data as JSON, for hosts and scripts that want to read what a chart shows: every
// patient field and every visit's fields (built-in ones first, then the user's), each with its
// typed value and its display text.
//
//   {"patient": {"FirstName": {"value": "Alva", "text": "Alva"}, ...},
//    "visits": [{"DateVisit": {"value": "2019-05-21", "text": "2019-05-21"}, ...}, ...]}
//
// Dates are written as yyyy-MM-dd (with the time when it is not midnight), empty fields as
// null; stream fields are left out.
//
// The readouts of the page's curves follow as "readouts", one per visit and measurement:
//
//   {"visit": 3, "date": "2026-05-01", "field": "Weight", "value": 79, "unit": "kg",
//    "age": 0.58, "sds": 31.2, "sdsState": "scored", "record": "ZEB-WLG", "source": "WHO 2006",
//    "velocity": 120.5, "velocityUnit": "kg/year", "flags": ["sds beyond 5"]}
//
// "sdsState" is "scored", "outside age range" (sds null) or "no reference"; velocity is null
// without a previous measurement at least 4 weeks before.
#include "growthchart/app/YMeasurementReadout.h"

#include <QJsonObject>

class TGExData;

namespace ymra {

QJsonObject dataToJson(const TGExData& data);
void addReadoutsToJson(QJsonObject& json, const TGExData& data,
                       const std::vector<Readout>& readouts);

} // namespace ymra
