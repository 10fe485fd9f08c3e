// Staff accounts changed on this device as it expects the server to have them once its outbox rows are
// sent: edited users under their own id, users invited here under their temporary id.
#pragma once

#include "tavrolinde_mobile/src/net/users_models.h"

#include <QList>
#include <QString>

namespace tavro {

// By user id, in the order the ids were first put: a new id goes to the end, a replaced one keeps its place.
class UsersOverlay {
 public:
  const QList<User> &entries() const { return entries_; }
  bool isEmpty() const { return entries_.isEmpty(); }
  qsizetype size() const { return entries_.size(); }
  const User *find(const QString &id) const;
  bool contains(const QString &id) const { return find(id) != nullptr; }
  void put(const User &user);
  void remove(const QString &id);

  bool operator==(const UsersOverlay &) const = default;

 private:
  QList<User> entries_;
};

}  // namespace tavro
