#include "drawtool/render/uRenderMode.h"

namespace {
// Every platform we run on has the ARGB path.
bool gUseGdiPlus = true;
} // namespace

bool UseGdiPlus() {
    return gUseGdiPlus;
}

void SetUseGdiPlus(bool on) {
    gUseGdiPlus = on;
}
