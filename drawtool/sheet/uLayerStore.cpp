#include "drawtool/sheet/uLayerStore.h"

#include <algorithm>

// The record is kept even when its PainID is already listed, so the returned pointer stays valid
// for the run. Only the first record of a PainID counts toward UnsignedCount.
TLayer* TLayerStore::Adopt(std::unique_ptr<TLayer> layer) {
    TLayer* record = layer.get();
    store_.push_back(std::move(layer));
    const bool listed = std::any_of(all_.begin(), all_.end(), [&](const TLayer* known) {
        return known->PainID == record->PainID;
    });
    if (listed)
        return record;
    all_.push_back(record);
    if (!record->Sign)
        ++unsignedCount_;
    return record;
}
