#include "platform/process_start.h"

#include <QByteArrayView>

#ifdef _WIN32
#include "platform/win32/process_start_win32.h"
#endif

namespace tavro {

void attachConsole() {
#ifdef _WIN32
  win32::AttachParentConsole();
#endif
}

ComApartment::ComApartment() {
#ifdef _WIN32
  entered_ = win32::EnterSingleThreadedApartment();
#endif
}

ComApartment::~ComApartment() {
#ifdef _WIN32
  if (entered_) win32::LeaveApartment();
#endif
}

std::vector<std::string> collectArguments(int argc, const char *const *argv) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  return win32::CollectArguments();
#else
  std::vector<std::string> arguments;
  for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
    const QByteArrayView argument(argv[i]);
    arguments.emplace_back(argument.isValidUtf8() ? std::string(argv[i]) : std::string());
  }
  return arguments;
#endif
}

}  // namespace tavro
