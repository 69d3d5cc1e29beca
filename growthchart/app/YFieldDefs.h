#pragma once
// Field definitions of the chart data as texts and automation clients see them: the user's
// definitions first, then definitions of the built-in fields. The built-in definitions live
// beside the data, so a title or unit set on one lasts as long as the data and moves with it
// from page to page.
#include "growthchart/engine/patient/GExData.h"

namespace ymra {

enum class FieldOwner { Patient, Visit };

// The built-in fields' definitions (name and type of each built-in field, in their order).
TGExFieldDefs* builtInFieldDefs(TGExData& data, FieldOwner owner);
// An integer key is an index into the user definitions, a string a name (case ignored) looked
// up in the user definitions, then in the built-in ones; nullptr when none.
TGExFieldDef* findFieldDef(TGExData& data, FieldOwner owner, const qv::Variant& key);

} // namespace ymra
