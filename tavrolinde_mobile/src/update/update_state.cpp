#include "tavrolinde_mobile/src/update/update_state.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"

#include <QRegularExpression>
#include <QStringList>

#include <utility>

namespace tavro {

const Provider<std::shared_ptr<AutoUpdateService>> autoUpdateProvider{
    QStringLiteral("autoUpdateProvider"), [](Ref &ref) {
      std::shared_ptr<AutoUpdateService> service = createAutoUpdateService();
      ref.onDispose([service] { service->dispose(); });
      return service;
    }};

std::optional<QString> sanitizeReleaseNotes(const std::optional<QString> &html) {
  if (!html) return std::nullopt;
  static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression blockEnd(QStringLiteral("</(p|div|li|h[1-6])>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression itemStart(QStringLiteral("<li[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression anyTag(QStringLiteral("<[^>]+>"));
  static const QRegularExpression blankRun(QStringLiteral("[ \\t]+"));
  QString text = *html;
  text.replace(lineBreak, QStringLiteral("\n"));
  text.replace(blockEnd, QStringLiteral("\n"));
  text.replace(itemStart, QStringLiteral("• "));
  text.remove(anyTag);
  // One after the other, in this order (so "&amp;lt;" ends as "<"); the notes are shown as plain text, so
  // nothing decoded here can become markup.
  static const std::pair<const char *, const char *> entities[] = {
      {"&nbsp;", " "}, {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}};
  for (const auto &[entity, plain] : entities) text.replace(QLatin1String(entity), QLatin1String(plain));
  QStringList lines;
  for (QString line : text.split(QLatin1Char('\n'))) {
    line = line.replace(blankRun, QStringLiteral(" ")).trimmed();
    if (!line.isEmpty()) lines.append(line);
  }
  if (lines.isEmpty()) return std::nullopt;
  return lines.join(QLatin1Char('\n'));
}

UpdateUiState reduceUpdateEvent(const UpdateUiState &state, const UpdateEvent &event, const QDateTime &now) {
  UpdateUiState next = state;
  switch (event.kind) {
    case UpdateEvent::Kind::checkStarted:
      next.phase = UpdatePhase::checking;
      return next;
    case UpdateEvent::Kind::available:
      // A fresh offer: nothing of an older one is kept.
      return UpdateUiState{UpdatePhase::available, event.version, sanitizeReleaseNotes(event.releaseNotes), now};
    case UpdateEvent::Kind::downloaded:
      next.phase = UpdatePhase::readyToInstall;
      next.version = event.version;
      next.lastCheckedAt = now;
      return next;
    case UpdateEvent::Kind::installReady:
      next.phase = UpdatePhase::readyToInstall;
      next.lastCheckedAt = now;
      return next;
    case UpdateEvent::Kind::error:
      next.lastCheckedAt = now;
      next.phase = isNoUpdateStatus(event.message)             ? UpdatePhase::upToDate
                   : isUnwritableInstallLocation(event.message) ? UpdatePhase::cannotSelfUpdate
                                                                : UpdatePhase::failed;
      return next;
  }
  return next;
}

namespace {

QDateTime updateNow(Clock *clock) { return clock->nowUtc().toLocalTime(); }

}  // namespace

UpdateUiNotifier::UpdateUiNotifier(const std::shared_ptr<AutoUpdateService> &service, Clock *clock)
    : StateNotifier(UpdateUiState{}), clock_(clock) {
  if (!service || !service->isSupported()) return;
  events_ = QObject::connect(service.get(), &AutoUpdateService::updateEvent, [this](const UpdateEvent &event) {
    if (mounted()) setState(reduceUpdateEvent(state(), event, updateNow(clock_)));
  });
}

UpdateUiNotifier::~UpdateUiNotifier() { QObject::disconnect(events_); }

void UpdateUiNotifier::markChecking() {
  UpdateUiState next = state();
  next.phase = UpdatePhase::checking;
  setState(next);
}

void UpdateUiNotifier::settle(UpdateCheckResult result) {
  if (state().phase != UpdatePhase::checking) return;
  UpdateUiState next = state();
  switch (result) {
    case UpdateCheckResult::upToDate:
      next.phase = UpdatePhase::upToDate;
      break;
    case UpdateCheckResult::feedUnavailable:
      next.phase = UpdatePhase::noFeed;
      break;
    case UpdateCheckResult::checkFailed:
      next.phase = UpdatePhase::failed;
      break;
    case UpdateCheckResult::available:
    case UpdateCheckResult::notSupported:
      return;  // the events carry the details
  }
  next.lastCheckedAt = updateNow(clock_);
  setState(next);
}

const StateNotifierProvider<UpdateUiNotifier> updateUiStateProvider{
    QStringLiteral("updateUiStateProvider"), [](Ref &ref) {
      return std::make_shared<UpdateUiNotifier>(ref.watch(autoUpdateProvider), ref.watch(clockProvider));
    }};

AvailableUpdateNotifier::AvailableUpdateNotifier(const std::shared_ptr<AutoUpdateService> &service)
    : StateNotifier(std::nullopt) {
  if (!service || !service->isSupported()) return;
  events_ = QObject::connect(service.get(), &AutoUpdateService::updateEvent, [this](const UpdateEvent &event) {
    if (!mounted()) return;
    switch (event.kind) {
      case UpdateEvent::Kind::available:
      case UpdateEvent::Kind::downloaded:
        setState(event.version);
        break;
      case UpdateEvent::Kind::error:
        setState(std::nullopt);
        break;
      default:
        break;
    }
  });
}

AvailableUpdateNotifier::~AvailableUpdateNotifier() { QObject::disconnect(events_); }

const StateNotifierProvider<AvailableUpdateNotifier> availableUpdateProvider{
    QStringLiteral("availableUpdateProvider"),
    [](Ref &ref) { return std::make_shared<AvailableUpdateNotifier>(ref.watch(autoUpdateProvider)); }};

QCoro::Task<UpdateCheckResult> startManualUpdateCheck(ProviderContainer &container) {
  const std::shared_ptr<AutoUpdateService> service = container.read(autoUpdateProvider);
  if (!service->isSupported()) co_return UpdateCheckResult::notSupported;
  // Held across the waits, so that it can be asked whether it is still current when the result comes.
  const auto ui = std::static_pointer_cast<UpdateUiNotifier>(container.notifier(updateUiStateProvider).shared_from_this());
  ui->markChecking();
  UpdateCheckResult result = UpdateCheckResult::checkFailed;
  try {
    co_await service->init(QStringLiteral("stable"));
    result = co_await service->checkNow();
  } catch (...) {
    result = UpdateCheckResult::checkFailed;
  }
  if (ui->mounted()) ui->settle(result);
  co_return result;
}

std::optional<QString> lastCheckedLabel(const std::optional<QDateTime> &lastChecked, const QDateTime &now, bool bn) {
  if (!lastChecked) return std::nullopt;
  const qint64 seconds = lastChecked->secsTo(now);
  if (seconds < 60) return bn ? QStringLiteral("এইমাত্র যাচাই করা হয়েছে") : QStringLiteral("Checked just now");
  qint64 count = seconds / 60;
  const char *unit = "m";
  QString bnUnit = QStringLiteral(" মিনিট আগে যাচাই করা হয়েছে");
  if (seconds >= 86400) {
    count = seconds / 86400;
    unit = "d";
    bnUnit = QStringLiteral(" দিন আগে যাচাই করা হয়েছে");
  } else if (seconds >= 3600) {
    count = seconds / 3600;
    unit = "h";
    bnUnit = QStringLiteral(" ঘণ্টা আগে যাচাই করা হয়েছে");
  }
  if (bn) return toBnDigits(QString::number(count)) + bnUnit;
  return QStringLiteral("Checked %1%2 ago").arg(count).arg(QLatin1String(unit));
}

}  // namespace tavro
