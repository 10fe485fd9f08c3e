// A write-through read cache of the workspace's customers, so a counter that starts without a connection
// still shows the customers last fetched online. Every online fetch writes its result here; nothing here is
// sent upward (customer changes travel through the customer actions' outbox rows).
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

class AppDatabase;

enum class CustomerStatus { active, inactive };

struct Customer {
  QString id;
  QString phone;
  std::optional<QString> name;
  std::optional<QString> nameBn;
  std::optional<QString> address;
  std::optional<QString> email;  // not cached
  qint64 onAccountBalanceMinor = 0;
  qint64 onAccountLimitMinor = 0;
  CustomerStatus status = CustomerStatus::active;
  QDateTime createdAt;
  QDateTime updatedAt;

  // The server's customer object: missing texts give "" (id, phone) or none, missing amounts 0; a time is
  // epoch seconds below 1e11, else milliseconds, or ISO-8601 text; anything else gives the epoch.
  static Customer fromJson(const Json &object);
  // The Bengali name first when preferred, else the name, else the Bengali name, else the phone.
  QString displayName(bool preferBengali) const;

  bool operator==(const Customer &) const = default;
};

// A time on the wire: a number is whole seconds below 1e11, else milliseconds; a text is ISO-8601 with its
// zone; anything else (none, a text that is no date) is the epoch. Always UTC.
QDateTime parseEpoch(const Json *value);

class CustomerRepository {
 public:
  static constexpr int kSearchLimit = 50;

  explicit CustomerRepository(std::shared_ptr<AppDatabase> database, const Clock &clock = systemClock());

  // Latest updated first, at most kSearchLimit. An empty query lists everyone; any other text (not trimmed)
  // must occur literally in the name (ASCII letters in any case), the Bengali name or the phone.
  QList<Customer> search(const QString &workspaceId, const QString &query) const;
  qint64 count(const QString &workspaceId) const;
  // Replaces the rows these customers carry, all or none; an empty list opens no transaction.
  void upsertAll(const QString &workspaceId, const QList<Customer> &customers);

 private:
  std::shared_ptr<AppDatabase> database_;
  const Clock &clock_;
};

}  // namespace tavro
