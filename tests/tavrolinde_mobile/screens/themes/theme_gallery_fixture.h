// The store settings fixture with the theme gallery: the current theme served by its loopback server, the
// world's database (the queued theme rows), and the page opened above another or alone.
#pragma once

#include "tests/tavrolinde_mobile/screens/settings/store_settings_fixture.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/screens/themes/brand_color_card_p.h"
#include "tavrolinde_mobile/src/screens/themes/storefront_link_card_p.h"
#include "tavrolinde_mobile/src/screens/themes/theme_gallery_screen_p.h"
#include "tavrolinde_mobile/src/screens/themes/theme_preview_card_p.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QTemporaryDir>

#include <memory>

namespace tavro::settings_test {

// A folder for a database of the test's own, which outlives the fixture that keeps it open.
class ThemeGalleryFixture : public StoreSettingsFixture {
 public:
  explicit ThemeGalleryFixture(SettingsSetup setup = {}, const Json &siteConfig = Json::object(), const Json &tenant = Json{{"theme_id", "warm"}})
      : StoreSettingsFixture(setup, siteConfig) {
    serveTheme(tenant);
  }
  void serveTheme(const Json &tenant) { server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), okData(tenant)); }
  void serveThemeAnswer(const LoopbackHttpResponse &answer) { server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), answer); }
  // Opens the gallery above Settings (`pushed`) or straight as the only page, and waits for its header.
  ThemeGalleryScreen *openGallery(bool pushed = true) {
    if (pushed) {
      router().go(QStringLiteral("/home/settings"));
      settle();
      router().push(QStringLiteral("/home/themes"));
    } else {
      router().go(QStringLiteral("/home/themes"));
    }
    // Until the website's theme is read the header says so, in either language.
    settleUntil([&] {
      const QString state = headerState();
      return gallery() && state != QStringLiteral("Loading current theme…") && state != QStringLiteral("বর্তমান থিম লোড হচ্ছে…");
    });
    settle(60);
    return gallery();
  }
  ThemeGalleryScreen *gallery() { return qobject_cast<ThemeGalleryScreen *>(app->routerView()->currentPage()); }
  QString headerState() {
    auto *label = shown<QLabel>("theme-header-state");
    return label ? label->text() : QString();
  }
  ThemePreviewCard *card(const char *id) { return shown<ThemePreviewCard>(QStringLiteral("theme-card-") + QString::fromLatin1(id)); }
  // The ids of the selected cards and of those showing the badge.
  QStringList selectedCards() {
    QStringList ids;
    for (const ThemeId &theme : ThemeId::all()) {
      if (ThemePreviewCard *c = card(theme.id.toLatin1().constData()); c && c->isSelected()) ids << theme.id;
    }
    return ids;
  }
  QStringList currentBadges() {
    QStringList ids;
    for (const ThemeId &theme : ThemeId::all()) {
      ThemePreviewCard *c = card(theme.id.toLatin1().constData());
      auto *badge = c ? c->findChild<TokenPill *>(QStringLiteral("theme-current-badge")) : nullptr;
      if (badge && badge->isVisibleTo(&window)) ids << theme.id;
    }
    return ids;
  }
  void clearSnackNow() {
    AppSnackBarMessenger::of(&window).hideCurrent();
    settle();
  }
  bool enabled(const char *key) {
    QWidget *widget = shown(key);
    return widget && widget->isEnabled();
  }
  QPushButton *applyButton() { return shown<QPushButton>("theme-gallery-apply-button"); }
  int tenantReads() const { return server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/tenants/me")); }
  // The queued theme rows' payloads, oldest first.
  QStringList themeRows() {
    QStringList rows;
    const std::shared_ptr<AppDatabase> database = readyAppDatabase(container.read(appDatabaseProvider));
    if (!database) return rows;
    for (const SqlRow &row : database->connection().query(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'theme.apply' ORDER BY id"))) {
      rows << row.value(QStringLiteral("payload_json")).asText();
    }
    return rows;
  }
  // Confirms the dialog and types `pin` into the sheet.
  void confirmAndType(const QString &pin) {
    click("theme-gallery-apply-button");
    settleUntil([&] { return shown("theme-confirm-apply") != nullptr; });
    click("theme-confirm-apply");
    settleUntil([&] { return shown("theme-apply-pin-field") != nullptr; });
    if (!pin.isEmpty()) type("theme-apply-pin-field", pin);
  }
};

}  // namespace tavro::settings_test
