// An updater (platform/auto_update.h) that supports updates and does what the test sets: it records the
// channels `init` was given, can fail `init` or `checkNow`, answers checks with a set result, and reports
// events as the real updater does (on a later turn of the event loop).
#pragma once

#include "platform/auto_update.h"

#include <QList>
#include <QStringList>

#include <stdexcept>

namespace tavro {

class FakeAutoUpdateService final : public AutoUpdateService {
  Q_OBJECT
 public:
  bool supported = true;
  bool failInit = false;
  bool failCheck = false;
  UpdateCheckResult checkResult = UpdateCheckResult::upToDate;
  // Reported while a check runs, before it answers.
  QList<UpdateEvent> eventsDuringCheck;

  QStringList initChannels;
  int checkCalls = 0;
  bool disposed() const { return disposed_; }

  bool isSupported() const override { return supported; }
  QCoro::Task<void> init(QString channel) override {
    initChannels.append(channel);
    if (failInit) throw std::runtime_error("updater could not be configured");
    co_return;
  }
  QCoro::Task<UpdateCheckResult> checkNow() override {
    ++checkCalls;
    if (failCheck) throw std::runtime_error("updater check failed");
    for (const UpdateEvent &event : eventsDuringCheck) publish(event);
    co_return checkResult;
  }
  void dispose() override { disposed_ = true; }

  // What the updater reports on its own (its schedule, a download finishing).
  void report(UpdateEvent event) { publish(std::move(event)); }
};

}  // namespace tavro
