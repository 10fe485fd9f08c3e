#include "tavrolinde_mobile/src/util/serializable_device.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>
#include <QString>

namespace tavro {

namespace serializable_device_detail {

// Patterns over the lower-cased name; "\s" is Unicode white space, "\b" an ASCII word boundary.
QRegularExpression deviceNamePattern(const char *pattern) {
  QString text = QString::fromLatin1(pattern);
  text.replace(QStringLiteral("\\s"), QString::fromLatin1(kUnicodeWhiteSpaceClass));
  return QRegularExpression(text);
}

const QRegularExpression &audioAccessoryPattern() {
  static const QRegularExpression pattern = deviceNamePattern(R"(head\s*phone|ear\s*phone|ear\s*bud|micro\s*phone)");
  return pattern;
}

// Bag, case, cover, stand, pad, skin and cable only as whole words (a "padlock" or a "skinny" name is not an
// accessory); the others anywhere in a word ("powercooler", "adapters").
const QRegularExpression &accessoryNounPattern() {
  static const QRegularExpression pattern = deviceNamePattern(
      R"(cooler|sticker|\bbag\b|\bcase\b|\bcover\b|\bstand\b|mount|holder|\bpad\b|\bskin\b|screen\s*protector|tempered\s*glass|\bcable\b|charger|adapter|pouch|enclosure|caddy)");
  return pattern;
}

const QRegularExpression &deviceKeywordPattern() {
  static const QRegularExpression pattern =
      deviceNamePattern(R"(phone|laptop|notebook|macbook|tablet|ipad|smart\s*watch)");
  return pattern;
}

}  // namespace serializable_device_detail

bool isSerializableDeviceName(QStringView name) {
  using namespace serializable_device_detail;
  const QString lower = trimText(name).toLower();
  if (lower.isEmpty()) return false;
  if (audioAccessoryPattern().match(lower).hasMatch()) return false;
  if (accessoryNounPattern().match(lower).hasMatch()) return false;
  return deviceKeywordPattern().match(lower).hasMatch();
}

}  // namespace tavro
