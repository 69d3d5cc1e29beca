#pragma once
// A region that may be built when it is first used: a page read from a document holds thousands
// of outlines, and most of them are never hit-tested. Used like std::optional<Region>; a region
// waiting to be built counts as present.
#include "platform/Region.h"

#include <functional>
#include <optional>
#include <utility>

namespace qv {

class RegionOnDemand {
public:
    RegionOnDemand& operator=(Region region) {
        region_ = std::move(region);
        build_ = nullptr;
        return *this;
    }
    // The region comes from build() on first use.
    void defer(std::function<Region()> build) {
        region_.reset();
        build_ = std::move(build);
    }
    void reset() {
        region_.reset();
        build_ = nullptr;
    }

    bool has_value() const { return region_ || build_; }
    explicit operator bool() const { return has_value(); }
    // Only while has_value().
    Region& operator*() const { return get(); }
    Region* operator->() const { return &get(); }

private:
    Region& get() const {
        if (!region_) {
            region_ = build_();
            build_ = nullptr;
        }
        return *region_;
    }

    mutable std::optional<Region> region_;
    mutable std::function<Region()> build_;
};

} // namespace qv
