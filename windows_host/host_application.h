// The runner's QApplication: an exception thrown by an event handler is caught where Qt delivers the event
// and handed to the application library's crash log, instead of unwinding through Qt (which Qt does not
// survive). Qt is given the program's own name and no other argument: the command line belongs to the
// application, and options Qt would act on (a plugin path, a platform) could come from a link that broke
// out of its quotes.
#pragma once

#include <QApplication>

#include <cstdio>
#include <exception>
#include <functional>
#include <string>

namespace tavro::host {

using EscapedExceptionHandler = std::function<void(std::exception_ptr error, const char *where)>;

// Runs `deliver` and answers its result. An exception escaping it goes to `handler` (to stderr when there
// is none, or when the handler throws too) and the event counts as not handled.
inline bool deliverGuarded(const std::function<bool()> &deliver, const EscapedExceptionHandler &handler,
                           const char *where = "notify") {
  try {
    return deliver();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (handler) {
      try {
        handler(error, where);
        return false;
      } catch (...) {
      }
    }
    std::fprintf(stderr, "Tavrolinde: an exception escaped (%s)\n", where);
    return false;
  }
}

namespace host_detail {

// The argument list Qt keeps for the application's lifetime: the program's name alone.
struct ProgramNameOnly {
  explicit ProgramNameOnly(const char *programName) : name(programName != nullptr ? programName : "Tavrolinde") {}
  std::string name;
  int argc = 1;
  char *argv[2] = {name.data(), nullptr};
};

}  // namespace host_detail

class HostApplication final : private host_detail::ProgramNameOnly, public QApplication {
 public:
  explicit HostApplication(const char *programName);

  void setEscapedExceptionHandler(EscapedExceptionHandler handler) { handler_ = std::move(handler); }
  const EscapedExceptionHandler &escapedExceptionHandler() const { return handler_; }

  bool notify(QObject *receiver, QEvent *event) override;

 private:
  EscapedExceptionHandler handler_;
};

}  // namespace tavro::host
