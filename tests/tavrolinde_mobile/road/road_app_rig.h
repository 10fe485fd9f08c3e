// The whole application in a window against the local API stand-in, for the road's fault and load tests:
// a data folder of its own (the database and the encrypted store live there, so a second rig on the same
// folder is the program started again on the same device), driven by the road's steps
// (tests/support/road/road_steps.h).
#pragma once

#include "platform/secret_key_provider.h"
#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/app/router_view.h"
#include "tavrolinde_mobile/src/app/tavrolinde_app.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/platform_status.h"
#include "tavrolinde_mobile/src/net/version_policy.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/pos/pos_checkout.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include "tests/support/event_loop.h"
#include "tests/support/road/road_steps.h"

#include <QDir>
#include <QLineEdit>
#include <QMainWindow>

#include <memory>
#include <optional>

// A road step that did not go through stops the test with what the driver saw.
#define ROAD_RIG_STEP(step)                                       \
  do {                                                            \
    const ::tavro::road::StepResult road_rig_result = (step);     \
    ASSERT_TRUE(road_rig_result.ok()) << road_rig_result.message(); \
  } while (false)

namespace tavro::road_rig {

// The payment sheet of the program in `container` answers cash of the amount due, as the cashier confirms it:
// the rest of the checkout is the pay bar's own.
inline void payInCashOfTheAmountDue(ProviderContainer &container) {
  container.set(posPaymentSheetProvider, [](QWidget *, ProviderContainer &c) -> QCoro::Task<std::optional<PosPaymentResult>> {
    Payment cash;
    cash.kind = PaymentKind::cash;
    cash.amount = c.read(posCartProvider).total();
    PosPaymentResult result;
    result.payments = {cash};
    co_return result;
  });
}

// Not on the test world: a second rig on the same folder is the program started again, so the database and
// the store live in the folder the test gives, and the road runs on the system's clock and timers.
class RoadAppRig {
 public:
  // `folder` holds the database, the store and the store's key, as one device keeps them across restarts
  // (a process of the tests has a home of its own, so the platform's key would be new in each);
  // `origin` is the stand-in's (every workspace talks to it).
  RoadAppRig(const QString &folder, const QString &origin)
      : store_(std::make_shared<SecureStore>(
            QDir(folder).filePath(QStringLiteral("store")),
            std::make_unique<KeyFileSecretKeyProvider>(QDir(folder).filePath(QStringLiteral("keys/master.key"))))) {
    qputenv("TAVRO_API_ORIGIN", origin.toUtf8());
    container_ = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(secureStoreProvider, store_),
        overrideWithValue(appDatabasePathProvider, QDir(folder).filePath(QStringLiteral("pos.sqlite3"))),
        overrideWithValue(versionPolicyProvider, VersionPolicy{}),
        overrideWithValue(platformStatusProvider, std::optional<PlatformStatus>())});
  }
  ~RoadAppRig() {
    delete app_;
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    container_.reset();
    qunsetenv("TAVRO_API_ORIGIN");
  }

  void start() {
    window_ = std::make_unique<QMainWindow>();
    applyThemeTo(window_.get(), buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    app_ = new TavrolindeApp(*container_, window_.get(), QString(), window_.get());
    window_->setCentralWidget(app_);
    window_->resize(1280, 800);
    window_->show();
    settle();
  }

  // The road's steps on this application.
  road::RoadDriver road(int timeoutMs = 15000) const { return road::RoadDriver(*app_, *container_, timeoutMs); }
  static void settle(int ms = 20) { road::RoadDriver::settle(ms); }
  static bool waitFor(const std::function<bool()> &done, int timeoutMs = 15000) {
    return test::processEventsUntil(done, timeoutMs);
  }
  template <class T = QWidget>
  T *find(const QString &name) const {
    return qobject_cast<T *>(road().find(name));
  }
  template <class T = QWidget>
  T *find(const char *name) const {
    return find<T>(QString::fromLatin1(name));
  }

  Router &router() const { return app_->router(); }
  bool atHome() const { return router().location().startsWith(QLatin1String("/home")); }
  ProviderContainer &container() { return *container_; }
  QMainWindow *window() const { return window_.get(); }
  Cart cart() { return container_->read(posCartProvider); }
  std::shared_ptr<AppDatabase> database() { return readyAppDatabase(container_->read(appDatabaseProvider)); }
  qint64 count(const QString &sql) const { return road().count(sql); }

  // The counter through its step, and its search field (null when the step did not go through, with why in
  // `failure`).
  QLineEdit *openCounter(QString *failure = nullptr) {
    if (const road::StepResult opened = road().openCounter(); !opened) {
      if (failure) *failure = opened.error();
      return nullptr;
    }
    return find<QLineEdit>("pos-search");
  }

 private:
  std::shared_ptr<SecureStore> store_;
  std::unique_ptr<ProviderContainer> container_;
  std::unique_ptr<QMainWindow> window_;
  TavrolindeApp *app_ = nullptr;
};

}  // namespace tavro::road_rig
