// The stock batches inside the inventory home: the Batches tab (every batch the batch list holds, soonest
// expiry first, narrowed by the home's search text) and the sheet of one product's batches. Read-only.
#pragma once

#include "tavrolinde_mobile/src/state/batches_list.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// The expiry pill of a batch: its colours and label.
struct BatchExpiryPill {
  ColorToken foreground = ColorToken::fgMuted;
  ColorToken background = ColorToken::surfaceSunken;
  QString label;
  bool operator==(const BatchExpiryPill &) const = default;
};

// The centred ring the inventory's lists show while they load, under the list's own key.
QWidget *inventoryListLoading(const QString &key, QWidget *parent);

// No expiry (muted); expired from the Dhaka midnight that ends the expiry day (danger); else by whole Dhaka
// days left: up to 7 danger, 8 to 30 warning, beyond success. Western digits in both languages.
BatchExpiryPill batchExpiryPill(const inventory::Batch &batch, const QDateTime &now, bool bengali);

// "No expiry", or "Expires " and the expiry's Dhaka date ("yMMMd" in the interface's language), so the date
// names the same day the pill counts to, whatever the machine's zone.
QString batchExpiryLine(const inventory::Batch &batch, bool bengali);

// The batches whose brand, generic name or batch number contains the trimmed, lower-cased `query` (all for a
// blank one), copied and ordered by expiry, earliest first; batches without expiry come last.
QList<inventory::Batch> batchesMatching(const QList<inventory::Batch> &batches, const QString &query);

// A stock quantity with its counter: "12 on hand" / "১২টি স্টকে"; a weighed lot's thousandths as its weight,
// "47.87 kg on hand" / "৪৭.৮৭ kg স্টকে".
QString batchOnHandText(qint64 quantity, const std::optional<QString> &weighedUnit, bool bengali);

// The sheet of one product's batches (a dialog on wide windows); completes when it is closed.
QCoro::Task<void> openBatchesSheet(QWidget *context, ProviderContainer &container, inventory::Product product);

}  // namespace tavro
