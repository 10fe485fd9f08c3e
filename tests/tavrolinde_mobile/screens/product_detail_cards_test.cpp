// The product page's variant and per-unit cards of a gadget shop over a real database file and the loopback
// server: which card a product gets, the variants list with its bulk and in-place changes written locally,
// the per-unit switch with its codes dialog and the server's refusals, and the conversion of a plain product
// into a variant group.
#include "tavrolinde_mobile/src/net/products_client.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_add_variants_card_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_serialize_toggle_card_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_variants_card_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail_screen_p.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/util/imei.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace tavro::product_detail_cards_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Only the vertical is set here; tests that need more, such as a missing client, push their
// overrides into the returned options before building the rig.
RigOptions gadgetShop() {
  RigOptions options;
  options.vertical = BusinessVertical::gadget;
  return options;
}

// Waits first for the page body to exist and then lets the remaining work settle, so a test can
// look at the cards as soon as this returns. Content that arrives with a server answer still needs
// its own wait. The result of the first wait is not checked here, so a page that does not come up
// shows in the caller's expectations.
void openCards(ReceivingRig &rig, const QString &id, bool bengali = false) {
  rig.show([&](QWidget *parent) { return new ProductDetailScreen(*rig.container, rig.router.get(), id, parent); }, {1000, 1100}, bengali);
  rig.settleUntil([&] { return rig.find(QStringLiteral("product-detail-body")) != nullptr; });
  rig.settle();
}

// Joins the text of every label in the snack bar that is up now. An empty string stands for no
// notice at all, which is why tests use emptiness to assert that nothing was said.
QString notice(ReceivingRig &rig) {
  QWidget *shown = AppSnackBarMessenger::of(rig.window()).currentNotice();
  if (!shown) return QString();
  QStringList texts;
  for (QLabel *label : shown->findChildren<QLabel *>()) texts.append(label->text());
  return texts.join(QChar(u' '));
}

// Builds one item of the server's product list. Prices are in minor units, so 9000 shows as 90.00.
// The item carries no variant_group_id key; tests that care about the group add it themselves.
Json sibling(const char *id, const char *label, qint64 stock, qint64 price, bool listed = true, const char *status = "active",
             const char *mode = "pooled") {
  return Json{{"id", id}, {"variant_label", label}, {"stock_on_hand", stock}, {"selling_price_minor", price},
              {"listed", listed}, {"status", status}, {"inventory_mode", mode}};
}

// The route matches the path and gives the same items whatever the query asks for, so the
// filtering seen on the page is the page's own. Set it before openCards when the product is in a
// group, because the card asks for its list while the page opens.
void answerSiblings(ReceivingRig &rig, const Json &items) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"),
                   LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"items", items}}}}));
}

// Walks the combinations of vertical, inventory mode, group and stock tracking, and checks the
// presence of four widgets for each.
TEST(ProductDetailCardsTest, EachProductGetsTheCardsItsModeAndGroupCallFor) {
  // The flags name the widgets expected to be visible; columns are written over the product row's
  // defaults, so an empty list means an ordinary pooled product in no group.
  struct Case {
    const char *name;
    BusinessVertical vertical;
    std::vector<std::pair<QString, QVariant>> columns;
    bool serialize, addVariants, variants, quickStock;
  };
  // A group id of blanks counts as no group, so that product is still offered variants. A
  // serialized product in a group keeps the variants card but loses the per-unit switch. A product
  // without stock tracking loses only the quick stock entry.
  const QList<Case> cases = {
      {"pharmacy", BusinessVertical::virarozi, {{"variant_group_id", "g1"}}, false, false, false, false},
      {"plain phone", BusinessVertical::gadget, {}, true, true, false, true},
      {"group of blanks", BusinessVertical::gadget, {{"variant_group_id", "   "}}, true, true, false, true},
      {"variant", BusinessVertical::gadget, {{"variant_group_id", "g1"}}, true, false, true, false},
      {"serialized", BusinessVertical::gadget, {{"inventory_mode", "serialized"}}, false, false, false, false},
      {"serialized variant", BusinessVertical::gadget, {{"inventory_mode", "serialized"}, {"variant_group_id", "g1"}}, false, false, true, false},
      {"service", BusinessVertical::gadget, {{"stock_tracked", 0}}, true, true, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RigOptions options;
    options.vertical = c.vertical;
    // A new rig for each case keeps the products and the open page of one case out of the next.
    ReceivingRig rig(options);
    // With an empty answer the variants card must still appear for a grouped product, so its
    // presence depends on the group and not on what the server lists.
    answerSiblings(rig, Json::array());
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Galaxy A15"), c.columns);
    openCards(rig, QStringLiteral("p1"));
    EXPECT_EQ(rig.visible(QStringLiteral("product-detail-serialize-toggle")) != nullptr, c.serialize);
    EXPECT_EQ(rig.visible(QStringLiteral("product-detail-add-variants")) != nullptr, c.addVariants);
    EXPECT_EQ(rig.visible(QStringLiteral("product-variants-card")) != nullptr, c.variants);
    EXPECT_EQ(rig.visible(QStringLiteral("quick-add-stock-p1")) != nullptr, c.quickStock);
  }
}

// The number of variants picks the English plural, while the Bengali text keeps one form and
// changes its digits. Both the tile in the page and the card's footer are checked, as each writes
// its own sentence.
TEST(ProductDetailCardsTest, TheModelTileAndTheVariantsTotalCountTheirVariantsInEachLanguagesPlural) {
  struct Case {
    int variants;
    const char *tileEn;
    const char *totalEn;
    const char *tileBn;
    const char *totalBn;
  };
  const Case cases[] = {
      {1, "Model · across 1 variant", "Total across 1 variant: 4 in stock", "মডেল · ১টি ভ্যারিয়েন্টে",
       "১টি ভ্যারিয়েন্টে মোট: স্টকে ৪"},
      {3, "Model · across 3 variants", "Total across 3 variants: 12 in stock", "মডেল · ৩টি ভ্যারিয়েন্টে",
       "৩টি ভ্যারিয়েন্টে মোট: স্টকে ১২"},
  };
  for (const Case &c : cases) {
    for (const bool bengali : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.variants << (bengali ? " bn" : " en"));
      ReceivingRig rig(gadgetShop());
      Json siblings = Json::array();
      for (int i = 1; i <= c.variants; ++i) {
        const QString id = QStringLiteral("p%1").arg(i);
        rig.addProduct(id, QStringLiteral("Galaxy A15"), {{"variant_group_id", "g1"}});
        // Each variant holds one batch of 4, and the server item says 4 too, so the totals are 1 ×
        // 4 = 4 and 3 × 4 = 12.
        rig.addBatch(QStringLiteral("b%1").arg(i), id, 4);
        // The temporary Latin-1 bytes live until the end of this statement, and the JSON item
        // copies them into its own string before that.
        siblings.push_back(sibling(id.toLatin1().constData(), "Black", 4, 9000));
      }
      answerSiblings(rig, siblings);
      openCards(rig, QStringLiteral("p1"), bengali);
      // The tile and the footer both depend on the variants list, so the footer's text is awaited
      // before either is read.
      ASSERT_TRUE(rig.settleUntil([&] { return !rig.textOf(QStringLiteral("variants-total")).isEmpty(); }));
      QWidget *tile = rig.visible(QStringLiteral("product-detail-on-hand-variant-tile"));
      ASSERT_NE(tile, nullptr);
      const QList<QLabel *> labels = tile->findChildren<QLabel *>();
      ASSERT_FALSE(labels.isEmpty());
      // The tile's heading is its first label, so the order of the labels inside the tile matters
      // to this check.
      EXPECT_EQ(labels.first()->text(), QString::fromUtf8(bengali ? c.tileBn : c.tileEn));
      EXPECT_EQ(rig.textOf(QStringLiteral("variants-total")), QString::fromUtf8(bengali ? c.totalBn : c.totalEn));
    }
  }
}

TEST(ProductDetailCardsTest, TheVariantsCardListsOnlyMembersOfTheGroupWhateverTheServerSends) {
  ReceivingRig rig{gadgetShop()};
  for (const char *id : {"p1", "p2"}) rig.addProduct(QString::fromLatin1(id), QStringLiteral("Galaxy A15"), {{"variant_group_id", "g1"}});
  // Other models the device holds: one in no group, one in a group of its own.
  rig.addProduct(QStringLiteral("m1"), QStringLiteral("Redmi 13C"));
  rig.addProduct(QStringLiteral("m2"), QStringLiteral("Galaxy M14"), {{"variant_group_id", "g2"}});
  // A server that ignored the filter: the two members, one member the device has not pulled yet, the two
  // other models and one more that names its own group.
  Json stray = sibling("s1", "", 1, 9000);
  // A group named in the item itself decides: g9 is not g1, so the row is dropped although the
  // device knows nothing about s1.
  stray["variant_group_id"] = "g9";
  Json unlabelledNoGroup = sibling("s2", "", 1, 9000);
  // An explicit null is different from a missing key. The device holds neither s2 nor p3, yet s2
  // says it has no group and is dropped, while p3 says nothing and is kept as an answer to the
  // filtered request.
  unlabelledNoGroup["variant_group_id"] = nullptr;
  // The items for m1 and m2 name no group either, but the device has rows for both and those rows
  // put them outside g1.
  answerSiblings(rig, Json::array({sibling("p1", "Black", 2, 9000), sibling("p2", "Blue", 3, 9000), sibling("p3", "Green", 1, 9000),
                                   sibling("m1", "", 7, 9000), sibling("m2", "", 8, 9000), stray, unlabelledNoGroup}));
  openCards(rig, QStringLiteral("p1"));
  // Waiting for p3 proves that the server's list has landed, since the device has no row from
  // which p3 could be shown. Without this wait the checks for absent rows could pass too early.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("variant-row-p3")) != nullptr; }));
  for (const char *member : {"p1", "p2", "p3"}) EXPECT_NE(rig.visible(QStringLiteral("variant-row-") + QLatin1String(member)), nullptr) << member;
  for (const char *other : {"m1", "m2", "s1", "s2"}) EXPECT_EQ(rig.visible(QStringLiteral("variant-row-") + QLatin1String(other)), nullptr) << other;
  // p1 has no batch on the device, so it counts as 0 and not as the server's 2. With 3 for p2 and
  // 1 for p3 the total is 4.
  EXPECT_EQ(rig.textOf(QStringLiteral("variants-total")), QStringLiteral("Total across 3 variants: 4 in stock")) << "this product counts with the page's figure";
}

// Opens p1 of a group of three in which each member differs: p1 is the page's own product, p2 is a
// sibling held by the device, and p3 is known only to the server and is archived. Tests use p3
// wherever a local write has to fail.
class VariantsCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char *id : {"p1", "p2"}) {
      rig.addProduct(QString::fromLatin1(id), QStringLiteral("Galaxy A15"), {{"variant_group_id", "g1"}, {"listed", 0}});
    }
    // The device holds 5 of p1 while the server's item says 99, so a total built from the wrong
    // source is easy to tell apart.
    rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 5);
    // p3 is on the server only: the device has not pulled it yet.
    answerSiblings(rig, Json::array({sibling("p1", "Black", 99, 9000, false), sibling("p2", "Blue", 3, 9000, false),
                                     sibling("p3", "Green", 0, 9000, true, "archived")}));
    openCards(rig, QStringLiteral("p1"));
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests may rely
    // on all three rows being there.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("variant-row-p3")) != nullptr; }));
  }
  ProductVariantsCard *card() { return rig.find<ProductVariantsCard>(QStringLiteral("product-variants-card")); }
  // What the queued updates say of the listing, in order, as "id=value".
  QStringList queuedListings() {
    // Updates that do not touch the listing, such as a price change, are passed over. The order of
    // the outbox is kept, because tests compare the whole sequence.
    QStringList seen;
    for (const Json &row : rig.outbox(QStringLiteral("product.update"))) {
      if (row["fields"].contains("listed")) {
        seen.append(QString::fromStdString(row["product_id"].get<std::string>()) + (row["fields"]["listed"].get<bool>() ? "=on" : "=off"));
      }
    }
    return seen;
  }
  // Reads the stored price in minor units straight from the local database, so it tells what was
  // written and not what the row displays.
  qint64 price(const char *id) {
    return rig.count(QStringLiteral("SELECT selling_price_minor FROM products WHERE id = '%1'").arg(QLatin1String(id)));
  }
  int listRequests() { return rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/products")).size(); }
  // A reloaded list builds the rows again and they show only once the event loop has run: waits for the
  // widget to show, then clicks it.
  void clickShown(const QString &name) {
    // Throws instead of using an ASSERT macro, which would only return from this helper and let
    // the test go on. The exception ends the test body and names the widget that was missing.
    if (!rig.settleUntil([&] { return rig.visible(name) != nullptr; })) throw std::runtime_error("no widget named " + name.toStdString() + " shows");
    rig.click(name);
  }

  ReceivingRig rig{gadgetShop()};
};

TEST_F(VariantsCardTest, RowsShowTheirLabelsAndTheFooterCountsThisProductWithThePagesFigure) {
  // The setup has already waited for a row that only the server can supply, so at least one
  // request is recorded and front() is valid.
  const LoopbackHttpRequest asked = rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/products")).front();
  EXPECT_EQ(asked.query.queryItemValue(QStringLiteral("variant_group_id")), QStringLiteral("g1"));
  EXPECT_EQ(asked.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("100"));
  // The sum is 5 from the page for p1, 3 for p2 and 0 for p3. The archived sibling is still
  // counted among the three variants, as the server listed it.
  EXPECT_EQ(rig.textOf(QStringLiteral("variants-total")), QStringLiteral("Total across 3 variants: 8 in stock"));
  EXPECT_NE(rig.visible(QStringLiteral("variant-archived-p3")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("variant-archived-p1")), nullptr);
  EXPECT_NE(rig.visible(QStringLiteral("quick-add-stock-p2")), nullptr) << "a pooled sibling takes stock in its row";

  // A stock change on this page asks for the list again.
  const int before = listRequests();
  rig.addBatch(QStringLiteral("b2"), QStringLiteral("p1"), 4);
  // The batch was put directly into the database, so the provider has to be invalidated by hand
  // for the page to read its stock again.
  rig.container->invalidate(productDetailProvider(QStringLiteral("p1")));
  // Exactly one more request is expected: a change of stock must not ask for the list twice.
  ASSERT_TRUE(rig.settleUntil([&] { return listRequests() == before + 1; }));
  // p1 now has 5 + 4 = 9 on the device, and 9 + 3 + 0 = 12. The server's answer has not changed,
  // so the difference comes from the page's own figure.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("variants-total")) == QLatin1String("Total across 3 variants: 12 in stock"); }))
      << rig.textOf(QStringLiteral("variants-total")).toStdString();

  // Stock added to a sibling in its row reloads the list too.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/batches"),
                   LoopbackHttpResponse::json(201, Json{{"ok", true}, {"data", {{"id", "b7"}, {"product_id", "p2"}, {"stock_qty", 2}}}}));
  const int beforeStock = listRequests();
  // The list asked for above may still be on its way; when it lands the rows are built again and show a
  // moment later, so each step waits for what it touches.
  clickShown(QStringLiteral("quick-add-stock-p2"));
  QLineEdit *quantity = nullptr;
  // The wait stores the field it finds, so the pointer used below is the one that was visible when
  // the wait ended.
  ASSERT_TRUE(rig.settleUntil([&] { return (quantity = rig.visible<QLineEdit>(QStringLiteral("quick-add-stock-qty-p2"))) != nullptr; }));
  QTest::keyClicks(quantity, QStringLiteral("2"));
  // Makes sure the keystrokes reached the field before the entry is confirmed; otherwise a lost
  // digit would only show up later as a missing notice.
  ASSERT_EQ(quantity->text(), QStringLiteral("2"));
  clickShown(QStringLiteral("quick-add-stock-confirm-p2"));
  ASSERT_TRUE(rig.settleUntil([&] { return notice(rig) == QLatin1String("Added 2 to stock"); })) << notice(rig).toStdString();
  // Any number of further requests is accepted here, because the reload started earlier in this
  // test may be counted as well.
  EXPECT_TRUE(rig.settleUntil([&] { return listRequests() > beforeStock; }));
  // The batch must belong to the sibling whose row was used and not to the product whose page is
  // open.
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/batches")).front().bodyJson()["product_id"], "p2");

  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-variant-p2")) != nullptr; }));
  rig.click(QStringLiteral("product-variant-p2"));
  EXPECT_EQ(rig.location(), QStringLiteral("/home/inventory/products/p2"));
}

// A bulk change is applied product by product, so one failure neither stops nor undoes the others.
// The selection is emptied only when every update went through.
TEST_F(VariantsCardTest, PublishingThreeWhenOneIsNotOnTheDeviceUpdatesTwoAndKeepsAllSelected) {
  for (const char *id : {"p1", "p2", "p3"}) rig.click(QStringLiteral("variant-select-") + QLatin1String(id));
  EXPECT_EQ(rig.textOf(QStringLiteral("variants-bulk-count")), QStringLiteral("3 selected"));
  rig.click(QStringLiteral("variants-bulk-publish"));
  // p3 has no local row to write to, so it is the one failure that is counted.
  EXPECT_EQ(notice(rig), QStringLiteral("1 variant(s) did not update"));
  // Only the two products with a local row get an outbox entry, in the order in which they were
  // selected.
  EXPECT_EQ(queuedListings(), (QStringList{QStringLiteral("p1=on"), QStringLiteral("p2=on")}));
  EXPECT_EQ(card()->selection(), (QStringList{QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3")}));

  // Without the stranger every update goes through and the selection empties.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("variant-select-p3")) != nullptr; })) << "the list reloads";
  // The rows were built again after the reload, so a ticked box here shows that the selection is
  // kept outside the row widgets.
  EXPECT_TRUE(rig.visible<QCheckBox>(QStringLiteral("variant-select-p3"))->isChecked());
  clickShown(QStringLiteral("variant-select-p3"));
  clickShown(QStringLiteral("variants-bulk-unpublish"));
  EXPECT_EQ(notice(rig), QStringLiteral("Unpublished"));
  // The first two entries are the publishing from above; mid(2) leaves only what this second bulk
  // action queued.
  EXPECT_EQ(queuedListings().mid(2), (QStringList{QStringLiteral("p1=off"), QStringLiteral("p2=off")}));
  EXPECT_TRUE(card()->selection().isEmpty());
  EXPECT_EQ(rig.visible(QStringLiteral("variants-bulk-bar")), nullptr);
}

// Covers the parser by itself first, then the editor in a row, then the bulk editor. The two
// editors treat a bad text differently: the row complains and stays open, the bulk one stays
// silent.
TEST_F(VariantsCardTest, PricesAreReadExactlyInPlaceAndInBulk) {
  struct Case {
    QString typed;
    std::optional<qint64> minor;
  };
  // Half a minor unit is rounded up: 12.345 is 1234.5 minor units and gives 1235, and 0.005 gives
  // 1. A price that comes to zero is refused, so 0.004, which rounds to 0, has no value just like
  // a typed 0. The last case is refused for its size, not for its form.
  for (const Case &c : QList<Case>{{"12.345", 1235}, {"0.005", 1}, {"1000", 100000}, {"0", std::nullopt}, {"0.004", std::nullopt},
                                   {"1.2.3", std::nullopt}, {"", std::nullopt}, {"10000000000.01", std::nullopt}}) {
    EXPECT_EQ(variantPriceFromText(c.typed), c.minor) << c.typed.toStdString();
  }

  rig.click(QStringLiteral("variant-price-p2"));
  auto *field = rig.visible<QLineEdit>(QStringLiteral("variant-price-field-p2"));
  ASSERT_NE(field, nullptr);
  // The editor starts with the current price, 9000 minor units written with two decimals.
  EXPECT_EQ(field->text(), QStringLiteral("90.00"));
  // The old text has to be selected so that typing replaces it; otherwise the 0 would be added to
  // 90.00 and make another readable price.
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("0"));
  rig.click(QStringLiteral("variant-price-save-p2"));
  EXPECT_EQ(notice(rig), QStringLiteral("Enter a valid price"));
  EXPECT_NE(rig.visible(QStringLiteral("variant-price-field-p2")), nullptr) << "the editor stays open";
  EXPECT_EQ(price("p2"), 9000);
  // The field is looked up again after the refused save instead of reusing the pointer from before
  // it.
  field = rig.visible<QLineEdit>(QStringLiteral("variant-price-field-p2"));
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("12.345"));
  // Return saves in the same way as the save button used above, so both ways into the save are
  // covered.
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_TRUE(rig.settleUntil([&] { return price("p2") == 1235; })) << price("p2");
  EXPECT_EQ(rig.visible(QStringLiteral("variant-price-field-p2")), nullptr);

  // The bulk price: an unreadable text is ignored without a word, a good one reaches every selected row.
  // The saved price reloads the list: its rows come back on a busy machine later.
  // The reload's answer builds the rows again, and may land between two clicks: each click waits for its row.
  for (const char *id : {"variant-select-p1", "variant-select-p2"}) {
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QLatin1String(id)) != nullptr; })) << "the list reloads";
    rig.click(QLatin1String(id));
  }
  // The refused text has to leave the selection alone, or the bulk button would not be there for
  // the second round. The second text is 24999.5 minor units and rounds up to 25000. It is typed
  // without selecting anything first, so the field must open empty.
  for (const QString &typed : {QStringLiteral("1.2.3"), QStringLiteral("249.995")}) {
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("variants-bulk-set-price")) != nullptr; }));
    rig.click(QStringLiteral("variants-bulk-set-price"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("variants-bulk-price-field")) != nullptr; }));
    QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("variants-bulk-price-field")), typed);
    rig.click(QStringLiteral("variants-bulk-price-apply"));
    // Gives the writes time to finish before the next round, and before the prices are read
    // without a wait below.
    rig.settle(150);
  }
  EXPECT_EQ(price("p1"), 25000);
  EXPECT_EQ(price("p2"), 25000);
  EXPECT_EQ(notice(rig), QStringLiteral("Prices updated"));
}

// Compares the switch of a row the device holds with that of a row it does not. The first queues
// an update without any notice; the second can only explain itself.
TEST_F(VariantsCardTest, TheStorefrontSwitchOfARowNotOnTheDeviceSaysToSyncFirst) {
  rig.click(QStringLiteral("variant-listed-p2"));
  EXPECT_EQ(queuedListings(), QStringList{QStringLiteral("p2=on")});
  // A successful switch is silent. This also guarantees that the notice read at the end comes from
  // p3.
  EXPECT_TRUE(notice(rig).isEmpty());
  // The listing is written into the local row, and the rows are built again from it.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("variant-listed-p3")) != nullptr; }));
  rig.click(QStringLiteral("variant-listed-p3"));
  EXPECT_EQ(notice(rig), QStringLiteral("Product not mirrored locally yet — try after a sync."));
}

// With no client the list is read from the local database, which also changes its rules: archived
// members are left out here, while the server's list includes them.
TEST(ProductDetailCardsTest, WithoutAClientTheVariantsComeFromTheDevice) {
  RigOptions options = gadgetShop();
  // The provider yields a null client, which is how the app sees that no workspace client is
  // available.
  options.extra.push_back(overrideWithValue(productsClientProvider, std::shared_ptr<ProductsClient>()));
  ReceivingRig rig(options);
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Galaxy A15 Black"), {{"variant_group_id", "g1"}, {"variant_label", "Black"}});
  // The label is stored with spaces around it and must be shown trimmed.
  rig.addProduct(QStringLiteral("p2"), QStringLiteral("Galaxy A15 Blue"), {{"variant_group_id", "g1"}, {"variant_label", " Blue "}});
  rig.addProduct(QStringLiteral("p4"), QStringLiteral("Galaxy A15 Old"), {{"variant_group_id", "g1"}, {"status", "archived"}});
  rig.addBatch(QStringLiteral("b1"), QStringLiteral("p2"), 6);
  openCards(rig, QStringLiteral("p1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("variant-row-p2")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("variant-row-p4")), nullptr) << "archived products stay out of the local list";
  EXPECT_EQ(rig.textOf(QStringLiteral("variant-label-p2")), QStringLiteral("Blue"));
  EXPECT_EQ(rig.textOf(QStringLiteral("variant-stock-p2")), QStringLiteral("6 in stock"));
  // p1 has no batch and adds 0, p2 adds 6, and the archived p4 is in neither the count nor the
  // sum.
  EXPECT_EQ(rig.textOf(QStringLiteral("variants-total")), QStringLiteral("Total across 2 variants: 6 in stock"));
}

// Follows one pasted text through the three steps used by the dialog: splitting it into distinct
// codes, counting the doubtful IMEIs, and choosing the field each code is sent in.
TEST(SerializeCodesTest, CodesAreReadOnePerLineAndSentByTheirShape) {
  // The two numbers differ only in the last digit, the check digit. Doubling every second digit
  // and adding up gives 60 for the first, a multiple of 10, and 61 for the second. The
  // expectations below depend on this pair.
  ASSERT_TRUE(isLikelyValidImei(QStringLiteral("490154203237518")));
  ASSERT_FALSE(isLikelyValidImei(QStringLiteral("490154203237519")));
  // Spaces around a code are trimmed, blank lines are dropped and a repeated code is kept once at
  // its first place. Case counts, so R58W1 and r58w1 are two codes.
  const QStringList codes = distinctSerializeCodes(QStringLiteral(" R58W1 \nR58W1\n\nr58w1\n490154203237518\n490154203237519\n"
                                                                  "4901542032375180\n49015420323751A\n"));
  EXPECT_EQ(codes, (QStringList{"R58W1", "r58w1", "490154203237518", "490154203237519", "4901542032375180", "49015420323751A"}));
  // Only 490154203237519 counts. The code with 16 digits and the one ending in a letter do not
  // have the shape of an IMEI, so they are serial numbers and not mistyped ones.
  EXPECT_EQ(mistypedImeiCount(codes), 1);
  Json sent = Json::array();
  for (const SerializeUnitInput &unit : serializeUnitsFromCodes(codes)) sent.push_back(unit.toJson());
  // The shape alone picks the field: 15 digits go out as an IMEI even when the check digit does
  // not match. The mismatch leads to a warning and does not turn the code into a serial number.
  EXPECT_EQ(sent, (Json::array({{{"serial_no", "R58W1"}}, {{"serial_no", "r58w1"}}, {{"imei", "490154203237518"}},
                                {{"imei", "490154203237519"}}, {{"serial_no", "4901542032375180"}}, {{"serial_no", "49015420323751A"}}})));
}

// The kind of error is looked at first and then the code of a validation error, so an unknown code
// needs a fallback in both languages.
TEST(SerializeCodesTest, RefusalsAreToldByTheirCode) {
  struct Case {
    ProductsError error;
    QString en;
    QString bn;
  };
  // Server and authorization messages are not shown; both give the general sentence. For a
  // validation error English mostly repeats the server's message, with already_serialized as the
  // exception. Bengali has its own sentence for each known code and adds the server's message only
  // after an unknown one.
  const QList<Case> cases = {
      {ProductsError::network("down"), "This needs a connection — try again online.", QString::fromUtf8("এর জন্য সংযোগ দরকার — অনলাইনে আবার চেষ্টা করুন।")},
      {ProductsError::server("boom", 500), "Conversion failed.", QString::fromUtf8("রূপান্তর ব্যর্থ হয়েছে।")},
      {ProductsError::unauthorized("no"), "Conversion failed.", QString::fromUtf8("রূপান্তর ব্যর্থ হয়েছে।")},
      {ProductsError::validation("already_serialized", "x"), "This product is already tracked per unit.",
       QString::fromUtf8("এই পণ্য ইতিমধ্যে প্রতি ইউনিটে ট্র্যাক হয়।")},
      {ProductsError::validation("unit_count_mismatch", "Expected 3 codes"), "Expected 3 codes",
       QString::fromUtf8("স্টকের সংখ্যার সমান IMEI/সিরিয়াল লিখুন।")},
      {ProductsError::validation("imei_already_exists", "IMEI 4901 exists"), "IMEI 4901 exists",
       QString::fromUtf8("একটি IMEI ইতিমধ্যে স্টকে আছে।")},
      {ProductsError::validation("something_new", "Odd"), "Odd", QString::fromUtf8("রূপান্তর ব্যর্থ: Odd")},
  };
  for (const Case &c : cases) {
    // Errors without a code are named by their type, so a failing case can still be told from the
    // others.
    SCOPED_TRACE(c.error.code().value_or(c.error.typeName()).toStdString());
    EXPECT_EQ(serializeFailureText(c.error, false), c.en);
    EXPECT_EQ(serializeFailureText(c.error, true), c.bn);
  }
}

// Each test calls open with the stock it needs, because the amount decides which dialog the switch
// leads to.
class SerializeToggleTest : public ::testing::Test {
 protected:
  void open(qint64 stock) {
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Redmi Note 13"));
    // Zero stock means no batch at all, not a batch with a quantity of 0.
    if (stock > 0) rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), stock);
    // The answer counts the units in the request, so the number in the success notice follows from
    // what the dialog really sent.
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products/p1/serialize"), [](const LoopbackHttpRequest &request) {
      return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"converted_units", request.bodyJson()["units"].size()}}}});
    });
    openCards(rig, QStringLiteral("p1"));
  }
  QList<LoopbackHttpRequest> sent() { return rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/products/p1/serialize")); }
  void typeCodes(const QString &text) {
    auto *field = rig.visible<QPlainTextEdit>(QStringLiteral("serialize-codes-field"));
    // Replaces the whole text, so the steps of a test do not build on each other.
    field->setPlainText(text);
    rig.settle(20);
  }

  ReceivingRig rig{gadgetShop()};
};

// The confirm button depends on the number of distinct codes being equal to the stock, neither
// less nor more. A failed IMEI check only warns.
TEST_F(SerializeToggleTest, ConvertWaitsForExactlyTheStockInDistinctCodes) {
  open(3);
  EXPECT_EQ(rig.textOf(QStringLiteral("product-detail-serialize-subtitle")), QStringLiteral("You will enter one IMEI per phone in stock."));
  rig.click(QStringLiteral("product-detail-serialize-toggle"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("serialize-codes-field")) != nullptr; }));
  // Clicking the switch only opens the dialog. It must go on showing off until the server has
  // converted the product.
  EXPECT_FALSE(rig.visible<QCheckBox>(QStringLiteral("product-detail-serialize-toggle"))->isChecked()) << "the switch shows off";
  auto *convert = rig.visible<QPushButton>(QStringLiteral("serialize-codes-confirm"));
  struct Step {
    QString text;
    QString count;
    bool enabled;
    bool warning;
  };
  // Blank and repeated lines do not count, so the second text still has 2 codes. The third has 4
  // for a stock of 3 and is blocked by its number, while the fourth has the same doubtful IMEI but
  // the right number, and may be sent.
  for (const Step &step : QList<Step>{{"A1\nB2", "2 / 3 entered", false, false},
                                      {"A1\n\nA1 \nB2", "2 / 3 entered", false, false},
                                      {"A1\nB2\n490154203237519\nC3", "4 / 3 entered", false, true},
                                      {"A1\nB2\n490154203237519", "3 / 3 entered", true, true}}) {
    SCOPED_TRACE(step.text.toStdString());
    typeCodes(step.text);
    EXPECT_EQ(rig.textOf(QStringLiteral("serialize-codes-count")), step.count);
    EXPECT_EQ(convert->isEnabled(), step.enabled);
    EXPECT_EQ(rig.visible(QStringLiteral("serialize-codes-imei-warning")) != nullptr, step.warning);
  }
  EXPECT_EQ(rig.textOf(QStringLiteral("serialize-codes-imei-warning")), QStringLiteral("⚠ 1 IMEI(s) may be mistyped (failed checksum)"));
  rig.click(QStringLiteral("serialize-codes-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return !notice(rig).isEmpty(); }));
  EXPECT_EQ(notice(rig), QStringLiteral("Per-unit tracking on — 3 unit(s) created"));
  ASSERT_EQ(sent().size(), 1);
  // The body keeps the order of the typed lines, and the IMEI with the failed check is sent as it
  // was entered.
  EXPECT_EQ(sent()[0].bodyJson(), (Json{{"units", Json::array({{{"serial_no", "A1"}}, {{"serial_no", "B2"}}, {{"imei", "490154203237519"}}})}}));
}

// With nothing in stock there are no codes to collect, so a plain confirmation takes the place of
// the codes dialog. Cancelling comes first, to show that it sends nothing and that the switch can
// be used again.
TEST_F(SerializeToggleTest, WithoutStockOnlyTheConfirmationIsAskedAndAnEmptyListSent) {
  open(0);
  EXPECT_EQ(rig.textOf(QStringLiteral("product-detail-serialize-subtitle")), QStringLiteral("Turn on per-unit tracking (no stock yet)."));
  rig.click(QStringLiteral("product-detail-serialize-toggle"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("serialize-empty-flip-confirm")) != nullptr; }));
  rig.click(QStringLiteral("serialize-empty-flip-dialog-cancel"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("serialize-empty-flip-confirm")) == nullptr; }));
  // Nothing is sent after the dialog went.
  EXPECT_FALSE(rig.settleUntil([&] { return !sent().isEmpty() || !notice(rig).isEmpty(); }, 100)) << "a cancelled flip was sent";
  EXPECT_TRUE(sent().isEmpty());
  EXPECT_TRUE(notice(rig).isEmpty());
  rig.click(QStringLiteral("product-detail-serialize-toggle"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("serialize-empty-flip-confirm")) != nullptr; }));
  rig.click(QStringLiteral("serialize-empty-flip-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return !notice(rig).isEmpty(); }));
  EXPECT_EQ(notice(rig), QStringLiteral("Per-unit tracking on — 0 unit(s) created"));
  ASSERT_EQ(sent().size(), 1);
  // The units key is still sent, with an empty array, instead of being left out.
  EXPECT_EQ(sent()[0].bodyJson(), (Json{{"units", Json::array()}}));
}

// Calls the conversion directly, without the sheet, to pin down the exact request body. It then
// repeats the call in a container that has no client.
TEST(ProductDetailCardsTest, ConvertingThePlainProductPutsItIntoTheGroupOnTheServer) {
  ReceivingRig rig(gadgetShop());
  // The space in the id is deliberate: it has to be escaped in the request path, which is why the
  // route and the lookup below use p%201.
  rig.addProduct(QStringLiteral("p 1"), QStringLiteral("Galaxy A15"));
  openCards(rig, QStringLiteral("p 1"));
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/products/p%201"),
                   LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"id", "p 1"}}}}));
  // The value for the colour has spaces around it; the label built from the pairs is trimmed and
  // joined as "Black / 128GB".
  const FreeformVariantPairs pairs = {{QStringLiteral("color"), QStringLiteral(" Black ")}, {QStringLiteral("storage"), QStringLiteral("128GB")}};
  CatalogColourway colour{QStringLiteral("Black"), QStringLiteral("cv_9"), QStringLiteral("  ")};
  const ProductsResult<void> result = test::awaitTask(
      convertIntoVariantGroup(*rig.container, QStringLiteral("p 1"), QStringLiteral("grp_1"), pairs, colour));
  EXPECT_TRUE(result.isOk());
  const QList<LoopbackHttpRequest> patches = rig.server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/products/p%201"));
  ASSERT_EQ(patches.size(), 1);
  const Json body = patches[0].bodyJson();
  EXPECT_EQ(body["variant_group_id"], "grp_1");
  EXPECT_EQ(body["variant_label"], "Black / 128GB");
  // Compared with the output of the shared function for the same pairs, so this checks that the
  // conversion uses that form and not what the form looks like.
  EXPECT_EQ(body["variant_attrs_json"], frozenFreeformAttrsJson(pairs)->toStdString());
  EXPECT_EQ(body["catalog_variant_id"], "cv_9");
  EXPECT_FALSE(body.contains("catalog_image_r2_key")) << "a blank picture key is left out";
  EXPECT_TRUE(rig.outbox(QStringLiteral("product.update")).isEmpty()) << "the conversion is written on the server only";

  // This separate container holds only the null client, so the call must fail with
  // missingWorkspace before any request can be made.
  ProviderContainer signedOut({overrideWithValue(productsClientProvider, std::shared_ptr<ProductsClient>())});
  const ProductsResult<void> offline = test::awaitTask(
      convertIntoVariantGroup(signedOut, QStringLiteral("p 1"), QStringLiteral("grp_1"), pairs, std::nullopt));
  ASSERT_TRUE(offline.isErr());
  EXPECT_EQ(offline.error().kind(), ProductsErrorKind::missingWorkspace);
}

// Both offers stay visible without a client. The check comes on the click, before a sheet or
// dialog is opened, so the user does not fill in something that cannot be sent.
TEST(ProductDetailCardsTest, WithoutAWorkspaceClientTheOfferSaysToGoOnline) {
  RigOptions options = gadgetShop();
  options.extra.push_back(overrideWithValue(productsClientProvider, std::shared_ptr<ProductsClient>()));
  ReceivingRig rig(options);
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Galaxy A15"));
  openCards(rig, QStringLiteral("p1"));
  rig.click(QStringLiteral("product-detail-add-variants"));
  EXPECT_EQ(notice(rig), QStringLiteral("This needs a connection — try again online."));
  EXPECT_EQ(rig.visible(QStringLiteral("gadget-define-sheet")), nullptr);
  rig.click(QStringLiteral("product-detail-serialize-toggle"));
  EXPECT_EQ(notice(rig), QStringLiteral("This needs a connection — try again online."));
  EXPECT_EQ(rig.visible(QStringLiteral("serialize-codes-field")), nullptr);
}

// Goes through the whole sheet: one of the entered values is marked as the product already in
// stock and is converted by a PATCH, and the other becomes a new product by a POST.
TEST(ProductDetailCardsTest, SellingAsVariantsConvertsThisProductIntoTheNewGroupBesideTheNewOnes) {
  ReceivingRig rig(gadgetShop());
  // The brand is set so that the test can see it carried over to the newly created variant.
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Galaxy A15"), {{"brand", "Samsung"}});
  rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 7);
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/products/p1"), LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"id", "p1"}}}}));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products"), LoopbackHttpResponse::json(201, Json{{"ok", true}, {"data", {{"id", "prd_w"}}}}));
  openCards(rig, QStringLiteral("p1"));
  // Looks the field up on each use, since the sheet may build its rows again while options are
  // being entered.
  const auto field = [&](const QString &key) { return rig.visible<QLineEdit>(key); };

  // Dismissed at once: nothing made, nothing said.
  rig.click(QStringLiteral("product-detail-add-variants"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("gadget-define-sheet")) != nullptr; }));
  QTest::keyClick(rig.visible(QStringLiteral("gadget-define-sheet")), Qt::Key_Escape);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("gadget-define-sheet")) == nullptr; }));
  // Here the wait is expected to run out: false means that no notice appeared during those 100 ms.
  EXPECT_FALSE(rig.settleUntil([&] { return !notice(rig).isEmpty(); }, 100)) << "a dismissed sheet said something";
  EXPECT_TRUE(notice(rig).isEmpty());

  rig.click(QStringLiteral("product-detail-add-variants"));
  ASSERT_TRUE(rig.settleUntil([&] { return field(QStringLiteral("gadget-define-option-name-0")) != nullptr; }));
  // The option name is selected first so that the typed name replaces whatever the field already
  // holds.
  field(QStringLiteral("gadget-define-option-name-0"))->selectAll();
  QTest::keyClicks(field(QStringLiteral("gadget-define-option-name-0")), QStringLiteral("Colour"));
  // Return turns the typed text into one value of the option, so the next value starts in an empty
  // field.
  for (const QString &value : {QStringLiteral("Black"), QStringLiteral("White")}) {
    QLineEdit *values = field(QStringLiteral("gadget-define-option-values-0"));
    ASSERT_NE(values, nullptr);
    QTest::keyClicks(values, value);
    QTest::keyClick(values, Qt::Key_Return);
    rig.settle(20);
  }
  // The widget is named after the attributes of its variant as JSON, hence the raw string. The
  // typed name "Colour" appears there under the key "color". This click says that the product on
  // the page is the black one.
  rig.click(QStringLiteral(R"(gadget-define-current-{"color":"Black"})"));
  rig.click(QStringLiteral("gadget-define-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return notice(rig) == QLatin1String("Variants added"); })) << notice(rig).toStdString();
  const QList<LoopbackHttpRequest> patches = rig.server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/products/p1"));
  const QList<LoopbackHttpRequest> creates = rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/products"));
  // Two values give two variants, but Black is the existing product, so there is one conversion
  // and only White is created.
  ASSERT_EQ(patches.size(), 1);
  ASSERT_EQ(creates.size(), 1);
  const Json converted = patches[0].bodyJson();
  EXPECT_EQ(converted["variant_label"], "Black");
  // The group id is made during the submit, so the test can only ask that it is not empty and,
  // below, that both requests carry the same one.
  EXPECT_FALSE(converted["variant_group_id"].get<std::string>().empty());
  EXPECT_EQ(converted["variant_group_id"], creates[0].bodyJson()["variant_group_id"]) << "one group for this product and the new one";
  EXPECT_EQ(creates[0].bodyJson()["brand"], "Samsung");
}

}  // namespace tavro::product_detail_cards_test
