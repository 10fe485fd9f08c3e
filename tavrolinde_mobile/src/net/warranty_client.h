// What the warranty claims speak of on their own pages and in the reports: the resolution a claim was
// closed with.
#pragma once

#include <QString>

namespace tavro {

// "Repaired" for "repair", "Part replaced", "Equivalent swap", "Refunded", "Rejected" (or the Bengali
// label); any other key unchanged.
QString warrantyResolutionLabel(const QString &key, bool bengali);

}  // namespace tavro
