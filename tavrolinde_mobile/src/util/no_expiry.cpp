#include "tavrolinde_mobile/src/util/no_expiry.h"

namespace tavro {

bool isNoExpiryDate(const std::optional<QDateTime> &date) {
  if (!date || !date->isValid()) return false;
  return date->toMSecsSinceEpoch() / 1000 >= kNoExpirySentinelSeconds;  // C++ division truncates toward zero
}

}  // namespace tavro
