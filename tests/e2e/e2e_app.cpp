// A test-only application library for the runner's real process: the real application (its entry point and
// session, compiled in from the application's own source) plus a driver that, once the runner has started
// it, walks the road on the real widget tree through the widgets' object names, as a cashier would, and
// saves a picture of the screen after each step.
//
// Driven by the environment the end-to-end test gives the runner:
//   TAVRO_E2E_SHOTS     the folder for "<step>-<en|bn>.png"
//   TAVRO_E2E_LANG      "en" or "bn"
//   TAVRO_E2E_PRODUCTS  how many products the stand-in's pharmacy holds
//   TAVRO_API_ORIGIN    the stand-in's origin (read by the application itself)
// It reports "e2e step <name>" per step and ends with "e2e done" or "e2e failed: <why>", then closes the
// window, which ends the runner.
#include "tavrolinde_mobile/main_virarozi.cpp"

#include "tavrolinde_mobile/src/app/router_view.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/pos/open_shift_prompt.h"
#include "tavrolinde_mobile/src/state/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include "tests/support/api_standin/api_standin.h"
#include "tests/support/event_loop.h"

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

namespace {

class E2eFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RoadDriver {
 public:
  RoadDriver(AppSession &session, QString shots, QString language, qint64 products)
      : session_(session), shots_(std::move(shots)), language_(std::move(language)), products_(products) {}

  void run() {
    const bool bengali = language_ == QLatin1String("bn");
    session_.container.notifier(tavro::preferencesProvider)
        .setLocale(tavro::localeOf(bengali ? tavro::AppLanguage::bn : tavro::AppLanguage::en));
    settle(800);
    step("launcher");

    // Sign in as the pharmacy's cashier.
    router().go(QStringLiteral("/login"));
    auto *email = waitForWidget<QLineEdit>("login-email-field");
    auto *password = waitForWidget<QLineEdit>("login-password-field");
    auto *submit = waitForWidget<QAbstractButton>("login-submit");
    for (const auto &login : tavro::test::ApiStandin::kDemoLogins) {
      if (QLatin1String(login.slug) == QLatin1String(tavro::test::ApiStandin::kPharmacy) &&
          QLatin1String(login.role) == QLatin1String("cashier")) {
        email->setText(QString::fromLatin1(login.email));
        password->setText(QString::fromLatin1(login.password));
      }
    }
    step("sign-in");
    submit->click();
    expect([&] { return router().location().startsWith(QLatin1String("/home")); }, "the home shell after the sign-in", 30000);
    expect([&] {
      const std::optional<tavro::BranchContext> branch = session_.container.read(tavro::branchContextProvider);
      return branch && !branch->branchId.isEmpty();
    }, "the branch bound");
    expect([&] { return localProducts() == products_; }, "the catalogue pulled", 60000);
    settle(300);
    step("home");

    // The counter: part of a name, the product picked; a wedge scan.
    router().go(QStringLiteral("/home/pos"));
    auto *search = waitForWidget<QLineEdit>("pos-search");
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("seclo"), Qt::NoModifier, 40);
    const QString tile = QStringLiteral("pos-product-tile-prd_000002");
    expect([&] { return visible(tile) != nullptr; }, "the search narrowing to the product typed");
    QTest::mouseClick(visible(tile), Qt::LeftButton);
    settle(100);
    search->clear();
    for (const QChar c : QStringLiteral("8941000000001")) QTest::keyClick(search, c.toLatin1());
    QTest::keyClick(search, Qt::Key_Return);
    expect([&] { return session_.container.read(tavro::posCartProvider).lineCount() == 2; }, "two lines in the cart");
    settle(300);
    step("counter");

    // A shift with an opening float, through the counter's own prompt.
    QCoro::Task<bool> prompt = tavro::showOpenShiftPrompt(search, session_.container);
    auto *floatField = waitForWidget<QLineEdit>("pos-open-shift-float-field");
    floatField->setText(QStringLiteral("1000"));
    settle(300);
    step("open-shift");
    waitForWidget<QAbstractButton>("pos-open-shift-submit")->click();
    expect([&] { return visible(QStringLiteral("pos-open-shift-prompt")) == nullptr; }, "the shift prompt closing");
    settle(300);
    step("shift-open");
  }

 private:
  QWidget *window() const {
    if (!session_.rootView) throw E2eFailure("the application's view is gone");
    return session_.rootView->window();
  }
  tavro::Router &router() const {
    auto *app = dynamic_cast<tavro::TavrolindeApp *>(session_.rootView.data());
    if (!app) throw E2eFailure("the root view is not the application");
    return app->router();
  }
  static void settle(int ms) { tavro::test::processEventsUntil([] { return false; }, ms); }
  static void expect(const std::function<bool()> &done, const char *what, int timeoutMs = 15000) {
    if (!tavro::test::processEventsUntil(done, timeoutMs)) throw E2eFailure(std::string("no ") + what);
  }
  QWidget *visible(const QString &name) const {
    for (QWidget *widget : window()->findChildren<QWidget *>(name)) {
      if (widget->isVisible()) return widget;
    }
    // Sheets may open as windows of their own.
    for (QWidget *top : QApplication::topLevelWidgets()) {
      if (!top->isVisible()) continue;
      if (top->objectName() == name) return top;
      for (QWidget *widget : top->findChildren<QWidget *>(name)) {
        if (widget->isVisible()) return widget;
      }
    }
    return nullptr;
  }
  template <class T>
  T *waitForWidget(const char *name) {
    T *found = nullptr;
    const QString key = QString::fromLatin1(name);
    expect([&] { return (found = qobject_cast<T *>(visible(key))) != nullptr; }, name);
    return found;
  }
  qint64 localProducts() {
    const auto database = tavro::readyAppDatabase(session_.container.read(tavro::appDatabaseProvider));
    if (!database) return -1;
    return database->connection()
        .queryOne(QStringLiteral("SELECT COUNT(*) FROM products WHERE id LIKE 'prd_%'"))
        ->at(0)
        .asInt();
  }
  // The window as the display shows it (sheets over it included), one file per step and language, once
  // what the step changed has been painted and reached the display.
  void step(const char *name) {
    settle(300);
    window()->repaint();
    settle(200);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect frame = window()->frameGeometry();
    QPixmap picture = screen ? screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()) : QPixmap();
    if (picture.isNull()) picture = window()->grab();
    const QString file = QDir(shots_).filePath(QString::fromLatin1(name) + QLatin1Char('-') + language_ + QStringLiteral(".png"));
    if (!picture.save(file)) throw E2eFailure("cannot save " + file.toStdString());
    std::printf("e2e step %s\n", name);
    std::fflush(stdout);
  }

  AppSession &session_;
  QString shots_;
  QString language_;
  qint64 products_;
};

void driveTheRoad() {
  if (g_session == nullptr || !g_session->rootView) {
    QTimer::singleShot(50, qApp, &driveTheRoad);  // the runner has not started the application yet
    return;
  }
  QWidget *window = g_session->rootView->window();
  const QString shots = qEnvironmentVariable("TAVRO_E2E_SHOTS");
  QDir().mkpath(shots);
  try {
    RoadDriver(*g_session, shots, qEnvironmentVariable("TAVRO_E2E_LANG", QStringLiteral("en")),
               qEnvironmentVariableIntValue("TAVRO_E2E_PRODUCTS"))
        .run();
    std::printf("e2e done\n");
  } catch (const std::exception &failure) {
    std::printf("e2e failed: %s\n", failure.what());
  }
  std::fflush(stdout);
  QTimer::singleShot(0, window, &QWidget::close);
}

// Loaded by the runner after its application object exists; the drive starts once the event loop runs.
[[maybe_unused]] const bool kDriverScheduled = [] {
  if (QCoreApplication::instance() == nullptr || qEnvironmentVariableIsEmpty("TAVRO_E2E_SHOTS")) return false;
  QTimer::singleShot(0, QCoreApplication::instance(), &driveTheRoad);
  return true;
}();

}  // namespace
