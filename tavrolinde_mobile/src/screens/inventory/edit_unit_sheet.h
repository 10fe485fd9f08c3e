// Editing one serialized device in stock: its asking price, condition, colour, storage, region, battery,
// warranty and cosmetic notes and its own photos (sent online as one sparse change), the model's website
// and status flags (written locally and queued), and its removal from stock under the manager PIN.
#pragma once

#include "tavrolinde_mobile/src/db/used_stock_unit.h"
#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/net/products_values.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/product_units_section.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

class ProviderContainer;

inline constexpr int kUnitPhotoLimit = 12;
inline constexpr qint64 kUnitPriceCapPaisa = 1'000'000'000'000LL;

// What the sheet's fields hold when Save is pressed.
struct EditUnitDraft {
  QString price;
  std::optional<QString> condition;
  QString color;
  QString storage;
  std::optional<QString> region;  // canonical
  QString battery;
  QString warranty;
  QString notes;
  QStringList keptKeys;
};

// A typed asking price in paisa with every "," removed; none when blank, not a number, negative or above
// the cap.
std::optional<qint64> parseUnitPricePaisa(const QString &text);
// The fields the draft changes against the stored unit; photo keys only when `uploaded` is given and either
// something was uploaded or the kept keys differ from the stored ones.
UpdateUnitInput buildUnitChangeSet(const ProductUnit &stored, const EditUnitDraft &draft, const QStringList &originalKeys,
                                   const std::optional<QStringList> &uploaded);
bool unitChangeSetHasFields(const UpdateUnitInput &input);
// The manager PIN dialog of a removal from stock or, with `purging`, of a permanent deletion; its fields keyed
// `keyPrefix` + "pin", "reason" and "confirm".
ManagerPinOptions unitRemovalPinOptions(bool purging, const QString &keyPrefix, bool bn);
// The failure text of a save or a removal.
QString unitEditFailureText(const ProductsError &error, bool removing, bool bn);

// Opens the sheet for the unit and completes when it closes.
QCoro::Task<void> showEditUnitSheet(QWidget *context, ProviderContainer &container, UsedStockUnit unit,
                                    UnitsChangedCallback onChanged);

}  // namespace tavro
