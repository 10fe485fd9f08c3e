// The whole application in a window against the local API stand-in, for the road's fault and load tests:
// a data folder of its own (the database and the encrypted store live there, so a second rig on the same
// folder is the program started again on the same device), the sign-in through the login screen, the
// counter and its shift prompt.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/app/router_view.h"
#include "tavrolinde_mobile/src/app/tavrolinde_app.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/platform_status.h"
#include "tavrolinde_mobile/src/net/version_policy.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/pos/open_shift_prompt.h"
#include "tavrolinde_mobile/src/state/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include "tests/support/event_loop.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include <memory>
#include <optional>

namespace tavro::road_rig {

class RoadAppRig {
 public:
  // `folder` holds the database and the store; `origin` is the stand-in's (every workspace talks to it).
  RoadAppRig(const QString &folder, const QString &origin)
      : folder_(folder),
        store_(std::make_shared<SecureStore>(QDir(folder).filePath(QStringLiteral("store")))) {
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

  void start(bool bengali = false) {
    window_ = std::make_unique<QMainWindow>();
    applyThemeTo(window_.get(), buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    if (bengali) window_->setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
    app_ = new TavrolindeApp(*container_, window_.get(), QString(), window_.get());
    window_->setCentralWidget(app_);
    window_->resize(1280, 800);
    window_->show();
    settle();
  }

  static void settle(int ms = 20) { test::processEventsUntil([] { return false; }, ms); }
  static bool waitFor(const std::function<bool()> &done, int timeoutMs = 15000) {
    return test::processEventsUntil(done, timeoutMs);
  }

  // The first shown widget of that name (a closed panel's widgets linger hidden until they are deleted).
  template <class T = QWidget>
  T *find(const QString &name) const {
    if (!window_) return nullptr;
    for (T *widget : window_->findChildren<T *>(name)) {
      if (widget->isVisible()) return widget;
    }
    return nullptr;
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
  qint64 count(const QString &sql) {
    const std::shared_ptr<AppDatabase> db = database();
    if (!db) return -1;
    return db->connection().queryOne(sql)->at(0).asInt();
  }

  // Through the login screen, as a cashier would; true once the home shell shows and the branch is bound.
  bool signIn(const QString &email, const QString &password, int timeoutMs = 30000) {
    router().go(QStringLiteral("/login"));
    settle();
    auto *emailField = find<QLineEdit>("login-email-field");
    auto *passwordField = find<QLineEdit>("login-password-field");
    auto *submit = find<QAbstractButton>("login-submit");
    if (!emailField || !passwordField || !submit) return false;
    emailField->setText(email);
    passwordField->setText(password);
    submit->click();
    if (!waitFor([&] { return atHome(); }, timeoutMs)) return false;
    return waitFor([&] {
      const std::optional<BranchContext> branch = container_->read(branchContextProvider);
      return branch && !branch->branchId.isEmpty();
    }, timeoutMs);
  }

  // The counter's search field, once the sell screen shows.
  QLineEdit *openCounter(int timeoutMs = 15000) {
    router().go(QStringLiteral("/home/pos"));
    QLineEdit *search = nullptr;
    waitFor([&] { return (search = find<QLineEdit>("pos-search")) != nullptr; }, timeoutMs);
    return search;
  }

  // Opens a shift through the counter's own prompt with that opening float; true once the prompt closed.
  bool openShift(const QString &openingFloat) {
    QLineEdit *search = find<QLineEdit>("pos-search");
    if (!search) return false;
    QCoro::Task<bool> prompt = showOpenShiftPrompt(search, *container_);
    QLineEdit *field = nullptr;
    if (!waitFor([&] { return (field = find<QLineEdit>("pos-open-shift-float-field")) != nullptr; })) return false;
    field->setText(openingFloat);
    auto *submit = find<QAbstractButton>("pos-open-shift-submit");
    if (!submit) return false;
    submit->click();
    return waitFor([&] { return find<QWidget>("pos-open-shift-prompt") == nullptr; });
  }

  // Types as a keyboard-wedge scanner does: a quick burst of keys ending in Enter.
  static void wedgeScan(QWidget *field, const QString &code) {
    for (const QChar c : code) QTest::keyClick(field, c.toLatin1());
    QTest::keyClick(field, Qt::Key_Return);
    settle();
  }

 private:
  QString folder_;
  std::shared_ptr<SecureStore> store_;
  std::unique_ptr<ProviderContainer> container_;
  std::unique_ptr<QMainWindow> window_;
  TavrolindeApp *app_ = nullptr;
};

}  // namespace tavro::road_rig
