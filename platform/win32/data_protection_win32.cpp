/*
 * Keeps one key in a file that only the data-protection API can open again. A load reads the file
 * first and creates one only when the read reports it missing; every other read failure ends the
 * call, so an existing file is left alone. Creation goes through a temporary file and a move that
 * refuses to replace, which lets several processes start at once: the loser of that race reads the
 * winner's key. The `error` text doubles as a signal between the steps, where empty after a failed
 * creation means the race was lost.
 */
#include "platform/win32/data_protection_win32.h"

#include "platform/win32/windows_headers.h"

#include <dpapi.h>

#include <vector>

namespace tavro::win32 {
namespace {

// Mixed into every protection, so that a blob another program protected for the same user is no key of ours.
constexpr char kEntropy[] = "Tavrolinde secure store key 1";
// A protected 32-byte key takes a few hundred bytes; anything far larger is no key file of ours.
constexpr DWORD kMaxFileBytes = 64 * 1024;

// Takes the thread's last error, so it must run before another system call can overwrite that
// code.
std::wstring lastError(const wchar_t *what) {
  return std::wstring(what) + L" (error " + std::to_wstring(GetLastError()) + L")";
}

DATA_BLOB entropyBlob() {
  DATA_BLOB blob{};
  blob.pbData = reinterpret_cast<BYTE *>(const_cast<char *>(kEntropy));
  // Leaves out the terminating zero. Protecting and unprotecting must pass the same bytes, so a
  // change here or in kEntropy makes existing key files unreadable.
  blob.cbData = sizeof kEntropy - 1;
  return blob;
}

// Closes a file handle on every way out.
struct FileHandle {
  HANDLE handle;
  ~FileHandle() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

enum class ReadOutcome { Read, Missing, Failed };

// Writes to `key` only on Read, and leaves `error` untouched on Missing, which the caller treats
// as a normal first start.
ReadOutcome readProtectedKey(const std::wstring &path, unsigned char *key, std::size_t size, std::wstring &error) {
  FileHandle file{CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (file.handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return ReadOutcome::Missing;
    error = lastError(L"cannot open the key file");
    return ReadOutcome::Failed;
  }
  // One byte above the limit makes an overlong file show itself: at 65536 bytes read there is
  // still room for one more, so the next read asks for a nonzero count and returns 0 only at the
  // end of the file.
  std::vector<BYTE> sealed(kMaxFileBytes + 1);
  DWORD total = 0;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.handle, sealed.data() + total, DWORD(sealed.size()) - total, &got, nullptr)) {
      error = lastError(L"cannot read the key file");
      return ReadOutcome::Failed;
    }
    if (got == 0) break;
    total += got;
    if (total > kMaxFileBytes) {
      error = L"the key file is damaged (too long)";
      return ReadOutcome::Failed;
    }
  }
  DATA_BLOB in{total, sealed.data()};
  DATA_BLOB entropy = entropyBlob();
  DATA_BLOB out{};
  if (!CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    error = lastError(L"the key file does not open for this user");
    return ReadOutcome::Failed;
  }
  // The length is compared before copying, so a blob of another size cannot overrun the caller's
  // buffer. The decrypted bytes are wiped before release whether they fit or not.
  const bool fits = out.cbData == size;
  if (fits) CopyMemory(key, out.pbData, size);
  SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  if (!fits) {
    error = L"the key file is damaged (wrong key length)";
    return ReadOutcome::Failed;
  }
  return ReadOutcome::Read;
}

// Writes the protected key to a temporary file and moves it into place without replacing anything. False
// with an empty `error` when another process made the file first.
bool createProtectedKey(const std::wstring &path, const unsigned char *firstKey, std::size_t size, std::wstring &error) {
  DATA_BLOB in{DWORD(size), const_cast<BYTE *>(firstKey)};
  DATA_BLOB entropy = entropyBlob();
  DATA_BLOB out{};
  if (!CryptProtectData(&in, L"Tavrolinde", &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    error = lastError(L"the data-protection API refused the key");
    return false;
  }
  const std::vector<BYTE> sealed(out.pbData, out.pbData + out.cbData);
  LocalFree(out.pbData);

  // The temporary file sits beside the final one, so the move is a rename within the directory;
  // process id and tick count keep the names of concurrent starts apart.
  const std::wstring temporary =
      path + L".new-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
  {
    FileHandle file{CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (file.handle == INVALID_HANDLE_VALUE) {
      error = lastError(L"cannot create the key file");
      return false;
    }
    DWORD written = 0;
    // Flushed before the move, so that the final name doesn't appear ahead of its contents.
    if (!WriteFile(file.handle, sealed.data(), DWORD(sealed.size()), &written, nullptr) || written != sealed.size() ||
        !FlushFileBuffers(file.handle)) {
      error = lastError(L"cannot write the key file");
      // The file was opened without sharing, so it must be closed before it can be deleted; the
      // invalid value then stops the destructor from closing the handle twice.
      CloseHandle(file.handle);
      file.handle = INVALID_HANDLE_VALUE;
      DeleteFileW(temporary.c_str());
      return false;
    }
  }
  // Without the replace flag the move fails when the target exists. The block above has ended by
  // now, because the unshared handle would block the rename.
  if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
    // Saved because DeleteFileW may change the last error; it is set again below for lastError to
    // read.
    const DWORD code = GetLastError();
    DeleteFileW(temporary.c_str());
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return false;
    SetLastError(code);
    error = lastError(L"cannot create the key file");
    return false;
  }
  return true;
}

}  // namespace

ProtectedKeyOutcome LoadOrCreateProtectedKey(const std::wstring &path, const unsigned char *firstKey, unsigned char *key,
                                             std::size_t size, std::wstring &error) {
  // Must start empty, since an empty text after createProtectedKey fails is what leads to the
  // second read.
  error.clear();
  switch (readProtectedKey(path, key, size, error)) {
    case ReadOutcome::Read:
      return ProtectedKeyOutcome::Read;
    case ReadOutcome::Failed:
      return ProtectedKeyOutcome::Failed;
    case ReadOutcome::Missing:
      break;
  }
  if (createProtectedKey(path, firstKey, size, error)) {
    CopyMemory(key, firstKey, size);
    return ProtectedKeyOutcome::Created;
  }
  if (!error.empty()) return ProtectedKeyOutcome::Failed;
  // Another process made the key first: that one is the key.
  const ReadOutcome again = readProtectedKey(path, key, size, error);
  if (again == ReadOutcome::Read) return ProtectedKeyOutcome::Read;
  if (again == ReadOutcome::Missing) error = L"the key file vanished while it was made";
  return ProtectedKeyOutcome::Failed;
}

}  // namespace tavro::win32
