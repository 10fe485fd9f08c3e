// The real program as a person meets it: the runner and the application library of the build, on an X
// display of their own (Xvfb), against the API stand-in program, configured by the environment that
// ./scripts/try gives them (a home, data, settings and cache folder of their own, the stand-in's origin)
// and driven from outside with xdotool: mouse clicks, wheel turns and typed keys, nothing else. What the
// windows show is read from the program's screen dump (TAVRO_SCREEN_DUMP, src/app/screen_dump.h), which
// also says where each control is, so the clicks land where a person would click.
//
// The demo pharmacy's cashier signs in, lands where the landing rule sends a cashier, finds "Napa" at the
// counter and sells it with a second product for cash while the disk refuses every write of the till's
// draft (the sale stands once and the till is clear), sells on account to a regular while the server is
// away (the receipt says the balance is not confirmed, the balance moves once the server is back) and
// sells to a customer who pays wholly with points (no tender, no cash on the receipt), then sells by the
// keyboard and scanner bursts alone (a scan with the focus on "Hold", a quantity typed in the cart, F2, F5,
// the cash typed, Enter: the totals shown are the totals recorded), and every sale reaches the stand-in. Then the owner signs in with the two-factor
// code the stand-in prints and opens every page of the sidebar, the inventory's tabs, a product's page and
// the receiving pages; a page fails on an error panel, a product without a name, a price of zero or stock
// of zero where the demo data has a value, and the stand-in must have known every path the pages asked for.
//
// It takes a minute or two: it runs as the labelled test RoadFromOutside (ctest -L road_outside), or by hand
// with TAVRO_ROAD_OUTSIDE=1 build/tavrolinde_tests_host --gtest_filter='RoadFromOutside.*'. The screen dump
// of every page it checked is kept under build/road-outside.
#include "tests/support/program_environment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <optional>

namespace tavro::host::outside {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kStartMs = 90000;  // a loaded machine starts and pulls slowly: guards against a hang only
constexpr int kStepMs = 30000;

// A program the test started, ended however the test ends.
struct Started {
  ~Started() {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
      process.kill();
      process.waitForFinished(5000);
    }
  }
  QProcess process;
};

std::optional<Json> readJson(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  Json parsed = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

QString textOf(const Json &widget, const char *key) {
  const auto found = widget.find(key);
  return found != widget.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// One reading of the screen dump.
struct Shown {
  int seq = 0;
  QString route;
  QByteArray raw;
  std::vector<Json> widgets;

  const Json *named(const QString &name) const {
    for (const Json &widget : widgets) {
      if (textOf(widget, "name") == name) return &widget;
    }
    return nullptr;
  }
  std::vector<const Json *> prefixed(const QString &prefix) const {
    std::vector<const Json *> found;
    for (const Json &widget : widgets) {
      if (textOf(widget, "name").startsWith(prefix)) found.push_back(&widget);
    }
    return found;
  }
  // Something still loads: a skeleton, a spinner, a shimmer or a loading panel.
  bool loading() const {
    static const QRegularExpression busy(QStringLiteral("loading|skeleton|spinner|shimmer"));
    for (const Json &widget : widgets) {
      if (busy.match(textOf(widget, "name")).hasMatch()) return true;
    }
    return false;
  }
};

// The name of the control that has the keyboard focus, or "" when none shows it.
QString focusedName(const Shown &shown) {
  for (const Json &widget : shown.widgets) {
    if (widget.value("focus", false)) return textOf(widget, "name");
  }
  return QString();
}

// The person at the display: looks at the screen (the dump) and uses the mouse and the keyboard.
class Person {
 public:
  Person(QString display, QString dumpPath) : display_(std::move(display)), dumpPath_(std::move(dumpPath)) {}

  Shown look() const {
    Shown shown;
    QFile file(dumpPath_);
    if (!file.open(QIODevice::ReadOnly)) return shown;
    shown.raw = file.readAll();
    const Json parsed = Json::parse(shown.raw.constData(), shown.raw.constData() + shown.raw.size(), nullptr, false);
    if (!parsed.is_object()) return shown;
    shown.seq = parsed.value("seq", 0);
    shown.route = QString::fromStdString(parsed.value("route", std::string()));
    for (const Json &widget : parsed.value("widgets", Json::array())) shown.widgets.push_back(widget);
    return shown;
  }

  // Looks again and again until `done` holds; the last look either way.
  Shown waitFor(const std::function<bool(const Shown &)> &done, int timeoutMs, bool *held = nullptr) const {
    QDeadlineTimer deadline(timeoutMs);
    Shown shown = look();
    while (!done(shown) && !deadline.hasExpired()) {
      QThread::msleep(100);
      shown = look();
    }
    if (held) *held = done(shown);
    return shown;
  }

  // The screen once it has stopped changing (a second without a new dump) and nothing loads.
  Shown settled(int timeoutMs = kStepMs) const {
    return waitForStill([](const Shown &shown) { return !shown.loading(); }, 700, timeoutMs);
  }
  // Like waitFor, and the screen has not changed for `stillMs`: nothing moves under the pointer.
  Shown waitForStill(const std::function<bool(const Shown &)> &done, int stillMs, int timeoutMs, bool *held = nullptr) const {
    int seq = -1;
    QElapsedTimer still;
    still.start();
    return waitFor(
        [&](const Shown &shown) {
          if (shown.seq != seq) {
            seq = shown.seq;
            still.restart();
            return false;
          }
          return still.elapsed() >= stillMs && done(shown);
        },
        timeoutMs, held);
  }

  // The widget of that name once it shows (whole enough to be clicked), or none.
  std::optional<Json> widget(const QString &name, int timeoutMs = kStepMs) const {
    bool held = false;
    const Shown shown = waitFor([&](const Shown &s) { return shows(s.named(name)); }, timeoutMs, &held);
    return held ? std::optional<Json>(*shown.named(name)) : std::nullopt;
  }

  void click(const Json &widget) const {
    const int x = widget.value("x", 0) + widget.value("w", 0) / 2;
    const int y = widget.value("y", 0) + widget.value("h", 0) / 2;
    xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
    QThread::msleep(60);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
  }
  // Clicks the named control once it shows, is enabled and stays where it is.
  bool click(const QString &name, int timeoutMs = kStepMs) const {
    bool held = false;
    const Shown shown = waitForStill(
        [&](const Shown &s) {
          const Json *found = s.named(name);
          return shows(found) && !found->value("disabled", false);
        },
        300, timeoutMs, &held);
    if (held) click(*shown.named(name));
    return held;
  }
  void type(const QString &text) const {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("25"), text});
  }
  void key(const QString &keys) const { xdotool({QStringLiteral("key"), keys}); }
  // A keyboard-wedge scanner: the code's digits a few milliseconds apart and Enter, in one burst.
  void scan(const QString &code) const {
    // One invocation, as keys (digits name their own keys), so that no process start falls between them.
    QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("8")};
    for (const QChar c : code) keys.append(QString(c));
    keys.append(QStringLiteral("Return"));
    xdotool(keys);
  }
  // Presses Tab until the named control has the focus; false when a lap of the page never reaches it.
  bool tabTo(const QString &name) const {
    for (int i = 0; i < 60; ++i) {
      bool held = false;
      waitFor([&](const Shown &s) { return focusedName(s) == name; }, i == 0 ? 300 : 600, &held);
      if (held) return true;
      key(QStringLiteral("Tab"));
    }
    return false;
  }
  // Turns the wheel over a control, `notches` towards the end (down) or the start (up).
  void wheel(const Json &over, int notches) const {
    if (notches == 0) return;
    const int x = over.value("x", 0) + over.value("w", 0) / 2;
    const int y = over.value("y", 0) + over.value("h", 0) / 2;
    xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
    QThread::msleep(60);
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(std::abs(notches)), QStringLiteral("--delay"),
             QStringLiteral("20"), notches > 0 ? QStringLiteral("5") : QStringLiteral("4")});
  }
  // Selects what a field holds and types `text` in its place, again when the field does not show it (a
  // screen still settling may take the first keys); a password field shows one dot per character.
  bool fill(const QString &name, const QString &text, bool secret = false) const {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!click(name)) return false;
      key(QStringLiteral("ctrl+a"));
      type(text);
      bool held = false;
      waitFor(
          [&](const Shown &s) {
            const Json *field = s.named(name);
            const QString shown = field ? textOf(*field, "text") : QString();
            return secret ? shown.size() == text.size() : shown == text;
          },
          3000, &held);
      if (held) return true;
    }
    return false;
  }

  static bool shows(const Json *widget) { return widget && widget->value("w", 0) >= 8 && widget->value("h", 0) >= 8; }

 private:
  void xdotool(const QStringList &arguments) const {
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    run.setProcessEnvironment(env);
    run.start(QStringLiteral("xdotool"), arguments);
    run.waitForFinished(10000);
  }

  QString display_;
  QString dumpPath_;
};

// Money shown as zero ("Tk 0", "MRP Tk 0.00", "৳0").
bool zeroMoney(const QString &text) {
  static const QRegularExpression zero(QStringLiteral("(^|\\s|MRP )(Tk|৳) ?0(\\.0+)?($|\\s|·)"));
  return zero.match(text).hasMatch();
}

class RoadFromOutside : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("TAVRO_ROAD_OUTSIDE")) {
      GTEST_SKIP() << "runs as the labelled test RoadFromOutside (ctest -L road_outside)";
    }
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
      GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/bootstrap installs both)";
    }
    ASSERT_TRUE(work_.isValid());
    pages_ = QDir(QDir::cleanPath(QStringLiteral(TAVRO_E2E_SHOT_DIR "/../road-outside")));
    pages_.removeRecursively();
    ASSERT_TRUE(pages_.mkpath(QStringLiteral(".")));
  }

  // Keeps what a page showed, for whoever reads a failure.
  void keep(const QString &page, const Shown &shown) const {
    QFile file(pages_.filePath(QString(page).replace(QRegularExpression(QStringLiteral("[^a-z0-9-]+")), QStringLiteral("_")) +
                               QStringLiteral(".json")));
    if (file.open(QIODevice::WriteOnly)) file.write(shown.raw);
  }

  QString path(const QString &name) const { return QDir(work_.path()).filePath(name); }

  QTemporaryDir work_;
  QDir pages_;
};

// What a page must not show: an error panel, a product without its name, a zero price, an empty stock
// count or a batch without its product, where every demo product has a name, a price and stock.
QStringList faultsOf(const Shown &shown) {
  QStringList faults;
  for (const Json &widget : shown.widgets) {
    const QString name = textOf(widget, "name");
    const QString text = textOf(widget, "text");
    const QString spoken = textOf(widget, "accessible");
    const QString described = textOf(widget, "description");
    const auto fault = [&](const QString &what) { faults << name + QStringLiteral(": ") + what; };
    // A dash standing for a missing value ends a line ("Last active —"): the demo records have them all.
    static const QRegularExpression dash(QStringLiteral("(^|\\s)—\\s*$"), QRegularExpression::MultilineOption);
    if (dash.match(text).hasMatch() || dash.match(spoken).hasMatch()) fault(QStringLiteral("a placeholder: ") + text + spoken);
    if (name == QLatin1String("route-error-screen") || name == QLatin1String("release-error-fallback") ||
        name.endsWith(QLatin1String("-error"))) {
      fault(QStringLiteral("an error panel"));
    } else if (name.startsWith(QLatin1String("inventory-product-card-"))) {
      if (spoken.trimmed().isEmpty()) fault(QStringLiteral("a product without a name"));
      if (zeroMoney(described)) fault(QStringLiteral("a price of zero: ") + described);
      if (described.contains(QRegularExpression(QStringLiteral("(^|· )0( [a-z]+)? on hand")))) fault(QStringLiteral("no stock: ") + described);
    } else if (name.startsWith(QLatin1String("pos-tile-title-")) || name.startsWith(QLatin1String("inventory-batch-name-")) ||
               name.startsWith(QLatin1String("inventory-manufacturer-name-")) || name == QLatin1String("product-detail-brand-name")) {
      if ((spoken.isEmpty() ? text : spoken).trimmed().isEmpty()) fault(QStringLiteral("no name"));
    } else if (name.startsWith(QLatin1String("pos-tile-price-")) || name == QLatin1String("product-detail-selling-price") ||
               name == QLatin1String("product-detail-mrp")) {
      if (text.trimmed().isEmpty() || zeroMoney(text)) fault(QStringLiteral("a price of zero: ") + text);
    } else if (name == QLatin1String("product-detail-on-hand") || name.startsWith(QLatin1String("inventory-batch-qty-"))) {
      if (text.trimmed().isEmpty() || text.trimmed().startsWith(QLatin1String("0"))) fault(QStringLiteral("no stock: ") + text);
    } else if (name == QLatin1String("row-title") || name == QLatin1String("row-subtitle")) {
      // A row of the server lists: every demo record has the fields its row shows.
      const QString shownText = spoken.isEmpty() ? text : spoken;
      if (shownText.trimmed().isEmpty() || shownText.split(QStringLiteral(" · ")).contains(QStringLiteral("—"))) {
        fault(QStringLiteral("a placeholder: ") + shownText);
      }
    } else if (name.startsWith(QLatin1String("inventory-network-row-")) && name.endsWith(QLatin1String("-total"))) {
      if (!spoken.contains(QRegularExpression(QStringLiteral("[1-9]")))) fault(QStringLiteral("no stock in the network: ") + spoken);
    }
  }
  return faults;
}

// The stand-in's sales of the workspace that hold a line of the product.
int salesWith(const Json &state, const char *slug, const std::string &productId) {
  int count = 0;
  const Json &applied = state["workspaces"][slug]["applied"];
  for (const Json &record : applied) {
    if (record.value("kind", "") != "sales") continue;
    for (const Json &child : applied) {
      if (child.value("kind", "") == "sale_lines" && child["payload"].value("sale_local_id", "") == record.value("local_id", "") &&
          child["payload"].value("product_id", "") == productId) {
        ++count;
        break;
      }
    }
  }
  return count;
}

// The stand-in's record of a demo customer of the workspace.
Json customerIn(const Json &state, const char *slug, const std::string &id) {
  const Json &workspace = state["workspaces"][slug];
  for (const Json &customer : workspace.value("customers", Json::array())) {
    if (customer.value("id", "") == id) return customer;
  }
  return Json::object();
}

// The program's own database, opened beside the running program as another process would.
class ProgramDatabase {
 public:
  explicit ProgramDatabase(const QString &path) {
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) close();
    if (db_) sqlite3_busy_timeout(db_, 10000);
  }
  ~ProgramDatabase() { close(); }
  bool isOpen() const { return db_ != nullptr; }
  bool execute(const char *sql) const { return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // The first column of the first row, or -1 when the query fails.
  qint64 count(const char *sql) const {
    sqlite3_stmt *statement = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) return -1;
    const qint64 value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return value;
  }
  // A full disk as the till's draft meets it: every write of a draft fails, nothing else does.
  bool failDraftWrites(bool failing) const {
    for (const char *event : {"insert", "update"}) {
      const QByteArray sql = failing ? QByteArray("CREATE TRIGGER IF NOT EXISTS road_full_disk_") + event + " BEFORE " + event +
                                           " ON drafts BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"
                                     : QByteArray("DROP TRIGGER IF EXISTS road_full_disk_") + event;
      if (!execute(sql.constData())) return false;
    }
    return true;
  }

 private:
  void close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }
  sqlite3 *db_ = nullptr;
};

// The amount a control's text ends with ("Pay Tk 1,234.50", "- Tk 6.00"), in paisa; -1 when it ends with none.
qint64 amountOf(const Shown &shown, const QString &name) {
  const Json *widget = shown.named(name);
  static const QRegularExpression amount(QStringLiteral("([0-9][0-9,]*)(?:\\.([0-9]{2}))?\\s*$"));
  const QRegularExpressionMatch match = amount.match(widget ? textOf(*widget, "text") : QString());
  if (!match.hasMatch()) return -1;
  return QString(match.captured(1)).remove(QLatin1Char(',')).toLongLong() * 100 + match.captured(2).toLongLong();
}

// The amount the pay button asks, in paisa; -1 when it asks none.
qint64 dueOf(const Shown &shown) { return amountOf(shown, QStringLiteral("pos-pay-button")); }

// The stand-in's sale of the workspace with a line of the product: its header and that line.
std::optional<std::pair<Json, Json>> saleWith(const Json &state, const char *slug, const std::string &productId) {
  const Json &applied = state["workspaces"][slug]["applied"];
  for (const Json &record : applied) {
    if (record.value("kind", "") != "sales") continue;
    for (const Json &child : applied) {
      if (child.value("kind", "") == "sale_lines" && child["payload"].value("sale_local_id", "") == record.value("local_id", "") &&
          child["payload"].value("product_id", "") == productId) {
        return std::make_pair(record["payload"], child["payload"]);
      }
    }
  }
  return std::nullopt;
}

TEST_F(RoadFromOutside, ACashierSellsAtTheCounterAndTheOwnerFindsEveryPageFilled) {
  // The display: Xvfb picks a free one and writes its number to the descriptor named.
  Started display;
  display.process.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                                 QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                                 QStringLiteral("1400x900x24")});
  ASSERT_TRUE(display.process.waitForStarted());
  QByteArray number;
  while (!number.endsWith('\n') && display.process.waitForReadyRead(30000)) number += display.process.readAllStandardOutput();
  number = number.trimmed();
  ASSERT_FALSE(number.isEmpty()) << display.process.readAllStandardError().toStdString();
  const QString displayName = QStringLiteral(":") + QString::fromLatin1(number);

  // The stand-in program, as ./scripts/try starts it; it prints the demo sign-ins with the owner's code.
  ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("standin"))));
  Started standin;
  standin.process.start(QStringLiteral(TAVRO_API_STANDIN_PATH),
                        {QStringLiteral("--state"), path(QStringLiteral("standin")), QStringLiteral("--commands")});
  ASSERT_TRUE(standin.process.waitForStarted());
  QString printed;
  static const QRegularExpression ownerCode(QStringLiteral("owner@demo-pharmacy\\.test .*two-factor code (\\d+)"));
  QRegularExpressionMatch code;
  while (!(code = ownerCode.match(printed)).hasMatch() && standin.process.waitForReadyRead(30000)) {
    printed += QString::fromUtf8(standin.process.readAllStandardOutput());
  }
  ASSERT_TRUE(code.hasMatch()) << printed.toStdString();
  QFile originFile(path(QStringLiteral("standin/origin")));
  ASSERT_TRUE(originFile.open(QIODevice::ReadOnly));
  const QString origin = QString::fromUtf8(originFile.readAll()).trimmed();

  // The program with a fresh home, data, settings and cache folder, pointed at the stand-in for every
  // address it calls, as ./scripts/try starts it.
  QProcessEnvironment env = test::programEnvironment(path(QStringLiteral("home")));
  for (const char *origins : {"TAVRO_API_ORIGIN", "TAVRO_CATALOG_ORIGIN", "TAVRO_SURGICAL_IMAGE_ORIGIN", "TAVRO_STATUS_ORIGIN"}) {
    env.insert(QString::fromLatin1(origins), origin);
  }
  env.insert(QStringLiteral("DISPLAY"), displayName);
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));  // the tests' offscreen platform: the program uses the display
  env.insert(QStringLiteral("TAVRO_SCREEN_DUMP"), path(QStringLiteral("screen.json")));
  Started app;
  app.process.setProcessEnvironment(env);
  app.process.setWorkingDirectory(path(QStringLiteral("home")));
  app.process.setProcessChannelMode(QProcess::MergedChannels);
  app.process.start(QStringLiteral(TAVRO_RUNNER_PATH), {});
  ASSERT_TRUE(app.process.waitForStarted());
  const auto appLog = [&] { return app.process.readAll().right(4000).toStdString(); };
  const Person person(displayName, path(QStringLiteral("screen.json")));
  const auto at = [](const QString &route) { return [route](const Shown &s) { return s.route == route; }; };

  // Signs in from the landing page or the launcher; with a code when one is asked.
  const auto signIn = [&](const QString &entry, const QString &email, const QString &password, const QString &totp) {
    ASSERT_TRUE(person.click(entry, kStartMs)) << "no " << entry.toStdString() << ": " << appLog();
    ASSERT_TRUE(person.fill(QStringLiteral("login-email-field"), email)) << person.look().raw.right(3000).toStdString();
    ASSERT_TRUE(person.fill(QStringLiteral("login-password-field"), password, true));
    person.key(QStringLiteral("Return"));
    if (!totp.isEmpty()) {
      ASSERT_TRUE(person.click(QStringLiteral("login-totp-field"))) << person.look().raw.right(3000).toStdString();
      person.type(totp);
      person.key(QStringLiteral("Return"));
    }
    bool home = false;
    const Shown shown = person.waitFor([](const Shown &s) { return s.route.startsWith(QLatin1String("/home/")); }, kStartMs, &home);
    ASSERT_TRUE(home) << "the sign-in of " << email.toStdString() << " stays at " << shown.route.toStdString();
  };

  // --- The cashier at the counter ---------------------------------------------------------------------
  signIn(QStringLiteral("marketing-header-signin"), QStringLiteral("cashier@demo-pharmacy.test"), QStringLiteral("cashier-pass-1"),
         QString());
  if (HasFatalFailure()) return;
  // A cashier sees the day's sales: the first page of the landing rule, not the More hub.
  EXPECT_EQ(person.settled().route.toStdString(), "/home/today");

  ASSERT_TRUE(person.click(QStringLiteral("sidebar-row-pos")));
  const auto lines = [](const Shown &s) {
    int count = 0;
    while (s.named(QStringLiteral("pos-line-name-") + QString::number(count))) ++count;
    return count;
  };
  // Finds a product by its name in the counter's search and picks its tile: a line more in the cart. The
  // first pull may still run: the tiles come once the catalogue is stored.
  const auto pick = [&](const QString &name, const QString &keep_as = QString()) -> QString {
    const int before = lines(person.look());
    if (!person.fill(QStringLiteral("pos-search"), name)) return QString();
    bool found = false;
    Shown counter = person.waitFor(
        [&](const Shown &s) {
          for (const Json *title : s.prefixed(QStringLiteral("pos-tile-title-"))) {
            if (textOf(*title, "accessible").startsWith(name)) return true;
          }
          return false;
        },
        kStartMs, &found);
    if (!keep_as.isEmpty()) keep(keep_as, counter);
    if (!found) {
      ADD_FAILURE() << "no " << name.toStdString() << " at the counter";
      return QString();
    }
    counter = person.settled();
    EXPECT_EQ(faultsOf(counter).join(QStringLiteral("; ")).toStdString(), "");
    QString id;
    for (const Json *title : counter.prefixed(QStringLiteral("pos-tile-title-"))) {
      if (id.isEmpty() && textOf(*title, "accessible").startsWith(name)) id = textOf(*title, "name").mid(QStringLiteral("pos-tile-title-").size());
    }
    if (id.isEmpty() || !person.click(QStringLiteral("pos-product-tile-") + id)) {
      ADD_FAILURE() << "cannot pick " << name.toStdString();
      return QString();
    }
    bool added = false;
    person.waitFor([&](const Shown &s) { return lines(s) > before; }, kStepMs, &added);
    if (!added) ADD_FAILURE() << "picking " << id.toStdString() << " added no line";
    return added ? id : QString();
  };
  const auto attach = [&](const QString &search, const QString &customerId) {
    return person.click(QStringLiteral("pos-attach-customer")) && person.fill(QStringLiteral("pos-customer-attach-search"), search) &&
           person.click(QStringLiteral("pos-customer-attach-row-") + customerId) &&
           person.widget(QStringLiteral("pos-attached-customer-chip")).has_value();
  };
  // The receipt dialog's paper once a sale is stored; the dialog is closed after.
  const auto receipt = [&](const QString &page) {
    bool shown = false;
    const Shown dialog = person.waitFor([](const Shown &s) { return s.named(QStringLiteral("pos-print-preview")) != nullptr; }, kStepMs, &shown);
    keep(page, dialog);
    EXPECT_TRUE(shown) << person.look().raw.right(3000).toStdString();
    EXPECT_EQ(dialog.named(QStringLiteral("pos-sale-not-saved-dialog")), nullptr) << page.toStdString();
    const Json *paper = dialog.named(QStringLiteral("pos-print-preview"));
    const QString text = paper ? textOf(*paper, "text") : QString();
    EXPECT_TRUE(person.click(QStringLiteral("pos-print-close")));
    person.waitFor([](const Shown &s) { return s.named(QStringLiteral("pos-print-dialog")) == nullptr; }, kStepMs);
    return text;
  };
  const auto standinState = [&] { return readJson(path(QStringLiteral("standin/state.json"))).value_or(Json::object()); };
  const auto standinSays = [&](const char *command) {
    standin.process.write(QByteArray(command) + '\n');
    QByteArray echoed;
    while (!echoed.contains(command) && standin.process.waitForReadyRead(10000)) echoed += standin.process.readAllStandardOutput();
    return echoed.contains(command);
  };

  // The disk fills up once the till's draft holds the first line: the second line's draft save fails, and
  // so would any draft write after the sale. The sale stands once, the till is clear, and no draft of the
  // sold cart is left for a restart to bring back.
  const QString napaId = pick(QStringLiteral("Napa"), QStringLiteral("counter-napa"));
  ASSERT_FALSE(napaId.isEmpty());
  const ProgramDatabase database(test::programDatabasePath(path(QStringLiteral("home"))));
  ASSERT_TRUE(database.isOpen());
  QDeadlineTimer drafted(kStepMs);
  while (database.count("SELECT COUNT(*) FROM drafts") != 1 && !drafted.hasExpired()) QThread::msleep(100);
  ASSERT_EQ(database.count("SELECT COUNT(*) FROM drafts"), 1) << "the till's draft is written";
  ASSERT_TRUE(database.failDraftWrites(true));
  ASSERT_FALSE(pick(QStringLiteral("Fexo 500 mg #4")).isEmpty());

  // Cash: the first quick amount covers the total; the receipt dialog shows once the sale is stored.
  ASSERT_TRUE(person.click(QStringLiteral("pos-pay-button")));
  bool sheet = false;
  const Shown payment = person.waitFor([](const Shown &s) { return !s.prefixed(QStringLiteral("cash-quick-amount-")).empty(); },
                                       kStepMs, &sheet);
  keep(QStringLiteral("counter-payment"), payment);
  ASSERT_TRUE(sheet) << "no cash payment";
  person.click(*payment.prefixed(QStringLiteral("cash-quick-amount-")).front());
  ASSERT_TRUE(person.click(QStringLiteral("pos-payment-confirm")));
  receipt(QStringLiteral("counter-full-disk-receipt"));
  if (HasFatalFailure()) return;
  const Shown cleared = person.settled();
  EXPECT_EQ(lines(cleared), 0) << "the till is clear";
  const Json *payButton = cleared.named(QStringLiteral("pos-pay-button"));
  EXPECT_EQ(payButton ? textOf(*payButton, "text").toStdString() : std::string(), "Add items to start")
      << "nothing left to sell twice";
  EXPECT_EQ(database.count("SELECT COUNT(*) FROM outbox WHERE kind = 'sales'"), 1);
  EXPECT_EQ(database.count("SELECT COUNT(*) FROM drafts"), 0) << "no draft of the sold cart";
  ASSERT_TRUE(database.failDraftWrites(false));

  // The sale, with its Napa line, reaches the stand-in.
  QDeadlineTimer pushed(kStartMs);
  int sold = 0;
  while (!pushed.hasExpired() && sold == 0) {
    sold = salesWith(standinState(), "demo-pharmacy", napaId.toStdString());
    if (sold == 0) QThread::msleep(200);
  }
  EXPECT_EQ(sold, 1) << "the stand-in holds no sale of " << napaId.toStdString();

  // On account while the server is away: the balance after the sale is not known, and the receipt says so;
  // once the server is back and the outbox is sent, the regular owes the sale more.
  ASSERT_FALSE(pick(QStringLiteral("Seclo 500 mg #2")).isEmpty());
  ASSERT_TRUE(attach(QStringLiteral("Rahim"), QStringLiteral("cus_rahim"))) << person.look().raw.right(3000).toStdString();
  const qint64 creditDue = dueOf(person.settled());
  ASSERT_GT(creditDue, 0);
  const qint64 owedBefore = customerIn(standinState(), "demo-pharmacy", "cus_rahim").value("on_account_balance_minor", qint64(0));
  ASSERT_TRUE(standinSays("away"));
  ASSERT_TRUE(person.click(QStringLiteral("pos-pay-button")));
  bool tender = false;
  const Shown onAccount = person.waitFor([](const Shown &s) { return !s.prefixed(QStringLiteral("tender-kind-")).empty(); }, kStepMs, &tender);
  ASSERT_TRUE(tender) << "no tender row";
  const QString method = textOf(*onAccount.prefixed(QStringLiteral("tender-kind-")).front(), "name");
  // The method's list opens under a click; its "On account" row is clicked as a person picks it.
  const auto methodShown = [&](const Shown &s) { return s.named(method) ? textOf(*s.named(method), "text") : QString(); };
  const auto onAccountRow = [&](const Shown &s) -> const Json * {
    for (const Json &w : s.widgets) {
      if (w.value("class", "") == "item" && textOf(w, "name") == method && textOf(w, "text") == QLatin1String("On account")) return &w;
    }
    return nullptr;
  };
  // A sheet still settling may take the first click.
  bool listed = false;
  Shown list;
  for (int attempt = 0; attempt < 3 && !listed; ++attempt) {
    ASSERT_TRUE(person.click(method));
    list = person.waitFor([&](const Shown &s) { return onAccountRow(s) != nullptr; }, 3000, &listed);
  }
  ASSERT_TRUE(listed) << "the method list offers no On account: " << list.raw.right(3000).toStdString();
  person.click(*onAccountRow(list));
  person.waitFor([&](const Shown &s) { return methodShown(s) == QLatin1String("On account"); }, kStepMs);
  keep(QStringLiteral("counter-on-account"), person.look());
  ASSERT_EQ(methodShown(person.look()).toStdString(), "On account");
  ASSERT_TRUE(person.click(QStringLiteral("pos-payment-confirm")));
  const QString credit = receipt(QStringLiteral("counter-on-account-receipt"));
  EXPECT_TRUE(credit.contains(QStringLiteral("Khata balance not confirmed"))) << credit.toStdString();
  EXPECT_FALSE(credit.contains(QStringLiteral("SETTLED"))) << credit.toStdString();
  ASSERT_TRUE(standinSays("back"));
  // Sync now from the outbox sheet, unless the program sent the sale on its own once the server answered.
  ASSERT_TRUE(person.click(QStringLiteral("pos-outbox-indicator")));
  ASSERT_TRUE(person.widget(QStringLiteral("pos-outbox-close")).has_value()) << person.look().raw.right(3000).toStdString();
  keep(QStringLiteral("counter-outbox"), person.look());
  if (person.look().named(QStringLiteral("pos-outbox-sync-now"))) { EXPECT_TRUE(person.click(QStringLiteral("pos-outbox-sync-now"))); }
  ASSERT_TRUE(person.click(QStringLiteral("pos-outbox-close")));
  QDeadlineTimer credited(kStartMs);
  qint64 owed = owedBefore;
  while (!credited.hasExpired() && owed == owedBefore) {
    owed = customerIn(standinState(), "demo-pharmacy", "cus_rahim").value("on_account_balance_minor", owedBefore);
    if (owed == owedBefore) QThread::msleep(200);
  }
  EXPECT_EQ(owed, owedBefore - creditDue) << "the regular's balance moves by the sale once";

  // Points that pay for the whole sale: nothing is due, no tender books money, the receipt shows no cash.
  ASSERT_FALSE(pick(QStringLiteral("Ciprocin 10 mg #50")).isEmpty());
  ASSERT_TRUE(attach(QStringLiteral("Nasrin"), QStringLiteral("cus_nasrin"))) << person.look().raw.right(3000).toStdString();
  const qint64 pointsDue = dueOf(person.settled());
  ASSERT_GT(pointsDue, 0);
  ASSERT_EQ(pointsDue % 100, 0) << "a point is one taka";
  const qint64 points = pointsDue / 100;
  const qint64 pointsBefore = customerIn(standinState(), "demo-pharmacy", "cus_nasrin").value("points_balance", qint64(0));
  ASSERT_TRUE(person.click(QStringLiteral("pos-pay-button")));
  ASSERT_TRUE(person.fill(QStringLiteral("pos-loyalty-redeem-field"), QString::number(points)));
  const std::optional<Json> nothingDue = person.widget(QStringLiteral("pos-pay-nothing-due"));
  keep(QStringLiteral("counter-points"), person.look());
  ASSERT_TRUE(nothingDue.has_value()) << "the points leave something due";
  ASSERT_TRUE(person.click(QStringLiteral("pos-payment-confirm")));
  const QString byPoints = receipt(QStringLiteral("counter-points-receipt"));
  EXPECT_TRUE(byPoints.contains(QStringLiteral("Loyalty redeem (%1 pts)").arg(points))) << byPoints.toStdString();
  EXPECT_FALSE(byPoints.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*Cash ")))) << byPoints.toStdString();
  QDeadlineTimer redeemed(kStartMs);
  qint64 left = pointsBefore;
  while (!redeemed.hasExpired() && left == pointsBefore) {
    left = customerIn(standinState(), "demo-pharmacy", "cus_nasrin").value("points_balance", pointsBefore);
    if (left == pointsBefore) QThread::msleep(200);
  }
  EXPECT_EQ(left, pointsBefore - points);
  EXPECT_EQ(database.count("SELECT COUNT(*) FROM outbox WHERE kind = 'payments'"), 2) << "one payment for each of the first two sales";

  // By keyboard and scanner alone, as a cashier at a desk works: a scan into the search box, a second scan
  // while the focus is on "Hold", the second line's quantity typed in the cart, F2 5 %, F5, the cash typed
  // and Enter. The totals the counter shows are the totals the stand-in records.
  {
    const QString first = QStringLiteral("8941000000005");   // the demo pharmacy's product 5
    const QString second = QStringLiteral("8941000000006");  // and product 6
    const Shown before = person.waitForStill([](const Shown &s) { return focusedName(s) == QLatin1String("pos-search"); }, 300, kStepMs);
    ASSERT_EQ(focusedName(before).toStdString(), "pos-search") << "the counter is ready for the next sale";
    ASSERT_EQ(lines(before), 0);
    // The last search's words are still in the box: gone by keys before the scan.
    person.key(QStringLiteral("ctrl+a"));
    person.key(QStringLiteral("BackSpace"));
    bool emptied = false;
    person.waitFor([](const Shown &s) {
      const Json *box = s.named(QStringLiteral("pos-search"));
      return box && textOf(*box, "text").isEmpty();
    }, kStepMs, &emptied);
    ASSERT_TRUE(emptied);
    person.scan(first);
    bool added = false;
    person.waitFor([&](const Shown &s) { return lines(s) == 1; }, kStepMs, &added);
    ASSERT_TRUE(added) << "the scan into the search box adds a line: " << person.look().raw.right(3000).toStdString();
    ASSERT_TRUE(person.tabTo(QStringLiteral("pos-hold-cart"))) << "Tab reaches Hold";
    person.scan(second);
    person.waitFor([&](const Shown &s) { return lines(s) == 2; }, kStepMs, &added);
    keep(QStringLiteral("counter-keys-scan-on-hold"), person.look());
    ASSERT_TRUE(added) << "a scan with the focus on Hold adds its line";
    EXPECT_EQ(lines(person.settled()), 2) << "and Enter did not hold the sale";

    // The second line: Tab to the cart, Down to the line, 3.
    ASSERT_TRUE(person.tabTo(QStringLiteral("pos-cart-list"))) << "Tab reaches the cart";
    person.key(QStringLiteral("Down"));
    person.type(QStringLiteral("3"));
    bool three = false;
    person.waitFor([](const Shown &s) {
      const Json *qty = s.named(QStringLiteral("pos-line-qty-1"));
      return qty && textOf(*qty, "text").startsWith(QLatin1String("3"));
    }, kStepMs, &three);
    ASSERT_TRUE(three) << person.look().raw.right(3000).toStdString();

    person.key(QStringLiteral("F2"));
    ASSERT_TRUE(person.widget(QStringLiteral("pos-discount-value")).has_value()) << "F2 opens the discount";
    person.waitForStill([](const Shown &s) { return focusedName(s) == QLatin1String("pos-discount-value"); }, 300, kStepMs);
    person.type(QStringLiteral("5"));
    person.key(QStringLiteral("Return"));
    bool discounted = false;
    const Shown totals = person.waitForStill(
        [](const Shown &s) { return s.named(QStringLiteral("pos-discount-value")) == nullptr && s.named(QStringLiteral("pos-totals-discount-amount")); },
        500, kStepMs, &discounted);
    keep(QStringLiteral("counter-keys-totals"), totals);
    ASSERT_TRUE(discounted) << totals.raw.right(3000).toStdString();
    const qint64 subtotal = amountOf(totals, QStringLiteral("pos-totals-subtotal-amount"));
    const qint64 discount = amountOf(totals, QStringLiteral("pos-totals-discount-amount"));
    const qint64 total = amountOf(totals, QStringLiteral("pos-totals-total-amount"));
    ASSERT_GT(subtotal, 0);
    // 5 % comes off in whole taka: Tk 9.56 × 3 and Tk 9.55 give Tk 1.
    EXPECT_GT(discount, 0);
    EXPECT_EQ(discount % 100, 0);
    EXPECT_LE(discount, subtotal * 5 / 100);
    EXPECT_EQ(total, subtotal - discount);
    EXPECT_EQ(dueOf(totals), total);

    // F5; the cursor waits in the cash given; the next hundred taka up, and Enter.
    person.key(QStringLiteral("F5"));
    bool cursor = false;
    const Shown pay = person.waitForStill(
        [](const Shown &s) { return focusedName(s).startsWith(QLatin1String("tender-tendered-")); }, 300, kStepMs, &cursor);
    keep(QStringLiteral("counter-keys-payment"), pay);
    ASSERT_TRUE(cursor) << "the pay sheet opens on the cash given: " << focusedName(pay).toStdString();
    const qint64 given = (total / 10000 + 1) * 10000;
    person.type(QString::number(given / 100));
    const QString changeName = QStringLiteral("tender-change-") + focusedName(pay).mid(QStringLiteral("tender-tendered-").size());
    bool changed = false;
    person.waitFor([&](const Shown &s) { return amountOf(s, changeName) == given - total; }, kStepMs, &changed);
    EXPECT_TRUE(changed) << "the change is what was given less the total";
    person.key(QStringLiteral("Return"));
    bool printed = false;
    person.waitFor([](const Shown &s) { return s.named(QStringLiteral("pos-print-preview")) != nullptr; }, kStepMs, &printed);
    keep(QStringLiteral("counter-keys-receipt"), person.look());
    ASSERT_TRUE(printed) << "Enter in the cash given completes the sale";
    person.key(QStringLiteral("Escape"));
    bool closed = false;
    person.waitFor([](const Shown &s) { return s.named(QStringLiteral("pos-print-dialog")) == nullptr; }, 5000, &closed);
    EXPECT_TRUE(closed) << "Escape closes the receipt";
    if (!closed) person.click(QStringLiteral("pos-print-close"));

    // What the stand-in records: the same subtotal, discount and total, and three of the scanned product.
    const std::string secondId = "prd_000006";
    QDeadlineTimer recorded(kStartMs);
    std::optional<std::pair<Json, Json>> sale;
    while (!recorded.hasExpired() && !(sale = saleWith(standinState(), "demo-pharmacy", secondId))) QThread::msleep(200);
    ASSERT_TRUE(sale.has_value()) << "the stand-in holds no sale of " << secondId;
    EXPECT_EQ(sale->first.value("subtotal_minor", qint64(-1)), subtotal);
    EXPECT_EQ(sale->first.value("discount_minor", qint64(-1)), discount);
    EXPECT_EQ(sale->first.value("total_minor", qint64(-1)), total);
    EXPECT_EQ(sale->second.value("qty", qint64(-1)), 3);
  }

  // Signed out through the workspace menu.
  ASSERT_TRUE(person.click(QStringLiteral("sidebar-workspace-anchor")));
  ASSERT_TRUE(person.click(QStringLiteral("workspace-menu-sign-out")));
  ASSERT_TRUE(person.click(QStringLiteral("sign-out-confirm")));
  bool out = false;
  person.waitFor(at(QStringLiteral("/launcher")), kStepMs, &out);
  ASSERT_TRUE(out) << person.look().route.toStdString();

  // --- The owner's pages -----------------------------------------------------------------------------
  signIn(QStringLiteral("launcher-sign-in-another"), QStringLiteral("owner@demo-pharmacy.test"), QStringLiteral("owner-pass-1"),
         code.captured(1));
  if (HasFatalFailure()) return;
  keep(QStringLiteral("owner-landing"), person.settled());

  // Opens a page as a person does (the callback clicks), waits for it, keeps and checks what it shows.
  QStringList stubs;
  const auto visit = [&](const QString &page, const std::function<bool()> &open) -> Shown {
    const Shown before = person.look();
    if (!open()) {
      ADD_FAILURE() << "cannot open " << page.toStdString();
      return person.look();
    }
    // The step's whole deadline: on a busy machine the page a click opens can take longer than a few seconds to show.
    const Shown changed = person.waitFor([&](const Shown &s) { return s.route != before.route || s.seq != before.seq; }, kStepMs);
    // A page that is not built yet shows its placeholder at once and loads nothing.
    const bool placeholder = changed.route != before.route && changed.named(QStringLiteral("parity-stub"));
    const Shown shown = placeholder ? changed : person.settled();
    keep(page, shown);
    if (shown.named(QStringLiteral("parity-stub"))) {
      stubs << page;
      return shown;
    }
    const QStringList faults = faultsOf(shown);
    EXPECT_TRUE(faults.isEmpty()) << page.toStdString() << " (" << shown.route.toStdString()
                                  << "): " << faults.join(QStringLiteral("; ")).toStdString();
    return shown;
  };

  // Every row of the sidebar, top to bottom: the list scrolls under the wheel.
  const auto rowsShown = [](const Shown &s) {
    std::vector<const Json *> rows;
    for (const Json *row : s.prefixed(QStringLiteral("sidebar-row-"))) {
      if (row->value("h", 0) >= 30) rows.push_back(row);
    }
    return rows;
  };
  const auto navList = [&] { return person.widget(QStringLiteral("sidebar-nav-list")).value_or(Json::object()); };
  const auto turned = [&](int notches) {
    const int seq = person.look().seq;
    person.wheel(navList(), notches);
    return person.waitFor([&](const Shown &s) { return s.seq != seq; }, 1500);
  };
  Shown shown = turned(-60);
  QStringList order;
  for (int still = 0; still < 2;) {
    const qsizetype known = order.size();
    for (const Json *row : rowsShown(shown)) {
      const QString id = textOf(*row, "name");
      if (!order.contains(id)) order << id;
    }
    still = order.size() == known ? still + 1 : 0;
    shown = turned(3);
  }
  EXPECT_GE(order.size(), 20) << order.join(QStringLiteral(", ")).toStdString();
  // Turns the wheel until the row shows, then clicks it.
  const auto clickRow = [&](const QString &row) {
    for (int tries = 0; tries < 40; ++tries) {
      const Shown now = person.look();
      const std::vector<const Json *> rows = rowsShown(now);
      for (const Json *candidate : rows) {
        if (textOf(*candidate, "name") == row) return person.click(row);
      }
      if (rows.empty()) return false;
      // About a row a notch: turn by the distance to the first or the last row shown.
      const qsizetype target = order.indexOf(row), first = order.indexOf(textOf(*rows.front(), "name")),
                      last = order.indexOf(textOf(*rows.back(), "name"));
      turned(int(target < first ? target - first : std::max<qsizetype>(1, target - last)));
    }
    return false;
  };
  for (const QString &row : order) visit(row, [&] { return clickRow(row); });
  for (const char *pinned : {"sidebar-pinned-help", "sidebar-pinned-settings"}) {
    visit(QString::fromLatin1(pinned), [&] { return person.click(QString::fromLatin1(pinned)); });
  }
  // The pages that are built show no placeholder.
  for (const char *built : {"sidebar-row-pos", "sidebar-row-sales", "sidebar-row-inventory", "sidebar-row-catalog-updates",
                            "sidebar-row-suppliers", "sidebar-row-goods-receipts", "sidebar-row-devices", "sidebar-row-sessions",
                            "sidebar-row-more"}) {
    EXPECT_FALSE(stubs.contains(QString::fromLatin1(built))) << built << " shows the placeholder";
  }

  // The owner's sales list holds the cashier's sale.
  const Shown sales = visit(QStringLiteral("sales-rows"), [&] { return clickRow(QStringLiteral("sidebar-row-sales")); });
  const Json *sale = sales.named(QStringLiteral("sale-tile-number"));
  EXPECT_TRUE(sale && textOf(*sale, "text").contains(QLatin1String("S-"))) << "the sales screen shows no sale";

  // The inventory's tabs, one product's page and the receiving pages.
  const auto tab = [&](const QString &label) {
    return [&person, label] {
      bool held = false;
      const Shown s = person.waitFor(
          [&](const Shown &now) {
            for (const Json &w : now.widgets) {
              if (w.value("class", "") == "tab" && textOf(w, "text") == label) return true;
            }
            return false;
          },
          kStepMs, &held);
      for (const Json &w : s.widgets) {
        if (w.value("class", "") == "tab" && textOf(w, "text") == label) {
          person.click(w);
          return true;
        }
      }
      return false;
    };
  };
  const auto inventory = [&] {
    if (person.look().route != QLatin1String("/home/inventory") && !clickRow(QStringLiteral("sidebar-row-inventory"))) return false;
    person.settled();
    return true;
  };
  ASSERT_TRUE(inventory());
  for (const char *label : {"Batches", "Manufacturers", "Network", "Products"}) {
    const Shown shownTab = visit(QStringLiteral("inventory-tab-") + QString::fromLatin1(label).toLower(), tab(QString::fromLatin1(label)));
    bool filled = false;
    for (const Json &w : shownTab.widgets) {
      const QString name = textOf(w, "name");
      filled = filled || name.startsWith(QLatin1String("inventory-product-card-")) || name.startsWith(QLatin1String("inventory-batch-tile-")) ||
               name.startsWith(QLatin1String("inventory-manufacturer-mfr")) || name.startsWith(QLatin1String("inventory-network-row-"));
    }
    EXPECT_TRUE(filled) << "the inventory's " << label << " tab lists nothing";
  }
  const Shown product = visit(QStringLiteral("product-page"), [&] {
    // The card is clicked where the list stands once it has stopped moving: a card read while the tab still lays
    // out its list is clicked where it no longer is.
    const Shown now = person.settled();
    const std::vector<const Json *> cards = now.prefixed(QStringLiteral("inventory-product-card-"));
    if (cards.empty()) return false;
    person.click(*cards.front());
    return true;
  });
  EXPECT_NE(product.named(QStringLiteral("product-detail-brand-name")), nullptr) << product.route.toStdString();
  for (const char *action : {"inv-action-rapid-receive", "inv-action-opening-stock", "inv-action-bulk-prices", "inv-action-import",
                             "inv-action-products/new"}) {
    visit(QString::fromLatin1(action), [&] {
      return inventory() && person.click(QStringLiteral("inventory-actions-menu")) && person.click(QString::fromLatin1(action));
    });
    person.key(QStringLiteral("Escape"));
  }
  // Receiving through the command palette, as its "Receive stock" command.
  visit(QStringLiteral("receive-stock"), [&] {
    if (!person.click(QStringLiteral("sidebar-search"))) return false;
    // Typed once the palette's search has the keys, and Return once the command is its first row.
    bool ready = false;
    person.waitForStill([](const Shown &s) { return focusedName(s) == QLatin1String("command-palette-search"); }, 300, kStepMs, &ready);
    if (!ready) return false;
    person.type(QStringLiteral("Receive stock"));
    person.waitFor([](const Shown &s) {
      for (const Json &widget : s.widgets) {
        if (textOf(widget, "name") == QLatin1String("command-palette-row-label") &&
            textOf(widget, "text").contains(QLatin1String("Receive stock"))) {
          return true;
        }
      }
      return false;
    }, kStepMs);
    person.key(QStringLiteral("Return"));
    return true;
  });

  // Every path the pages asked for was one the stand-in knows.
  QFile unanswered(path(QStringLiteral("standin/unanswered.log")));
  EXPECT_EQ(unanswered.open(QIODevice::ReadOnly) ? unanswered.readAll().toStdString() : std::string(), "")
      << "paths the stand-in did not know";
  std::printf("placeholder pages: %s\n", qPrintable(stubs.join(QStringLiteral(", "))));
}

}  // namespace
}  // namespace tavro::host::outside
