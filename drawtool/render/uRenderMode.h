#pragma once
// The painting path, chosen once at start-up and kept for the whole run: the ARGB path shows
// transparency, line styles, smoothed strokes and anti-aliased text; the classic path paints
// every pen solid and opaque.
bool UseGdiPlus();
void SetUseGdiPlus(bool on);

// Keeps the path for a scope and restores the previous one (tests, benchmarks).
class TRenderModeScope {
public:
    explicit TRenderModeScope(bool gdiPlus) : previous_(UseGdiPlus()) { SetUseGdiPlus(gdiPlus); }
    ~TRenderModeScope() { SetUseGdiPlus(previous_); }
    TRenderModeScope(const TRenderModeScope&) = delete;
    TRenderModeScope& operator=(const TRenderModeScope&) = delete;

private:
    bool previous_;
};
