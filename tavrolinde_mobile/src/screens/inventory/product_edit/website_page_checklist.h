// The checklist of a product's website page: one row per part of the page (photo, description, key points,
// specifications, questions and answers), each saying whether the shop wrote it, whether the shared catalogue
// already supplies it, whether that is still being checked, or whether nobody does; the two needed rows make
// the progress line. The rules are pure; the views show one computed state and are refreshed on every change.
#pragma once

#include "tavrolinde_mobile/src/net/catalog_specs.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_model.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;

namespace tavro {

class TokenPill;

// What the active vertical lets the shop write on the page.
struct WebsitePageOffers {
  bool description = false;
  bool keyPoints = false;
  bool faq = false;
  bool ownSpecSheet = false;
  bool catalogueSpecs = false;  // the catalogue's own specifications are shown (gadget shops)

  bool any() const { return description || keyPoints || faq || ownSpecSheet; }
  bool operator==(const WebsitePageOffers &) const = default;
};

struct WebsitePageCatalog {
  std::optional<QString> description;
  QStringList keyFeatures;
  QList<FaqEntry> faq;
  int specRowCount = 0;  // rows over all its specification sections

  bool operator==(const WebsitePageCatalog &) const = default;
};

struct WebsitePageCatalogState {
  enum class Kind { absent, pending, ready };
  Kind kind = Kind::absent;
  WebsitePageCatalog catalog;  // only when ready

  static WebsitePageCatalogState absent() { return {}; }
  static WebsitePageCatalogState pending() { return {Kind::pending, {}}; }
  static WebsitePageCatalogState ready(WebsitePageCatalog catalog) { return {Kind::ready, std::move(catalog)}; }
  bool operator==(const WebsitePageCatalogState &) const = default;
};

enum class ChecklistRowId { photo, description, keyPoints, specs, faq };
enum class ChecklistTier { needed, better };
enum class ChecklistSource { shop, catalog, pending, none };

struct ChecklistRowState {
  ChecklistRowId id = ChecklistRowId::photo;
  ChecklistTier tier = ChecklistTier::needed;
  ChecklistSource source = ChecklistSource::none;
  std::optional<int> count;  // key points, specifications and questions written by the shop
  bool editable = true;      // false only for a specifications row the shop may not edit

  bool operator==(const ChecklistRowState &) const = default;
};

struct ChecklistProgress {
  int done = 0;
  int total = 0;

  bool operator==(const ChecklistProgress &) const = default;
};

// Whether the storefront shows the catalogue entry's content for a product of this vertical: gadget for the
// "gadget", "mobile" and "laptop" catalogues, supermarket for "supershop"; never without a catalogue id.
bool storefrontPublishesCatalogue(BusinessVertical vertical, const QString &catalogProductId,
                                  const std::optional<QString> &catalogSource);

// The catalogue state of the checklist from the fetch of the catalogue entry.
WebsitePageCatalogState websitePageCatalogState(BusinessVertical vertical, const QString &catalogProductId,
                                                const std::optional<QString> &catalogSource,
                                                const AsyncValue<std::optional<CatalogSpecs>> &fetch);

// `keyPoints` are the points of the key points text (textToKeyPoints); `faq` the pairs as typed.
QList<ChecklistRowState> checklistRows(const QString &description, const QList<FaqEntry> &faq, bool hasPhoto,
                                       bool hasGallery, const QStringList &keyPoints, const WebsitePageOffers &offers,
                                       const QList<SpecSection> &specSheet, const WebsitePageCatalogState &catalog);
ChecklistProgress checklistProgress(const QList<ChecklistRowState> &rows);

// "photo", "description", "keyPoints", "specs", "faq": used in control keys.
QString checklistRowName(ChecklistRowId id);
QString checklistRowLabel(ChecklistRowId id, bool bengali);
// The muted line under a row's head; empty for the shop's own content.
QString checklistRowHint(const ChecklistRowState &row, bool bengali);
QString websitePageProgressText(const ChecklistProgress &progress, bool bengali);

// A short label in small bold text on a rounded background.
TokenPill *websitePagePill(const QString &text, ColorToken background, ColorToken foreground, QWidget *parent);
// The tier's heading in upper case, small, bold, muted and letter-spaced.
QLabel *websitePageTierHeading(const QString &text, QWidget *parent);
// The note shown in place of a specifications sheet the shop may not edit.
QLabel *websitePageSpecsReadOnly(bool bengali, QWidget *parent);

}  // namespace tavro
