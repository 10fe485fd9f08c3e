/*
 * Builds a short product description from at most two of three optional parts, so a blank part
 * leaves no stray separator.
 */
#include "tavrolinde_mobile/src/util/product_subtitle.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QStringList>

namespace tavro {

QString productSubtitleLine(QStringView genericName, QStringView strength, QStringView form) {
  const QString generic = trimText(genericName);
  const QString strengthText = trimText(strength);
  const QString formText = trimText(form);
  QStringList parts;
  // The form is left out whenever a generic name exists, even if the strength is blank.
  if (!generic.isEmpty()) {
    parts << generic;
    if (!strengthText.isEmpty()) parts << strengthText;
  } else {
    if (!strengthText.isEmpty()) parts << strengthText;
    if (!formText.isEmpty()) parts << formText;
  }
  return parts.join(QStringLiteral(" \u2022 "));
}

}  // namespace tavro
