// One small label per serialized unit of a goods receipt, on the receipt printer's paper: the shop, the
// product, the variant, the condition and the unit's IMEI or serial, with that number as a barcode. A fixed
// layout, no template: pages as wide as the paper (58 or 80 mm) and 42 mm high.
#pragma once

#include "tavrolinde_mobile/src/hardware/media_pickers.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

struct SerialLabelUnit {
  QString productName;
  std::optional<QString> imei;
  std::optional<QString> serial;
  std::optional<QString> variant;
  std::optional<QString> condition;

  // The IMEI when one is present (even blank), else the serial, trimmed; empty when neither.
  QString code() const;
  bool operator==(const SerialLabelUnit &) const = default;
};

struct SerialLabelShop {
  QString name;
};

inline constexpr qreal kSerialLabelHeightMm = 42;

// Shop, product, variant, "Condition: …" and "IMEI: …" or "Serial: …", each only when not blank.
QStringList serialLabelLines(const SerialLabelUnit &unit, const SerialLabelShop &shop, bool bengali);
// One page per unit with a code, or one page saying there are none. Writer failures throw.
QByteArray buildSerialLabelsPdf(bool bengali, const SerialLabelShop &shop, const QList<SerialLabelUnit> &units, int paperWidthMm);
// Built and handed to the print dialog as the job "serial-labels"; whether it printed.
QCoro::Task<bool> printSerialLabels(MediaDialogs &dialogs, bool bengali, SerialLabelShop shop, QList<SerialLabelUnit> units,
                                    int paperWidthMm);

}  // namespace tavro
