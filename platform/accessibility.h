// The platform's accessibility settings that change how the program draws: reduced motion (animations
// off) and high contrast. On Windows they come from the system settings and are read again whenever the
// system reports a change of either; elsewhere the system does not say and both read as off. Tests use
// FakeAccessibility and FakeAccessibilityQueries (tests/support/fake_accessibility.h).
//
// The control kit does not read this interface itself: publishAccessibility copies the settings into
// the kit's AccessibilityFlags (tavrolinde_shared/src/tokens/accessibility_flags.h), which Motion and the
// translucent surfaces consult; AccessibilityFollower does so at once and again on every change.
#pragma once

#include <QObject>

#include <memory>
#include <optional>

namespace tavro {

struct AccessibilitySettings {
  bool reducedMotion = false;
  bool highContrast = false;

  bool operator==(const AccessibilitySettings &) const = default;
};

class Accessibility : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  virtual AccessibilitySettings read() const = 0;

 signals:
  // The settings may differ now; read them again.
  void changed();
};

// The system's own answers, one question each; nullopt where the system gives no answer.
class AccessibilityQueries {
 public:
  virtual ~AccessibilityQueries() = default;
  // Whether the system animates controls and window contents ("show animations").
  virtual std::optional<bool> animationsOn() const = 0;
  virtual std::optional<bool> highContrastOn() const = 0;
};

// The queries of this platform: Windows' system parameters; elsewhere no answers.
std::unique_ptr<AccessibilityQueries> platformAccessibilityQueries();

// The settings as the system answers them: animations switched off mean reduced motion; no answer means
// off. Reports changed() when the system announces a change (Windows' setting-change message).
class SystemAccessibility final : public Accessibility {
  Q_OBJECT
 public:
  explicit SystemAccessibility(std::unique_ptr<AccessibilityQueries> queries = platformAccessibilityQueries(),
                               QObject *parent = nullptr);
  ~SystemAccessibility() override;

  AccessibilitySettings read() const override;

 private:
  class SettingChangeWatch;
  std::unique_ptr<AccessibilityQueries> queries_;
  std::unique_ptr<SettingChangeWatch> watch_;
};

// Reads `source` and hands the settings to the control kit (which repaints what depends on them).
void publishAccessibility(const Accessibility &source);

// Publishes `source` now and again on each of its changes, for as long as it lives.
class AccessibilityFollower final : public QObject {
  Q_OBJECT
 public:
  explicit AccessibilityFollower(Accessibility &source, QObject *parent = nullptr);
};

}  // namespace tavro
