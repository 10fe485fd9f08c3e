// The running build's identity: its version and build number for the crash log, the device binding of the
// sync engine and the about and diagnostics pages, plus the platform and operating-system labels that go
// with them.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

#include <optional>

namespace tavro {

struct AppInfo {
  // Both "unknown" when they cannot be read.
  QString version = QStringLiteral("unknown");
  QString buildNumber = QStringLiteral("unknown");

  // The version, or none when it is empty or "unknown" (readers treat both as absent).
  std::optional<QString> knownVersion() const;

  bool operator==(const AppInfo &) const = default;
};

// What the about and diagnostics pages show: "1.0.11 (42)", the version alone without a build number, or "—"
// while the version is unknown.
QString appVersionLabel(const AppInfo &info);

// Splits a version text such as "1.0.11+42" into version and build number. A text without "+" gives that
// version with `fallbackBuildNumber` (when empty: "unknown"); an empty text gives "unknown" for both.
AppInfo appInfoFromVersionText(const QString &versionText, const QString &fallbackBuildNumber = QString());

// The package information of this process: QCoreApplication::applicationVersion, else the version the build
// was configured with.
AppInfo readAppInfo();

// Computed once and kept for the run.
extern const FutureProvider<AppInfo> appInfoProvider;

// The operating system's own description of itself ("Windows 11 Version 23H2", "Debian GNU/Linux 12"), cut
// to 64 UTF-16 units; none when the system tells nothing.
std::optional<QString> detectOsVersion();

// The platform label this program reports about itself: "windows".
QString detectPlatform();

}  // namespace tavro
