#pragma once

#include "tavrolinde_mobile/app_entry.h"

#include <QString>

#include <string>
#include <vector>

namespace tavro::host {

// The application library found in the runner's data folder. Once loaded it is never unloaded: code of the
// library may still be on the stack of queued events while the process winds down.
class AppLibrary {
 public:
  // Loads "app" from `dataDir` and resolves both functions. On failure returns false and sets `errorText`.
  bool load(const QString &dataDir);
  // Calls the entry point with the arguments (UTF-8); false (and `errorText`) when it refuses to start.
  bool start(QMainWindow *window, const std::vector<std::string> &arguments);
  void shutdown();
  // The library's handler for exceptions the runner caught; null when the library has none.
  TavroAppEscapedExceptionFn escapedExceptionHandler() const { return escapedException_; }

  QString errorText() const { return error_; }

 private:
  TavroAppEntryFn entry_ = nullptr;
  TavroAppShutdownFn shutdown_ = nullptr;
  TavroAppEscapedExceptionFn escapedException_ = nullptr;
  bool shutDown_ = false;
  QString error_;
};

// The data folder beside the program, found from the program's own path (never the working directory).
QString dataDirBesideProgram();

}  // namespace tavro::host
