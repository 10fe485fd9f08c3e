/*
 * Swaps the default product name in a text for another brand, in one pass that is case-sensitive
 * and also matches inside longer words.
 */
#include "tavrolinde_mobile/src/util/platform_brand.h"

#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

QString interpolatePlatformBrand(const QString &text, const std::optional<QString> &brand) {
  const QString product = QString::fromLatin1(kDefaultPlatformBrand);
  if (!brand || trimText(*brand).isEmpty() || *brand == product || text.isEmpty()) return text;
  QString out = text;
  out.replace(product, *brand);
  return out;
}

}  // namespace tavro
