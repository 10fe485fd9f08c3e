// A gadget shop's variants collapsing into group rows: the rows built from the loaded list, and the group
// row in the real inventory home against a loopback server, with its three actions.
#include "tavrolinde_mobile/src/screens/inventory/inventory_group_rows_p.h"

#include "tests/tavrolinde_mobile/screens/inventory_screen_test_support.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavro::inventory_screen_test {
namespace {

// Builds a product straight in C++ for the unit tests of the row builder. The name is derived from
// the id, so "A" is called "Product A", which is what the group name is later compared with. A
// group of std::nullopt means ungrouped, unlike a group string made only of spaces, which the
// tests pass separately.
inventory::Product variantProduct(const char *id, std::optional<QString> group, qint64 stock,
                                  std::optional<QString> image = std::nullopt, const char *mode = "pooled") {
  inventory::Product product;
  product.id = QString::fromLatin1(id);
  product.name = QStringLiteral("Product ") + product.id;
  product.stockOnHand = stock;
  product.variantGroupId = std::move(group);
  product.imageUrl = std::move(image);
  product.inventoryMode = QString::fromLatin1(mode);
  return product;
}

// Flattens the rows to strings so that a whole list can be compared at once, order included.
// Header rows get a "group:" prefix, which keeps a group "g1" apart from a product whose id is
// "g1". A row that is not a header must be a product row, since std::get throws for any other
// alternative.
QStringList rowIds(const QList<InventoryListRow> &rows) {
  QStringList out;
  for (const InventoryListRow &row : rows) {
    if (const auto *group = std::get_if<InventoryGroupHeaderRow>(&row)) {
      out.append(QStringLiteral("group:") + group->groupId);
    } else {
      out.append(std::get<InventoryProductRow>(row).id);
    }
  }
  return out;
}

TEST(InventoryListRows, AGroupStandsWhereItsFirstProductStood) {
  // The five products cover the ways a group id can look. A and C share "g1" although C's id has
  // spaces around it, B has none, D is alone in "g2", and E's id is only spaces.
  const QList<inventory::Product> products{
      variantProduct("A", QStringLiteral("g1"), 5, QStringLiteral("  ")),
      variantProduct("B", std::nullopt, 1),
      variantProduct("C", QStringLiteral(" g1 "), 7, QStringLiteral(" https://img.example/c.png "), "serialized"),
      variantProduct("D", QStringLiteral("g2"), 3),
      variantProduct("E", QStringLiteral("   "), 2),
  };
  const QList<InventoryListRow> rows = buildInventoryListRows(products, true);
  // The group takes A's place and C disappears into it. D stays a plain product because a group of
  // one is not collapsed, and E's blank group id counts as no group.
  EXPECT_EQ(rowIds(rows), (QStringList{QStringLiteral("group:g1"), QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("E")}));
  const auto &group = std::get<InventoryGroupHeaderRow>(rows.first());
  // Stock is the sum 5 + 7 = 12, and the name and first id come from A. A's image is only spaces,
  // so the image comes from C, trimmed. One serialized variant, here C, is enough to set
  // anySerialized.
  EXPECT_EQ(group.variantCount, 2);
  EXPECT_EQ(group.stock, 12);
  EXPECT_EQ(group.firstProductId, QStringLiteral("A"));
  EXPECT_EQ(group.name, QStringLiteral("Product A"));
  EXPECT_EQ(group.image, QStringLiteral("https://img.example/c.png"));
  EXPECT_TRUE(group.anySerialized);

  // Other verticals list every product, grouped or not.
  EXPECT_EQ(rowIds(buildInventoryListRows(products, false)),
            (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}));
}

TEST(InventoryListRows, TheShownNameIsBengaliOnlyWhenThereIsOne) {
  InventoryGroupHeaderRow row;
  row.name = QStringLiteral("Galaxy A15");
  EXPECT_EQ(inventoryGroupShownName(row, true), QStringLiteral("Galaxy A15"));
  // A Bengali name of nothing but spaces counts as missing and falls back to the plain name. A
  // real one is trimmed before it is shown, and it is ignored when Bengali is not asked for.
  row.nameBn = QStringLiteral("  ");
  EXPECT_EQ(inventoryGroupShownName(row, true), QStringLiteral("Galaxy A15"));
  row.nameBn = QStringLiteral(" গ্যালাক্সি এ১৫ ");
  EXPECT_EQ(inventoryGroupShownName(row, true), QStringLiteral("গ্যালাক্সি এ১৫"));
  EXPECT_EQ(inventoryGroupShownName(row, false), QStringLiteral("Galaxy A15"));
}

// Builds the same kind of product as the server would send it. A null group leaves the key out of
// the object altogether instead of sending an empty string.
Json variantJson(const char *id, const char *name, qint64 stock, const char *group, const char *mode = "pooled") {
  Json product = productJson(id, name, stock);
  if (group) product["variant_group_id"] = group;
  product["inventory_mode"] = mode;
  return product;
}

// Shared setup for the tests that drive the real home screen: a rig whose server already answers
// the product list, and a fixed set of three phones that form one group and one loose product.
class InventoryGroupRowTest : public ::testing::Test {
 protected:
  std::unique_ptr<InventoryRig> rigFor(BusinessVertical vertical, const std::vector<Json> &products) {
    auto made = std::make_unique<InventoryRig>(RigOptions{.vertical = vertical});
    // The route is set before the caller opens the rig, so the first list request already finds
    // these products.
    made->server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), pageOf(products));
    return made;
  }
  // The group is p1 and p3 with 4 + 8 = 12 in stock, and p2 between them stays ungrouped. Only p1
  // has a Bengali name. The second mode applies to p3 alone, so "serialized" gives a group of
  // mixed tracking. The space in "vgrp one" is deliberate test data: it shows up in widget names
  // and must be encoded in a route.
  static std::vector<Json> phones(const char *secondMode = "pooled") {
    Json first = variantJson("p1", "Galaxy A15 Black", 4, "vgrp one");
    first["name_bn"] = "গ্যালাক্সি এ১৫";
    return {first, variantJson("p2", "Redmi Note 13", 2, nullptr), variantJson("p3", "Galaxy A15 Blue", 8, "vgrp one", secondMode)};
  }
  static QString groupKey() { return QStringLiteral("inventory-variant-group-vgrp one"); }
};

TEST_F(InventoryGroupRowTest, AGadgetListShowsOneRowPerGroupAndOthersDoNot) {
  for (const BusinessVertical vertical : {BusinessVertical::gadget, BusinessVertical::virarozi, BusinessVertical::supermarket,
                                          BusinessVertical::motors}) {
    auto rig = rigFor(vertical, phones());
    rig->open();
    const bool gadget = vertical == BusinessVertical::gadget;
    ASSERT_TRUE(rig->settleUntil([&] { return !rig->visibleNamed(QStringLiteral("inventory-product-card-")).isEmpty(); }));
    // The wait above ends at the first visible card. Settling once more lets the remaining rows
    // appear before they are counted.
    rig->settle();
    // For a gadget shop p1 and p3 become one group row and p2 keeps its card, so 1 and 1. The
    // other verticals show no group row and all three cards.
    EXPECT_EQ(rig->visibleNamed(QStringLiteral("inventory-variant-group-")).size(), gadget ? 1 : 0);
    EXPECT_EQ(rig->visibleNamed(QStringLiteral("inventory-product-card-")).size(), gadget ? 1 : 3);
  }
}

TEST_F(InventoryGroupRowTest, TheRowCountsItsVariantsInEitherLanguage) {
  for (const bool bengali : {false, true}) {
    auto rig = rigFor(BusinessVertical::gadget, phones());
    rig->open({900, 760}, bengali);
    ASSERT_TRUE(rig->settleUntil([&] { return rig->find(groupKey()) != nullptr; }));
    auto *row = rig->find(groupKey());
    // Both numbers and words follow the language: two variants and 4 + 8 = 12 in stock. The name
    // comes from p1, which has a Bengali form.
    EXPECT_EQ(row->findChild<QLabel *>(QStringLiteral("inventory-group-counts"))->text(),
              bengali ? QStringLiteral("২টি ভ্যারিয়েন্ট · ১২ স্টক") : QStringLiteral("2 variants · 12 in stock"));
    EXPECT_EQ(row->findChild<QLabel *>(QStringLiteral("inventory-group-name"))->text(),
              bengali ? QStringLiteral("গ্যালাক্সি এ১৫") : QStringLiteral("Galaxy A15 Black"));
    EXPECT_NE(row->findChild<QWidget *>(QStringLiteral("inventory-group-thumb")), nullptr);
  }
}

TEST_F(InventoryGroupRowTest, ALiveLanguageSwitchRetranslatesTheRowItKeeps) {
  auto rig = rigFor(BusinessVertical::gadget, phones());
  rig->open();
  ASSERT_TRUE(rig->settleUntil([&] { return rig->find(groupKey()) != nullptr; }));
  // The pointer is kept so that the widget after the switch can be compared with the one before
  // it.
  QWidget *row = rig->find(groupKey());
  rig->window()->setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  rig->settle();
  // This has to stop the test on failure, because the lines below read through the old pointer,
  // which would dangle if the row had been rebuilt.
  ASSERT_EQ(rig->find(groupKey()), row) << "the row is kept, not rebuilt";
  EXPECT_EQ(row->findChild<QLabel *>(QStringLiteral("inventory-group-counts"))->text(), QStringLiteral("২টি ভ্যারিয়েন্ট · ১২ স্টক"));
  EXPECT_EQ(row->findChild<QLabel *>(QStringLiteral("inventory-group-name"))->text(), QStringLiteral("গ্যালাক্সি এ১৫"));
  EXPECT_EQ(rig->find<QPushButton>(QStringLiteral("inventory-group-add-stock-vgrp one"))->text(), QStringLiteral("সব স্টক"));
  EXPECT_EQ(rig->find<QToolButton>(QStringLiteral("inventory-group-add-variants-vgrp one"))->toolTip(), QStringLiteral("ভ্যারিয়েন্ট যোগ"));
  // What the buttons open speaks the new language too.
  QTest::mouseClick(rig->find(QStringLiteral("inventory-group-add-variants-vgrp one")), Qt::LeftButton);
  ASSERT_TRUE(rig->settleUntil([&] { return rig->find(QStringLiteral("gadget-define-sheet")) != nullptr; }));
  EXPECT_EQ(rig->find<QLabel>(QStringLiteral("variant-sheet-subtitle"))->text(), QStringLiteral("গ্যালাক্সি এ১৫"));
}

TEST_F(InventoryGroupRowTest, TappingOpensTheFirstVariantAndAddStockPicksByTracking) {
  auto rig = rigFor(BusinessVertical::gadget, phones());
  // The router starts on the inventory page so that the locations read below can only come from
  // the clicks.
  rig->router->go(QStringLiteral("/home/inventory"));
  rig->open();
  ASSERT_TRUE(rig->settleUntil([&] { return rig->find(groupKey()) != nullptr; }));
  QWidget *row = rig->find(groupKey());
  QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(60, row->height() / 2));
  EXPECT_EQ(rig->router->location(), QStringLiteral("/home/inventory/products/p1"));
  // Back to the list page before the second action, so that the top of the stack is what the
  // add-stock button opened and not the product page.
  rig->router->go(QStringLiteral("/home/inventory"));
  QTest::mouseClick(rig->find(QStringLiteral("inventory-group-add-stock-vgrp one")), Qt::LeftButton);
  // Bulk opening stock takes the group id percent-encoded.
  EXPECT_EQ(rig->router->stack().back().state.uri.toString(QUrl::FullyEncoded),
            QStringLiteral("/home/inventory/variant-bulk-stock/vgrp%20one"));

  // The same button in a group where only p3 is serialized opens the serializing sheet in place of
  // the bulk stock page.
  auto serialized = rigFor(BusinessVertical::gadget, phones("serialized"));
  serialized->open();
  ASSERT_TRUE(serialized->settleUntil([&] { return serialized->find(groupKey()) != nullptr; }));
  QTest::mouseClick(serialized->find(QStringLiteral("inventory-group-add-stock-vgrp one")), Qt::LeftButton);
  EXPECT_TRUE(serialized->settleUntil([&] { return serialized->find(QStringLiteral("bulk-variant-serialize-sheet")) != nullptr; }));
}

TEST_F(InventoryGroupRowTest, AddVariantsJoinsTheGroupAndReloadsTheList) {
  for (const bool bengali : {false, true}) {
    auto rig = rigFor(BusinessVertical::gadget, phones());
    rig->open({960, 900}, bengali);
    ASSERT_TRUE(rig->settleUntil([&] { return rig->find(groupKey()) != nullptr; }));
    // Counted before the sheet opens, so that the reload after saving shows as a higher number.
    const qsizetype listsBefore = rig->listRequests().size();
    QTest::mouseClick(rig->find(QStringLiteral("inventory-group-add-variants-vgrp one")), Qt::LeftButton);
    ASSERT_TRUE(rig->settleUntil([&] { return rig->find(QStringLiteral("gadget-define-sheet")) != nullptr; }));
    // The new variants carry the group's shown name.
    auto *subtitle = rig->find<QLabel>(QStringLiteral("variant-sheet-subtitle"));
    EXPECT_EQ(subtitle->text(), bengali ? QStringLiteral("গ্যালাক্সি এ১৫") : QStringLiteral("Galaxy A15 Black"));
    auto *name = rig->find<QLineEdit>(QStringLiteral("gadget-define-option-name-0"));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Colour"));
    auto *values = rig->find<QLineEdit>(QStringLiteral("gadget-define-option-values-0"));
    // Return after each word turns it into a value of its own, so one option with two values makes
    // two variants.
    for (const char *colour : {"Green", "Gold"}) {
      values->setFocus();
      QTest::keyClicks(values, QString::fromLatin1(colour));
      QTest::keyClick(values, Qt::Key_Return);
    }
    auto *price = rig->find<QLineEdit>(QStringLiteral("gadget-define-base-price"));
    price->setFocus();
    QTest::keyClicks(price, QStringLiteral("21500"));
    // Two answers are queued because the sheet sends one POST per variant, Green first and then
    // Gold.
    rig->server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"), test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"id", "p4"}}}}));
    rig->server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"), test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"id", "p5"}}}}));
    rig->settle(30);
    QTest::mouseClick(rig->find(QStringLiteral("gadget-define-submit")), Qt::LeftButton);
    ASSERT_TRUE(rig->settleUntil([&] { return rig->find(QStringLiteral("gadget-define-sheet")) == nullptr; }));
    const auto posts = rig->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/products"));
    // Both requests are read by index below, so a wrong count must end the test here.
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts.at(0).bodyJson()["variant_group_id"], "vgrp one");
    EXPECT_EQ(posts.at(1).bodyJson()["variant_label"], "Gold");
    EXPECT_TRUE(rig->settleUntil([&] { return rig->listRequests().size() > listsBefore; }));
    bool said = false;
    // The message is looked for on every pass and remembered once seen, so it still counts if it
    // goes away later.
    ASSERT_TRUE(rig->settleUntil([&] {
      for (QLabel *label : rig->window()->findChildren<QLabel *>(QStringLiteral("app-snack-bar-text"))) {
        said = said || label->text() == (bengali ? QStringLiteral("2 টি ভ্যারিয়েন্ট যোগ হয়েছে") : QStringLiteral("2 variants added"));
      }
      return said;
    }));
  }
}

TEST_F(InventoryGroupRowTest, Gallery) {
  Json first = variantJson("p1", "Samsung Galaxy S24 Ultra 12/512GB Titanium Black (official)", 4, "vgrp_s24");
  first["name_bn"] = "স্যামসাং গ্যালাক্সি এস২৪ আল্ট্রা ১২/৫১২ জিবি টাইটানিয়াম ব্ল্যাক";
  first["image_url"] = "http://127.0.0.1:9/missing.png";
  Json second = variantJson("p3", "Samsung Galaxy S24 Ultra 12/256GB", 11, "vgrp_s24", "serialized");
  // A negative stock and a second, fully pooled group put more unusual rows into the pictures.
  Json third = variantJson("p4", "Samsung Galaxy S24 Ultra 12/1TB", -2, "vgrp_s24");
  const std::vector<Json> products{first, variantJson("p2", "Redmi Note 13 Pro 8/256", 2, nullptr), second, third,
                                   variantJson("p5", "AirPods Pro 2", 6, "vgrp_pods"), variantJson("p6", "AirPods Pro 2 USB-C", 9, "vgrp_pods")};
  // "inventory-group-rows-switched": opened in English, then switched to Bengali while shown.
  for (const char *name : {"inventory-group-rows", "inventory-group-rows-switched"}) {
    const bool switched = QLatin1String(name).endsWith(QLatin1String("switched"));
    for (const bool bengali : {false, true}) {
      // The switched picture only makes sense in Bengali. That leaves four pictures of the plain
      // name and two of the switched one, light and dark each.
      if (switched && !bengali) continue;
      for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        auto rig = rigFor(BusinessVertical::gadget, products);
        // The switched run opens in English even though it is saved as Bengali; the locale changes
        // only after the rows are on screen.
        rig->open({720, 760}, bengali && !switched, brightness);
        ASSERT_TRUE(rig->settleUntil([&] { return rig->find(QStringLiteral("inventory-variant-group-vgrp_pods")) != nullptr; }));
        if (switched) rig->window()->setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
        ASSERT_TRUE(rig->shoot(QLatin1String(name), bengali, brightness, 200));
      }
    }
  }
}

}  // namespace
}  // namespace tavro::inventory_screen_test
