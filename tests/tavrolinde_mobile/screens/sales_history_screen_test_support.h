// The sales list against a loopback server answering "/api/sales", with the fake clock and timers, in a
// themed window offscreen.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/sales_history_screen/sales_history_screen.h"
#include "tavrolinde_mobile/src/state/app_services.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_http_server.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMainWindow>
#include <QTemporaryDir>

#include <memory>

namespace tavro::sales_history_screen_test {

using Json = nlohmann::ordered_json;

// Noon, local time, so that "today" and "yesterday" never straddle a midnight.
inline QDateTime rigNoon() { return QDateTime(QDate(2025, 1, 15), QTime(12, 0)); }

inline Json saleJson(const QString &id, qint64 total, const char *status = "completed", qint64 hoursAgo = 1) {
  Json sale = Json::object();
  sale["id"] = id.toStdString();
  sale["sale_no"] = ("S-" + id.mid(4)).toStdString();
  sale["total_minor"] = total;
  sale["status"] = status;
  sale["created_at"] = rigNoon().addSecs(-hoursAgo * 3600).toSecsSinceEpoch();
  sale["primary_payment_method"] = "cash";
  return sale;
}

inline Json pageJson(const std::vector<Json> &sales, std::optional<const char *> cursor = std::nullopt) {
  Json data = Json::object();
  Json items = Json::array();
  for (const Json &sale : sales) items.push_back(sale);
  data["items"] = items;
  if (cursor) data["next_cursor"] = *cursor;
  data["has_more"] = cursor.has_value();
  return data;
}

class SalesHistoryRig {
 public:
  SalesHistoryRig() {
    registerBundledFonts();
    clock.setNow(rigNoon());
    store_ = std::make_shared<SecureStore>(folder_.path());
    ApiClient::Config config;
    config.workerUrl = server.origin();
    config.slug = QStringLiteral("shop");
    config.store = store_;
    config.timers = &timers;
    auto client = std::make_shared<ApiClient>(std::move(config));
    container = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
        overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers)),
        overrideWithValue(apiClientProvider, client),
    });
  }
  ~SalesHistoryRig() {
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    container.reset();
  }

  void answer(const Json &page) { server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales"), test::LoopbackHttpResponse::json(200, page)); }

  SalesHistoryScreen *open(QSize size = {900, 760}, bool bengali = false, Brightness brightness = Brightness::light) {
    window_ = std::make_unique<QMainWindow>();
    applyThemeTo(window_.get(), buildTheme(presetBySlug(QStringLiteral("emerald-trust")), brightness));
    window_->setLocale(bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
    window_->resize(size);
    screen = new SalesHistoryScreen(*container, nullptr, window_.get());
    window_->setCentralWidget(screen);
    window_->show();
    settle();
    return screen;
  }
  QMainWindow *window() const { return window_.get(); }

  // The requests to the sales list so far.
  QList<test::LoopbackHttpRequest> listRequests() const {
    QList<test::LoopbackHttpRequest> found;
    for (const auto &request : server.requests()) {
      if (request.path == QLatin1String("/api/sales")) found.append(request);
    }
    return found;
  }
  bool settleUntil(const std::function<bool()> &done, int ms = 5000) { return test::processEventsUntil(done, ms); }
  void settle(int ms = 80) { test::processEventsUntil([] { return false; }, ms); }

  template <class W = QWidget>
  W *find(const QString &name) const {
    return window_ ? window_->findChild<W *>(name) : nullptr;
  }
  // Visible widgets only: rows being replaced linger until deleted.
  template <class W = QWidget>
  QList<W *> visibleNamed(const QString &prefix) const {
    QList<W *> found;
    if (!window_) return found;
    for (W *widget : window_->findChildren<W *>()) {
      if (widget->objectName().startsWith(prefix) && widget->isVisibleTo(window_.get())) found.append(widget);
    }
    return found;
  }

  // Never freed: a request still waiting on a time-out timer when the rig goes keeps pointing at them.
  test::FakeClock &clock = *new test::FakeClock;
  test::FakeTimerFactory &timers = *new test::FakeTimerFactory(clock);
  test::LoopbackHttpServer server;
  std::unique_ptr<ProviderContainer> container;
  SalesHistoryScreen *screen = nullptr;

 private:
  QTemporaryDir folder_;
  std::shared_ptr<SecureStore> store_;
  std::unique_ptr<QMainWindow> window_;
};

}  // namespace tavro::sales_history_screen_test
