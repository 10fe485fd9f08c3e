// The specifications of a product in one model whichever record they come from: the entry of a master
// catalogue the product was adopted from (key features, titled groups of rows, description, warranty,
// questions and answers), or the shop's own rows on the product itself.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

namespace tavro {

// One catalogue entry: its product id and the catalogue ("gadget", "mobile", "laptop", "supershop",
// "surgical"), which may be unknown.
struct CatalogPointer {
  QString catalogProductId;
  std::optional<QString> catalogSource;

  bool operator==(const CatalogPointer &) const = default;
};

inline size_t qHash(const CatalogPointer &pointer, size_t seed = 0) {
  return qHashMulti(seed, pointer.catalogProductId, pointer.catalogSource.value_or(QString()),
                    pointer.catalogSource.has_value());
}

struct CatalogSpecRow {
  QString label;
  QString value;

  bool operator==(const CatalogSpecRow &) const = default;
};

struct CatalogSpecSection {
  QString title;
  QList<CatalogSpecRow> rows;  // at least one

  // Every label blank: shown as paragraphs of its values.
  bool isProse() const;
  bool operator==(const CatalogSpecSection &) const = default;
};

struct CatalogFaqEntry {
  QString question;
  QString answer;

  bool operator==(const CatalogFaqEntry &) const = default;
};

struct CatalogSpecs {
  QStringList keyFeatures;
  QList<CatalogSpecSection> sections;
  std::optional<QString> description;  // trimmed, never empty
  std::optional<QString> warranty;     // trimmed, never empty
  QList<CatalogFaqEntry> faq;
  bool fromCatalog = true;

  // No features, sections, description or warranty (questions do not count).
  bool isEmpty() const;
  static CatalogSpecs fromProductJson(const Json &product);
  bool operator==(const CatalogSpecs &) const = default;
};

// The shop's own rows: "specs_json", a text holding a JSON list of sections; none when blank, undecodable,
// not a list or without rows.
std::optional<CatalogSpecs> tenantSpecsFromDetailJson(const Json &detail);

}  // namespace tavro
