// Links every Win32 form of platform/win32 into one console program, so that a name the Windows headers
// or libraries lack fails the build here. The program is built, never run.
#include "platform/win32/accessibility_win32.h"
#include "platform/win32/app_links_win32.h"
#include "platform/win32/data_protection_win32.h"
#include "platform/win32/pipe_security_win32.h"
#include "platform/win32/print_spooler_win32.h"
#include "platform/win32/process_start_win32.h"
#include "platform/win32/title_bar_theme_win32.h"
#include "platform/win32/window_win32.h"

#include <cstdio>

int main(int argc, char **) {
  // Taking each address is enough for the linker; nothing is called.
  const void *forms[] = {
      reinterpret_cast<const void *>(&tavro::win32::AttachParentConsole),
      reinterpret_cast<const void *>(&tavro::win32::OpenDebugConsole),
      reinterpret_cast<const void *>(&tavro::win32::EnterSingleThreadedApartment),
      reinterpret_cast<const void *>(&tavro::win32::LeaveApartment),
      reinterpret_cast<const void *>(&tavro::win32::CollectArguments),
      reinterpret_cast<const void *>(&tavro::win32::WideToUtf8),
      reinterpret_cast<const void *>(&tavro::win32::ApplyTitleBarTheme),
      reinterpret_cast<const void *>(&tavro::win32::PlacementOnNearestMonitor),
      reinterpret_cast<const void *>(&tavro::win32::UseProgramIcon),
      reinterpret_cast<const void *>(&tavro::win32::QueryClientAreaAnimation),
      reinterpret_cast<const void *>(&tavro::win32::QueryHighContrast),
      reinterpret_cast<const void *>(&tavro::win32::RegisterAppLinkSchemes),
      reinterpret_cast<const void *>(&tavro::win32::LoadOrCreateProtectedKey),
      reinterpret_cast<const void *>(&tavro::win32::CurrentUserSid),
      reinterpret_cast<const void *>(&tavro::win32::PipeServerUserSid),
      reinterpret_cast<const void *>(&tavro::win32::ClaimFirstPipeInstance),
      reinterpret_cast<const void *>(&tavro::win32::ReleasePipeClaim),
      reinterpret_cast<const void *>(&tavro::win32::ListInstalledPrinters),
      reinterpret_cast<const void *>(&tavro::win32::PrintRawJob),
  };
  static_assert(tavro::win32::scaledPlacement(144, {10, 10, 1280, 720}) == tavro::win32::WindowPlacement{15, 15, 1920, 1080});
  std::printf("%d %p\n", argc, forms[argc % (sizeof(forms) / sizeof(forms[0]))]);
  return 0;
}
