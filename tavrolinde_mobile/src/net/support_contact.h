// The support team's published contact details: phone, WhatsApp number and opening hours in both languages.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>

#include <optional>

namespace tavro {

struct SupportContact {
  std::optional<QString> phone;
  std::optional<QString> whatsapp;
  std::optional<QString> hoursEn;
  std::optional<QString> hoursBn;

  // From the answer's data object: "phone", "whatsapp", "hours_en", "hours_bn", each trimmed and absent
  // when missing, null or blank. Throws WireFieldTypeError for a value that is not a text.
  static SupportContact fromJson(const Json &data);

  // For "bn" the Bengali hours, else the English ones; for any other language the English hours.
  std::optional<QString> hoursFor(const QString &languageCode) const;

  // All four absent.
  bool isEmpty() const { return !phone && !whatsapp && !hoursEn && !hoursBn; }
  bool operator==(const SupportContact &) const = default;
};

}  // namespace tavro
