// Win32 form of the secure store's key file: the key is kept only as what the data-protection API made of
// it for the signed-in user, so the file opens for that user alone, and not from a copy taken to another
// account. Standard C++ and Windows headers only.
#pragma once

#include <cstddef>
#include <string>

namespace tavro::win32 {

enum class ProtectedKeyOutcome {
  Read,     // the file held a key protected for this user: it is in `key`
  Created,  // there was no file: `firstKey` was protected into a new one and is in `key`
  Failed,   // the file could not be read, opened for this user or made: `error` says why
};

// The key of `size` bytes kept in the file at `path`. A file that exists is never replaced, even when it
// does not open: a new key would make every stored value unreadable. A new file is created whole or not at
// all, and a file made meanwhile by another process is read instead.
ProtectedKeyOutcome LoadOrCreateProtectedKey(const std::wstring &path, const unsigned char *firstKey, unsigned char *key,
                                             std::size_t size, std::wstring &error);

}  // namespace tavro::win32
