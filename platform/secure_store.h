// The encrypted key-value store of the device: tokens and device ids per workspace, device preferences, drafts
// of long forms. Each value lives in its own file in one folder, sealed with XChaCha20-Poly1305; the file is
// named by a keyed hash of the key, so neither key names nor values can be read from the folder, and a file
// copied under another key's name does not open. The master key comes from a SecretKeyProvider, by default
// the platform's (platform/platform_key_provider.h), which keeps it apart from this folder: a copy of the
// folder alone opens nothing.
//
// Operations are asynchronous for their callers. Each one does its file work at once and completes before it
// returns its task, so operations on one key happen in the order they were started, awaited or not; a
// change that made an operation yield would have to keep that order per key.
//
// A file that is damaged or sealed under another key reads as absent. A failure of the platform itself (a
// folder or file that cannot be written, a key that cannot be read) fails the operation with SecureStoreError.
#pragma once

#include "platform/secret_key_provider.h"

#include <QMap>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class SecureStore {
 public:
  // The store in defaultFolder() with the platform's key.
  SecureStore();
  // The store in `folder`; without a provider, the platform's key (which takes over a key file "master.key"
  // that older versions left in that folder). Nothing is read or made until the first operation.
  explicit SecureStore(QString folder, std::unique_ptr<SecretKeyProvider> keyProvider = nullptr);
  virtual ~SecureStore();
  SecureStore(const SecureStore &) = delete;
  SecureStore &operator=(const SecureStore &) = delete;

  // The application data folder + "/secure_store".
  static QString defaultFolder();
  const QString &folder() const { return folder_; }

  virtual QCoro::Task<std::optional<QString>> read(QString key);
  virtual QCoro::Task<void> write(QString key, QString value);
  virtual QCoro::Task<void> remove(QString key);  // removing an absent key is no error
  virtual QCoro::Task<bool> containsKey(QString key);
  virtual QCoro::Task<QMap<QString, QString>> readAll();
  virtual QCoro::Task<void> deleteAll();  // every value; the master key stays

 private:
  struct Keys;
  const Keys &keys();
  QString fileNameFor(const QString &key);
  void ensureFolder();
  std::optional<QString> readValue(const QString &key);
  void writeValue(const QString &key, const QString &value);
  void removeValue(const QString &key);
  QMap<QString, QString> readAllValues();
  void deleteAllValues();

  QString folder_;
  std::unique_ptr<SecretKeyProvider> keyProvider_;
  std::unique_ptr<Keys> keys_;
};

}  // namespace tavro
