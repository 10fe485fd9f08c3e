// The settings fixture with the custom domains page: the hostnames served by its loopback server, the page
// opened above Settings, and the refusal bodies the server sends.
#pragma once

#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include "tavrolinde_mobile/src/screens/settings/custom_domains_screen_p.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tavro::settings_test {

inline const char *kHostnames = "/api/tenants/me/hostnames";

inline LoopbackHttpResponse refusal(int status, const char *code, const Json &details = Json()) {
  Json error{{"code", code}, {"message", std::string("server says ") + code}};
  if (!details.is_null()) error["details"] = details;
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", error}});
}

inline Json pendingHost(const char *host, const Json &more = Json::object()) {
  Json item{{"hostname", host}, {"ssl_status", "pending_validation"}, {"cf_hostname_id", "cf_1"}};
  for (auto it = more.begin(); it != more.end(); ++it) item[it.key()] = it.value();
  return item;
}

class CustomDomainsFixture : public SettingsFixture {
 public:
  explicit CustomDomainsFixture(SettingsSetup setup = {}, const Json &hosts = Json::array()) : SettingsFixture(setup) { serve(hosts); }
  void serve(const Json &hosts) { server.route(QStringLiteral("GET"), QString::fromLatin1(kHostnames), okData(Json{{"items", hosts}})); }
  // Opens the page above Settings, as its row does, and waits for the list.
  CustomDomainsScreen *openDomains() {
    router().go(QStringLiteral("/home/settings"));
    settle();
    router().push(QStringLiteral("/home/settings/domains"));
    settleUntil([&] { return shown("domain-list") || shown("domain-not-allowed") || shown("domain-load-error"); });
    settle(60);
    return screen();
  }
  CustomDomainsScreen *screen() { return qobject_cast<CustomDomainsScreen *>(app->routerView()->currentPage()); }
  int listReads() const { return server.requestCount(QStringLiteral("GET"), QString::fromLatin1(kHostnames)); }
  QString fieldText() {
    auto *field = shown<QLineEdit>("domain-add-field");
    return field ? field->text() : QString();
  }
  void typeHost(const QString &text) {
    auto *field = shown<QLineEdit>("domain-add-field");
    if (!field) throw std::runtime_error("no add field");
    field->clear();
    field->setFocus();
    QTest::keyClicks(field, text);
    settle();
  }
  // Presses the button and waits for the notice it ends with; that notice's text.
  QString clickAndWait(const QString &key) {
    AppSnackBarMessenger::of(&window).hideCurrent();
    settle();
    click(key);
    settleUntil([&] { return !snack().isEmpty(); });
    // An answer reloads the list and the page is drawn again when it arrives; a new drawing shows a turn later.
    settleUntil([&] { return !container.read(customDomainsProvider).isLoading() && (shown("domain-list") || shown("domain-load-error")); });
    settle(60);
    return snack();
  }
  // Every visible label's text under the widget of that name.
  QStringList texts(const QString &key) {
    QStringList found;
    if (QWidget *root = shown(key)) {
      for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(&window) && !label->text().isEmpty()) found.append(label->text());
      }
    }
    return found;
  }
  bool enabled(const QString &key) {
    QWidget *widget = shown(key);
    return widget && widget->isEnabled();
  }
};

}  // namespace tavro::settings_test
