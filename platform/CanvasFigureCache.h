#pragma once
// Keeps the pixels of one opaque figure between paints of the classic canvas: stroking wide
// outlines and filling hatched areas is most of a classic repaint, and a page is repainted far
// more often than its objects change. The figure is painted into an image of its bounding box
// (4 bytes a pixel) that is reused only for exactly the figure, pen, brush, background and
// device it was made for.
#include <memory>

namespace qv {

class FigureCache {
public:
    FigureCache();
    ~FigureCache();
    FigureCache(const FigureCache&) = delete;
    FigureCache& operator=(const FigureCache&) = delete;

    void clear();

private:
    friend class Canvas;
    struct Entry;
    std::unique_ptr<Entry> entry_;
};

} // namespace qv
