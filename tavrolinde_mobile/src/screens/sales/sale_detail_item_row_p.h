// One line of a past sale in its detail: name and variant, quantity with its unit, the sold unit's
// identity, the warranty where lines carry one, and the billed amount (with the struck-through list amount
// when the line was discounted).
#pragma once

#include "tavrolinde_mobile/src/state/sales_history.h"

#include <QDateTime>
#include <QWidget>

namespace tavro {

// The line's count in the unit it was sold in, plural where English has one: "6 strips", "5 tablets", "1.5 kg".
QString saleItemQuantityText(const SaleItem &item, bool bengali, bool isPharmacy);

class SaleDetailItemRow final : public QWidget {
 public:
  struct Setup {
    SaleItem item;
    QString numberLocale;  // "bn_BD" or "en_BD"
    bool isPharmacy = true;
    bool bengali = false;
    bool showsWarranty = false;
    QDateTime saleCreatedAt;
  };
  explicit SaleDetailItemRow(const Setup &setup, QWidget *parent = nullptr);
};

}  // namespace tavro
