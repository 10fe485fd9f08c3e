// The quick keys page over a supermarket's catalogue in a real database file, opened from the More hub:
// the search and what it leaves out, adding, the bare ids of products no longer in the catalogue, the cap
// of sixty, moving and the clean state, and the save with the reloads it asks for.
#include "tests/tavrolinde_mobile/screens/settings/quick_keys_fixture.h"

#include "tavrolinde_mobile/src/screens/settings/quick_keys_settings_screen.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/widgets/unsaved_changes_guard.h"

#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// Twenty tomato products (more than the search shows), a weighed fish, a pack with a generic name, an
// archived product and a catalogue reference.
void fillCatalog(QuickKeysCatalog &catalog) {
  // The id is padded to two digits but the name is not: 1 gives tom-01 and "Tomato grade 1".
  for (int i = 1; i <= 20; ++i) catalog.add(QStringLiteral("tom-%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Tomato grade %1").arg(i));
  catalog.add(QStringLiteral("hilsa"), QStringLiteral("Hilsa fish"), QString(), "weight");
  catalog.add(QStringLiteral("tonic"), QStringLiteral("Tonic water 500ml"), QStringLiteral("Carbonated drink"));
  catalog.add(QStringLiteral("old-ruhi"), QStringLiteral("Ruhi fish"), QString(), "weight", "archived");
  catalog.add(QStringLiteral("ref-tofu"), QStringLiteral("Tofu block"), QString(), "each", "active", true);
}

TEST(QuickKeysPage, TheSearchShowsTwelveLeavesOutThePinnedAndMarksWeighedGoods) {
  QuickKeysCatalog catalog;
  fillCatalog(catalog);
  // Both pinned products match the later search for "to", so the test can see them being dropped
  // from its results.
  QuickKeysFixture f(catalog, {{"pos_quick_keys", Json::array({"tom-01", "tom-02"})}});
  ASSERT_TRUE(f.openFromMore());
  EXPECT_EQ(f.pinnedIds(), (QStringList{"tom-01", "tom-02"}));
  EXPECT_EQ(f.text("quick-keys-heading"), QStringLiteral("Pinned quick keys (2)"));
  f.type("quick-keys-search", QStringLiteral("to"));
  const QStringList found = f.resultIds();
  // One search of twelve: the pinned products among them are dropped, not replaced.
  QStringList raw;
  // The expected ids come from the same repository call with the same limit, less the two pinned
  // ones, so the comparison follows the repository's own ranking instead of spelling it out.
  for (const Product &product : catalog.repository->search(QStringLiteral("to"), 12)) {
    if (product.id != QLatin1String("tom-01") && product.id != QLatin1String("tom-02")) raw.append(product.id);
  }
  EXPECT_EQ(found, raw);
  EXPECT_LE(found.size(), 12);
  // Twelve rows less at most two pinned ones leaves ten to twelve. The twenty tomato names alone
  // are enough to fill the search.
  EXPECT_GE(found.size(), 10);
  EXPECT_FALSE(found.contains(QStringLiteral("tom-01")));
  EXPECT_FALSE(found.contains(QStringLiteral("tom-02")));
  EXPECT_FALSE(found.contains(QStringLiteral("ref-tofu")));
  f.retype("quick-keys-search", QStringLiteral("fish"));
  EXPECT_EQ(f.resultIds(), QStringList{"hilsa"});  // the archived Ruhi is not offered
  QWidget *hilsa = f.shown("quick-keys-add-hilsa");
  ASSERT_NE(hilsa, nullptr);
  // The scale mark is looked for inside the row itself. Hilsa was added as sold by weight and has
  // it; the tonic below is sold by each and must not.
  EXPECT_NE(test::findNamed<QLabel>(hilsa, QStringLiteral("quick-keys-scale")), nullptr);
  f.retype("quick-keys-search", QStringLiteral("tonic"));
  QWidget *tonic = f.shown("quick-keys-add-tonic");
  ASSERT_NE(tonic, nullptr);
  EXPECT_EQ(test::findNamed<QLabel>(tonic, QStringLiteral("quick-keys-scale")), nullptr);
  QStringList lines;
  // All label texts in the row are gathered, so the check for the generic name does not depend on
  // which label holds it; the joined list is printed on failure.
  for (QLabel *label : tonic->findChildren<QLabel *>()) {
    if (!label->text().isEmpty()) lines.append(label->text());
  }
  EXPECT_TRUE(lines.contains(QStringLiteral("Carbonated drink"))) << lines.join(QLatin1Char('|')).toStdString();
  // Three spaces count as no query: the results container itself goes, not only its rows.
  f.retype("quick-keys-search", QStringLiteral("   "));
  EXPECT_TRUE(f.resultIds().isEmpty());
  EXPECT_EQ(f.shown("quick-keys-results"), nullptr);
  // Adding clears the field and the results, and puts the product last.
  f.retype("quick-keys-search", QStringLiteral("hil"));
  f.click("quick-keys-add-hilsa");
  // The field and the results are looked up afresh on each try, as adding may take a few turns of
  // the event loop to clear them.
  EXPECT_TRUE(f.settleUntil([&] {
    auto *search = f.shown<QLineEdit>("quick-keys-search");
    return search && search->text().isEmpty() && f.resultIds().isEmpty();
  }));
  EXPECT_TRUE(f.shown<QLineEdit>("quick-keys-search")->text().isEmpty());
  EXPECT_TRUE(f.resultIds().isEmpty());
  EXPECT_EQ(f.pinnedIds(), (QStringList{"tom-01", "tom-02", "hilsa"}));
  EXPECT_NE(test::findNamed<QLabel>(f.shown("quick-keys-pinned-hilsa"), QStringLiteral("quick-keys-scale")), nullptr);
  // The third id makes the list differ from the stored one, which is what enables saving.
  EXPECT_TRUE(f.saveEnabled("quick-keys-save"));
}

TEST(QuickKeysPage, ArchivedUnknownAndRepeatedIdsStayAndShowAsTheBareId) {
  QuickKeysCatalog catalog;
  fillCatalog(catalog);
  // Of the six stored entries the empty string and the number 7 are dropped and four stay, the
  // repeated id included.
  QuickKeysFixture f(catalog, {{"pos_quick_keys", Json::array({"old-ruhi", "", 7, "gone-1", "old-ruhi", "hilsa"})}});
  ASSERT_TRUE(f.openFromMore());
  EXPECT_EQ(f.pinnedIds(), (QStringList{"old-ruhi", "gone-1", "old-ruhi", "hilsa"}));
  QStringList names;
  // Names are read row by row, from the label's tooltip, because two rows share the id old-ruhi.
  // The archived product shows its id although the database holds its name; only hilsa resolves to
  // one.
  for (QWidget *row : f.shownNamed(QStringLiteral("quick-keys-pinned-"))) {
    names.append(test::findNamed<QLabel>(row, QStringLiteral("quick-keys-row-name"))->toolTip());
  }
  EXPECT_EQ(names, (QStringList{"old-ruhi", "gone-1", "old-ruhi", "Hilsa fish"}));
  // Moving gone-1 down swaps it with the second old-ruhi and gives the save something to send. The
  // order becomes old-ruhi, old-ruhi, gone-1, hilsa, and the post carries it without the two
  // dropped entries.
  f.click("quick-keys-down-gone-1");
  EXPECT_EQ(f.saveAndWait("quick-keys-save"), QStringLiteral("Quick keys saved."));
  EXPECT_EQ(f.lastPost().dump(), Json({{"pos_quick_keys", Json::array({"old-ruhi", "old-ruhi", "gone-1", "hilsa"})}}).dump());
}

TEST(QuickKeysPage, SixtyPinnedStopsTheSearchUntilOneIsRemoved) {
  QuickKeysCatalog catalog;
  fillCatalog(catalog);
  Json ids = Json::array();
  // The ids k-0 to k-59 are not in the catalogue, yet each takes one of the sixty places.
  for (int i = 0; i < 60; ++i) ids.push_back(QStringLiteral("k-%1").arg(i).toStdString());
  QuickKeysFixture f(catalog, {{"pos_quick_keys", ids}});
  ASSERT_TRUE(f.openFromMore());
  EXPECT_EQ(f.pinnedIds().size(), 60);
  EXPECT_FALSE(f.enabled(QStringLiteral("quick-keys-search")));
  EXPECT_EQ(f.text("quick-keys-cap-hint"), QStringLiteral("Up to 60 quick keys can be pinned."));
  // Going from 60 to 59 is enough to enable the search again and take the hint away.
  f.click("quick-keys-remove-k-59");
  EXPECT_TRUE(f.enabled(QStringLiteral("quick-keys-search")));
  EXPECT_EQ(f.shown("quick-keys-cap-hint"), nullptr);
  EXPECT_EQ(f.text("quick-keys-heading"), QStringLiteral("Pinned quick keys (59)"));
}

TEST(QuickKeysPage, TheEndsCannotMoveOutAndDownThenUpIsClean) {
  QuickKeysCatalog catalog;
  fillCatalog(catalog);
  QuickKeysFixture f(catalog, {{"pos_quick_keys", Json::array({"tom-01", "hilsa", "tonic"})}});
  ASSERT_TRUE(f.openFromMore());
  // The first row has nothing above it and the last nothing below, so those two buttons are
  // disabled.
  EXPECT_FALSE(f.enabled(QStringLiteral("quick-keys-up-tom-01")));
  EXPECT_TRUE(f.enabled(QStringLiteral("quick-keys-down-tom-01")));
  EXPECT_FALSE(f.enabled(QStringLiteral("quick-keys-down-tonic")));
  f.click("quick-keys-down-tom-01");
  EXPECT_EQ(f.pinnedIds(), (QStringList{"hilsa", "tom-01", "tonic"}));
  EXPECT_TRUE(f.saveEnabled("quick-keys-save"));
  // The guard is asked about the page's own widget, and must agree with the save button both here
  // and after the move back.
  EXPECT_TRUE(UnsavedChangesGuard::pageHasUnsavedChanges(f.shown("quick-keys-settings")));
  // Up undoes the down, so the order equals the loaded one again. Being clean depends on the
  // resulting list, not on whether a button was used.
  f.click("quick-keys-up-tom-01");
  EXPECT_EQ(f.pinnedIds(), (QStringList{"tom-01", "hilsa", "tonic"}));
  EXPECT_FALSE(f.saveEnabled("quick-keys-save"));
  EXPECT_FALSE(UnsavedChangesGuard::pageHasUnsavedChanges(f.shown("quick-keys-settings")));
}

TEST(QuickKeysPage, ASaveSendsTheOrderAndReloadsTheListAndTheSiteConfiguration) {
  QuickKeysCatalog catalog;
  fillCatalog(catalog);
  QuickKeysFixture f(catalog, {{"pos_quick_keys", Json::array({"tom-01", "hilsa"})}});
  ASSERT_TRUE(f.openFromMore());
  // Removing the first id leaves hilsa, and the added tonic goes behind it, so the order to be
  // sent is hilsa, tonic.
  f.click("quick-keys-remove-tom-01");
  f.type("quick-keys-search", QStringLiteral("tonic"));
  f.click("quick-keys-add-tonic");
  // The counter's grid, watching the site configuration as it does while it is open.
  ProviderSubscription counterGrid = f.container.listen(siteConfigProvider, [](const auto &, const auto &) {}, true);
  // The subscription's own first read must finish before the requests are counted, or it could
  // pass for one of the reloads.
  ASSERT_TRUE(f.settleUntil([&] { return f.container.read(siteConfigProvider).hasValue(); }));
  const int before = f.gets();
  EXPECT_EQ(f.saveAndWait("quick-keys-save"), QStringLiteral("Quick keys saved."));
  EXPECT_EQ(f.lastPost().dump(), Json({{"pos_quick_keys", Json::array({"hilsa", "tonic"})}}).dump());
  // One read for the page's own list and one for the site configuration the counter's grid reads.
  ASSERT_TRUE(f.settleUntil([&] { return f.gets() >= before + 2; }));
  // The saved list is now the one edits are compared with, so the page is clean without any
  // further change.
  EXPECT_FALSE(f.saveEnabled("quick-keys-save"));
  EXPECT_EQ(f.pinnedIds(), (QStringList{"hilsa", "tonic"}));
  // From here on a post to this path ends in a reset connection, which the page reports as having
  // no internet.
  f.server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), test::LoopbackHttpResponse::connectionReset());
  f.click("quick-keys-remove-hilsa");
  // The earlier success message and breadcrumbs are cleared, so what is read next belongs to the
  // failing save.
  f.clearSnack();
  Breadcrumbs::clear();
  EXPECT_EQ(f.saveAndWait("quick-keys-save"), QStringLiteral("No internet connection. Check your network and try again."));
  // A failed save keeps the edited list on the page, so the removal of hilsa is not lost.
  EXPECT_EQ(f.pinnedIds(), QStringList{"tonic"});
  EXPECT_TRUE(f.lastBreadcrumb().contains(QStringLiteral("settings.fail quick-keys-save")));
}

TEST(QuickKeysPage, ACashierIsRefusedAndTheBackButtonClosesThePage) {
  QuickKeysCatalog catalog;
  SettingsSetup setup;
  // The signed-in user is a manager who holds settings.manage. That permission does not open the
  // editor: the page is reached but shows its refusal.
  setup.user = SettingsUser{QStringLiteral("manager"), QStringList{QStringLiteral("settings.manage")}};
  QuickKeysFixture f(catalog, Json::object(), setup);
  // This succeeds on the refusal too, so the gate is looked up separately below.
  ASSERT_TRUE(f.openFromMore());
  auto *gate = f.shown<EmptyState>("quick-keys-not-allowed");
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->setup().message, QStringLiteral("Only an owner or admin can edit the quick keys."));
  f.click("quick-keys-back");
  EXPECT_TRUE(f.settleUntil([&] { return f.shown("quick-keys-settings") == nullptr; }));
}

}  // namespace
}  // namespace tavro::settings_test
