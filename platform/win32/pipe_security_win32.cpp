#include "platform/win32/pipe_security_win32.h"

#include "platform/win32/windows_headers.h"

#include <sddl.h>

#include <vector>

namespace tavro::win32 {
namespace {

// Closes a handle on every way out.
struct OwnedHandle {
  HANDLE handle = nullptr;
  ~OwnedHandle() {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

std::wstring tokenUserSid(HANDLE token) {
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  if (size == 0) return {};
  std::vector<unsigned char> buffer(size);
  if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return {};
  const auto *user = reinterpret_cast<const TOKEN_USER *>(buffer.data());
  wchar_t *text = nullptr;
  if (!ConvertSidToStringSidW(user->User.Sid, &text)) return {};
  std::wstring sid(text);
  LocalFree(text);
  return sid;
}

std::wstring processUserSid(HANDLE process) {
  OwnedHandle token;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token.handle)) return {};
  return tokenUserSid(token.handle);
}

}  // namespace

std::wstring CurrentUserSid() { return processUserSid(GetCurrentProcess()); }

std::wstring PipeServerUserSid(void *pipe) {
  ULONG processId = 0;
  if (!GetNamedPipeServerProcessId(static_cast<HANDLE>(pipe), &processId)) return {};
  // A process of another account cannot be opened or its token not read: that gives no SID, and no link.
  OwnedHandle process{OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId)};
  if (process.handle == nullptr) return {};
  return processUserSid(process.handle);
}

void *ClaimFirstPipeInstance(const std::wstring &name) {
  const std::wstring sid = CurrentUserSid();
  if (sid.empty() || name.empty()) return nullptr;
  // Only this user, protected from inherited entries.
  const std::wstring sddl = L"D:P(A;;GA;;;" + sid + L")";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
    return nullptr;
  }
  SECURITY_ATTRIBUTES attributes{};
  attributes.nLength = sizeof attributes;
  attributes.lpSecurityDescriptor = descriptor;
  attributes.bInheritHandle = FALSE;
  // Instance count and pipe type as the program's own server makes its instances, so that they join this one.
  const std::wstring path = L"\\\\.\\pipe\\" + name;
  HANDLE claim = CreateNamedPipeW(path.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                  PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                  PIPE_UNLIMITED_INSTANCES, 0, 0, 3000, &attributes);
  LocalFree(descriptor);
  return claim == INVALID_HANDLE_VALUE ? nullptr : claim;
}

void ReleasePipeClaim(void *claim) {
  if (claim != nullptr) CloseHandle(static_cast<HANDLE>(claim));
}

}  // namespace tavro::win32
