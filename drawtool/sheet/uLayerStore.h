#pragma once
// The registrations of a run. Every record handed in is kept to the end of the run (pages and
// windows share them by pointer); the list of all registrations holds one record per PainID.
#include "drawtool/sheet/uLayer.h"

#include <memory>
#include <vector>

class TLayerStore {
public:
    // Keeps the record; it joins All() unless a record of its PainID already has.
    TLayer* Adopt(std::unique_ptr<TLayer> layer);
    const std::vector<TLayer*>& All() const { return all_; }
    // Listed registrations that are not signed.
    int UnsignedCount() const { return unsignedCount_; }

private:
    std::vector<std::unique_ptr<TLayer>> store_;
    std::vector<TLayer*> all_;
    int unsignedCount_ = 0;
};
