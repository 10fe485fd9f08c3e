/*
 * Supplies an update service that does nothing and reports checks as unsupported, plus tests that
 * sort updater messages by their wording, ignoring case.
 */
#include "platform/auto_update.h"

#include <QTimer>

namespace tavro {

void AutoUpdateService::publish(UpdateEvent event) {
  // The zero timer emits from the event loop, after the caller has returned. Destroying the
  // service cancels it, and disposed_ is tested at delivery.
  QTimer::singleShot(0, this, [this, event = std::move(event)] {
    if (!disposed_) emit updateEvent(event);
  });
}

QCoro::Task<void> UnsupportedAutoUpdateService::init(QString) { co_return; }

QCoro::Task<UpdateCheckResult> UnsupportedAutoUpdateService::checkNow() { co_return UpdateCheckResult::notSupported; }

std::shared_ptr<AutoUpdateService> createAutoUpdateService() {
  return std::make_shared<UnsupportedAutoUpdateService>();
}

bool isNoUpdateStatus(const QString &message) {
  const QString lower = message.toLower();
  return lower.contains(QLatin1String("up to date")) || lower.contains(QLatin1String("newest version"));
}

bool isUnwritableInstallLocation(const QString &message) {
  return message.toLower().contains(QLatin1String("read-only or a temporary location"));
}

}  // namespace tavro
