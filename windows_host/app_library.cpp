/*
 * Loads the application library at run time and hands control to it through functions looked up by
 * name. load() must succeed before start(), which checks the pointer it filled; a failure in
 * either leaves its message in error_.
 */
#include "windows_host/app_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <vector>

namespace tavro::host {

bool AppLibrary::load(const QString &dataDir) {
  // The bare name lets QLibrary try the platform's own form, such as app.dll or libapp.so.
  QLibrary library(QDir(dataDir).filePath(QStringLiteral("app")));
  // Has to be set before load(); the pointers kept below must stay valid after this local object
  // is gone.
  library.setLoadHints(QLibrary::PreventUnloadHint);
  if (!library.load()) {
    error_ = QStringLiteral("cannot load the application library from %1: %2").arg(dataDir, library.errorString());
    return false;
  }
  entry_ = reinterpret_cast<TavroAppEntryFn>(library.resolve(kTavroAppEntrySymbol));
  shutdown_ = reinterpret_cast<TavroAppShutdownFn>(library.resolve(kTavroAppShutdownSymbol));
  if (entry_ == nullptr || shutdown_ == nullptr) {
    error_ = QStringLiteral("the application library in %1 has no entry point").arg(dataDir);
    // Clears both, so a library that exports just one of the two can be neither started nor shut
    // down.
    entry_ = nullptr;
    shutdown_ = nullptr;
    return false;
  }
  // Optional: an older library without it still runs, its escaped exceptions only reach stderr.
  escapedException_ = reinterpret_cast<TavroAppEscapedExceptionFn>(library.resolve(kTavroAppEscapedExceptionSymbol));
  return true;
}

bool AppLibrary::start(QMainWindow *window, const std::vector<std::string> &arguments) {
  if (entry_ == nullptr) {
    error_ = QStringLiteral("the application library is not loaded");
    return false;
  }
  std::vector<const char *> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string &argument : arguments) argv.push_back(argument.c_str());
  // The closing null is not counted: two arguments give a count of 2 and three entries. The
  // pointers borrow from `arguments`.
  argv.push_back(nullptr);
  const int code = entry_(window, int(arguments.size()), argv.data());
  if (code != 0) {
    error_ = QStringLiteral("the application's entry point failed with code %1").arg(code);
    return false;
  }
  return true;
}

void AppLibrary::shutdown() {
  if (shutdown_ == nullptr || shutDown_) return;
  // Set before the call, so a shutdown requested again from inside the library returns at once.
  shutDown_ = true;
  shutdown_();
}

QString dataDirBesideProgram() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
}

}  // namespace tavro::host
