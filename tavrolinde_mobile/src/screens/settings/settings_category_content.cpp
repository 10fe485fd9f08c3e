/*
 * Builds the page of one settings category as a column of cards. The category is fixed at
 * construction; rebuild() clears the column and refills it from a switch on that category, and
 * navRows() supplies the card of links built from the settings registry. Which cards and rows
 * appear is decided from providers read at build time, so the constructor subscribes to those same
 * providers and runs rebuild() again when one changes. Nothing is patched in place: a change
 * replaces the whole column.
 */
#include "tavrolinde_mobile/src/screens/settings/settings_category_content_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/settings/about_card_p.h"
#include "tavrolinde_mobile/src/screens/settings/account_cards_p.h"
#include "tavrolinde_mobile/src/screens/settings/appearance_controls_p.h"
#include "tavrolinde_mobile/src/screens/settings/assistant_connect_cards_p.h"
#include "tavrolinde_mobile/src/screens/settings/compliance_business_cards_p.h"
#include "tavrolinde_mobile/src/screens/settings/legal_links_card_p.h"
#include "tavrolinde_mobile/src/screens/settings/link_account_row_p.h"
#include "tavrolinde_mobile/src/screens/settings/manager_pin_card_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/screens/settings/tenant_toggle_cards_p.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/settings_rows.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QVBoxLayout>

namespace tavro {

// The column layout is created in the initializer list because rebuild() adds to it before the
// constructor ends.
SettingsCategoryContent::SettingsCategoryContent(ProviderContainer &container, Router *router,
                                                 SettingsCategoryId category, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), category_(category), column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("settings-page-content"));
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(16);
  rebuild();
  // rebuild() and navRows() read these three providers without watching them, so the subscriptions
  // are what keep the page current. A new provider condition in either method needs its own line
  // here.
  onSettingsChange(this, container_, settingsVisibleEntryIdsProvider, [this] { rebuild(); });
  onSettingsChange(this, container_, isNonViraroziProvider, [this] { rebuild(); });
  onSettingsChange(this, container_, isGadgetProvider, [this] { rebuild(); });
}

QWidget *SettingsCategoryContent::navRows(QWidget *parent) {
  const bool bengali = isBengaliContext(parent);
  const QSet<QString> visible = container_.read(settingsVisibleEntryIdsProvider);
  QList<QWidget *> rows;
  for (const SettingsEntry &entry : settingsEntries()) {
    // Four tests must pass: this page's category, navigable, a route to push, and an id in the
    // visible set. An entry without a route gets no row, and this test also protects the
    // dereference on the next line.
    if (entry.category != category_ || !entry.navigable || !entry.route || !visible.contains(entry.id)) continue;
    const QString route = *entry.route;
    // The callback holds copies of the guarded pointer and the route string, so a tap after the
    // router is gone does nothing.
    QPointer<Router> router = router_;
    auto *row = new SettingsNavRow(entry.icon, entry.title.in(bengali), entry.subtitle.in(bengali), [router, route] {
      // Pushed, so the Settings area stays underneath.
      if (router) router->push(route);
    });
    row->setObjectName(QStringLiteral("settings-row-") + entry.id);
    rows.append(row);
  }
  // The box stands in for the card, so callers can add the result without a null check.
  if (rows.isEmpty()) return settingsEmptyBox(QStringLiteral("settings-nav-rows-none"), parent);
  auto *card = new SettingsSectionCard(std::nullopt, rows, parent);
  card->setObjectName(QStringLiteral("settings-nav-rows"));
  return card;
}

void SettingsCategoryContent::rebuild() {
  // Emptying comes first, since the cases below only append; without it a provider change would
  // stack a second set of cards.
  clearSettingsLayout(column_);
  using C = SettingsCategoryId;
  ProviderContainer &c = container_;
  Router *router = router_;
  const auto add = [this](QWidget *widget) { column_->addWidget(widget); };
  // There is no default case, so a category without its own case would give a page holding just
  // the stretch.
  switch (category_) {
    case C::account:
      add(new AccountCard(c, this));
      add(new LinkAccountRows(c, this));
      add(new SignOutCard(c, router, this));
      break;
    case C::security:
      add(new ManagerPinCard(c, this));
      add(navRows(this));
      break;
    case C::appearance:
      add(new AppearanceControls(c, this));
      add(navRows(this));
      break;
    case C::workspace:
      add(new WorkspaceCard(c, router, this));
      break;
    case C::business:
      add(navRows(this));
      // The rows come first for both kinds of workspace; the five sections below are added when
      // isNonViraroziProvider reads false.
      if (!c.read(isNonViraroziProvider)) {
        add(new LicenseGradeSection(c, this));
        add(new SellingRulesSection(c, this));
        add(new PharmacistOnDutySection(c, this));
        add(new ComplianceModeSection(c, this));
        add(new PublicDirectoryListingSection(c, this));
      }
      break;
    case C::commerce:
      add(new TenantToggleCard(c, TenantToggle::marketplace, this));
      // Sits between the marketplace switch and the rows, so a gadget workspace sees two switches
      // before the links and other workspaces see one.
      if (c.read(isGadgetProvider)) add(new TenantToggleCard(c, TenantToggle::tradeInKyc, this));
      add(navRows(this));
      break;
    case C::integrations:
      add(new ClaudeConnectCard(c, this));
      add(new ChatGptConnectCard(c, this));
      add(new TenantToggleCard(c, TenantToggle::gptWrites, this));
      add(new ExternalAiExtractionSection(c, this));
      add(navRows(this));
      break;
    case C::dataPrivacy:
      add(navRows(this));
      add(new LegalLinksCard(c, this));
      break;
    case C::about:
      add(new AboutCard(c, this));
      break;
    // These four have no cards of their own and share one body: the rows, or the empty box when no
    // entry passes the filter.
    case C::hardware:
    case C::connection:
    case C::communications:
    case C::payments:
      add(navRows(this));
      break;
  }
  // Takes up spare height so that a short page keeps its cards at the top. It is added last on
  // each rebuild, after the cards.
  column_->addStretch(1);
}

}  // namespace tavro
