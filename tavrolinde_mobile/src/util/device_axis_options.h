// The distinct colour, storage and RAM choices of a product's catalogue variants.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QStringList>

namespace tavro {

struct DeviceAxisOptions {
  // Each in first-seen order, without case-insensitive duplicates (the first spelling stays).
  QStringList colors;
  QStringList storages;
  QStringList rams;

  // The catalogue's variant list: each object's "option1_label"/"option1_value" to "option3_…" slots. A slot's
  // axis comes from its label, lower-cased: "color"/"colour" → colour, else "storage", "rom", "ssd" or "hdd" →
  // storage, else "ram" → RAM (all by substring); another label puts the value nowhere; an empty or missing
  // label falls back by slot (1 colour, 2 storage, 3 RAM). Anything but a list gives the empty value.
  static DeviceAxisOptions fromVariants(const Json &variants);

  bool operator==(const DeviceAxisOptions &other) const = default;
};

}  // namespace tavro
