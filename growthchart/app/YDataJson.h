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
#include <QJsonObject>

class TGExData;

namespace ymra {

QJsonObject dataToJson(const TGExData& data);

} // namespace ymra
