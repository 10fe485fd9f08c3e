// What the runner prepares before its application object and window exist: the console, COM and the
// command-line arguments. On Windows these call the Win32 forms (platform/win32/process_start_win32.h);
// elsewhere there is no console to attach and no COM, and the arguments come from main's argv.
#pragma once

#include <string>
#include <vector>

namespace tavro {

// Windows: output goes to the console of the parent process, or to a console of its own under a
// debugger. Elsewhere the process already writes to its terminal: nothing to do.
void attachConsole();

// COM as a single-threaded apartment for the lifetime of the object (Windows); nothing elsewhere.
// Construct it before the application object, whose OLE start joins the apartment, and let it go after
// the window and the application are gone.
class ComApartment {
 public:
  ComApartment();
  ~ComApartment();
  ComApartment(const ComApartment &) = delete;
  ComApartment &operator=(const ComApartment &) = delete;

 private:
  bool entered_ = false;
};

// The command-line arguments after the program path, in order, each as UTF-8. Windows splits the
// process's own command line (argc and argv are not used); elsewhere they are argv[1..], and an argument
// that is not valid UTF-8 becomes "". They are all the application's: the runner hands Qt none of them.
std::vector<std::string> collectArguments(int argc, const char *const *argv);

}  // namespace tavro
