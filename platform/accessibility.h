// The platform's accessibility settings that change how the program draws: reduced motion (animations
// off) and high contrast. On Windows they come from the system settings; elsewhere no such information
// is available and both read as off. Tests use FakeAccessibility.
//
// The control kit does not read this interface itself: publishAccessibility copies the settings into
// the kit's AccessibilityFlags (tavrolinde_shared/src/tokens/accessibility_flags.h), which Motion and the
// translucent surfaces consult. The program's entry publishes them at start.
#pragma once

namespace tavro {

struct AccessibilitySettings {
  bool reducedMotion = false;
  bool highContrast = false;

  bool operator==(const AccessibilitySettings &) const = default;
};

class Accessibility {
 public:
  virtual ~Accessibility() = default;
  virtual AccessibilitySettings read() const = 0;
};

// The system's settings: Windows "show animations" and high-contrast mode; off where not available.
class SystemAccessibility final : public Accessibility {
 public:
  AccessibilitySettings read() const override;
};

// Settable settings for tests.
class FakeAccessibility final : public Accessibility {
 public:
  explicit FakeAccessibility(AccessibilitySettings settings = {}) : settings_(settings) {}
  AccessibilitySettings read() const override { return settings_; }
  void set(AccessibilitySettings settings) { settings_ = settings; }
  void setReducedMotion(bool on) { settings_.reducedMotion = on; }
  void setHighContrast(bool on) { settings_.highContrast = on; }

 private:
  AccessibilitySettings settings_;
};

// Reads `source` and hands the settings to the control kit (which repaints what depends on them).
void publishAccessibility(const Accessibility &source);

}  // namespace tavro
