// The master key of the encrypted key-value store and where it comes from. A provider hands out the key,
// making it on first use; the one here keeps it in a key file only its owner can read. Where the platform
// keeps it (the Windows data-protection API, a keychain, this key file apart from the values) is chosen in
// platform/platform_key_provider.h.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace tavro {

// The platform could not do what the store needed: the key cannot be read or made, a file cannot be written
// or removed. Callers tell it apart from their own faults (a token read goes on without a token, say).
class SecureStoreError : public std::runtime_error {
 public:
  explicit SecureStoreError(const QString &message) : std::runtime_error(message.toStdString()) {}
  QString message() const { return QString::fromUtf8(what()); }
};

// Initialises libsodium once for the process. Throws SecureStoreError when it cannot.
void ensureSodiumInitialised();

// 32 bytes of key material in guarded memory: kept out of swap where the system allows, between guard
// pages, read-only once filled, and wiped when freed. Move-only.
class SecretKey {
 public:
  static constexpr std::size_t kSize = 32;

  static SecretKey random();
  // Copies `size` bytes (which must be kSize) from `bytes`.
  static SecretKey fromBytes(const unsigned char *bytes, std::size_t size);
  // A subkey of `master` for one purpose: `context` is 8 characters naming the user, `id` the purpose.
  static SecretKey derive(const SecretKey &master, std::uint64_t id, const char (&context)[9]);

  SecretKey() = default;  // holds no key
  SecretKey(SecretKey &&other) noexcept;
  SecretKey &operator=(SecretKey &&other) noexcept;
  SecretKey(const SecretKey &) = delete;
  SecretKey &operator=(const SecretKey &) = delete;
  ~SecretKey();

  bool isNull() const { return bytes_ == nullptr; }
  const unsigned char *data() const { return bytes_; }
  bool operator==(const SecretKey &other) const;  // constant time

 private:
  static unsigned char *allocate();
  void seal();  // read-only from now on

  unsigned char *bytes_ = nullptr;
};

class SecretKeyProvider {
 public:
  virtual ~SecretKeyProvider() = default;
  // The master key, made and kept on first use. Throws SecureStoreError when it can be neither read nor made.
  virtual SecretKey masterKey() = 0;
};

// The master key as 32 random bytes in a file readable and writable by its owner alone (0600), in a folder
// made for its owner alone (0700) when it has to be made. The file is created whole or not at all, and an
// existing key is never replaced: a key file that is unreadable or not 32 bytes long is an error, because a
// new key would make every stored value unreadable.
class KeyFileSecretKeyProvider final : public SecretKeyProvider {
 public:
  explicit KeyFileSecretKeyProvider(QString keyFilePath);
  SecretKey masterKey() override;
  const QString &keyFilePath() const { return path_; }

 private:
  QString path_;
};

}  // namespace tavro
