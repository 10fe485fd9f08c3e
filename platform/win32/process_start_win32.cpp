#include "platform/win32/process_start_win32.h"

#include "platform/win32/windows_headers.h"

#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <io.h>
#include <iostream>

namespace tavro::win32 {
namespace {

// Reopens standard output and error on the console device; a stream that cannot be reopened gets the
// descriptor of standard output. A program of the GUI subsystem starts with streams that lead nowhere
// unless its parent redirected them: with `keepRedirected` only those are moved, so a redirection to a
// file keeps working.
void pointStandardStreamsAtConsole(bool keepRedirected) {
  FILE *reopened = nullptr;
  if (!(keepRedirected && _fileno(stdout) >= 0) && freopen_s(&reopened, "CONOUT$", "w", stdout) != 0) {
    _dup2(_fileno(stdout), 1);
  }
  if (!(keepRedirected && _fileno(stderr) >= 0) && freopen_s(&reopened, "CONOUT$", "w", stderr) != 0) {
    _dup2(_fileno(stdout), 2);
  }
  // The C++ streams follow the C streams they were tied to.
  std::ios::sync_with_stdio();
}

}  // namespace

void AttachParentConsole() {
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    pointStandardStreamsAtConsole(true);
    return;
  }
  if (IsDebuggerPresent()) OpenDebugConsole();
}

void OpenDebugConsole() {
  if (!AllocConsole()) return;
  pointStandardStreamsAtConsole(false);
}

bool EnterSingleThreadedApartment() {
  // S_FALSE (already initialised this way) also counts and needs its own CoUninitialize.
  return SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

void LeaveApartment() { CoUninitialize(); }

std::vector<std::string> CollectArguments() {
  int count = 0;
  wchar_t **parts = CommandLineToArgvW(GetCommandLineW(), &count);
  if (parts == nullptr) return {};
  std::vector<std::string> arguments;
  arguments.reserve(count > 1 ? static_cast<std::size_t>(count - 1) : 0);
  for (int i = 1; i < count; ++i) arguments.push_back(WideToUtf8(parts[i]));
  LocalFree(parts);
  return arguments;
}

std::string WideToUtf8(const wchar_t *text) {
  if (text == nullptr) return {};
  // The size query counts the terminator; it fails (0) on invalid UTF-16.
  const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr) - 1;
  if (size <= 0) return {};
  std::string converted(static_cast<std::size_t>(size), '\0');
  const int length = static_cast<int>(std::wcslen(text));
  if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, converted.data(), size, nullptr, nullptr) == 0) {
    return {};
  }
  return converted;
}

}  // namespace tavro::win32
