// The brand colour preset of the shop's public website, picked among five and saved to the site
// configuration. Only an owner or admin sees it (for anyone else it takes no space and loads nothing); the
// app's own colours are a different setting.
#pragma once

#include <QList>

namespace tavro {

struct WebsiteBrandPreset {
  const char *slug;
  const char *en;
  const char *bn;
};
// "emerald-trust", "royal-blue", "terracotta", "midnight", "paper-white", in this order.
const QList<WebsiteBrandPreset> &websiteBrandPresets();

}  // namespace tavro
