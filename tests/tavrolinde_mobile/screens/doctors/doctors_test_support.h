// The doctor screens in a themed window offscreen over the test world: its loopback server for the pharmacy
// "shop" (or signed out), its fake time, a router that records where the screens send the user, and the
// server's requests to the doctor paths at hand.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/doctors/doctor_form_screen_p.h"
#include "tavrolinde_mobile/src/screens/doctors/doctor_sales_report_screen_p.h"
#include "tavrolinde_mobile/src/screens/doctors/doctors_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tavro::doctors_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// Wraps a payload in the success envelope. The status is fixed at 200, so an answer that fails
// goes through refusal() instead.
inline LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

// The HTTP status and the error code are given apart, so a test can pair any status with any code
// in the body.
inline LoopbackHttpResponse refusal(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// A doctor without a specialty has no "specialty" key at all, rather than one set to null. The
// archived flag turns into the status text, "archived" or "active".
inline Json doctorJson(const char *id, const char *name, const char *specialty = nullptr, bool archived = false) {
  Json doctor{{"id", id}, {"name", name}, {"status", archived ? "archived" : "active"}};
  if (specialty) doctor["specialty"] = specialty;
  return doctor;
}

// For an empty directory pass Json::array(): a default Json is null, and "items" would then be
// null instead of an empty list.
inline LoopbackHttpResponse listOf(const Json &items) { return okData(Json{{"items", items}}); }

// The constructor builds the world in order: clock, client, container, router. A test then opens
// one screen with an open method, drives it with press() or pickDate(), and reads the outcome from
// textOf(), emptyState(), requests() or the router.
class DoctorsRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit DoctorsRig(bool signedIn = true) : ScreenRig(60) {
    registerBundledFonts();
    // 06:00 UTC is noon in Dhaka, so both calendars agree that today is 15 January 2025.
    clock.setNow(QDateTime(QDate(2025, 1, 15), QTime(6, 0), Qt::UTC));
    auto client = makeApiClient(QStringLiteral("shop"));
    BranchContext branch;
    branch.branchId = QStringLiteral("brn_dhanmondi");
    // Signed out means a null client in the provider, while the branch is set either way. The
    // container has to exist before the router below, which is built over it.
    makeContainer({
        overrideWithValue(apiClientProvider, signedIn ? client : std::shared_ptr<ApiClient>()),
        overrideWithValue(branchContextProvider, std::optional<BranchContext>(branch)),
    });
    std::vector<Route> routes;
    // These routes carry a pattern and a name but no page: the router tracks the location, and the
    // open methods build the screens. "new" and "report" would also fit the ":id" pattern, so the
    // fixed paths are listed ahead of it.
    for (const char *pattern : {"/home/doctors", "/home/doctors/new", "/home/doctors/report", "/home/doctors/:id"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
    // Starts at the directory, which is why openDirectory() does no navigation and the form and
    // the report are pushed on top of it.
    router->go(QStringLiteral("/home/doctors"));
  }
  // The window and the router go before the world: both hold its container.
  ~DoctorsRig() {
    // The screens hold a raw pointer to the router, so the window closes first. Leaving this to
    // the base destructors would be too late: TestWorld, the second base, is destroyed before
    // ScreenRig.
    closeWindow();
    router.reset();
  }

  DoctorsScreen *openDirectory(QSize size = {900, 760}, bool bengali = false, Brightness brightness = Brightness::light) {
    return show([&](QWidget *parent) { return new DoctorsScreen(*container, router.get(), parent); }, size, bengali, brightness);
  }
  // Without an id this opens the form for a new doctor. The push only sets the location, for
  // example "/home/doctors/d1" for the id "d1"; the screen gets its id through the constructor.
  DoctorFormScreen *openForm(std::optional<QString> id, bool bengali = false, Brightness brightness = Brightness::light) {
    router->push(id ? QStringLiteral("/home/doctors/") + *id : QStringLiteral("/home/doctors/new"));
    return show([&](QWidget *parent) { return new DoctorFormScreen(*container, router.get(), id, parent); }, {900, 760},
                bengali, brightness);
  }
  DoctorSalesReportScreen *openReport(bool bengali = false, Brightness brightness = Brightness::light) {
    router->push(QStringLiteral("/home/doctors/report"));
    return show([&](QWidget *parent) { return new DoctorSalesReportScreen(*container, router.get(), parent); }, {900, 760},
                bengali, brightness);
  }

  // The requests to a doctor path so far.
  QList<LoopbackHttpRequest> requests(const char *method, const char *path) const {
    return server.requestsTo(QString::fromLatin1(method), QString::fromLatin1(path));
  }
  // Settles until the server has seen `count` requests in all.
  bool waitForRequests(int count) {
    // The total covers every path since the server started, so after two earlier requests the next
    // one is awaited with 3. The further settle runs only once the count is reached, giving the
    // screen time to take in the answer; a wait that fails returns false at once.
    return settleUntil([&] { return server.requestCount() >= count; }) && (settle(40), true);
  }
  // The text of a label or line-capped label that shows.
  QString textOf(const QString &name) const {
    // A widget released with deleteLater() still exists until its deferred delete is delivered.
    // Flushing those first keeps a lookup by name from finding the label of a state that was just
    // replaced.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto *label = visible<QLabel>(name)) return label->text();
    if (auto *capped = visible<LineCappedLabel>(name)) return capped->text();
    // A marker rather than an empty string, so that a missing label can be told from a blank one.
    return QStringLiteral("<none>");
  }
  EmptyState *emptyState(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return visible<EmptyState>(name);
  }
  // Presses a button at once, without settling after it.
  void press(const QString &name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *button = visible<QAbstractButton>(name);
    // Throwing ends the test with the button's name in the message, where a null button would
    // crash in the click below.
    if (!button) throw std::runtime_error("no button " + name.toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Opens the date box `key`, picks `date` in the kit's calendar and confirms it.
  void pickDate(const QString &key, QDate date) {
    press(key);
    settleUntil([&] { return visible<QCalendarWidget>(QStringLiteral("date-filter-calendar")) != nullptr; });
    // Looked up afresh because the wait above may have run out without the calendar showing.
    auto *calendar = visible<QCalendarWidget>(QStringLiteral("date-filter-calendar"));
    if (!calendar) throw std::runtime_error("the calendar did not open");
    calendar->setSelectedDate(date);
    press(QStringLiteral("date-filter-ok"));
    // The box acts on the date after the calendar has closed, so wait for it to go and then settle
    // once more.
    settleUntil([&] { return visible<QCalendarWidget>(QStringLiteral("date-filter-calendar")) == nullptr; });
    settle(40);
  }

  // A pointer because the router can be built only after makeContainer() has run in the
  // constructor body.
  std::unique_ptr<Router> router;
};

}  // namespace tavro::doctors_test
