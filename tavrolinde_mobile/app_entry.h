// The functions the runner finds in the application library. The runner and the library share nothing
// else: the runner hands over its main window and its command-line arguments (UTF-8, program path left out),
// and, when the library has the optional third function, the exceptions it caught.
#pragma once

#include <exception>

class QMainWindow;

#if defined(_WIN32)
#define TAVRO_APP_EXPORT __declspec(dllexport)
#else
#define TAVRO_APP_EXPORT __attribute__((visibility("default")))
#endif

// Builds the application into `window`. Returns 0 on success; anything else means the program cannot start.
using TavroAppEntryFn = int (*)(QMainWindow *window, int argc, const char *const *argv);
// Called once when the main window closes, before the window is destroyed.
using TavroAppShutdownFn = void (*)();

// Optional: an exception that escaped an event handler (`where` is "notify") or the event loop
// ("event_loop"); the library records it in its crash log. Must not throw.
using TavroAppEscapedExceptionFn = void (*)(std::exception_ptr error, const char *where);

inline constexpr const char *kTavroAppEntrySymbol = "tavrolinde_app_main";
inline constexpr const char *kTavroAppShutdownSymbol = "tavrolinde_app_shutdown";
inline constexpr const char *kTavroAppEscapedExceptionSymbol = "tavrolinde_app_escaped_exception";
