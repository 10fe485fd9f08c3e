// The platform's accessibility requests as the control kit sees them: reduced motion and high contrast.
// Missing information counts as off. The platform layer (platform/accessibility.h) publishes the system's
// settings here at start and whenever they change; tests set them directly or through its fake.
#pragma once

#include <QObject>

namespace tavro {

class AccessibilityFlags : public QObject {
  Q_OBJECT

 public:
  static AccessibilityFlags &instance();

  bool reducedMotion() const { return reducedMotion_; }
  bool highContrast() const { return highContrast_; }

  // Emits changed() when either value differs.
  void set(bool reducedMotion, bool highContrast);
  void setReducedMotion(bool on) { set(on, highContrast_); }
  void setHighContrast(bool on) { set(reducedMotion_, on); }

 signals:
  void changed();

 private:
  AccessibilityFlags() = default;
  bool reducedMotion_ = false;
  bool highContrast_ = false;
};

}  // namespace tavro
