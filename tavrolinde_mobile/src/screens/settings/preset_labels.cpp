/*
 * Slugs are matched here by plain linear search: against brandPresets() to decide whether a stored
 * slug may stay pinned, and against a fixed two-language table to find a chip label.
 */
#include "tavrolinde_mobile/src/screens/settings/preset_labels.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

namespace tavro {

bool isBrandPresetSlug(const QString &slug) {
  for (const Preset &preset : brandPresets()) {
    if (preset.slug == slug) return true;
  }
  return false;
}

std::optional<QString> pinnedBrandSlug(const QString &storedSlug, const QString &brandDefaultSlug) {
  if (storedSlug.isEmpty() || storedSlug == brandDefaultSlug || !isBrandPresetSlug(storedSlug)) return std::nullopt;
  return storedSlug;
}

QString corePresetLabel(bool bengali, const Preset &preset) {
  struct Label {
    const char *slug;
    const char *en;
    const char *bn;
  };
  static const Label labels[] = {
      {"emerald-trust", "Emerald Trust", "এমেরাল্ড ট্রাস্ট"}, {"royal-blue", "Royal Blue", "রয়্যাল ব্লু"},
      {"terracotta", "Terracotta", "টেরাকোটা"},             {"midnight", "Midnight", "মিডনাইট"},
      {"paper-white", "Paper White", "পেপার হোয়াইট"},
  };
  for (const Label &label : labels) {
    if (preset.slug == QLatin1String(label.slug)) return QString::fromUtf8(bengali ? label.bn : label.en);
  }
  // A slug without a row in the table gets the preset's name whichever language was asked for, so
  // a Bengali label from here needs a row above.
  return preset.name;
}

}  // namespace tavro
