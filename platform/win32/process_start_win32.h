// Win32 forms of what the runner does before its window exists: the console, COM and the command line.
// Standard C++ and Windows headers only.
#pragma once

#include <string>
#include <vector>

namespace tavro::win32 {

// Attaches to the console of the parent process; without one, and while a debugger is attached, opens a
// console of the program's own (OpenDebugConsole). Standard output and error then reach that console,
// unless the parent redirected them.
void AttachParentConsole();

// Allocates a console and points standard output and standard error at it. Does nothing when the
// allocation fails.
void OpenDebugConsole();

// COM for this thread as a single-threaded apartment. True when the thread entered it (and so must leave
// it once with LeaveApartment).
bool EnterSingleThreadedApartment();
void LeaveApartment();

// The arguments after the program path, split from the process's command line, each as UTF-8 (an argument
// that is not valid UTF-16 becomes ""). A command line that cannot be split gives no arguments.
std::vector<std::string> CollectArguments();

// One zero-terminated UTF-16 string as UTF-8; null or not valid UTF-16 (an unpaired surrogate) gives "".
std::string WideToUtf8(const wchar_t *text);

}  // namespace tavro::win32
