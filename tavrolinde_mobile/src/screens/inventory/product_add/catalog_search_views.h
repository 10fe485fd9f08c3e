// The catalog blocks at the top of the add-product form in the drug, surgical and grocery modes: the search
// field with its result area (spinner, error box, "No catalog match." or the result rows) and, once an entry
// is adopted, the card that names it and offers Clear.
//
// The views hold no state: the form owns the search text field and the results and hands them over with
// `setProps`; the text field itself stays, so focus and cursor survive every update. Handlers are called
// through a copy: a pick may hand the view new props (or have it deleted later) while it runs.
#pragma once

#include "tavrolinde_mobile/src/net/catalog_values.h"
#include "tavrolinde_mobile/src/net/grocery_catalog_product.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_result_parts.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tavro {

class ImageLoader;

enum class CatalogSearchKind { dgda, surgical, grocery };

// "৳12.50": the display currency's default symbol and the amount with two decimals, ASCII digits.
QString catalogMrpText(qint64 mrpMinor);

CatalogRowTexts drugResultTexts(const CatalogSearchItem &item);
CatalogRowTexts surgicalResultTexts(const SurgicalCatalogSearchItem &item);
CatalogRowTexts groceryResultTexts(const GroceryCatalogProduct &item, bool bengali);

// The texts of the picked-entry card: first line "tag · title", second the subtitle (empty: none).
struct CatalogCardTexts {
  QString tag;
  QString title;
  QString subtitle;
  QString firstLine() const { return tag + QStringLiteral(" · ") + title; }
  bool operator==(const CatalogCardTexts &other) const = default;
};
CatalogCardTexts drugPickedTexts(const std::optional<CatalogSearchItem> &entry, const QString &nameText, bool bengali);
CatalogCardTexts surgicalPickedTexts(const std::optional<SurgicalCatalogSearchItem> &entry, const QString &nameText,
                                     bool bengali);
CatalogCardTexts groceryPickedTexts(const std::optional<GroceryCatalogProduct> &entry, const QString &nameText,
                                    bool bengali);

// The error box's text, and whether it offers Retry (not for the daily browse cap).
struct CatalogSearchErrorText {
  QString text;
  bool retry = true;
  bool operator==(const CatalogSearchErrorText &other) const = default;
};
CatalogSearchErrorText catalogSearchErrorText(const CatalogError &error, bool bengali);

struct CatalogSearchProps {
  CatalogSearchKind kind = CatalogSearchKind::dgda;
  bool bengali = false;
  bool searching = false;
  QList<CatalogSearchItem> drugResults;
  QList<SurgicalCatalogSearchItem> surgicalResults;
  QList<GroceryCatalogProduct> groceryResults;
  std::optional<CatalogError> error;  // drug and surgical only
  std::function<void(const CatalogSearchItem &)> onPickDrug;
  std::function<void(const SurgicalCatalogSearchItem &)> onPickSurgical;
  std::function<void(const GroceryCatalogProduct &)> onPickGrocery;
  std::function<void()> onRetry;
  std::function<void(const QString &)> onChanged;  // every edit of the search text
  std::shared_ptr<ImageLoader> imageLoader;        // surgical pictures; none: the device icon
};

// A line under a device pick's card: a variants icon, a muted text and a text button.
struct CatalogCardVariantLine {
  QString text;
  QString buttonLabel;
  QString buttonKey;
  std::function<void()> onTap;
};

struct CatalogPickedCardProps {
  CatalogSearchKind kind = CatalogSearchKind::dgda;
  CatalogCardTexts texts;
  std::optional<QString> imageUrl;
  bool bengali = false;
  std::function<void()> onClear;
  std::shared_ptr<ImageLoader> imageLoader;  // none: the mode's icon
  // A device pick's own icon and Clear key in place of the mode's.
  std::optional<QString> icon;
  std::optional<QString> clearKey;
  std::optional<CatalogCardVariantLine> variantLine;
};

}  // namespace tavro
