// How the user last signed in on this device, kept in the encrypted store so the sign-in screen can mark
// that way with a "Last used" badge.
#pragma once

#include "platform/secure_store.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

enum class LastLoginMethod { password, google, apple, passkey, magic };

// "password", "google", "apple", "passkey", "magic".
QString lastLoginMethodWire(LastLoginMethod method);
// Exactly one of the wire forms, else none.
std::optional<LastLoginMethod> lastLoginMethodFromWire(const QString &wire);

class LastLoginMethodStore {
 public:
  static constexpr const char *kKey = "auth_last_method";

  explicit LastLoginMethodStore(std::shared_ptr<SecureStore> store) : store_(std::move(store)) {}

  // None when nothing, something unknown, or a failing store.
  QCoro::Task<std::optional<LastLoginMethod>> read();
  // Store failures are ignored.
  QCoro::Task<void> write(LastLoginMethod method);

 private:
  std::shared_ptr<SecureStore> store_;
};

}  // namespace tavro
