/*
 * Opening finishes at once and reports no failure.
 */
#include "platform/app_settings_page.h"

namespace tavro {

QCoro::Task<void> DesktopAppSettingsPage::open() { co_return; }

}  // namespace tavro
