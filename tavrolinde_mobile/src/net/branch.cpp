#include "tavrolinde_mobile/src/net/branch.h"

namespace tavro {

Branch Branch::fromJson(const Json &object) {
  Branch branch;
  branch.id = readString(object, "id").value_or(QString());
  branch.name = readString(object, "name").value_or(QString());
  branch.isDefault = readBool(object, "is_default").value_or(false);
  branch.isActive = readBool(object, "is_active").value_or(true);
  return branch;
}

}  // namespace tavro
