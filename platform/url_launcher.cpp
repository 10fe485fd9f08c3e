/*
 * Hands a URL to the desktop only if isLaunchableUrl accepts it: http and https need a host, tel
 * and tg do not, other schemes are refused.
 */
#include "platform/url_launcher.h"

#include <QDesktopServices>

namespace tavro {

bool isLaunchableUrl(const QUrl &url) {
  if (!url.isValid() || url.isRelative()) return false;
  const QString scheme = url.scheme();
  if (scheme == QLatin1String("https") || scheme == QLatin1String("http")) return !url.host().isEmpty();
  return scheme == QLatin1String("tel") || scheme == QLatin1String("tg");
}

bool DesktopUrlLauncher::launch(const QUrl &url) {
  return isLaunchableUrl(url) && QDesktopServices::openUrl(url);
}

}  // namespace tavro
