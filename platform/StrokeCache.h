#pragma once
// Keeps one stroke or fill between paints: a page is repainted far more often than its objects
// change, and working out caps, joins and dashes and filling them is most of a stroke's cost. It
// holds the outline and, on pictures, a small stroke or fill painted into an image of its
// bounding box (4 bytes a pixel), reused only for exactly the pen or brush, geometry, transform
// and device they were made for. All caches together keep at most a budget of memory.
#include <QtGlobal>
#include <memory>

namespace qv {

class StrokeCache {
public:
    StrokeCache();
    ~StrokeCache();
    StrokeCache(const StrokeCache&) = delete;
    StrokeCache& operator=(const StrokeCache&) = delete;

    void clear();

    // Bytes that every cache of the program keeps together, and the most they may keep: past it
    // a stroke or fill is painted without being kept.
    static constexpr qint64 defaultBudget = qint64(256) << 20;
    static qint64 bytesKept();
    static qint64 budget();
    static void setBudget(qint64 bytes);

private:
    friend class Graphics;
    struct Entry;
    std::unique_ptr<Entry> entry_;
};

} // namespace qv
