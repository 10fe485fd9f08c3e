// The program's self-update: a service that checks the update feed, downloads a newer build and reports
// what happens as a stream of events. This machine has no updater the program can drive, so the service
// made here says it is not supported and does nothing; callers then hide the update row and keep the update
// state idle. Tests use FakeAutoUpdateService (tests/support/fake_auto_update.h).
#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

// How a manual check ended.
enum class UpdateCheckResult { upToDate, available, feedUnavailable, checkFailed, notSupported };

// One report of the updater.
struct UpdateEvent {
  enum class Kind {
    checkStarted,  // a check has begun
    available,     // the feed offers a newer version (version, release notes)
    downloaded,    // the newer version has been downloaded (version)
    installReady,  // the updater is about to quit the program to install
    error,         // a check or the updater failed (message)
  };
  Kind kind = Kind::checkStarted;
  QString version;
  std::optional<QString> releaseNotes;
  QString message;

  static UpdateEvent checkStarted() { return {Kind::checkStarted, {}, std::nullopt, {}}; }
  static UpdateEvent available(QString version, std::optional<QString> notes = std::nullopt) {
    return {Kind::available, std::move(version), std::move(notes), {}};
  }
  static UpdateEvent downloaded(QString version) { return {Kind::downloaded, std::move(version), std::nullopt, {}}; }
  static UpdateEvent installReady() { return {Kind::installReady, {}, std::nullopt, {}}; }
  static UpdateEvent error(QString message) { return {Kind::error, {}, std::nullopt, std::move(message)}; }

  bool operator==(const UpdateEvent &) const = default;
};

class AutoUpdateService : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Whether this platform can update itself. When false nothing else need be called.
  virtual bool isSupported() const = 0;
  // Points the updater at the feed of `channel` and starts its schedule; later calls do nothing.
  virtual QCoro::Task<void> init(QString channel) = 0;
  // A check the user asked for, answered once the updater has a definite result.
  virtual QCoro::Task<UpdateCheckResult> checkNow() = 0;
  // Stops reporting events; final.
  virtual void dispose() = 0;

 signals:
  // Every report, delivered on a later turn of the event loop and in order.
  void updateEvent(const tavro::UpdateEvent &event);

 protected:
  // Emits `event` on a later turn, unless the service has been disposed by then.
  void publish(UpdateEvent event);
  bool disposed_ = false;
};

// The service of a platform without an updater.
class UnsupportedAutoUpdateService final : public AutoUpdateService {
  Q_OBJECT
 public:
  using AutoUpdateService::AutoUpdateService;
  bool isSupported() const override { return false; }
  QCoro::Task<void> init(QString channel) override;
  QCoro::Task<UpdateCheckResult> checkNow() override;
  void dispose() override { disposed_ = true; }
};

// The updater of this platform.
std::shared_ptr<AutoUpdateService> createAutoUpdateService();

// An updater message that means "nothing newer" rather than a failure ("up to date", "newest version", in
// any letter case).
bool isNoUpdateStatus(const QString &message);
// An updater message saying the program sits where it cannot write its update.
bool isUnwritableInstallLocation(const QString &message);

}  // namespace tavro
