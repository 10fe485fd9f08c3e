/*
 * Gives the installation its identifier by reading the encrypted store and, when nothing usable is
 * there, generating and saving a new one. The whole read-check-write runs as one shared task, so
 * overlapping callers await the same result.
 */
#include "tavrolinde_mobile/src/hardware/device_fingerprint.h"

#include "tavrolinde_mobile/src/services/app_services.h"

#include <QUuid>

namespace tavro {

namespace device_fingerprint_detail {

// The text has 36 characters, well above kMinLength, so the next resolve() accepts what this one
// stored.
QString newRandomUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

}  // namespace device_fingerprint_detail

DeviceFingerprint::DeviceFingerprint(std::shared_ptr<SecureStore> store, IdGenerator newId)
    : store_(std::move(store)),
      newId_(newId ? std::move(newId) : IdGenerator(&device_fingerprint_detail::newRandomUuid)) {}

QCoro::Task<QString> DeviceFingerprint::resolve() {
  // The store and the generator are captured, not `this`: a shared run may outlive this object.
  return pending_.run([store = store_, newId = newId_]() -> QCoro::Task<QString> {
    const std::optional<QString> stored = co_await store->read(QString::fromLatin1(kStoreKey));
    if (stored && stored->size() >= kMinLength) co_return *stored;
    const QString fresh = newId();
    // Awaited before the return: if the write fails, the caller gets the error and not an
    // identifier that the next start would not know.
    co_await store->write(QString::fromLatin1(kStoreKey), fresh);
    co_return fresh;
  });
}

const Provider<std::shared_ptr<DeviceFingerprint>> deviceFingerprintProvider{
    QStringLiteral("deviceFingerprintProvider"),
    [](Ref &ref) { return std::make_shared<DeviceFingerprint>(ref.watch(secureStoreProvider)); }};

const Provider<QString> currentOsFamilyProvider{QStringLiteral("currentOsFamilyProvider"),
                                                [](Ref &) { return QStringLiteral("windows"); }};

}  // namespace tavro
