// Fakes of the accessibility seam (platform/accessibility.h): settings a test sets, and system answers a
// test sets. Both announce a change as the system does.
#pragma once

#include "platform/accessibility.h"

namespace tavro {

class FakeAccessibility final : public Accessibility {
 public:
  explicit FakeAccessibility(AccessibilitySettings settings = {}) : settings_(settings) {}
  AccessibilitySettings read() const override { return settings_; }
  // Each setter reports changed(), as the system reports a change of its settings.
  void set(AccessibilitySettings settings) {
    settings_ = settings;
    emit changed();
  }
  void setReducedMotion(bool on) { set({on, settings_.highContrast}); }
  void setHighContrast(bool on) { set({settings_.reducedMotion, on}); }

 private:
  AccessibilitySettings settings_;
};

// The system's answers for SystemAccessibility; shared with the test through a pointer it keeps.
class FakeAccessibilityQueries final : public AccessibilityQueries {
 public:
  std::optional<bool> animations;
  std::optional<bool> highContrast;

  std::optional<bool> animationsOn() const override { return animations; }
  std::optional<bool> highContrastOn() const override { return highContrast; }
};

}  // namespace tavro
