// The advanced filters of the inventory home: their label rules, the price bounds as typed and shown, the
// Filters count and Clear, the sheet's working copy written by Apply, the branch drop-down and the chips of
// the catalogue filters that are set.
#include "tests/tavrolinde_mobile/screens/inventory_screen_test_support.h"

#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_advanced_filters_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_filter_sheet_p.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavro::inventory_screen_test {
namespace {

// The home of `vertical` with one product, settled; the advanced filter bar is on the products tab.
void openHome(InventoryRig &rig, QSize size = {900, 760}, bool bengali = false) {
  // The route has to stand before the screen opens, and so do other routes a test needs at the
  // start. A failed ASSERT_TRUE in here ends this helper alone; the calling test goes on.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf({productJson("p1", "Napa", 5)}));
  rig.open(size, bengali);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("inventory-product-card-p1")) != nullptr; }));
}

// Opens the sheet by clicking the real button. Null means that either the button or the sheet was
// not visible, so callers assert on the result.
InventoryAdvancedFilterSheet *openSheet(InventoryRig &rig) {
  auto *button = rig.visible<QPushButton>(QStringLiteral("inventory-advanced-filters-button"));
  if (!button) return nullptr;
  QTest::mouseClick(button, Qt::LeftButton);
  rig.settle();
  return rig.visible<InventoryAdvancedFilterSheet>(QStringLiteral("inventory-advanced-filter-sheet"));
}

// Waits for the page the change reloads, so the tab's last rebuild has been shown.
void settleList(InventoryRig &rig) {
  // The short settle lets the change start its reload. Without it isLoading could still be false
  // from before, and the wait below would end at once on the old page.
  rig.settle(30);
  rig.settleUntil([&] { return !rig.container->notifier(inventoryListControllerProvider).state().isLoading; });
  rig.settle();
}

// Changes the current query: fields that `change` does not name keep their values, so several
// calls in one test add up.
void setQuery(InventoryRig &rig, const InventoryQueryChange &change) {
  rig.container->set(inventoryQueryProvider, rig.container->read(inventoryQueryProvider).copyWith(change));
  settleList(rig);
}

// Bounds are typed in taka and kept in paisa, 100 to the taka, so "12.5" is read as 1250.
TEST(InventoryFilterRulesTest, PriceBoundsAreReadExactlyAndShownSoTheyRoundTrip) {
  struct Case {
    const char *text;
    // No value means the text is not a usable bound, which is different from 0: "0.0049" rounds
    // down to a real bound of 0, while an empty field sets none.
    std::optional<qint64> paisa;
  };
  const QList<Case> cases = {
      {"12.5", 1250}, {"100", 10000}, {" 123.45 ", 12345}, {".5", 50}, {"7.", 700},
      {"0.005", 1},      // half a paisa rounds away from zero
      {"0.0049", 0},     // read exactly: no binary fraction pushes it up
      {"1.995", 200},    // a double would give 199.49999…
      {"", std::nullopt}, {"   ", std::nullopt}, {"-5", std::nullopt}, {"+5", std::nullopt}, {"abc", std::nullopt},
      {"1.2.3", std::nullopt}, {"1,000", std::nullopt}, {".", std::nullopt}, {"1e3", std::nullopt},
      {"10000000000.01", std::nullopt},  // above the money cap: refused, never wrapped
  };
  for (const Case &c : cases) {
    EXPECT_EQ(parseFilterPaisa(QString::fromLatin1(c.text)), c.paisa) << c.text;
  }
  // The values cover a fraction, whole taka, less than ten paisa, zero and a four-digit amount.
  // The last one has to be shown without a thousands separator, since "1,000" is refused above and
  // would not come back as 100000.
  for (const qint64 stored : {qint64(12345), qint64(12300), qint64(5), qint64(0), qint64(100000)}) {
    const QString shownText = filterPaisaText(stored);
    EXPECT_EQ(parseFilterPaisa(shownText), stored) << shownText.toStdString();
  }
  EXPECT_EQ(filterPaisaText(12345), QStringLiteral("123.45"));
  EXPECT_EQ(filterPaisaText(12300), QStringLiteral("123"));
  // Both decimals are written when there is a fraction: 5 paisa is "0.05", whereas "0.5" would be
  // read back as 50.
  EXPECT_EQ(filterPaisaText(5), QStringLiteral("0.05"));
}

// Category codes get a label, and text that is not a known code comes back as it was given.
TEST(InventoryFilterRulesTest, LabelsOfCategoriesTypesAndSources) {
  EXPECT_EQ(categoryDisplayLabel(QStringLiteral("7"), QStringLiteral("en")), QStringLiteral("Antacids & ulcer protectives"));
  // Spaces and leading zeros do not matter when a code is looked up: " 007 " finds the same class
  // as "7".
  EXPECT_EQ(categoryDisplayLabel(QStringLiteral(" 007 "), QStringLiteral("bn")), QStringLiteral("অ্যান্টাসিড ও আলসার প্রতিরোধক"));
  // A code without a name of its own falls back to its number, filled up to three digits: "2"
  // becomes 002. Four digits, as in 0023 below, are kept as they are.
  EXPECT_EQ(categoryDisplayLabel(QStringLiteral("2"), QStringLiteral("en")), QStringLiteral("DGDA group 002"));
  EXPECT_EQ(categoryDisplayLabel(QStringLiteral("2"), QStringLiteral("bn")), QStringLiteral("DGDA গ্রুপ 002"));
  EXPECT_EQ(categoryDisplayLabel(QStringLiteral("0023"), QStringLiteral("en")), QStringLiteral("DGDA group 0023"));
  // Free text is returned untouched, with its outer spaces. Five digits, as in 12345 below, are no
  // longer taken for a code and are treated the same way.
  EXPECT_EQ(categoryDisplayLabel(QStringLiteral("  Pain relief "), QStringLiteral("en")), QStringLiteral("  Pain relief "));
  EXPECT_EQ(categoryDisplayLabel(QStringLiteral("12345"), QStringLiteral("en")), QStringLiteral("12345"));
  EXPECT_EQ(productTypeLabel(QStringLiteral("ppe"), false), QStringLiteral("PPE"));
  EXPECT_EQ(productTypeLabel(QStringLiteral("reagent"), true), QStringLiteral("রিএজেন্ট"));
  // An unknown type is shown raw in either language, so a value this build has no label for still
  // appears.
  EXPECT_EQ(productTypeLabel(QStringLiteral("phone"), true), QStringLiteral("phone"));
  EXPECT_EQ(catalogSourceLabel(QStringLiteral("local"), false), QStringLiteral("My own products"));
  EXPECT_EQ(catalogSourceLabel(QStringLiteral("mobile"), true), QStringLiteral("ফোন ও ট্যাব"));
  // The lookup minds upper and lower case: "Drug" is not the source "drug" and comes back
  // unchanged.
  EXPECT_EQ(catalogSourceLabel(QStringLiteral("Drug"), false), QStringLiteral("Drug"));
}

// Three products with uneven spacing and case show how values are gathered: trimmed, with exact
// duplicates merged and spellings that differ in case kept apart.
TEST(InventoryFilterRulesTest, CategoryValuesFromFacetsElseFromTheLoadedProducts) {
  inventory::Product a;
  a.manufacturer = QStringLiteral(" samsung ");
  a.supershopDepartment = QStringLiteral("Dairy");
  a.supershopCategory = QStringLiteral(" bakery ");
  a.therapeuticClass = QStringLiteral("7");
  inventory::Product b;
  b.manufacturer = QStringLiteral("Apple");
  b.supershopDepartment = QStringLiteral("dairy");
  b.therapeuticClass = QStringLiteral("2");
  inventory::Product c;
  c.manufacturer = QStringLiteral("samsung");
  c.supershopCategory = QStringLiteral("Dairy");
  const QList<inventory::Product> loaded{a, b, c};
  const InventoryFacets none;
  // A supermarket mixes departments and categories. " bakery " is trimmed, the two "Dairy" become
  // one and "dairy" stays separate. The order ignores case, since otherwise the capital D would
  // come before bakery.
  EXPECT_EQ(inventoryCategoryValues({.supermarket = true, .pharmacy = false}, none, loaded),
            (QStringList{"bakery", "Dairy", "dairy"}));
  // Outside supermarkets and pharmacies the values are makers: " samsung " and "samsung" merge
  // after trimming.
  EXPECT_EQ(inventoryCategoryValues({.supermarket = false, .pharmacy = false}, none, loaded), (QStringList{"Apple", "samsung"}));
  // Pharmacy classes sort by their label: "Antacids …" (7) before "DGDA group 002" (2).
  EXPECT_EQ(inventoryCategoryValues({.supermarket = false, .pharmacy = true}, none, loaded), (QStringList{"7", "2"}));
  // Once facets are there they replace the values from the loaded products and are not mixed with
  // them, so Dairy and Apple are gone from the results below.
  InventoryFacets facets;
  facets.departments = {QStringLiteral("Fresh")};
  facets.categories = {QStringLiteral("Snacks")};
  facets.brands = {QStringLiteral("Xiaomi")};
  EXPECT_EQ(inventoryCategoryValues({.supermarket = true, .pharmacy = false}, facets, loaded), (QStringList{"Fresh", "Snacks"}));
  EXPECT_EQ(inventoryCategoryValues({.supermarket = false, .pharmacy = false}, facets, loaded), (QStringList{"Xiaomi"}));
}

TEST(InventoryFilterBarTest, TheCountAndTheClearButtonFollowTheQuery) {
  struct Case {
    const char *name;
    InventoryQueryChange change;
    // The number on the button. Two price bounds are one filter, so a minimum alone and a minimum
    // with a maximum both count 1.
    int count;
    // Whether Clear is shown. It also reacts to filters that the number leaves out, such as the
    // catalogue source or the in-stock chip, which give 0 and true. A search alone gives 0 and
    // false.
    bool clear;
  };
  const QList<Case> cases = {
      {"search only", {.q = QStringLiteral("napa")}, 0, false},
      {"minimum price", {.priceMinPaisa = qint64(500)}, 1, true},
      {"both bounds", {.priceMinPaisa = qint64(500), .priceMaxPaisa = qint64(9000)}, 1, true},
      {"maker and branch", {.manufacturer = QStringLiteral("Square"), .branchId = QStringLiteral("brn_x")}, 2, true},
      {"catalogue source", {.catalogSource = QStringLiteral("drug")}, 0, true},
      {"no category", {.uncategorized = true}, 0, true},
      {"in stock chip", {.inStock = true}, 0, true},
      {"archived and no image", {.statusScope = InventoryStatusScope::archived, .hasImage = false}, 2, true},
      {"drug filters", {.rxRequired = true, .ncdClass = inventory::NcdClass::B, .dosageFormGroup = QStringLiteral("tablet")}, 3, true},
      {"taxonomy", {.category = QStringLiteral("7"), .productType = QStringLiteral("ppe"), .deviceCategory = QStringLiteral("Phone")}, 3, true},
  };
  InventoryRig rig;
  openHome(rig);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from a fresh query, not from the one the last case left, so the expected counts do
    // not build on each other.
    rig.container->set(inventoryQueryProvider, InventoryQuery().copyWith(c.change));
    settleList(rig);
    // The button is looked up in each round, as a rebuild of the tab may have put a new one in its
    // place.
    auto *button = rig.visible<QPushButton>(QStringLiteral("inventory-advanced-filters-button"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), c.count > 0 ? QStringLiteral("Filters (%1)").arg(c.count) : QStringLiteral("Filters"));
    EXPECT_EQ(rig.visible(QStringLiteral("inventory-clear-filters")) != nullptr, c.clear);
  }
}

// The list starts at the branch the counter works in: that is where "All" is, not a filter anyone chose, so
// the button says "Filters" until another branch (or anything else) is picked.
TEST(InventoryFilterBarTest, TheCountersOwnBranchIsNoFilter) {
  InventoryRig rig;
  BranchContext branch;
  branch.branchId = QStringLiteral("brn_main");
  // Has to be set before the home opens: the list takes its first branch from here, and the
  // assertion below depends on that.
  rig.container->set(branchContextProvider, std::optional<BranchContext>(branch));
  openHome(rig);
  settleList(rig);
  ASSERT_EQ(rig.container->read(inventoryQueryProvider).branchId, QStringLiteral("brn_main")) << "the list starts there";
  auto *button = rig.visible<QPushButton>(QStringLiteral("inventory-advanced-filters-button"));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->text(), QStringLiteral("Filters"));
  // Another branch than the counter's is a choice, so it counts 1, although the field was already
  // filled before.
  setQuery(rig, {.branchId = QStringLiteral("brn_two")});
  button = rig.visible<QPushButton>(QStringLiteral("inventory-advanced-filters-button"));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->text(), QStringLiteral("Filters (1)"));
}

TEST(InventoryFilterBarTest, ClearKeepsOnlyTheSearchAndSetsTheQuickFilterBackToAll) {
  InventoryRig rig({.vertical = BusinessVertical::gadget});
  openHome(rig);
  // The quick filter has its own provider beside the query. Clear has to reset both, or the chip
  // would go on saying In stock over a list that is no longer filtered.
  rig.screen->applyFilter(InventoryFilter::inStock);
  setQuery(rig, {.q = QStringLiteral("Galaxy"), .page = 4, .statusScope = InventoryStatusScope::all, .hasImage = true,
                 .category = QStringLiteral("Samsung"), .uncategorized = true, .priceMaxPaisa = qint64(100),
                 .branchId = QStringLiteral("brn_a"), .recalled = true});
  auto *clear = rig.visible<QPushButton>(QStringLiteral("inventory-clear-filters"));
  ASSERT_TRUE(clear);
  QTest::mouseClick(clear, Qt::LeftButton);
  settleList(rig);
  const InventoryQuery after = rig.container->read(inventoryQueryProvider);
  EXPECT_EQ(after.q, QStringLiteral("Galaxy"));
  // Page 4 belonged to the filtered list, so Clear goes back to the first page.
  EXPECT_EQ(after.page, 1);
  // The default scope is active, so clearing leads there and not to the wider scope that was set.
  EXPECT_EQ(after.statusScope, InventoryStatusScope::active);
  EXPECT_FALSE(after.inStock || after.uncategorized || after.recalled);
  // These fields are optional, and the test asks whether they hold a value. For hasImage that
  // matters: false would still be a filter, for products without an image, and no value means no
  // filter.
  EXPECT_FALSE(after.hasImage || after.category || after.priceMaxPaisa || after.branchId);
  EXPECT_FALSE(after.hasActiveFilters());
  EXPECT_EQ(rig.container->read(inventoryFilterProvider), InventoryFilter::all);
  EXPECT_EQ(rig.visible(QStringLiteral("inventory-clear-filters")), nullptr);
}

// Apply joins two sources: the fields the sheet edits come from its working copy, and the rest
// from the query as it stands at that moment. One of each kind is changed while the sheet is open.
TEST(InventoryFilterSheetTest, ApplyWritesTheWorkingCopyOverTheCurrentQuery) {
  InventoryRig rig({.vertical = BusinessVertical::gadget});
  openHome(rig);
  // Left from a time the workspace was a pharmacy, plus a stored bound that is not whole taka.
  setQuery(rig, {.q = QStringLiteral("old"), .inStock = true, .priceMinPaisa = qint64(12345), .rxRequired = true,
                 .isAntibiotic = true, .ncdClass = inventory::NcdClass::A, .recalled = true,
                 .dosageFormGroup = QStringLiteral("tablet")});
  InventoryAdvancedFilterSheet *sheet = openSheet(rig);
  ASSERT_TRUE(sheet);
  // The stored 12345 paisa is shown with its fraction. Had the field shown 123, Apply would have
  // written 12300 without anyone touching it.
  EXPECT_EQ(sheet->priceMinField()->text(), QStringLiteral("123.45"));
  EXPECT_EQ(rig.visible(QStringLiteral("inventory-rx-required")), nullptr) << "no drug filters outside a pharmacy";

  QTest::mouseClick(rig.visible<FilterChip>(QStringLiteral("inventory-has-image-no")), Qt::LeftButton);
  rig.visible<QCheckBox>(QStringLiteral("inventory-hidden-online"))->setChecked(true);
  QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("inventory-price-max")), QStringLiteral("12.5"));
  // Typed with spaces around it; the query is expected to hold the trimmed name.
  QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("inventory-manufacturer")), QStringLiteral("  Samsung "));
  // The query moves on while the sheet is open: Apply builds on the query as it is then.
  rig.container->set(inventoryQueryProvider, rig.container->read(inventoryQueryProvider).copyWith({.q = QStringLiteral("new"), .page = 3}));
  const int before = int(rig.listRequests().size());
  QTest::mouseClick(rig.visible<QPushButton>(QStringLiteral("inventory-filter-apply")), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests().size() > before; }));
  rig.settle();

  const InventoryQuery after = rig.container->read(inventoryQueryProvider);
  // The search is not edited in the sheet, so the newer text wins over the one from when the sheet
  // was opened.
  EXPECT_EQ(after.q, QStringLiteral("new"));
  EXPECT_TRUE(after.inStock) << "the quick filter's switches stay";
  // The query stood at page 3, but other filters make another list, so Apply starts at its first
  // page.
  EXPECT_EQ(after.page, 1);
  // Compared with false on purpose: an empty optional would not be equal to it, so this tells
  // "without an image" from "not asked".
  EXPECT_EQ(after.hasImage, false);
  EXPECT_TRUE(after.hiddenOnline);
  EXPECT_EQ(after.priceMinPaisa, 12345) << "an untouched bound is stored as it was";
  EXPECT_EQ(after.priceMaxPaisa, 1250);
  EXPECT_EQ(after.manufacturer, QStringLiteral("Samsung"));
  // A gadget shop's sheet has no controls for these drug filters. If they stayed, the list would
  // be narrowed by something nobody could see or switch off there.
  EXPECT_FALSE(after.rxRequired || after.isAntibiotic || after.recalled || after.ncdClass || after.dosageFormGroup);
  EXPECT_EQ(rig.visible(QStringLiteral("inventory-advanced-filter-sheet")), nullptr) << "Apply closes the sheet";
  const test::LoopbackHttpRequest sent = rig.listRequests().last();
  // The request carries paisa, as the query does: the typed 12.5 goes out as 1250.
  EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("price_max")), QStringLiteral("1250"));
  EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("has_image")), QStringLiteral("false"));
}

TEST(InventoryFilterSheetTest, CancelChangesNothingAndPharmacyShowsItsDrugFilters) {
  InventoryRig rig;
  openHome(rig);
  // A full copy of the query, compared as a whole after Cancel, so a change to any field that the
  // comparison covers would show.
  const InventoryQuery opened = rig.container->read(inventoryQueryProvider);
  ASSERT_TRUE(openSheet(rig));
  rig.visible<QCheckBox>(QStringLiteral("inventory-rx-required"))->setChecked(true);
  QTest::mouseClick(rig.visible<FilterChip>(QStringLiteral("inventory-ncd-C")), Qt::LeftButton);
  QTest::mouseClick(rig.visible<FilterChip>(QStringLiteral("inventory-dosage-form-injection")), Qt::LeftButton);
  // The chip is marked selected inside the open sheet. This makes sure there was something to
  // discard before Cancel is pressed.
  EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("inventory-ncd-C"))->isSelectedChip());
  QTest::mouseClick(rig.visible<QPushButton>(QStringLiteral("inventory-filter-cancel")), Qt::LeftButton);
  rig.settle();
  EXPECT_EQ(rig.visible(QStringLiteral("inventory-advanced-filter-sheet")), nullptr);
  EXPECT_TRUE(rig.container->read(inventoryQueryProvider) == opened) << "the query was not replaced";

  InventoryAdvancedFilterSheet *sheet = openSheet(rig);
  ASSERT_TRUE(sheet);
  EXPECT_FALSE(sheet->working().rxRequired) << "a new sheet starts from the query again";
  // The same three choices as before, this time ended with Apply, so the difference in the result
  // comes from the button alone.
  rig.visible<QCheckBox>(QStringLiteral("inventory-rx-required"))->setChecked(true);
  QTest::mouseClick(rig.visible<FilterChip>(QStringLiteral("inventory-ncd-C")), Qt::LeftButton);
  QTest::mouseClick(rig.visible<FilterChip>(QStringLiteral("inventory-dosage-form-injection")), Qt::LeftButton);
  QTest::mouseClick(rig.visible<QPushButton>(QStringLiteral("inventory-filter-apply")), Qt::LeftButton);
  rig.settle();
  const InventoryQuery after = rig.container->read(inventoryQueryProvider);
  EXPECT_TRUE(after.rxRequired);
  EXPECT_EQ(after.ncdClass, inventory::NcdClass::C);
  EXPECT_EQ(after.dosageFormGroup, QStringLiteral("injection"));
}

// The held branch is missing from the server's list, as one the shop can no longer pick might be.
// The drop-down has to show it all the same, because otherwise opening the sheet and pressing
// Apply would lose it.
TEST(InventoryFilterSheetTest, AHeldBranchThatIsNotListedShowsAndStays) {
  InventoryRig rig;
  Json items = Json::array();
  items.push_back(Json{{"id", "brn_main"}, {"name", "Dhanmondi"}, {"is_active", true}});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                   test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"items", items}}}}));
  openHome(rig);
  const QString held = QStringLiteral("brn_0123456789abcdef0123456789abcdef");
  setQuery(rig, {.branchId = held});
  ASSERT_TRUE(openSheet(rig));
  // The branches load on their own time. Until brn_main is in the box, its entries and their order
  // cannot be checked.
  ASSERT_TRUE(rig.settleUntil([&] {
    auto *box = rig.visible<QComboBox>(QStringLiteral("inventory-branch-dropdown"));
    return box && box->findData(QStringLiteral("brn_main")) >= 0;
  }));
  auto *box = rig.visible<QComboBox>(QStringLiteral("inventory-branch-dropdown"));
  // The label takes the first eight characters after the brn_ prefix: brn_0123456789… gives
  // 01234567. The entry's data, checked next, still holds the full id, and that is what Apply
  // writes back.
  EXPECT_EQ(box->currentText(), QStringLiteral("Unknown branch (01234567)"));
  EXPECT_EQ(box->currentData().toString(), held);
  EXPECT_EQ(box->itemText(0), QStringLiteral("All branches"));
  EXPECT_EQ(box->itemText(1), QStringLiteral("Dhanmondi"));
  QTest::mouseClick(rig.visible<QPushButton>(QStringLiteral("inventory-filter-apply")), Qt::LeftButton);
  rig.settle();
  EXPECT_EQ(rig.container->read(inventoryQueryProvider).branchId, held);

  ASSERT_TRUE(openSheet(rig));
  // The first box went away with the closed sheet, so the pointer has to be fetched from the new
  // one.
  box = rig.visible<QComboBox>(QStringLiteral("inventory-branch-dropdown"));
  // Three entries once the list is in: All branches, Dhanmondi and the unknown one.
  ASSERT_TRUE(rig.settleUntil([&] { return box->count() == 3; }));
  box->setCurrentIndex(0);
  // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user, so
  // the signal is sent by hand to stand for that choice.
  emit box->activated(0);
  QTest::mouseClick(rig.visible<QPushButton>(QStringLiteral("inventory-filter-apply")), Qt::LeftButton);
  rig.settle();
  EXPECT_FALSE(rig.container->read(inventoryQueryProvider).branchId) << "All branches clears it";
}

// The facets decide which sections the sheet has. The first answer has one catalogue source and
// one product type, the second has two sources.
TEST(InventoryFilterSheetTest, TaxonomySectionsFollowTheFacets) {
  InventoryRig rig({.vertical = BusinessVertical::gadget});
  Json facets = Json{{"catalog_sources", Json::array({"mobile"})}, {"product_types", Json::array({"ppe"})}};
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/facets"),
                   test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", facets}}));
  openHome(rig);
  setQuery(rig, {.uncategorized = true});
  ASSERT_TRUE(openSheet(rig));
  // The ppe option can come from nowhere but the facets, so once it shows they have arrived, and a
  // section that is missing now is really left out.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("inventory-producttype-option-ppe")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("inventory-catalogsource-filter")), nullptr) << "one source: no Product kind";
  auto *none = rig.visible<FilterChip>(QStringLiteral("inventory-devicecategory-option-uncategorized"));
  ASSERT_TRUE(none) << "the Device category section stays while no-category is on";
  EXPECT_TRUE(none->isSelectedChip());
  EXPECT_FALSE(rig.visible<FilterChip>(QStringLiteral("inventory-devicecategory-option-all"))->isSelectedChip());
  EXPECT_EQ(rig.visible<FilterChip>(QStringLiteral("inventory-producttype-option-ppe"))->text(), QStringLiteral("PPE"));
  EXPECT_TRUE(rig.visible(QStringLiteral("inventory-category-option-Samsung")) == nullptr);
  EXPECT_TRUE(rig.visible(QStringLiteral("inventory-category-option-Square")) != nullptr) << "brands of the loaded page";
  QTest::mouseClick(rig.visible<FilterChip>(QStringLiteral("inventory-category-option-Square")), Qt::LeftButton);
  QTest::mouseClick(rig.visible<FilterChip>(QStringLiteral("inventory-producttype-option-ppe")), Qt::LeftButton);
  QTest::mouseClick(rig.visible<QPushButton>(QStringLiteral("inventory-filter-apply")), Qt::LeftButton);
  rig.settle();
  const InventoryQuery after = rig.container->read(inventoryQueryProvider);
  // The facets name no brands, so the options came from the loaded product, whose maker is Square.
  // For a gadget shop the category field holds that maker.
  EXPECT_EQ(after.category, QStringLiteral("Square"));
  EXPECT_EQ(after.productType, QStringLiteral("ppe"));
  // Picking a category and a type leaves the no-category switch alone; the fields are independent
  // of one another.
  EXPECT_TRUE(after.uncategorized);
  EXPECT_FALSE(after.deviceCategory);

  Json two = Json{{"catalog_sources", Json::array({"mobile", "laptop"})}};
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/facets"),
                   test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", two}}));
  // The provider keeps the facets it has loaded. Without this the next sheet would show the old
  // answer and the new route would not be asked.
  rig.container->invalidate(inventoryFacetsProvider);
  ASSERT_TRUE(openSheet(rig));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("inventory-catalogsource-filter")) != nullptr; }));
  EXPECT_EQ(rig.visible<FilterChip>(QStringLiteral("inventory-catalogsource-option-laptop"))->text(), QStringLiteral("Computers"));
}

TEST(InventoryActiveFilterChipsTest, ChipsInOrderAndRemovingOneReturnsToPageOne) {
  InventoryRig rig;
  openHome(rig);
  // Page 3 is set along with the filters, so that going back to page 1 can be seen after a chip is
  // removed.
  setQuery(rig, {.page = 3, .category = QStringLiteral("7"), .productType = QStringLiteral("ppe"), .uncategorized = true});
  QStringList keys;
  // visibleNamed() matches the beginning of a name, so this also finds the remove buttons and the
  // container around the chips. Both are dropped by their endings, which leaves one name for each
  // chip.
  for (QWidget *chip : rig.visibleNamed(QStringLiteral("inventory-active-"))) {
    if (!chip->objectName().endsWith(QLatin1String("-remove")) && !chip->objectName().endsWith(QLatin1String("-chips"))) {
      keys.append(chip->objectName());
    }
  }
  EXPECT_EQ(keys, (QStringList{"inventory-active-category", "inventory-active-producttype", "inventory-active-uncategorized"}));
  auto *category = rig.visible(QStringLiteral("inventory-active-category"));
  ASSERT_TRUE(category);
  EXPECT_TRUE(category->findChild<QLabel *>()->text() == QStringLiteral("Antacids & ulcer protectives")) << "a pharmacy shows the class";
  // Removing a chip clears its own field and leaves the others, and the list starts again from its
  // first page.
  QTest::mouseClick(rig.visible<QToolButton>(QStringLiteral("inventory-active-producttype-remove")), Qt::LeftButton);
  rig.settle();
  const InventoryQuery after = rig.container->read(inventoryQueryProvider);
  EXPECT_FALSE(after.productType);
  EXPECT_EQ(after.category, QStringLiteral("7"));
  EXPECT_TRUE(after.uncategorized);
  EXPECT_EQ(after.page, 1);
  EXPECT_TRUE(rig.visible(QStringLiteral("inventory-active-category")));
  EXPECT_FALSE(rig.visible(QStringLiteral("inventory-active-producttype")));

  // A field left out of the change keeps its value, so emptying an optional one takes fieldClear.
  // The switch is a plain bool and is simply set to false.
  setQuery(rig, {.category = fieldClear, .uncategorized = false});
  EXPECT_TRUE(rig.visible(QStringLiteral("inventory-active-filter-chips")) == nullptr) << "no chips: no space taken";
}

// The same "7" that a pharmacy shows as Antacids & ulcer protectives stays "7" here, since class
// codes mean something in a pharmacy alone.
TEST(InventoryActiveFilterChipsTest, OtherVerticalsShowTheRawCategory) {
  InventoryRig rig({.vertical = BusinessVertical::supermarket});
  openHome(rig);
  setQuery(rig, {.category = QStringLiteral("7")});
  auto *category = rig.visible(QStringLiteral("inventory-active-category"));
  ASSERT_TRUE(category);
  EXPECT_EQ(category->findChild<QLabel *>()->text(), QStringLiteral("7"));
}

}  // namespace
}  // namespace tavro::inventory_screen_test
