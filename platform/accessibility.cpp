/*
 * Answers whether motion should be reduced and contrast raised, and passes the answers on to the
 * shared flags. A SystemAccessibility asks its queries afresh on every read and caches nothing. On
 * Windows a native event filter turns a setting-change message into changed(), on which the
 * follower reads the source and publishes again. Elsewhere the queries give no answer and the
 * watch does nothing, so changed() is not emitted from here.
 */
#include "platform/accessibility.h"

#include "tavrolinde_shared/src/tokens/accessibility_flags.h"

#ifdef _WIN32
#include "platform/win32/accessibility_win32.h"
#include "platform/win32/windows_headers.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#endif

namespace tavro {
namespace {

#ifdef _WIN32
class SystemParameterQueries final : public AccessibilityQueries {
 public:
  std::optional<bool> animationsOn() const override { return win32::QueryClientAreaAnimation(); }
  std::optional<bool> highContrastOn() const override { return win32::QueryHighContrast(); }
};
#else
class UnansweredAccessibilityQueries final : public AccessibilityQueries {
 public:
  std::optional<bool> animationsOn() const override { return std::nullopt; }
  std::optional<bool> highContrastOn() const override { return std::nullopt; }
};
#endif

}  // namespace

std::unique_ptr<AccessibilityQueries> platformAccessibilityQueries() {
#ifdef _WIN32
  return std::make_unique<SystemParameterQueries>();
#else
  return std::make_unique<UnansweredAccessibilityQueries>();
#endif
}

#ifdef _WIN32
// Turns the system's setting-change message for either setting into changed().
class SystemAccessibility::SettingChangeWatch final : public QAbstractNativeEventFilter {
 public:
  // Without an application object there is nothing to install on, so a source created before it
  // can still be read but reports no changes.
  explicit SettingChangeWatch(SystemAccessibility &owner) : owner_(owner) {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->installNativeEventFilter(this);
  }
  // The application may already be gone at shutdown, hence the second test of instance().
  ~SettingChangeWatch() override {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
  }
  bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
    // Only messages of this event type carry a MSG, so the cast below depends on this test.
    if (eventType != "windows_generic_MSG") return false;
    const MSG *msg = static_cast<const MSG *>(message);
    if (win32::isAccessibilitySettingChange(msg->message, static_cast<std::uintptr_t>(msg->wParam))) {
      emit owner_.changed();
    }
    // Returning false lets the message travel on to Qt and the windows, which may need it too.
    return false;
  }

 private:
  SystemAccessibility &owner_;
};
#else
class SystemAccessibility::SettingChangeWatch {
 public:
  explicit SettingChangeWatch(SystemAccessibility &) {}
};
#endif

// The watch only stores the reference to this object, which is still under construction. Being
// declared after queries_, it is destroyed first.
SystemAccessibility::SystemAccessibility(std::unique_ptr<AccessibilityQueries> queries, QObject *parent)
    : Accessibility(parent), queries_(std::move(queries)), watch_(std::make_unique<SettingChangeWatch>(*this)) {}

// Defined here because the unique_ptr needs the complete SettingChangeWatch to delete it.
SystemAccessibility::~SystemAccessibility() = default;

AccessibilitySettings SystemAccessibility::read() const {
  AccessibilitySettings settings;
  if (!queries_) return settings;
  // Only a definite "false" reduces motion; comparing with an engaged optional makes nullopt count
  // as animations on.
  settings.reducedMotion = queries_->animationsOn() == std::optional<bool>(false);
  settings.highContrast = queries_->highContrastOn().value_or(false);
  return settings;
}

void publishAccessibility(const Accessibility &source) {
  const AccessibilitySettings settings = source.read();
  AccessibilityFlags::instance().set(settings.reducedMotion, settings.highContrast);
}

AccessibilityFollower::AccessibilityFollower(Accessibility &source, QObject *parent) : QObject(parent) {
  publishAccessibility(source);
  // With this as context, the connection ends when either the follower or the source is destroyed,
  // so the captured reference is not used after the source is gone.
  connect(&source, &Accessibility::changed, this, [&source] { publishAccessibility(source); });
}

}  // namespace tavro
