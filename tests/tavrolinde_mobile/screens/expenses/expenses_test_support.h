// The expenses state and screens against real parts: a database file in a temporary folder (expenses,
// categories and the outbox), a loopback server for the API, fake time (9 June 2026, 06:00 UTC unless a
// test moves it), a signed-in owner of the shop "shop" (or another role, or nobody), a save dialog that
// records what it was handed, a date picker the test answers, and a temporary folder standing for the
// system's.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/expense_sheet_p.h"
#include "tavrolinde_mobile/src/screens/expenses/expenses_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/expense_categories.h"
#include "tavrolinde_mobile/src/state/expenses.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/painted_text_block.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/stepping_wait.h"
#include "tests/support/test_world.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>
#include <optional>

namespace tavro::expenses_test {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

inline LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}
inline LoopbackHttpResponse items(const Json &list) { return okData(Json{{"items", list}}); }
inline LoopbackHttpResponse refusal(int status, const char *code) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", "Refused"}}}});
}

inline qint64 utcMidnight(int year, int month, int day) { return QDateTime(QDate(year, month, day), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch(); }

inline Json serverExpense(const char *id, const char *category, qint64 amount, qint64 spentAt) {
  return Json{{"id", id}, {"category", category}, {"amount_minor", amount}, {"spent_at", spentAt}};
}

struct RigOptions {
  std::optional<QString> role = QStringLiteral("owner");  // none: nobody signed in
  bool online = true;
  std::optional<BusinessVertical> vertical{};  // none: the workspace's own (a pharmacy)
};

class ExpensesRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit ExpensesRig(RigOptions options = {}) : ScreenRig(60) {
    registerBundledFonts();
    clock.setNow(QDateTime(QDate(2026, 6, 9), QTime(6, 0), Qt::UTC));
    savedTmp_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", systemTemp.path().toUtf8());
    // Exports are saved in the documents folder of this home.
    savedHome_ = qgetenv("HOME");
    qputenv("HOME", systemTemp.path().toUtf8());
    dialogs = std::make_shared<test::FakeMediaDialogs>();
    std::vector<Override> overrides{
        overrideWithValue(mediaDialogsProvider, std::shared_ptr<MediaDialogs>(dialogs))};
    if (options.vertical) overrides.push_back(overrideWithValue(businessTypeProvider, *options.vertical));
    if (!options.online) overrides.push_back(overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()));
    makeContainer(std::move(overrides));
    Workspace shop{QStringLiteral("shop"), server.origin()};
    shop.name = QStringLiteral("Shapla Pharmacy");
    test::activateWorkspace(*container, shop);
    if (options.role) {
      AuthUser user;
      user.id = QStringLiteral("usr_1");
      user.email = QStringLiteral("owner@example.com");
      user.role = *options.role;
      container->notifier(authNotifierProvider).setAuthState(Authenticated{*container->notifier(workspacesProvider).active(), user});
    }
    server.route(QStringLiteral("GET"), QStringLiteral("/api/expenses"), items(Json::array()));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/expense-categories"), items(Json::array()));
    Route route;
    route.pattern = QStringLiteral("/home/expenses");
    route.name = route.pattern;
    router = std::make_unique<Router>(*container, std::vector<Route>{route}, RouteRedirect{});
    router->go(route.pattern);
    savedPicker_ = expenseDatePicker();
    expenseDatePicker() = [this](QWidget *, QDate initial, QDate first, QDate last) -> QCoro::Task<std::optional<QDate>> {
      pickerAsked.append({initial, first, last});
      co_return nextPick;
    };
  }
  ~ExpensesRig() {
    closeWindow();
    expenseDatePicker() = savedPicker_;
    router.reset();
    container.reset();
    qputenv("TMPDIR", savedTmp_);
    qputenv("HOME", savedHome_);
  }

  ExpensesScreen *openScreen(QSize size = {900, 760}, bool bengali = false, Brightness brightness = Brightness::light) {
    return show([&](QWidget *parent) { return new ExpensesScreen(*container, router.get(), parent); }, size, bengali, brightness);
  }

  ExpensesActionsController &actions() { return *container->read(expensesActionsControllerProvider); }
  // An expense stored through the controller, as the sheet stores it.
  QString addExpense(const char *category, qint64 amount, qint64 spentAt, const char *method = "cash",
                     std::optional<QString> description = std::nullopt) {
    return *actions().create(ExpenseInput{QString::fromLatin1(category), amount, spentAt, QString::fromLatin1(method),
                                          std::move(description)});
  }
  ExpensesView view(const ExpensesFilter &filter) { return test::awaitTask(container->future(expensesViewProvider(filter))); }

  // The shop's outbox rows of a kind: local id and payload, oldest first.
  QList<std::pair<QString, Json>> outbox(const char *kind) const {
    QList<std::pair<QString, Json>> rows;
    for (const SqlRow &row : database->connection().query(
             QStringLiteral("SELECT local_id, payload_json FROM outbox WHERE kind = ? ORDER BY id"), QString::fromLatin1(kind))) {
      rows.append({row.at(0).asText(), Json::parse(row.at(1).asText().toStdString())});
    }
    return rows;
  }

  bool settleStepping(const std::function<bool()> &done) {
    return test::settleStepping([this](const std::function<bool()> &until, int ms) { return settleUntil(until, ms); },
                                [this] { timers.advance(std::chrono::milliseconds(500)); }, done);
  }
  void press(const QString &name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *button = visible<QAbstractButton>(name);
    if (!button) throw std::runtime_error("no button " + name.toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
  }
  bool shows(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return visible(name) != nullptr;
  }
  bool enabled(const QString &name) const {
    auto *button = visible<QAbstractButton>(name);
    return button && button->isEnabled();
  }
  QString textOf(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto *label = visible<QLabel>(name)) return label->text();
    if (auto *block = visible<PaintedTextBlock>(name)) return block->lineText(0);
    if (auto *button = visible<QAbstractButton>(name)) return button->text();
    if (auto *edit = visible<QLineEdit>(name)) return edit->text();
    return QStringLiteral("<none>");
  }
  // The ids of the tiles that show, in order.
  QStringList tileIds() const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList ids;
    for (QWidget *tile : visibleNamed<QWidget>(QStringLiteral("expense-tile-"))) {
      ids.append(tile->objectName().mid(QStringLiteral("expense-tile-").size()));
    }
    return ids;
  }
  // Waits until the screen's range has loaded and the list shows what it loaded: its rows, the empty state or
  // the failure. A change that is still on its way (a dialog's answer, a write before the reload) is not
  // seen here: wait for what it changes first.
  [[nodiscard]] bool waitLoaded() {
    return settleStepping([&] {
      const auto *screen = visible<ExpensesScreen>(QStringLiteral("expenses-screen"));
      if (!screen) return false;
      const AsyncValue<ExpensesView> value = container->read(expensesViewProvider(screen->filter()));
      if (value.isLoading()) return false;
      if (value.hasError()) return shows(QStringLiteral("expenses-error"));
      if (!value.hasValue()) return false;
      const qsizetype rows = value.value().items.size();
      return rows == 0 ? shows(QStringLiteral("expenses-empty")) : tileIds().size() == rows;
    });
  }

  QTemporaryDir systemTemp;
  std::shared_ptr<test::FakeMediaDialogs> dialogs;
  std::unique_ptr<Router> router;
  std::optional<QDate> nextPick;
  QList<std::tuple<QDate, QDate, QDate>> pickerAsked;

 private:
  QByteArray savedTmp_;
  QByteArray savedHome_;
  ExpenseDatePicker savedPicker_;
};

}  // namespace tavro::expenses_test
