// A product category of the shop's website as the server reports it, and the rule that cleans a typed
// category label before a rename or merge.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace tavro {

struct StorefrontCategory {
  // The category label; empty when the server sends none.
  QString value;
  // Products in the category.
  qint64 productCount = 0;
  // Of those, the products listed on the website.
  qint64 listedCount = 0;

  // "value" (text or null), "product_count" and "listed_count". A count is read leniently: an integer as it
  // is, another number truncated, a text read as a decimal integer; anything else (null, an unreadable or
  // overflowing text, other kinds) is 0. Anything but an object gives the empty category.
  static StorefrontCategory fromJson(const Json &json);

  bool operator==(const StorefrontCategory &other) const = default;
};

// Runs of white space become one space and the ends are trimmed; a label over 64 UTF-16 units is cut to 64
// (never through a surrogate pair) and trimmed again. Nothing when no text is left.
std::optional<QString> normalizeCategoryLabel(QStringView label);

}  // namespace tavro
