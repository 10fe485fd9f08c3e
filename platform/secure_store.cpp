/*
 * Turns each key into a file name with a keyed hash and keeps its value in that file, sealed
 * together with the key name. The asynchronous operations at the end are thin coroutines over
 * private synchronous methods, which throw SecureStoreError when the platform fails. Reading,
 * writing and removing start with fileNameFor, whose call to keys() makes the folder and derives
 * both subkeys on first use; later calls share them through keys_. Writing then passes through
 * sealEntry, and reading through openEntry, which must agree on the byte layout.
 */
#include "platform/secure_store.h"

#include "platform/platform_key_provider.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <sodium.h>

#include <cstring>

namespace tavro {

namespace secure_store_detail {

Q_LOGGING_CATEGORY(secureStoreLog, "tavro.secure_store")

constexpr char kKdfContext[] = "TvStore1";  // 8 characters, as the key derivation wants
// The two ids give independent subkeys of one master key. Changing an id or the context would
// leave existing files under names no longer looked up, or sealed with a key no longer derived.
constexpr std::uint64_t kNameKeyId = 1;
constexpr std::uint64_t kSealKeyId = 2;
constexpr unsigned char kFormatVersion = 1;
constexpr qsizetype kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr qsizetype kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr qsizetype kNameLengthSize = 4;

// The cipher calls take a bare key pointer without a length, so a size mismatch has to stop the
// build here.
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == SecretKey::kSize);
static_assert(crypto_generichash_KEYBYTES <= SecretKey::kSize && crypto_generichash_KEYBYTES_MIN <= SecretKey::kSize);

// An entry file name: 64 lowercase hex digits and nothing else.
bool isEntryFileName(const QString &name) {
  // The pattern is anchored at both ends, so a file such as "master.key" in the same folder is
  // neither read as an entry nor deleted by deleteAllValues.
  static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{64}")));
  return pattern.match(name).hasMatch();
}

// Wipes a byte array that held a value or a key name in the clear.
void wipe(QByteArray &bytes) {
  // data() detaches a shared array, so the wipe reaches the real bytes only when the caller holds
  // the sole copy.
  if (!bytes.isEmpty()) sodium_memzero(bytes.data(), std::size_t(bytes.size()));
  bytes.clear();
}

// The file is bound to its own name (and the format version): moved under another key's name it no longer
// opens.
QByteArray additionalData(const QString &fileName) {
  // Sealing and opening must build the same bytes: one for the version, then the 64 hex digits of
  // the name.
  return QByteArray(1, char(kFormatVersion)) + fileName.toLatin1();
}

QByteArray sealEntry(const SecretKey &key, const QString &fileName, const QString &name, const QString &value) {
  QByteArray nameUtf8 = name.toUtf8();
  QByteArray valueUtf8 = value.toUtf8();
  QByteArray plain;
  // Reserving the full size keeps the appends from reallocating, which would leave a copy of the
  // clear text behind in freed memory.
  plain.reserve(kNameLengthSize + nameUtf8.size() + valueUtf8.size());
  const quint32 nameLength = quint32(nameUtf8.size());
  // The name length goes first, lowest byte first, so that openEntry can split name from value:
  // "ab" with "xyz" becomes 02 00 00 00, then the five letters, 9 bytes in all.
  for (int shift = 0; shift < 32; shift += 8) plain.append(char((nameLength >> shift) & 0xff));
  plain.append(nameUtf8);
  plain.append(valueUtf8);
  wipe(nameUtf8);
  wipe(valueUtf8);

  // Layout: version, nonce, ciphertext, tag. The 9 bytes above make a file of 1 + 24 + 9 + 16 =
  // 50.
  QByteArray file(1 + kNonceSize + plain.size() + kTagSize, Qt::Uninitialized);
  auto *out = reinterpret_cast<unsigned char *>(file.data());
  out[0] = kFormatVersion;
  unsigned char *nonce = out + 1;
  // A nonce must not repeat under one key; 24 random bytes make that negligible without a stored
  // counter. Writing the same value twice therefore gives different files.
  randombytes_buf(nonce, std::size_t(kNonceSize));
  const QByteArray aad = additionalData(fileName);
  unsigned long long sealedLength = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      out + 1 + kNonceSize, &sealedLength, reinterpret_cast<const unsigned char *>(plain.constData()),
      std::size_t(plain.size()), reinterpret_cast<const unsigned char *>(aad.constData()), std::size_t(aad.size()),
      nullptr, nonce, key.data());
  wipe(plain);
  file.truncate(1 + kNonceSize + qsizetype(sealedLength));
  return file;
}

struct Opened {
  QString name;
  QString value;
};

// The key name and value sealed in `file`, or none when the file is damaged, of another format, or sealed
// under another key or another file name.
std::optional<Opened> openEntry(const SecretKey &key, const QString &fileName, const QByteArray &file) {
  // The shortest possible entry, with empty name and value, is 1 + 24 + 16 + 4 = 45 bytes. The
  // check also keeps the length subtractions below from wrapping.
  if (file.size() < 1 + kNonceSize + kTagSize + kNameLengthSize) return std::nullopt;
  const auto *in = reinterpret_cast<const unsigned char *>(file.constData());
  if (in[0] != kFormatVersion) return std::nullopt;
  const unsigned char *nonce = in + 1;
  const unsigned char *sealed = in + 1 + kNonceSize;
  const std::size_t sealedLength = std::size_t(file.size() - 1 - kNonceSize);
  const QByteArray aad = additionalData(fileName);
  QByteArray plain(qsizetype(sealedLength - kTagSize), Qt::Uninitialized);
  unsigned long long plainLength = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char *>(plain.data()), &plainLength,
                                                 nullptr, sealed, sealedLength,
                                                 reinterpret_cast<const unsigned char *>(aad.constData()),
                                                 std::size_t(aad.size()), nonce, key.data()) != 0) {
    return std::nullopt;
  }
  plain.truncate(qsizetype(plainLength));
  if (plain.size() < kNameLengthSize) {
    wipe(plain);
    return std::nullopt;
  }
  const auto *p = reinterpret_cast<const unsigned char *>(plain.constData());
  const quint32 nameLength = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
  // With 9 clear bytes, 5 follow the length field, so a stated length of 6 is refused before it
  // can read past the end.
  if (nameLength > quint32(plain.size() - kNameLengthSize)) {
    wipe(plain);
    return std::nullopt;
  }
  Opened opened{QString::fromUtf8(plain.constData() + kNameLengthSize, qsizetype(nameLength)),
                QString::fromUtf8(plain.constData() + kNameLengthSize + nameLength,
                                  plain.size() - kNameLengthSize - qsizetype(nameLength))};
  wipe(plain);
  return opened;
}

}  // namespace secure_store_detail

struct SecureStore::Keys {
  SecretKey name;  // hashes key names into file names
  SecretKey seal;  // seals the files
};

SecureStore::SecureStore() : SecureStore(defaultFolder()) {}

SecureStore::SecureStore(QString folder, std::unique_ptr<SecretKeyProvider> keyProvider)
    : folder_(std::move(folder)), keyProvider_(std::move(keyProvider)) {
  if (!keyProvider_) keyProvider_ = platformSecretKeyProvider(folder_);
}

// Defaulted here, not in the header, because destroying keys_ needs the complete Keys type.
SecureStore::~SecureStore() = default;

QString SecureStore::defaultFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/secure_store");
}

void SecureStore::ensureFolder() {
  if (QFileInfo(folder_).isDir()) return;
  QDir().mkpath(QFileInfo(folder_).absolutePath());
  const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  // mkdir also fails when the folder already exists, so the second isDir check accepts one made by
  // someone else since the first.
  if (!QDir().mkdir(folder_, ownerOnly) && !QFileInfo(folder_).isDir()) {
    throw SecureStoreError(QStringLiteral("cannot create the secure store folder %1").arg(folder_));
  }
}

const SecureStore::Keys &SecureStore::keys() {
  // keys_ is set only once both subkeys exist, so a failure leaves it empty and the next operation
  // tries again.
  if (!keys_) {
    ensureFolder();
    const SecretKey master = keyProvider_->masterKey();
    auto keys = std::make_unique<Keys>();
    keys->name = SecretKey::derive(master, secure_store_detail::kNameKeyId, secure_store_detail::kKdfContext);
    keys->seal = SecretKey::derive(master, secure_store_detail::kSealKeyId, secure_store_detail::kKdfContext);
    keys_ = std::move(keys);
  }
  return *keys_;
}

QString SecureStore::fileNameFor(const QString &key) {
  QByteArray name = key.toUtf8();
  unsigned char hash[32];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char *>(name.constData()),
                     std::size_t(name.size()), keys().name.data(), SecretKey::kSize);
  secure_store_detail::wipe(name);
  // 32 hash bytes give 64 lowercase hex digits, the form isEntryFileName accepts.
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(hash), sizeof hash).toHex());
}

std::optional<QString> SecureStore::readValue(const QString &key) {
  const QString fileName = fileNameFor(key);
  QFile file(QDir(folder_).filePath(fileName));
  if (!file.exists()) return std::nullopt;
  if (!file.open(QIODevice::ReadOnly)) {
    throw SecureStoreError(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
  }
  const QByteArray sealed = file.readAll();
  auto opened = secure_store_detail::openEntry(keys().seal, fileName, sealed);
  if (!opened || opened->name != key) {
    qCWarning(secure_store_detail::secureStoreLog) << "ignoring a damaged or foreign entry" << fileName;
    return std::nullopt;
  }
  return std::move(opened->value);
}

void SecureStore::writeValue(const QString &key, const QString &value) {
  const QString fileName = fileNameFor(key);
  const QByteArray sealed = secure_store_detail::sealEntry(keys().seal, fileName, key, value);
  // QSaveFile replaces the entry only on commit, so a failed write leaves the previous value in
  // place.
  QSaveFile file(QDir(folder_).filePath(fileName));
  if (!file.open(QIODevice::WriteOnly)) {
    throw SecureStoreError(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
  }
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  if (file.write(sealed) != sealed.size() || !file.commit()) {
    throw SecureStoreError(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
  }
}

void SecureStore::removeValue(const QString &key) {
  QFile file(QDir(folder_).filePath(fileNameFor(key)));
  if (file.exists() && !file.remove()) {
    throw SecureStoreError(QStringLiteral("cannot remove %1: %2").arg(file.fileName(), file.errorString()));
  }
}

QMap<QString, QString> SecureStore::readAllValues() {
  QMap<QString, QString> values;
  // Fetched before the listing, so a master key that cannot be had raises an error instead of
  // yielding an empty map.
  const SecretKey &sealKey = keys().seal;
  const QDir dir(folder_);
  for (const QString &fileName : dir.entryList(QDir::Files | QDir::Hidden)) {
    if (!secure_store_detail::isEntryFileName(fileName)) continue;
    QFile file(dir.filePath(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
      throw SecureStoreError(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
    }
    auto opened = secure_store_detail::openEntry(sealKey, fileName, file.readAll());
    // The name inside must hash to the file's own name, or the file belongs to another store.
    if (!opened || fileNameFor(opened->name) != fileName) {
      qCWarning(secure_store_detail::secureStoreLog) << "ignoring a damaged or foreign entry" << fileName;
      continue;
    }
    values.insert(opened->name, opened->value);
  }
  return values;
}

// Needs no keys, so the store can be emptied even when the master key cannot be read. A file that
// resists removal does not stop the others; the failures are counted and reported at the end.
void SecureStore::deleteAllValues() {
  const QDir dir(folder_);
  if (!dir.exists()) return;
  QStringList failed;
  for (const QString &fileName : dir.entryList(QDir::Files | QDir::Hidden)) {
    if (!secure_store_detail::isEntryFileName(fileName)) continue;
    if (!QFile::remove(dir.filePath(fileName))) failed << fileName;
  }
  if (!failed.isEmpty()) {
    throw SecureStoreError(QStringLiteral("cannot remove %1 entries of %2").arg(failed.size()).arg(folder_));
  }
}

// The parameters are taken by value so that the coroutine owns them. An exception thrown inside is
// kept in the task and reaches the caller when it is awaited.
QCoro::Task<std::optional<QString>> SecureStore::read(QString key) { co_return readValue(key); }

QCoro::Task<void> SecureStore::write(QString key, QString value) {
  writeValue(key, value);
  co_return;
}

QCoro::Task<void> SecureStore::remove(QString key) {
  removeValue(key);
  co_return;
}

// Opens the entry instead of testing for the file, so a damaged one counts as absent, just as read
// reports it.
QCoro::Task<bool> SecureStore::containsKey(QString key) { co_return readValue(key).has_value(); }

QCoro::Task<QMap<QString, QString>> SecureStore::readAll() { co_return readAllValues(); }

QCoro::Task<void> SecureStore::deleteAll() {
  deleteAllValues();
  co_return;
}

}  // namespace tavro
