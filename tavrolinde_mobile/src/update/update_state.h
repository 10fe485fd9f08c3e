// The updater as the interface shows it: the service of this platform, the phase of the update process
// (what the settings page's update row shows), the version waiting to be installed (what the sidebar's
// update pill shows) and the check the user starts by hand.
#pragma once

#include "platform/auto_update.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QDateTime>
#include <QMetaObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

// The updater of this platform, made on first read and disposed with its provider; kept for the run.
extern const Provider<std::shared_ptr<AutoUpdateService>> autoUpdateProvider;

enum class UpdatePhase { idle, checking, upToDate, available, readyToInstall, cannotSelfUpdate, noFeed, failed };

struct UpdateUiState {
  UpdatePhase phase = UpdatePhase::idle;
  std::optional<QString> version;
  std::optional<QString> releaseNotes;
  std::optional<QDateTime> lastCheckedAt;

  bool operator==(const UpdateUiState &) const = default;
};

// A feed item's HTML description as plain lines: line breaks for <br> and closing block tags, "• " for list
// items, other tags dropped, the common entities decoded, runs of spaces and tabs made one space, blank lines
// dropped; none when nothing is left.
std::optional<QString> sanitizeReleaseNotes(const std::optional<QString> &html);

// The state after the updater's `event` at `now`; an offer's notes pass through sanitizeReleaseNotes.
UpdateUiState reduceUpdateEvent(const UpdateUiState &state, const UpdateEvent &event, const QDateTime &now);

class UpdateUiNotifier final : public StateNotifier<UpdateUiState> {
 public:
  // Follows the events of a supported `service`; an unsupported one leaves the state idle.
  UpdateUiNotifier(const std::shared_ptr<AutoUpdateService> &service, Clock *clock);
  ~UpdateUiNotifier() override;

  void markChecking();
  // Applies a manual check's result, only while the phase is still `checking`: a phase an event set during
  // the check is kept.
  void settle(UpdateCheckResult result);

 private:
  Clock *clock_;
  QMetaObject::Connection events_;
};

extern const StateNotifierProvider<UpdateUiNotifier> updateUiStateProvider;

// The version of an update that is available or already downloaded; none after an updater error.
class AvailableUpdateNotifier final : public StateNotifier<std::optional<QString>> {
 public:
  explicit AvailableUpdateNotifier(const std::shared_ptr<AutoUpdateService> &service);
  ~AvailableUpdateNotifier() override;

 private:
  QMetaObject::Connection events_;
};

extern const StateNotifierProvider<AvailableUpdateNotifier> availableUpdateProvider;

// The update row's line under its phase: when the last check finished, in whole minutes, hours or days
// (rounded down), or none without a check. A time under a minute ago, or ahead of `now` (a clock set back),
// reads as just now. Bengali writes the count in Bengali digits.
std::optional<QString> lastCheckedLabel(const std::optional<QDateTime> &lastChecked, const QDateTime &now, bool bn);

// A check the user asked for, on the "stable" channel: `notSupported` at once where the platform cannot
// update itself; else the phase becomes `checking` until the result settles it. Any failure answers
// `checkFailed`.
QCoro::Task<UpdateCheckResult> startManualUpdateCheck(ProviderContainer &container);

}  // namespace tavro
