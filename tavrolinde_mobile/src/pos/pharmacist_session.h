// The pharmacist on duty at the till: who signs the receipts and whose licence grade the drug-law checks
// compare against.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QString>

namespace tavro {

struct PharmacistSession {
  QString userId;
  // The user's name, or the e-mail when the name is empty.
  QString displayName;
  QString role;
  LicenseGrade grade = LicenseGrade::c;

  bool operator==(const PharmacistSession &) const = default;
};

}  // namespace tavro
