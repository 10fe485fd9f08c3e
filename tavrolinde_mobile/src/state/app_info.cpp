/*
 * Turns the raw version text of the process into an AppInfo and a printable label. readAppInfo
 * gathers the texts and leaves the splitting to appInfoFromVersionText, whose result
 * appInfoProvider hands out. Fields that cannot be filled keep the word "unknown", which
 * knownVersion and appVersionLabel treat as absent.
 */
#include "tavrolinde_mobile/src/state/app_info.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace tavro {

std::optional<QString> AppInfo::knownVersion() const {
  if (version.isEmpty() || version == QLatin1String("unknown")) return std::nullopt;
  return version;
}

QString appVersionLabel(const AppInfo &info) {
  const std::optional<QString> version = info.knownVersion();
  if (!version) return QStringLiteral("—");
  if (info.buildNumber.isEmpty() || info.buildNumber == QLatin1String("unknown")) return *version;
  return QStringLiteral("%1 (%2)").arg(*version, info.buildNumber);
}

AppInfo appInfoFromVersionText(const QString &versionText, const QString &fallbackBuildNumber) {
  AppInfo info;
  const QString text = versionText.trimmed();
  if (text.isEmpty()) return info;
  const qsizetype plus = text.indexOf(QLatin1Char('+'));
  const QString version = plus < 0 ? text : text.left(plus).trimmed();
  // For "1.0.11+42" plus is 6, so the build is "42"; a plus sign, even with nothing after it,
  // rules out the fallback.
  const QString build = plus < 0 ? fallbackBuildNumber.trimmed() : text.mid(plus + 1).trimmed();
  // A text such as "+42" has no version, so its build number is dropped too and both fields stay
  // "unknown".
  if (version.isEmpty()) return info;
  info.version = version;
  if (!build.isEmpty()) info.buildNumber = build;
  return info;
}

AppInfo readAppInfo() {
  QString text = QCoreApplication::applicationVersion();
#ifdef TAVRO_VERSION
  if (text.trimmed().isEmpty()) text = QStringLiteral(TAVRO_VERSION);
#endif
  QString build;
#ifdef TAVRO_BUILD_NUMBER
  build = QStringLiteral(TAVRO_BUILD_NUMBER);
#endif
  return appInfoFromVersionText(text, build);
}

const FutureProvider<AppInfo> appInfoProvider{QStringLiteral("appInfoProvider"),
                                              [](Ref) -> QCoro::Task<AppInfo> { co_return readAppInfo(); }};

std::optional<QString> detectOsVersion() {
  const QString text = cutToUtf16Length(QSysInfo::prettyProductName().trimmed(), 64);
  if (text.isEmpty()) return std::nullopt;
  return text;
}

QString detectPlatform() { return QStringLiteral("windows"); }

}  // namespace tavro
