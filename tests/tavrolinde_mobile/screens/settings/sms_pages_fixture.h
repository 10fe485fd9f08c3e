// The settings fixture with the SMS templates and the SMS credit served by its loopback server: three
// templates as the server lists them, a summary, the packs, and ways to drive the plain-text editors.
#pragma once

#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include "tavrolinde_mobile/src/services/report_error.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace tavro::settings_test {

// Builds one template as the server's list holds it. The shop's own texts, body_en and body_bn,
// are absent unless the caller adds them through `changes`, so a plain call stands for a template
// nobody has edited.
inline Json smsTemplateJson(const char *key, const Json &changes = Json::object()) {
  Json t{{"template_key", key},
         {"placeholders", Json::array({"customer_name", "due_amount", "virarozi_name"})},
         {"default_en", "Dear {{customer_name}}, Tk {{due_amount}} is due at {{virarozi_name}}."},
         {"default_bn", "প্রিয় {{customer_name}}, {{virarozi_name}}-এ ৳{{due_amount}} বাকি।"},
         {"enabled", false},
         {"wired", true},
         {"customized", false}};
  // Lays `changes` over the defaults one top-level key at a time. A given key replaces its whole
  // value, so a new placeholders array takes the place of the old one instead of joining it, and a
  // key missing above, such as body_en, is added.
  for (auto it = changes.begin(); it != changes.end(); ++it) t[it.key()] = it.value();
  return t;
}

inline Json smsTemplates(const Json &list) { return Json{{"templates", list}}; }

// due_reminder keeps the defaults, order_ready takes customer_name and order_no as its tokens, and
// rx_ready is the one with wired false. The order matters, as tests compare the cards with it.
inline Json smsThree() {
  return Json::array({smsTemplateJson("due_reminder"),
                      smsTemplateJson("order_ready", {{"placeholders", Json::array({"customer_name", "order_no"})},
                                                      {"default_en", "Order #{{order_no}} is ready, {{customer_name}}."},
                                                      {"default_bn", "অর্ডার #{{order_no}} প্রস্তুত, {{customer_name}}।"}}),
                      smsTemplateJson("rx_ready", {{"wired", false}, {"placeholders", Json::array({"customer_name"})},
                                                   {"default_en", "Your medicine is ready, {{customer_name}}."},
                                                   {"default_bn", "আপনার ওষুধ প্রস্তুত, {{customer_name}}।"}})});
}

// Describes a shop with credit to spare: a balance of 1500 against a threshold of 100. Tests name
// just the fields they need changed, for example a balance of 42 for low credit.
inline Json smsSummaryJson(const Json &changes = Json::object()) {
  Json s{{"balance", 1500}, {"sent_this_month", 86}, {"monthly_allowance", 0}, {"trial_credits", 0}, {"low_credit_threshold", 100},
         {"gateway_configured", true}, {"simulated", false}};
  for (auto it = changes.begin(); it != changes.end(); ++it) s[it.key()] = it.value();
  return s;
}

inline LoopbackHttpResponse smsRefusal(int status, const char *code, const Json &details = Json()) {
  // The envelope carries "details" beside "error", not inside it.
  Json body{{"ok", false}, {"error", {{"code", code}, {"message", std::string("Refused: ") + code}}}};
  // A null `details`, the default, leaves the key out of the body altogether instead of sending it
  // as null.
  if (!details.is_null()) body["details"] = details;
  return LoopbackHttpResponse::json(status, body);
}

class SmsPagesFixture : public SettingsFixture {
 public:
  // Sets the answers before a page is opened, so that a first load finds them. A test that needs
  // another answer routes the same method and path again before it opens the page. Of the three
  // templates, due_reminder and order_ready get a PATCH answer here.
  explicit SmsPagesFixture(SettingsSetup setup = {}) : SettingsFixture(setup) {
    serveTemplates(smsThree());
    server.route(QStringLiteral("PATCH"), QStringLiteral("/api/notification-templates/due_reminder"), okData(Json::object()));
    server.route(QStringLiteral("PATCH"), QStringLiteral("/api/notification-templates/order_ready"), okData(Json::object()));
    serveSummary(smsSummaryJson());
    servePacks(Json::array({Json{{"id", "sms_500"}, {"credits", 500}, {"price_minor", 25000}},
                            Json{{"id", "sms_1000"}, {"credits", 1000}, {"price_minor", 45000}}}));
  }
  // Can also be called with the page open, but the page sees the new list only at its next load,
  // which a test brings about by invalidating smsTemplatesProvider.
  void serveTemplates(const Json &list) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/notification-templates"), okData(smsTemplates(list)));
  }
  void serveSummary(const Json &summary) { server.route(QStringLiteral("GET"), QStringLiteral("/api/sms/summary"), okData(summary)); }
  void servePacks(const Json &packs) { server.route(QStringLiteral("GET"), QStringLiteral("/api/sms/packs"), okData(Json{{"packs", packs}})); }
  int count(const char *method, const char *path) const { return server.requestCount(QString::fromLatin1(method), QString::fromLatin1(path)); }
  // Gives a null Json when no such request was sent, so comparing it with an expected object fails
  // the test instead of reading from an empty list.
  Json lastBody(const char *method, const char *path) const {
    const QList<test::LoopbackHttpRequest> sent = server.requestsTo(QString::fromLatin1(method), QString::fromLatin1(path));
    return sent.isEmpty() ? Json() : Json(sent.last().bodyJson());
  }

  // Opens the page above Settings, as its row does, and waits until `ready` shows.
  void openPage(const char *path, const QString &ready) {
    // Settings goes in first and the page is pushed over it, so a later pop() has a page to return
    // to.
    router().go(QStringLiteral("/home/settings"));
    settle();
    router().push(QString::fromLatin1(path));
    // The outcome of this wait is not passed on: if `ready` never shows, the test goes on and its
    // own checks have to tell.
    settleUntil([&] { return shown(ready) != nullptr; });
    settle(40);
  }
  // The default waits for the due_reminder card. A test whose list lacks that card, or that
  // expects a failure, names another widget to wait for.
  void openTemplates(const QString &ready = QStringLiteral("sms-tpl-card-due_reminder")) { openPage("/home/settings/sms-templates", ready); }
  void openCredit(const QString &ready = QStringLiteral("sms-credit-body")) { openPage("/home/settings/sms-credit", ready); }

  // Tries the plain-text editor, then the line edit, then the label under the same key. A widget
  // that is not shown gives an empty string just as an empty field does, so a test that cares
  // about the difference checks shown() as well.
  QString text(const QString &key) {
    if (auto *field = shown<QPlainTextEdit>(key)) return field->toPlainText();
    if (auto *field = shown<QLineEdit>(key)) return field->text();
    if (auto *label = shown<QLabel>(key)) return label->text();
    return QString();
  }
  // False for a widget that is not shown as well as for a disabled one, so EXPECT_FALSE on it does
  // not prove that the widget is there.
  bool enabled(const QString &key) {
    QWidget *widget = shown<QWidget>(key);
    return widget && widget->isEnabled();
  }
  QPlainTextEdit *editor(const QString &key) {
    auto *field = shown<QPlainTextEdit>(key);
    // Throwing names the missing key in the test's failure, where a null pointer would crash the
    // whole run at its first use.
    if (!field) throw std::runtime_error("no editor " + key.toStdString());
    return field;
  }
  // Types into the editor at its cursor, as the keyboard does (Bengali through key events with text).
  void typeInto(const QString &key, const QString &typed) {
    QPlainTextEdit *field = editor(key);
    field->setFocus();
    for (const QChar ch : typed) {
      // keyClicks turns its characters into Latin-1, which has no Bengali, so anything from 128 up
      // goes as a key event carrying its own text. The letter ক, for example, is 0x0995 and takes
      // the second branch.
      if (ch.unicode() < 128) {
        QTest::keyClicks(field, QString(ch));
      } else {
        QTest::sendKeyEvent(QTest::KeyAction::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
      }
    }
    settle();
  }
  // Replaces the editor's whole text, as select-all and paste do.
  void pasteInto(const QString &key, const QString &pasted) {
    QPlainTextEdit *field = editor(key);
    field->setFocus();
    // With everything selected the paste replaces the old text instead of adding to it. It goes
    // through the editor's own paste handling, so limits on pasted text apply here, which
    // setPlainText would pass by.
    field->selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    field->paste();
    settle();
  }
  void turnOn(const char *templateKey) {
    auto *toggle = shown<QAbstractButton>(QStringLiteral("sms-tpl-") + QString::fromLatin1(templateKey) + QStringLiteral("-enabled-switch"));
    // Clicks only a switch that is off, so a second call does not turn it off again. A missing
    // switch is passed over without a word.
    if (toggle && !toggle->isChecked()) toggle->click();
    settle();
  }
  // Clicks and waits for the notice that tells how it went; that notice's text.
  QString clickAndWaitForSnack(const QString &key) {
    click(key);
    // Needs a page with no notice showing, since an older one would end the wait at once and its
    // text would be returned. If no notice comes, the result is an empty string.
    settleUntil([&] { return !snack().isEmpty(); });
    settle(40);
    return snack();
  }
};

// Collects what reportError records while it lives.
class ReportedErrors {
 public:
  ReportedErrors() {
    // The sink holds a pointer to this object, so it must not outlive it. The destructor puts the
    // earlier sink back, which also lets such collectors nest as long as the inner one goes first.
    previous_ = setErrorReportSink([this](const ErrorReport &report) { reports.append(report); });
  }
  ~ReportedErrors() { setErrorReportSink(previous_); }
  QList<ErrorReport> reports;

 private:
  ErrorReportSink previous_;
};

}  // namespace tavro::settings_test
