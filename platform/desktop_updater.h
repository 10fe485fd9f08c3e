// The desktop updater library as the update service drives it: it is pointed at an appcast feed, checks on
// its own schedule or when asked (in the background, or in the foreground with its own window), downloads a
// newer build and verifies it against the update-signature key the Windows runner holds, installs it when
// the program quits, and tells its listeners what happens. No such library is linked into this build; the
// tests drive the service with a fake one.
#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// One entry of the feed.
struct AppcastItem {
  std::optional<QString> displayVersion;
  std::optional<QString> version;
  // HTML release notes.
  std::optional<QString> description;
};

// The six kinds of report of the library.
class DesktopUpdaterListener {
 public:
  virtual ~DesktopUpdaterListener() = default;
  virtual void onUpdaterError(const std::optional<QString> &message) = 0;
  virtual void onCheckingForUpdate() = 0;
  virtual void onUpdateAvailable(const AppcastItem &item) = 0;
  // `error` says why, when the library had a reason.
  virtual void onUpdateNotAvailable(const std::optional<QString> &error) = 0;
  virtual void onUpdateDownloaded(const AppcastItem &item) = 0;
  virtual void onBeforeQuitForUpdate() = 0;
};

class DesktopUpdaterLibrary {
 public:
  virtual ~DesktopUpdaterLibrary() = default;
  virtual void setFeedUrl(const QString &url) = 0;
  virtual void setScheduledCheckInterval(int seconds) = 0;
  // Asks for a check; its outcome comes as reports. Throws when the request itself fails.
  virtual QCoro::Task<void> checkForUpdates(bool inBackground) = 0;
  virtual void addListener(DesktopUpdaterListener *listener) = 0;
  virtual void removeListener(DesktopUpdaterListener *listener) = 0;
};

}  // namespace tavro
