// The installation's device fingerprint: a random identifier made on first use and kept in the encrypted
// store, so the server can bind device credentials (sync credentials, registered counters) to this
// installation across restarts and sign-ins. It is not derived from any hardware data.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/shared_task.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavro {

class DeviceFingerprint {
 public:
  // The encrypted store key that holds the fingerprint.
  static constexpr const char *kStoreKey = "device_fp";
  // A stored value shorter than this is not trusted and is replaced.
  static constexpr int kMinLength = 8;

  using IdGenerator = std::function<QString()>;

  // Without a generator, a random UUID version 4 in its standard text form (no braces).
  explicit DeviceFingerprint(std::shared_ptr<SecureStore> store, IdGenerator newId = {});

  // The stored fingerprint when it has at least kMinLength characters; otherwise a new identifier, written
  // to the store before it is returned. Errors of the store are passed on. Calls that overlap share one
  // lookup, so they never make two different identifiers.
  QCoro::Task<QString> resolve();

 private:

  std::shared_ptr<SecureStore> store_;
  IdGenerator newId_;
  SharedTask<QString> pending_;
};

// One fingerprint service for the container's life, over the container's encrypted store.
extern const Provider<std::shared_ptr<DeviceFingerprint>> deviceFingerprintProvider;

// The operating system family sent with device registrations: "windows" on the desktop.
extern const Provider<QString> currentOsFamilyProvider;

}  // namespace tavro
