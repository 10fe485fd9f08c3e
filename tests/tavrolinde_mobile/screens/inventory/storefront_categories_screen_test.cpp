/*
 * Tests the storefront categories page against a loopback server: what it shows for a given
 * answer, what a user without the rename permission can do, and how a rename or merge travels from
 * the sheet to the server and back. The fixture owns the rig with its server, container and
 * router, and a test registers its answers before opening the page, because opening sends the
 * request. Queued answers are used up one request at a time in order, while a routed answer serves
 * repeated requests. The naming rules and outcome texts are also checked as plain functions,
 * without a page. The gallery tests render the page and its sheet in both languages and both
 * brightnesses.
 */
#include "tavrolinde_mobile/src/screens/inventory/storefront_categories_screen_p.h"

#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tests/tavrolinde_mobile/screens/inventory/periphery_test_support.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::periphery_test {
namespace {

using test::LoopbackHttpResponse;

// Builds the category list answer. The tuples hold the name, the product count and the listed
// count, in that order. The column is a Json so that nullptr can be passed and sent as JSON null,
// which stands for a shop with no category column.
LoopbackHttpResponse axisAnswer(const Json &column, const std::vector<std::tuple<const char *, int, int>> &categories, int uncategorized) {
  Json list = Json::array();
  for (const auto &[value, count, listed] : categories) list.push_back(Json{{"value", value}, {"product_count", count}, {"listed_count", listed}});
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"column", column}, {"categories", list}, {"uncategorized_count", uncategorized}}}});
}

// Gives a test a gadget shop unless a derived fixture hands over other options. The default
// argument is what lets the test framework construct the fixture without arguments.
class StorefrontCategoriesTest : public ::testing::Test {
 protected:
  explicit StorefrontCategoriesTest(RigOptions options = {RigOptions{.vertical = BusinessVertical::gadget}}) : rig(options) {}
  // Returns without waiting for the list, so a test can look at the page while its request is
  // still held.
  StorefrontCategoriesScreen *open(bool bn = false, Brightness brightness = Brightness::light, QSize size = {720, 760}) {
    return rig.open<StorefrontCategoriesScreen>(
        [this](QWidget *parent) { return new StorefrontCategoriesScreen(*rig.container, rig.router.get(), parent); }, size, bn, brightness);
  }
  // Opens the page and waits for the loading widget to go. It cannot be used with a stalled
  // answer, where that widget stays.
  void openLoaded(bool bn = false, Brightness brightness = Brightness::light, QSize size = {720, 760}) {
    open(bn, brightness, size);
    ASSERT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("storefront-categories-loading")) == nullptr; }));
  }
  // The open sheet's field; a closed sheet's widgets may outlive it until deferred deletes run.
  QLineEdit *input() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Several fields may carry this name when a sheet has just closed, so the visible one is
    // taken, and null means that no sheet is open.
    for (QLineEdit *field : rig.window()->findChildren<QLineEdit *>(QStringLiteral("category-rename-input"))) {
      if (field->isVisible()) return field;
    }
    return nullptr;
  }
  // Goes from the open field to its window and looks for the button there, so a button left over
  // from a closed sheet is not picked up. Null when no sheet is open.
  QPushButton *confirm() { return input() ? input()->window()->findChild<QPushButton *>(QStringLiteral("category-rename-confirm")) : nullptr; }
  // Replaces the whole text. A sheet has to be open, because the result of input() is used
  // unchecked.
  void type(const QString &text) {
    input()->clear();
    input()->insert(text);
  }
  PeripheryRig rig;
};

// The answer holds a category and three uncategorized products, yet neither is drawn: a null
// column outweighs whatever else was sent.
TEST_F(StorefrontCategoriesTest, WithoutAColumnOnlyTheNotAvailablePanel) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/categories"), axisAnswer(nullptr, {{"Phones", 4, 2}}, 3));
  openLoaded();
  EXPECT_NE(rig.find(QStringLiteral("storefront-categories-not-available")), nullptr);
  EXPECT_EQ(rig.text(QStringLiteral("storefront-categories-not-available-title")), QStringLiteral("Not available for this business type"));
  EXPECT_EQ(rig.find(QStringLiteral("category-Phones")), nullptr);
  EXPECT_EQ(rig.find(QStringLiteral("storefront-categories-uncategorized")), nullptr);
}

// No category but five uncategorized products is not an empty page: the introduction, the card and
// the note are still shown.
TEST_F(StorefrontCategoriesTest, OnlyUncategorizedProductsStillShowTheList) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/categories"), axisAnswer("device_category", {}, 5));
  openLoaded();
  EXPECT_NE(rig.find(QStringLiteral("storefront-categories-intro")), nullptr);
  EXPECT_NE(rig.find(QStringLiteral("storefront-categories-uncategorized")), nullptr);
  EXPECT_NE(rig.find(QStringLiteral("storefront-categories-note")), nullptr);
}

TEST_F(StorefrontCategoriesTest, CardsShowCountsAndTheEmptyAxisItsPanel) {
  // Two queued answers for two openings: the first page gets Phones, the second gets the empty
  // list.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/products/categories"), axisAnswer("device_category", {{"Phones", 12, 9}}, 0));
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/products/categories"), axisAnswer("device_category", {}, 0));
  openLoaded();
  // The subtitle joins both counts, 12 products of which 9 are listed. An uncategorized count of 0
  // leaves that card out.
  EXPECT_EQ(rig.find(QStringLiteral("category-Phones"))->findChild<QLabel *>(QStringLiteral("category-subtitle"))->text(),
            QStringLiteral("12 products · 9 on storefront"));
  EXPECT_EQ(rig.find(QStringLiteral("storefront-categories-uncategorized")), nullptr);
  openLoaded(true);
  EXPECT_EQ(rig.text(QStringLiteral("storefront-categories-empty-title")), QStringLiteral("এখনও কোনও ক্যাটাগরি নেই"));
}

// The same gadget shop seen by a cashier whose single permission is sales.create.
class StorefrontCategoriesClerkTest : public StorefrontCategoriesTest {
 protected:
  StorefrontCategoriesClerkTest()
      : StorefrontCategoriesTest(RigOptions{.vertical = BusinessVertical::gadget, .role = QStringLiteral("cashier"),
                                            .permissions = QStringList{QStringLiteral("sales.create")}}) {}
};

TEST_F(StorefrontCategoriesClerkTest, WithoutThePermissionRenameIsOffButUncategorizedOpens) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/categories"), axisAnswer("device_category", {{"Phones", 4, 2}}, 3));
  // A filter with every kind of leftover, set before the page opens, so the checks at the end can
  // tell what the click replaces from what it leaves alone.
  InventoryQueryChange before;
  before.q = QStringLiteral("galaxy");
  before.deviceCategory = QStringLiteral("Phones");
  before.inStock = true;
  before.page = 4;
  before.cursor = QStringLiteral("cur-9");
  rig.container->set(inventoryQueryProvider, InventoryQuery().copyWith(before));
  openLoaded();
  // The rename button is still found without the permission, but it is disabled.
  EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("category-rename-Phones"))->isEnabled());
  QWidget *card = rig.find(QStringLiteral("storefront-categories-uncategorized"));
  QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
  rig.settle();
  // Uncategorized takes the place of the Phones filter. The page goes from 4 back to 1 and the
  // cursor is dropped, since both belong to the old result, while the search text and the stock
  // filter survive.
  const InventoryQuery query = rig.container->read(inventoryQueryProvider);
  EXPECT_TRUE(query.uncategorized);
  EXPECT_FALSE(query.deviceCategory);
  EXPECT_EQ(query.page, 1);
  EXPECT_FALSE(query.cursor);
  EXPECT_EQ(query.q, QStringLiteral("galaxy"));
  EXPECT_TRUE(query.inStock);
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/inventory"));
}

TEST(StorefrontCategoryRename, TheSheetsRules) {
  // The list includes the category being renamed, as the page's own list would, so the rules have
  // to leave it out when they look for a merge.
  const QStringList values{QStringLiteral("phones"), QStringLiteral("Tablets"), QStringLiteral("Cases")};
  struct Case {
    QString typed;
    bool canConfirm;
    bool merge;
    QString normalized;
  };
  // Blank text and the unchanged name cannot be confirmed. "Phones" differs from "phones" in case
  // alone, so it is a rename and not a merge, while "tablets" meets "Tablets" and is a merge that
  // keeps the typed spelling. Outer spaces go, inner runs shrink to one, and 70 characters are cut
  // to 64.
  const QList<Case> cases = {
      {QStringLiteral(""), false, false, QString()},
      {QStringLiteral("   "), false, false, QString()},
      {QStringLiteral("  phones  "), false, false, QStringLiteral("phones")},
      {QStringLiteral("Phones"), true, false, QStringLiteral("Phones")},
      {QStringLiteral("tablets"), true, true, QStringLiteral("tablets")},
      {QStringLiteral("Mobile   phones"), true, false, QStringLiteral("Mobile phones")},
      {QString(70, QLatin1Char('x')), true, false, QString(64, QLatin1Char('x'))},
  };
  for (const Case &c : cases) {
    const CategoryRenameEntry entry = evaluateCategoryRename(c.typed, QStringLiteral("phones"), values);
    EXPECT_EQ(entry.canConfirm, c.canConfirm) << c.typed.toStdString();
    EXPECT_EQ(entry.isMerge, c.merge) << c.typed.toStdString();
    EXPECT_EQ(entry.normalized, c.normalized) << c.typed.toStdString();
  }
  // The values are the number moved, merged, nothing to change and case only, in the order of the
  // fields in the server's answer. The last argument picks Bengali, which also turns the digits.
  EXPECT_EQ(categoryRenameOutcomeText({0, false, true, false}, false), QStringLiteral("Nothing to change"));
  EXPECT_EQ(categoryRenameOutcomeText({3, false, false, true}, false),
            QStringLiteral("Renamed — 3 product(s) moved (spelling only; the same products were already grouped together)"));
  EXPECT_EQ(categoryRenameOutcomeText({3, false, false, false}, false), QStringLiteral("Renamed — 3 product(s) moved"));
  EXPECT_EQ(categoryRenameOutcomeText({5, true, false, false}, false), QStringLiteral("Merged — 5 product(s) moved"));
  EXPECT_EQ(categoryRenameOutcomeText({5, true, false, false}, true), QStringLiteral("একত্র করা হয়েছে — ৫টি পণ্য সরানো হয়েছে"));
}

TEST_F(StorefrontCategoriesTest, RenamingThroughTheSheet) {
  // Routed, not queued, because the list is asked for again after the merge. It answers the same
  // both times, so Tablets is still there for the second rename.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/categories"),
                   axisAnswer("device_category", {{"phones", 4, 2}, {"Tablets", 3, 3}}, 0));
  // The first rename is accepted as a merge of 4 products and the second is refused with a
  // message.
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/products/categories/rename"),
                     LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"updated", 4}, {"merged", true}, {"noop", false}, {"case_only", false}}}}));
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/products/categories/rename"),
                     LoopbackHttpResponse::json(422, Json{{"ok", false}, {"error", "category_invalid"}, {"message", "Name is taken"}}));
  openLoaded();
  rig.click(QStringLiteral("category-rename-phones"));
  ASSERT_TRUE(rig.settleUntil([this] { return input() != nullptr; }));
  EXPECT_EQ(input()->text(), QStringLiteral("phones"));
  // The sheet opens with the current name filled in, and an unchanged name cannot be confirmed.
  EXPECT_FALSE(confirm()->isEnabled());
  // The chips offer the other categories as targets and leave out the one being renamed.
  EXPECT_NE(rig.find(QStringLiteral("category-chip-Tablets")), nullptr);
  EXPECT_EQ(rig.find(QStringLiteral("category-chip-phones")), nullptr);
  // A change of case alone can be confirmed but is not a merge, so the button says Rename and the
  // warning stays hidden.
  type(QStringLiteral("Phones"));
  EXPECT_TRUE(confirm()->isEnabled());
  EXPECT_EQ(confirm()->text(), QStringLiteral("Rename"));
  EXPECT_FALSE(rig.find(QStringLiteral("category-merge-warning"))->isVisible());
  rig.click(QStringLiteral("category-chip-Tablets"));
  EXPECT_EQ(input()->text(), QStringLiteral("Tablets"));
  // Spaces and case are ignored when looking for a match, so this still meets "Tablets" and the
  // button turns to Merge.
  type(QStringLiteral("  tablets "));
  EXPECT_EQ(confirm()->text(), QStringLiteral("Merge"));
  EXPECT_TRUE(rig.find(QStringLiteral("category-merge-warning"))->isVisible());
  rig.click(QStringLiteral("category-rename-confirm"));
  ASSERT_TRUE(rig.settleUntil([this] { return rig.snackText() == QStringLiteral("Merged — 4 product(s) moved"); }));
  const QList<test::LoopbackHttpRequest> renames = rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/products/categories/rename"));
  ASSERT_EQ(renames.size(), 1);
  // The old name goes out in the server's own spelling. The new one is trimmed but keeps the typed
  // lower case.
  EXPECT_EQ(renames[0].bodyJson()["from"], "phones");
  EXPECT_EQ(renames[0].bodyJson()["to"], "tablets");
  // The first request came from opening the page, the second from the reload after the accepted
  // rename.
  ASSERT_TRUE(rig.settleUntil([this] { return rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/products/categories")) == 2; }));

  // A refusal: its message, and no reload.
  ASSERT_TRUE(rig.settleUntil([this] { return input() == nullptr; }));
  rig.click(QStringLiteral("category-rename-Tablets"));
  // Checking the text as well as the field makes sure that this is the new sheet, filled for
  // Tablets.
  ASSERT_TRUE(rig.settleUntil([this] { return input() != nullptr && input()->text() == QStringLiteral("Tablets"); }));
  type(QString(70, QLatin1Char('z')));
  rig.click(QStringLiteral("category-rename-confirm"));
  ASSERT_TRUE(rig.settleUntil([this] { return rig.snackText() == QStringLiteral("Name is taken"); }));
  const QList<test::LoopbackHttpRequest> all = rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/products/categories/rename"));
  ASSERT_EQ(all.size(), 2);
  // 70 typed characters reach the server as 64, so the limit holds on the way out and not just in
  // the rule function.
  EXPECT_EQ(all[1].bodyJson()["to"], std::string(64, 'z'));
  // Gives a wrong reload 100 ms to appear. The wait is expected to run out, which proves more than
  // reading the count at once.
  EXPECT_FALSE(rig.settleUntil([this] { return rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/products/categories")) > 2; }, 100))
      << "the refused rename reloaded the list";
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/products/categories")), 2);
}

TEST_F(StorefrontCategoriesTest, Gallery) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/categories"),
                   axisAnswer("device_category", {{"Phones", 1240, 1180}, {"Chargers & cables", 86, 40}, {"স্মার্ট ঘড়ি ও ফিটনেস ব্যান্ড", 12, 0}}, 37));
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      openLoaded(bn, brightness);
      ASSERT_TRUE(rig.shoot(QStringLiteral("storefront-categories"), bn, brightness));
      rig.click(QStringLiteral("category-rename-Phones"));
      ASSERT_TRUE(rig.settleUntil([this] { return input() != nullptr; }));
      // Matches "Chargers & cables" apart from case, so the picture shows the sheet in its merge
      // state.
      type(QStringLiteral("chargers & CABLES"));
      ASSERT_TRUE(rig.shoot(QStringLiteral("storefront-category-rename"), bn, brightness));
      rig.click(QStringLiteral("category-rename-cancel"));
      // The sheet has to be gone before the next look, or input() could return this field in place
      // of the new one.
      ASSERT_TRUE(rig.settleUntil([this] { return input() == nullptr; }));
    }
  }
}

// The page while the server's list is held, then a shop whose products carry no category yet.
TEST_F(StorefrontCategoriesTest, GalleryLoadingAndEmpty) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // Set again in each look, because the look before it ended with the empty list routed to the
      // same path.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/categories"), LoopbackHttpResponse::stalled());
      open(bn, brightness);
      ASSERT_TRUE(rig.settleUntil([this] { return rig.visible(QStringLiteral("storefront-categories-loading")) != nullptr; }));
      // The inventory lists' thin running line: the toolkit's own bar read as a solid green slab on the dark ground.
      const auto *line = rig.visible(QStringLiteral("storefront-categories-loading"))->findChild<QProgressBar *>();
      ASSERT_NE(line, nullptr);
      EXPECT_LE(line->height(), 4);
      ASSERT_TRUE(rig.shoot(QStringLiteral("storefront-categories-loading"), bn, brightness));
      // Replaces the stalled answer. The page opened next sends a request of its own and gets the
      // empty list.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/categories"), axisAnswer("device_category", {}, 0));
      openLoaded(bn, brightness);
      ASSERT_TRUE(rig.settleUntil([this] { return rig.visible(QStringLiteral("storefront-categories-empty")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("storefront-categories-empty"), bn, brightness));
    }
  }
}

}  // namespace
}  // namespace tavro::periphery_test
