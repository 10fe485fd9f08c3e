/*
 * Shortens record ids for display; the two public functions differ only in the pattern that they
 * pass to a shared helper.
 */
#include "tavrolinde_mobile/src/util/friendly_id.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>

namespace tavro {

namespace friendly_id_detail {

QString shortened(QStringView id, const QRegularExpression &pattern) {
  const QString trimmed = trimText(id);
  if (trimmed.isEmpty()) return QString(QChar(0x2014));
  // Ids of another form are shown whole, so no unfamiliar id is cut.
  if (!pattern.match(trimmed).hasMatch()) return trimmed;
  QString compact = trimmed;
  compact.remove(u'-');
  return u'#' + compact.right(5);
}

}  // namespace friendly_id_detail

QString friendlyBatchCode(QStringView id) {
  static const QRegularExpression pattern = wholeTextRegex(QStringLiteral("(?:lot|bat)_[0-9A-Fa-f-]{8,}"));
  return friendly_id_detail::shortened(id, pattern);
}

QString friendlyRefCode(QStringView id) {
  // The middle class includes "_", so a prefix of several words such as "cash_drop" matches too.
  static const QRegularExpression pattern = wholeTextRegex(QStringLiteral("[a-z][a-z_]*_[0-9A-Fa-f-]{8,}"));
  return friendly_id_detail::shortened(id, pattern);
}

}  // namespace tavro
