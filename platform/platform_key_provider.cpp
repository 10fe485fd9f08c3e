#include "platform/platform_key_provider.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

#include <sodium.h>

#include <optional>
#include <utility>

#ifdef _WIN32
#include "platform/win32/data_protection_win32.h"
#else
#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <memory>
#endif

namespace tavro {

namespace platform_key_detail {

Q_LOGGING_CATEGORY(platformKeyLog, "tavro.secure_store.key")

// Where older versions kept the key: beside the values.
constexpr char kLegacyKeyFileName[] = "master.key";
#ifdef _WIN32
constexpr char kProtectedKeyFileName[] = "master.key.protected";
#else
constexpr char kKeyFileName[] = "master.key";
constexpr char kKeychainMarkerName[] = "master.key.in-keychain";
constexpr char kKeychainService[] = "Tavrolinde";
// A secret service answers within milliseconds; this much is left for one that is slow to wake.
constexpr int kKeychainAnswerMs = 5000;
#endif

SecretKey copyOf(const SecretKey &key) { return SecretKey::fromBytes(key.data(), SecretKey::kSize); }

// The key an older version kept at `path`; none when there is no such file. A file that is there but not a
// key is an error: the values it sealed would be lost with it.
std::optional<SecretKey> readLegacyKey(const QString &path) {
  QFile file(path);
  if (!file.exists()) return std::nullopt;
  if (!file.open(QIODevice::ReadOnly)) {
    throw SecureStoreError(QStringLiteral("cannot read the key file %1: %2").arg(path, file.errorString()));
  }
  QByteArray bytes = file.read(SecretKey::kSize + 1);
  const bool fits = bytes.size() == qsizetype(SecretKey::kSize);
  std::optional<SecretKey> key;
  if (fits) key = SecretKey::fromBytes(reinterpret_cast<const unsigned char *>(bytes.constData()), SecretKey::kSize);
  sodium_memzero(bytes.data(), std::size_t(bytes.size()));
  if (!fits) {
    throw SecureStoreError(QStringLiteral("the key file %1 is damaged (not %2 bytes)").arg(path).arg(SecretKey::kSize));
  }
  return key;
}

#ifndef _WIN32
struct JobAnswer {
  bool answered = false;
  QKeychain::Error error = QKeychain::NoError;
  QString errorText;
  QByteArray data;
};

// Starts `job` and waits for its answer at most `answerMs`, with user input held back. The job deletes
// itself once it is done, also when it answers after the wait gave up.
JobAnswer runJob(QKeychain::Job *job, int answerMs) {
  auto answer = std::make_shared<JobAnswer>();
  QEventLoop loop;
  QObject::connect(job, &QKeychain::Job::finished, &loop, [answer, &loop](QKeychain::Job *done) {
    answer->answered = true;
    answer->error = done->error();
    answer->errorText = done->errorString();
    if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(done)) answer->data = read->binaryData();
    loop.quit();
  });
  QTimer::singleShot(answerMs, &loop, &QEventLoop::quit);
  job->setAutoDelete(true);
  job->start();
  if (!answer->answered) loop.exec(QEventLoop::ExcludeUserInputEvents);
  JobAnswer result = *answer;
  if (!answer->data.isEmpty()) sodium_memzero(answer->data.data(), std::size_t(answer->data.size()));
  if (!result.answered) result.errorText = QStringLiteral("no answer within %1 ms").arg(answerMs);
  return result;
}

// Makes the key folder for its owner alone.
void ensurePrivateFolder(const QString &folder) {
  if (QFileInfo(folder).isDir()) return;
  QDir().mkpath(QFileInfo(folder).absolutePath());
  const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  if (!QDir().mkdir(folder, ownerOnly) && !QFileInfo(folder).isDir()) {
    throw SecureStoreError(QStringLiteral("cannot create the folder %1").arg(folder));
  }
}

void writeKeychainMarker(const QString &path) {
  ensurePrivateFolder(QFileInfo(path).absolutePath());
  QSaveFile marker(path);
  if (!marker.open(QIODevice::WriteOnly) ||
      marker.write("The secure store's master key is kept in the keychain.\n") < 0 || !marker.commit()) {
    throw SecureStoreError(QStringLiteral("cannot write %1: %2").arg(path, marker.errorString()));
  }
}

// Writes `key` whole into a new key file for its owner alone. Called only where there is no key file: two
// programs moving the same old key at once write the same bytes.
void writeKeyFile(const QString &path, const SecretKey &key) {
  ensurePrivateFolder(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    throw SecureStoreError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
  }
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  if (file.write(reinterpret_cast<const char *>(key.data()), SecretKey::kSize) != qint64(SecretKey::kSize) ||
      !file.commit()) {
    throw SecureStoreError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
  }
}

enum class KeychainAnswer { Kept, Missing, NoService };

// The key in the keychain entry `entry` (service "Tavrolinde"); where the entry is not there, `firstKey` is
// kept in it, or Missing is answered without one. NoService, with `key` untouched, where no secret service
// answered within the wait; an entry that is there but no key throws.
KeychainAnswer keychainKey(const QString &entry, const SecretKey *firstKey, SecretKey &key) {
  // Without a session bus named in the environment no secret service can answer.
  if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || QCoreApplication::instance() == nullptr) {
    return KeychainAnswer::NoService;
  }
  const QString service = QString::fromLatin1(kKeychainService);

  auto *read = new QKeychain::ReadPasswordJob(service);
  read->setKey(entry);
  JobAnswer answer = runJob(read, kKeychainAnswerMs);
  if (answer.answered && answer.error == QKeychain::NoError) {
    const bool fits = answer.data.size() == qsizetype(SecretKey::kSize);
    if (fits) {
      key = SecretKey::fromBytes(reinterpret_cast<const unsigned char *>(answer.data.constData()), SecretKey::kSize);
    }
    sodium_memzero(answer.data.data(), std::size_t(answer.data.size()));
    if (!fits) throw SecureStoreError(QStringLiteral("the keychain's entry %1 is not a key").arg(entry));
    return KeychainAnswer::Kept;
  }
  if (!answer.answered || answer.error != QKeychain::EntryNotFound) {
    qCInfo(platformKeyLog) << "the keychain did not answer:" << answer.errorText;
    return KeychainAnswer::NoService;
  }
  if (firstKey == nullptr) return KeychainAnswer::Missing;

  auto *write = new QKeychain::WritePasswordJob(service);
  write->setKey(entry);
  QByteArray bytes(reinterpret_cast<const char *>(firstKey->data()), SecretKey::kSize);
  write->setBinaryData(bytes);
  sodium_memzero(bytes.data(), std::size_t(bytes.size()));
  answer = runJob(write, kKeychainAnswerMs);
  if (!answer.answered || answer.error != QKeychain::NoError) {
    qCInfo(platformKeyLog) << "the keychain did not keep the key:" << answer.errorText;
    return KeychainAnswer::NoService;
  }
  key = copyOf(*firstKey);
  return KeychainAnswer::Kept;
}
#endif

// The platform's place for the key, with a key found beside the values moved into it.
class PlatformSecretKeyProvider final : public SecretKeyProvider {
 public:
  PlatformSecretKeyProvider(QString valueFolder, QString keyFolder)
      : valueFolder_(std::move(valueFolder)), keyFolder_(std::move(keyFolder)) {}

  SecretKey masterKey() override {
    const QString legacyPath = QDir(valueFolder_).filePath(QString::fromLatin1(kLegacyKeyFileName));
    const std::optional<SecretKey> legacy = readLegacyKey(legacyPath);
    SecretKey kept = keep(legacy);
    if (legacy) {
      // Kept elsewhere now: the copy beside the values must not stay, whichever key won.
      if (!(kept == *legacy)) {
        qCWarning(platformKeyLog) << "a key beside the values differs from the one kept apart; the kept one is used";
      }
      if (!QFile::remove(legacyPath)) qCWarning(platformKeyLog) << "cannot remove the old key file" << legacyPath;
    }
    return kept;
  }

 private:
#ifdef _WIN32
  // The kept key; where none is kept yet, `found` (a key beside the values) or else a new one.
  SecretKey keep(const std::optional<SecretKey> &found) {
    const SecretKey firstKey = found ? copyOf(*found) : SecretKey::random();
    if (!QDir().mkpath(keyFolder_)) {
      throw SecureStoreError(QStringLiteral("cannot create the folder %1").arg(keyFolder_));
    }
    const QString path = QDir(keyFolder_).filePath(QString::fromLatin1(kProtectedKeyFileName));
    unsigned char bytes[SecretKey::kSize];
    std::wstring error;
    const win32::ProtectedKeyOutcome outcome = win32::LoadOrCreateProtectedKey(
        QDir::toNativeSeparators(path).toStdWString(), firstKey.data(), bytes, SecretKey::kSize, error);
    if (outcome == win32::ProtectedKeyOutcome::Failed) {
      sodium_memzero(bytes, sizeof bytes);
      throw SecureStoreError(QStringLiteral("%1: %2").arg(path, QString::fromStdWString(error)));
    }
    SecretKey key = SecretKey::fromBytes(bytes, sizeof bytes);
    sodium_memzero(bytes, sizeof bytes);
    return key;
  }
#else
  // The kept key; where none is kept yet, `found` (a key beside the values) or else a new one.
  SecretKey keep(const std::optional<SecretKey> &found) {
    const QDir folder(keyFolder_);
    const QString keyFile = folder.filePath(QString::fromLatin1(kKeyFileName));
    if (QFileInfo::exists(keyFile)) return KeyFileSecretKeyProvider(keyFile).masterKey();
    const SecretKey firstKey = found ? copyOf(*found) : SecretKey::random();
    const QString entry = QStringLiteral("secure-store-key:") + folder.absolutePath();
    const QString marker = folder.filePath(QString::fromLatin1(kKeychainMarkerName));
    // Once the keychain held the key, only its answer gives the key: a new one would orphan the values.
    const bool keptBefore = QFileInfo::exists(marker);
    SecretKey key;
    const KeychainAnswer answer = keychainKey(entry, keptBefore ? nullptr : &firstKey, key);
    if (keptBefore && answer == KeychainAnswer::Missing) {
      throw SecureStoreError(QStringLiteral("the keychain no longer holds the secure store's key"));
    }
    if (keptBefore && answer != KeychainAnswer::Kept) {
      throw SecureStoreError(QStringLiteral("the keychain that keeps the secure store's key did not answer"));
    }
    if (answer == KeychainAnswer::Kept) {
      writeKeychainMarker(marker);
      return key;
    }
    qCInfo(platformKeyLog) << "no secret service answered: the key is kept in" << keyFile;
    if (found) writeKeyFile(keyFile, *found);
    return KeyFileSecretKeyProvider(keyFile).masterKey();
  }
#endif

  QString valueFolder_;
  QString keyFolder_;
};

}  // namespace platform_key_detail

QString defaultKeyFolder() {
#ifdef _WIN32
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/keys");
#else
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  if (state.isEmpty() || QDir::isRelativePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
  return state + QStringLiteral("/Tavrolinde/keys");
#endif
}

std::unique_ptr<SecretKeyProvider> platformSecretKeyProvider(const QString &valueFolder, const QString &keyFolder) {
  return std::make_unique<platform_key_detail::PlatformSecretKeyProvider>(valueFolder, keyFolder);
}

}  // namespace tavro
