// The hero's animated point-of-sale card: a scan line sweeps the scan strip in the first quarter of every
// 7-second cycle, and the sync chip reads "Saved locally" for the first half and "Synced" for the second.
// Only the chip and the strip repaint on a tick. Without animation (narrower pages, reduced motion) the
// card stands still on its last frame: synced, no scan line.
#pragma once

#include "tavrolinde_mobile/src/screens/marketing/marketing_copy.h"

#include <optional>

namespace tavro {

// Whether the chip reads synced at cycle value `t`.
bool posPreviewShowsSynced(qreal t, bool running);
// Where the scan line stands across the strip (0 left edge, 1 right edge), or none.
std::optional<qreal> posPreviewScanLine(qreal t, bool running);

}  // namespace tavro
