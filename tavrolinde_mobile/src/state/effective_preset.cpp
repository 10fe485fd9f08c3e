#include "tavrolinde_mobile/src/state/effective_preset.h"

#include "tavrolinde_shared/src/tokens/preset.h"

namespace tavro {

QString presetSlugForVertical(BusinessVertical vertical) {
  switch (vertical) {
    case BusinessVertical::supermarket:
      return QStringLiteral("super-fresh");
    case BusinessVertical::gadget:
      return QStringLiteral("gadget-emerald");
    case BusinessVertical::motors:
      return QStringLiteral("zephorn-drive");
    case BusinessVertical::virarozi:
      break;
  }
  return QString::fromLatin1(kDefaultPresetSlug);
}

QString effectivePresetSlug(const QString &storedSlug, bool workspaceActive, BusinessVertical workspaceVertical,
                            BusinessVertical buildVertical) {
  if (!storedSlug.isEmpty()) return storedSlug;
  return presetSlugForVertical(workspaceActive ? workspaceVertical : buildVertical);
}

}  // namespace tavro
