// The device-settings seam (platform/app_settings_page.h) that counts the times it was asked to open and
// fails when the test says so.
#pragma once

#include "platform/app_settings_page.h"

#include <stdexcept>

namespace tavro {

class FakeAppSettingsPage final : public AppSettingsPage {
 public:
  int opened = 0;
  bool fails = false;

  QCoro::Task<void> open() override {
    ++opened;
    if (fails) throw std::runtime_error("the settings page did not open");
    co_return;
  }
};

}  // namespace tavro
