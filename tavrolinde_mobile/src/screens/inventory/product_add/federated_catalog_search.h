// The gadget shop's catalogue search: one query fanned out to the gadget, mobile-phone and laptop catalogues
// at once and merged into one list (devices first, then accessories), and the view that shows it under a
// filter by kind.
//
// The view holds no state: the form owns the query field, the kind, the outcome, the error and the loading
// flag and hands them over with `setProps`; the field itself stays, so focus and cursor survive updates.
#pragma once

#include "tavrolinde_mobile/src/net/catalog_values.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavro {

class ProviderContainer;
class ImageLoader;

enum class FederatedCatalogSource { gadget, mobile, laptop };

// "gadget", "mobile", "laptop": part of merge keys and control keys.
QString federatedSourceName(FederatedCatalogSource source);

struct FederatedCatalogItem {
  QString id;
  QString name;
  FederatedCatalogSource source = FederatedCatalogSource::gadget;
  std::optional<QString> nameBn;
  std::optional<QString> brandName;
  std::optional<QString> modelNo;
  std::optional<qint64> priceMinor;  // a laptop hit always has one (0 without a catalogue price)
  std::optional<QString> imageUrl;
  std::optional<QString> categoryId;
  std::optional<QString> categoryNameEn;
  std::optional<QString> categoryNameBn;
  bool isAccessory = false;

  static FederatedCatalogItem fromLaptop(const LaptopCatalogSearchItem &hit);
  static FederatedCatalogItem fromGadget(const GadgetCatalogSearchItem &hit, FederatedCatalogSource source);
  // Back into the catalogue's own hit; a missing price becomes 0 for a laptop.
  GadgetCatalogSearchItem toGadgetHit() const;
  LaptopCatalogSearchItem toLaptopHit() const;

  bool operator==(const FederatedCatalogItem &) const = default;
};

struct FederatedCatalogOutcome {
  QList<FederatedCatalogItem> items;
  // The catalogues that refused with today's browse limit, in the order gadget, mobile, laptop.
  QList<CatalogError> closedCatalogs;

  static const FederatedCatalogOutcome &empty();
  bool operator==(const FederatedCatalogOutcome &) const = default;
};

inline constexpr int kFederatedCatalogLimit = 12;

// Fewer than 2 trimmed characters answer the empty outcome without a request. The three searches start
// together and are awaited gadget, mobile, laptop. A catalogue failing with anything but the daily cap is
// dropped while another answers; the answer is an error only when nothing was found and a catalogue is
// closed (its error), or when all three failed (the gadget catalogue's error).
QCoro::Task<CatalogResult<FederatedCatalogOutcome>> runFederatedCatalogSearch(ProviderContainer &container,
                                                                              QString query,
                                                                              std::optional<QString> kind);

// The texts of one result row.
struct FederatedRowTexts {
  QString title;
  std::optional<QString> subtitle;   // brand · model
  std::optional<QString> bengaliName;  // Bengali only
  std::optional<QString> price;      // symbol and taka with two decimals, only above 0
  bool operator==(const FederatedRowTexts &) const = default;
};
FederatedRowTexts federatedRowTexts(const FederatedCatalogItem &item, bool bengali);

struct FederatedSearchProps {
  bool bengali = false;
  QString kind = QStringLiteral("all");
  bool loading = false;
  std::optional<CatalogError> error;
  FederatedCatalogOutcome outcome;
  std::function<void(const QString &)> onKind;
  std::function<void(const FederatedCatalogItem &)> onPick;
  std::function<void(const QString &)> onChanged;  // edits of the query only, never a programmatic clear
  std::function<void()> onRetry;
  std::shared_ptr<ImageLoader> imageLoader;  // none: the source icon
};

}  // namespace tavro
