// The shop's instalment (EMI) offer as the site configuration holds it under "emi": read by the counter's
// site configuration and by the instalment settings.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

// The instalment (EMI) offer of the shop.
struct EmiConfig {
  bool enabled = false;
  // Allowed instalment counts, 1 to 60, ascending, without duplicates.
  QList<int> months;
  qint64 minMinor = 0;
  QString providerNote;

  // None when the value is not a JSON object.
  static std::optional<EmiConfig> fromJson(const Json &value);
  // Enabled, with at least one month count, and the amount reaches the minimum.
  bool isOfferableFor(qint64 amountMinor) const;

  bool operator==(const EmiConfig &) const = default;
};

}  // namespace tavro
