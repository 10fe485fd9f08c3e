// A branch of the workspace (a shop, a counter, a warehouse) as the branches client reads it from the
// server. Only the fields the branch pickers need are read here; branch administration adds the licence
// fields when it needs them.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>

namespace tavro {

struct Branch {
  QString id;    // wire "id"; empty when absent
  QString name;  // wire "name"; empty when absent
  bool isDefault = false;  // wire "is_default"
  bool isActive = true;    // wire "is_active"; a branch the server does not mark inactive is active

  bool operator==(const Branch &) const = default;

  // Never fails: missing or mistyped fields keep their defaults.
  static Branch fromJson(const Json &object);
};

}  // namespace tavro
