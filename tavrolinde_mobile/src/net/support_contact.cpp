#include "tavrolinde_mobile/src/net/support_contact.h"

#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace support_contact_detail {

std::optional<QString> trimmedContactText(const Json &data, std::string_view key) {
  const std::optional<QString> text = wireText(data, key);
  if (!text) return std::nullopt;
  QString trimmed = trimText(*text);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

}  // namespace support_contact_detail

SupportContact SupportContact::fromJson(const Json &data) {
  using support_contact_detail::trimmedContactText;
  return SupportContact{trimmedContactText(data, "phone"), trimmedContactText(data, "whatsapp"),
                        trimmedContactText(data, "hours_en"), trimmedContactText(data, "hours_bn")};
}

std::optional<QString> SupportContact::hoursFor(const QString &languageCode) const {
  if (languageCode == QLatin1String("bn") && hoursBn) return hoursBn;
  return hoursEn;
}

}  // namespace tavro
