/*
 * Turns the login method into a stored word and back, and keeps that word in the secure store
 * under one key; reading and writing swallow store failures, so callers see no exception from the
 * store.
 */
#include "tavrolinde_mobile/src/auth/last_login_method.h"

namespace tavro {

QString lastLoginMethodWire(LastLoginMethod method) {
  switch (method) {
    case LastLoginMethod::password: return QStringLiteral("password");
    case LastLoginMethod::google: return QStringLiteral("google");
    case LastLoginMethod::apple: return QStringLiteral("apple");
    case LastLoginMethod::passkey: return QStringLiteral("passkey");
    case LastLoginMethod::magic: return QStringLiteral("magic");
  }
  // Reached only by a value outside the enum.
  return QStringLiteral("password");
}

std::optional<LastLoginMethod> lastLoginMethodFromWire(const QString &wire) {
  // Compares against lastLoginMethodWire, so the spellings exist once; a new method must also be
  // added to this list, or it reads back as none.
  for (const LastLoginMethod method : {LastLoginMethod::password, LastLoginMethod::google, LastLoginMethod::apple,
                                       LastLoginMethod::passkey, LastLoginMethod::magic}) {
    if (lastLoginMethodWire(method) == wire) return method;
  }
  return std::nullopt;
}

QCoro::Task<std::optional<LastLoginMethod>> LastLoginMethodStore::read() {
  try {
    const std::optional<QString> stored = co_await store_->read(QString::fromLatin1(kKey));
    if (!stored) co_return std::nullopt;
    co_return lastLoginMethodFromWire(*stored);
  } catch (...) {
    co_return std::nullopt;
  }
}

QCoro::Task<void> LastLoginMethodStore::write(LastLoginMethod method) {
  try {
    co_await store_->write(QString::fromLatin1(kKey), lastLoginMethodWire(method));
  } catch (...) {
  }
}

}  // namespace tavro
