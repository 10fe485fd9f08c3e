// A test-only application library for the runner's real process: the real application (its entry point and
// session, compiled in from the application's own source) plus a driver that, once the runner has started
// it, walks the road's steps (tests/support/road/road_steps.h) on the real widget tree, as a cashier would,
// and saves a picture of the window after each step.
//
// Driven by the environment the end-to-end test gives the runner:
//   TAVRO_E2E_SHOTS     the folder for "<step>-<en|bn>.png"
//   TAVRO_E2E_LANG      "en" or "bn"
//   TAVRO_E2E_CONTROL   a folder for the test's answers (below)
//   TAVRO_E2E_PRODUCTS, TAVRO_E2E_BATCHES  the catalogue the stand-in's pharmacy holds
//   TAVRO_E2E_PRINTER   the port of the receipt printer on loopback
//   TAVRO_API_ORIGIN    the stand-in's origin (read by the application itself)
// It reports "e2e step <name>" per step and ends with "e2e done" or "e2e failed: <why>", then closes the
// window, which ends the runner. What only the test can do (take the stand-in away and back, read the ids
// the server gave) it asks for with "e2e ask <what>" and waits for the file "<control>/<what>", whose text
// is the answer.
#include "tavrolinde_mobile/main_virarozi.cpp"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include "tests/support/road/road_steps.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

namespace {

using tavro::road::RoadDriver;
using tavro::road::StepResult;

class E2eFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RoadInTheProcess {
 public:
  RoadInTheProcess(AppSession &session, tavro::TavrolindeApp &app)
      : session_(session),
        road_(app, session.container, 30000),
        shots_(qEnvironmentVariable("TAVRO_E2E_SHOTS")),
        control_(qEnvironmentVariable("TAVRO_E2E_CONTROL")),
        language_(qEnvironmentVariable("TAVRO_E2E_LANG", QStringLiteral("en"))) {
    QDir().mkpath(shots_);
  }

  void run() {
    session_.container.notifier(tavro::preferencesProvider)
        .setLocale(tavro::localeOf(language_ == QLatin1String("bn") ? tavro::AppLanguage::bn : tavro::AppLanguage::en));
    RoadDriver::settle(800);
    shot("launcher");

    // A fresh device signs in as the pharmacy's cashier; the branch is bound and the catalogue pulled.
    // The sign-in screen as the landing page's header opens it; back to the landing page for the road's step.
    const QString landing = road_.router().location();
    check(road_.click(QStringLiteral("marketing-header-signin")));
    if (!road_.waitForWidget(QStringLiteral("login-email-field"))) throw E2eFailure("no sign-in screen");
    shot("sign-in");
    road_.router().go(landing);
    if (!road_.waitForWidget(QStringLiteral("marketing-header-signin"))) throw E2eFailure("no landing page");
    check(road_.signIn(QStringLiteral("cashier@demo-pharmacy.test"), QStringLiteral("cashier-pass-1")));
    check(road_.waitForBranch(QStringLiteral("brn_dhanmondi")));
    check(road_.waitForCatalog(qEnvironmentVariableIntValue("TAVRO_E2E_PRODUCTS"),
                               qEnvironmentVariableIntValue("TAVRO_E2E_BATCHES")));
    shot("home");

    // The counter: part of a name, a wedge scan counted up, a shift with an opening float.
    check(road_.openCounter());
    check(road_.searchAndPick(QStringLiteral("seclo"), QStringLiteral("prd_000002"), QStringLiteral("prd_000001")));
    check(road_.scan(QStringLiteral("8941000000001"), 2));
    check(road_.scan(QStringLiteral("8941000000001"), 2));
    shot("counter");
    check(road_.openShift(QStringLiteral("1000")));
    shot("shift-open");

    // A quantity typed; a strip's tablets sold loose.
    check(road_.setQuantity(road_.lineOf(QStringLiteral("prd_000002")), 3));
    check(road_.searchAndPick(QStringLiteral("ace"), QStringLiteral("prd_000003")));
    const int loose = road_.lineOf(QStringLiteral("prd_000003"));
    check(road_.sellLoose(loose));
    check(road_.setQuantity(loose, 4));
    shot("cart");

    // Cash above the total; the receipt to the loopback printer; the outbox drains.
    check(road_.usePrinter(QStringLiteral("127.0.0.1"), qEnvironmentVariableIntValue("TAVRO_E2E_PRINTER")));
    const qint64 due = road_.cart().total().minor();
    check(road_.payCash(QString::number(cashAbove(due))));
    shot("receipt");
    check(road_.printReceipt());
    expectNothingPending("the first sale");
    shot("synced");

    // The stand-in goes away: the next sale is stored and waits; once it is back, it is sent.
    ask("away");
    check(road_.scan(QStringLiteral("8941000000005"), 1));
    const qint64 secondDue = road_.cart().total().minor();
    check(road_.payCash(QString::number(cashAbove(secondDue))));
    check(road_.printReceipt());
    if (!road_.waitFor([&] { return pending() > 0; })) throw E2eFailure("the offline sale is not waiting");
    shot("offline-sale");
    ask("back");
    check(road_.syncNow());
    expectNothingPending("the offline sale");
    shot("back-online");

    // One strip of the first sale comes back (the test reads the server's ids and the refunded amount).
    const QStringList refund = ask("refund").split(QLatin1Char(' '));
    if (refund.size() != 3) throw E2eFailure("the test gave no sale to refund");
    // A refund is a manager's to give (a cashier's page refuses it before any cash leaves the drawer): the owner
    // signs in at the counter and gives it under their own PIN, then the cashier is back for the close.
    const QString pharmacy = QStringLiteral("demo-pharmacy");
    check(road_.openCounter());
    check(road_.signOut());
    check(road_.reopenWorkspace(pharmacy, QStringLiteral("owner@demo-pharmacy.test"), QStringLiteral("owner-pass-1"),
                                QStringLiteral("246810")));
    check(road_.waitForBranch(QStringLiteral("brn_dhanmondi")));
    check(road_.refundLine(refund[0], refund[1], QStringLiteral("1"), QStringLiteral("Customer returned it"),
                           QStringLiteral("1357")));
    shot("refund");
    check(road_.openCounter());
    check(road_.syncNow());
    expectNothingPending("the refund");
    check(road_.signOut());
    check(road_.reopenWorkspace(pharmacy, QStringLiteral("cashier@demo-pharmacy.test"), QStringLiteral("cashier-pass-1")));
    check(road_.waitForBranch(QStringLiteral("brn_dhanmondi")));

    // The shift closes 50 taka short; the Z report holds it and prints.
    const qint64 counted = 100000 + due + secondDue - refund[2].toLongLong() - 5000;
    check(road_.closeShift(counted));
    check(road_.generateZReport());
    check(road_.enterZReportCount(counted));
    check(road_.printZReport());
    shot("z-report");

    // Signed out: the launcher offers the saved workspace.
    check(road_.signOut());
    if (!road_.waitForWidget(QStringLiteral("launcher-workspace-demo-pharmacy"))) throw E2eFailure("no saved workspace");
    shot("signed-out");
  }

 private:
  static void check(const StepResult &result) {
    if (!result) throw E2eFailure(result.message());
  }
  static qint64 cashAbove(qint64 dueMinor) { return (dueMinor / 100 / 500 + 1) * 500; }
  qint64 pending() const { return road_.count(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE status = 'pending'")); }
  void expectNothingPending(const char *what) const {
    if (!road_.waitFor([&] { return pending() == 0; })) throw E2eFailure(std::string(what) + " is not sent");
  }
  // Asks the test and waits for its answer.
  QString ask(const QString &what) const {
    std::printf("e2e ask %s\n", qPrintable(what));
    std::fflush(stdout);
    QFile answer(QDir(control_).filePath(what));
    if (!road_.waitFor([&] { return answer.exists(); }, 60000)) throw E2eFailure("no answer to " + what.toStdString());
    if (!answer.open(QIODevice::ReadOnly)) throw E2eFailure("cannot read the answer to " + what.toStdString());
    return QString::fromUtf8(answer.readAll()).trimmed();
  }
  // The window as the display shows it (sheets over it included), one file per step and language, once
  // what the step changed has been painted and has reached the display.
  void shot(const char *name) const {
    QWidget *window = session_.rootView ? session_.rootView->window() : nullptr;
    if (!window) throw E2eFailure("the window is gone");
    RoadDriver::settle(300);
    window->repaint();
    RoadDriver::settle(200);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect frame = window->frameGeometry();
    QPixmap picture = screen ? screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()) : QPixmap();
    if (picture.isNull()) picture = window->grab();
    const QString file = QDir(shots_).filePath(QString::fromLatin1(name) + QLatin1Char('-') + language_ + QStringLiteral(".png"));
    if (!picture.save(file)) throw E2eFailure("cannot save " + file.toStdString());
    std::printf("e2e step %s\n", name);
    std::fflush(stdout);
  }

  AppSession &session_;
  RoadDriver road_;
  QString shots_;
  QString control_;
  QString language_;
};

void driveTheRoad() {
  auto *app = g_session ? dynamic_cast<tavro::TavrolindeApp *>(g_session->rootView.data()) : nullptr;
  if (app == nullptr) {
    QTimer::singleShot(50, qApp, &driveTheRoad);  // the runner has not started the application yet
    return;
  }
  QWidget *window = app->window();
  try {
    RoadInTheProcess(*g_session, *app).run();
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
