#include "platform/secret_key_provider.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro {

namespace secret_key_detail {

QString systemError(const QString &what, int error) {
  return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(error)));
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor &) = delete;
  FileDescriptor &operator=(const FileDescriptor &) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Wipes a stack buffer of key bytes on every way out.
template <std::size_t N>
struct WipedBuffer {
  unsigned char bytes[N] = {};
  ~WipedBuffer() { sodium_memzero(bytes, N); }
};

bool writeAll(int fd, const unsigned char *data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= std::size_t(written);
  }
  return true;
}

// Reads the key file at `path` into `out`. Returns false when the file does not exist; throws when it exists
// but cannot be read or has the wrong length.
bool readKeyFile(const QByteArray &path, const QString &shownPath, unsigned char (&out)[SecretKey::kSize]) {
  FileDescriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (fd.get() < 0) {
    if (errno == ENOENT) return false;
    throw SecureStoreError(systemError(QStringLiteral("cannot open the key file %1").arg(shownPath), errno));
  }
  WipedBuffer<SecretKey::kSize + 1> buffer;  // one byte more, to notice a longer file
  std::size_t total = 0;
  while (total < sizeof buffer.bytes) {
    const ssize_t got = ::read(fd.get(), buffer.bytes + total, sizeof buffer.bytes - total);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw SecureStoreError(systemError(QStringLiteral("cannot read the key file %1").arg(shownPath), errno));
    }
    if (got == 0) break;
    total += std::size_t(got);
  }
  if (total != SecretKey::kSize) {
    throw SecureStoreError(QStringLiteral("the key file %1 is damaged (not %2 bytes)").arg(shownPath).arg(SecretKey::kSize));
  }
  std::memcpy(out, buffer.bytes, SecretKey::kSize);
  return true;
}

// Makes the folder holding the key file when it is missing, for its owner alone.
void ensureKeyFolder(const QString &folder) {
  if (QFileInfo(folder).isDir()) return;
  QDir().mkpath(QFileInfo(folder).absolutePath());
  const QByteArray native = QFile::encodeName(folder);
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
    throw SecureStoreError(systemError(QStringLiteral("cannot create the folder %1").arg(folder), errno));
  }
}

// Writes a new key to a private temporary file and links it into place, so the key file appears complete
// or not at all, and a key made meanwhile by another process is never overwritten. Returns false when one
// was (the caller then reads that one).
bool createKeyFile(const QString &path, const unsigned char (&key)[SecretKey::kSize]) {
  const QFileInfo info(path);
  unsigned char suffix[8];
  randombytes_buf(suffix, sizeof suffix);
  const QString temporary = path + QStringLiteral(".new-") +
                            QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(suffix), sizeof suffix).toHex());
  const QByteArray nativeTemporary = QFile::encodeName(temporary);
  const QByteArray nativePath = QFile::encodeName(path);

  FileDescriptor fd(::open(nativeTemporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (fd.get() < 0) {
    throw SecureStoreError(systemError(QStringLiteral("cannot create the key file %1").arg(path), errno));
  }
  // The creation mode passes through the umask; the key file is exactly owner read and write.
  const bool written = ::fchmod(fd.get(), 0600) == 0 && writeAll(fd.get(), key, SecretKey::kSize) && ::fsync(fd.get()) == 0;
  const int writeError = errno;
  ::close(fd.release());
  if (!written) {
    ::unlink(nativeTemporary.constData());
    throw SecureStoreError(systemError(QStringLiteral("cannot write the key file %1").arg(path), writeError));
  }
  const int linked = ::link(nativeTemporary.constData(), nativePath.constData());
  const int linkError = errno;
  ::unlink(nativeTemporary.constData());
  if (linked != 0) {
    if (linkError == EEXIST) return false;
    throw SecureStoreError(systemError(QStringLiteral("cannot create the key file %1").arg(path), linkError));
  }
  // Make the new name itself durable before any value is sealed with the key.
  FileDescriptor folder(::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) ::fsync(folder.get());
  return true;
}

}  // namespace secret_key_detail

void ensureSodiumInitialised() {
  static const int result = sodium_init();  // 0 the first time, 1 when already done elsewhere
  if (result < 0) throw SecureStoreError(QStringLiteral("the cryptography library could not be initialised"));
}

unsigned char *SecretKey::allocate() {
  ensureSodiumInitialised();
  auto *bytes = static_cast<unsigned char *>(sodium_malloc(kSize));
  if (bytes == nullptr) throw SecureStoreError(QStringLiteral("no guarded memory for a key"));
  return bytes;
}

void SecretKey::seal() { sodium_mprotect_readonly(bytes_); }

SecretKey SecretKey::random() {
  SecretKey key;
  key.bytes_ = allocate();
  randombytes_buf(key.bytes_, kSize);
  key.seal();
  return key;
}

SecretKey SecretKey::fromBytes(const unsigned char *bytes, std::size_t size) {
  if (size != kSize) throw SecureStoreError(QStringLiteral("a key must be %1 bytes, not %2").arg(kSize).arg(size));
  SecretKey key;
  key.bytes_ = allocate();
  std::memcpy(key.bytes_, bytes, kSize);
  key.seal();
  return key;
}

SecretKey SecretKey::derive(const SecretKey &master, std::uint64_t id, const char (&context)[9]) {
  static_assert(crypto_kdf_KEYBYTES == kSize && crypto_kdf_CONTEXTBYTES == 8);
  if (master.isNull()) throw SecureStoreError(QStringLiteral("no master key to derive from"));
  SecretKey key;
  key.bytes_ = allocate();
  crypto_kdf_derive_from_key(key.bytes_, kSize, id, context, master.bytes_);
  key.seal();
  return key;
}

SecretKey::SecretKey(SecretKey &&other) noexcept : bytes_(std::exchange(other.bytes_, nullptr)) {}

SecretKey &SecretKey::operator=(SecretKey &&other) noexcept {
  if (this != &other) {
    if (bytes_) sodium_free(bytes_);
    bytes_ = std::exchange(other.bytes_, nullptr);
  }
  return *this;
}

SecretKey::~SecretKey() {
  if (bytes_) sodium_free(bytes_);  // wipes before freeing
}

bool SecretKey::operator==(const SecretKey &other) const {
  if (isNull() || other.isNull()) return isNull() && other.isNull();
  return sodium_memcmp(bytes_, other.bytes_, kSize) == 0;
}

KeyFileSecretKeyProvider::KeyFileSecretKeyProvider(QString keyFilePath) : path_(std::move(keyFilePath)) {}

SecretKey KeyFileSecretKeyProvider::masterKey() {
  using namespace secret_key_detail;
  ensureSodiumInitialised();
  const QByteArray nativePath = QFile::encodeName(path_);
  WipedBuffer<SecretKey::kSize> key;
  if (readKeyFile(nativePath, path_, key.bytes)) return SecretKey::fromBytes(key.bytes, SecretKey::kSize);

  ensureKeyFolder(QFileInfo(path_).absolutePath());
  randombytes_buf(key.bytes, SecretKey::kSize);
  if (!createKeyFile(path_, key.bytes)) {
    // Another process made the key first: that one is the key.
    if (!readKeyFile(nativePath, path_, key.bytes)) {
      throw SecureStoreError(QStringLiteral("the key file %1 vanished while it was made").arg(path_));
    }
  }
  return SecretKey::fromBytes(key.bytes, SecretKey::kSize);
}

}  // namespace tavro
