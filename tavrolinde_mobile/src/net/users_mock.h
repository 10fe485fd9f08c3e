// Three sample staff accounts for the views shown while signed out. A signed-in workspace never gets them
// in place of the server's answer: a staff picker or a write would take them for real accounts.
#pragma once

#include "tavrolinde_mobile/src/net/users_models.h"

#include <QList>

#include <optional>

namespace tavro {

// The owner, the pharmacist and the (suspended) cashier, in that order.
const QList<User> &mockUsers();
// The sample users with the given status and role (each when given), in order, marked as sample.
UsersPage mockUsersPage(std::optional<UserRole> role, std::optional<UserStatus> status);

}  // namespace tavro
