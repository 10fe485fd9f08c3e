// Opens this program's own page in the device's settings, where the user allows notifications again after
// turning them off. A phone has such a page; the desktop has none, so here opening it does nothing. Tests use
// FakeAppSettingsPage (tests/support/fake_app_settings_page.h).
#pragma once

#include <qcoro/qcorotask.h>

namespace tavro {

class AppSettingsPage {
 public:
  virtual ~AppSettingsPage() = default;
  // Completes once the settings were asked to open; fails when the platform refused.
  virtual QCoro::Task<void> open() = 0;
};

// The desktop: there is no per-program settings page to open.
class DesktopAppSettingsPage final : public AppSettingsPage {
 public:
  QCoro::Task<void> open() override;
};

}  // namespace tavro
