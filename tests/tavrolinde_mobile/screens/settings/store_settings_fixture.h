// The settings fixture with the shop's site configuration served by its loopback server, and the ways the
// store settings tests open a page and read what it sent.
#pragma once

#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace tavro::settings_test {

// The shop's document as the server keeps it; `changes` replace its keys.
inline Json storeSiteConfig(const Json &changes = Json::object()) {
  Json doc = {{"business_name", "Shanti Pharmacy"},
              {"legal_entity", "Shanti Pharma Ltd"},
              {"bin", "000123456789"},
              {"tin", "123456789012"},
              {"address", "House 12, Road 5, Dhanmondi, Dhaka"},
              {"receipt_width", "58mm"},
              {"receipt_header", "INVOICE"},
              {"receipt_footer", "Thank you."},
              {"receipt_warranty_terms", ""},
              {"sale_print_default", "thermal"},
              {"vat_pct", 0},
              {"cashier_max_discount_pct", 5},
              {"manager_max_discount_pct", 15},
              {"working_hours", {{"open", "09:00"}, {"close", "21:00"}}}};
  for (auto it = changes.begin(); it != changes.end(); ++it) doc[it.key()] = it.value();
  return doc;
}

class StoreSettingsFixture : public SettingsFixture {
 public:
  explicit StoreSettingsFixture(SettingsSetup setup = {}, const Json &changes = Json::object()) : SettingsFixture(setup) {
    serve(changes);
    server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"),
                 [](const test::LoopbackHttpRequest &request) { return okData(request.bodyJson()); });
  }
  void serve(const Json &changes) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), okData(storeSiteConfig(changes)));
  }
  // Opens the page above Settings, as its row does, and waits for its body to settle.
  void openPage(const char *path) {
    router().go(QStringLiteral("/home/settings"));
    settle();
    router().push(QString::fromLatin1(path));
    settle(120);
  }
  int gets() const { return server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/site-config")); }
  QList<test::LoopbackHttpRequest> posts() const { return server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/site-config")); }
  Json lastPost() const { return posts().isEmpty() ? Json() : Json(posts().last().bodyJson()); }
  bool saveEnabled(const char *key) {
    auto *save = shown<QPushButton>(key);
    return save && save->isEnabled();
  }
  // Clears the field and types `text` into it.
  void retype(const char *key, const QString &text) {
    // The page's body comes with the settings' answer, which a busy machine brings after openPage's settle.
    settleUntil([&] { return shown<QPlainTextEdit>(key) || shown<QLineEdit>(key); });
    if (auto *lines = shown<QPlainTextEdit>(key)) {
      // A field of several lines: each line typed, a Return between them.
      lines->setFocus();
      lines->selectAll();
      QTest::keyClick(lines, Qt::Key_Backspace);
      const QStringList parts = text.split(QLatin1Char('\n'));
      for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) QTest::keyClick(lines, Qt::Key_Return);
        QTest::keyClicks(lines, parts[i]);
      }
      settle();
      return;
    }
    auto *field = shown<QLineEdit>(key);
    if (!field) throw std::runtime_error(std::string("no field ") + key);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty()) type(key, text);
    settle();
  }
  // Presses Save and waits for the notice that tells how it went; that notice's text.
  QString saveAndWait(const char *key) {
    click(key);
    settleUntil([&] { return !snack().isEmpty(); });
    settle(60);
    return snack();
  }
};

}  // namespace tavro::settings_test
