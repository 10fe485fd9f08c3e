/*
 * Keeps the process-wide accessibility flags and cuts durations to zero while reduced motion is
 * on.
 */
#include "tavrolinde_shared/src/tokens/motion.h"

#include "tavrolinde_shared/src/tokens/accessibility_flags.h"

namespace tavro {

AccessibilityFlags &AccessibilityFlags::instance() {
  static AccessibilityFlags *flags = new AccessibilityFlags();  // lives as long as the process
  return *flags;
}

void AccessibilityFlags::set(bool reducedMotion, bool highContrast) {
  // Equal values emit nothing, which spares listeners such as GlassSurface a repaint.
  if (reducedMotion == reducedMotion_ && highContrast == highContrast_) return;
  reducedMotion_ = reducedMotion;
  highContrast_ = highContrast;
  // Emitted after both flags are stored, so slots read the new pair.
  emit changed();
}

namespace Motion {

bool reduced() { return AccessibilityFlags::instance().reducedMotion(); }

std::chrono::milliseconds resolve(std::chrono::milliseconds duration) {
  return reduced() ? std::chrono::milliseconds(0) : duration;
}

int resolveMs(int durationMs) { return reduced() ? 0 : durationMs; }

}  // namespace Motion

}  // namespace tavro
