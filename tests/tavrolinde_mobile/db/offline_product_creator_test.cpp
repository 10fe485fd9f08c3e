/*
 * Checks that creating a product locally stores the product and queues an outbox row as one unit,
 * and that the duplicate lookup finds a clashing product. The creator is built anew for each call
 * over the fixture's database and clock, so whatever a later call sees has come through the
 * tables. The create tests read their results back from the outbox, the product search and a table
 * snapshot, while the lookup test seeds its products directly.
 */
#include "tavrolinde_mobile/src/db/offline_product_creator.h"

#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tests/tavrolinde_mobile/db/operations_test_support.h"

namespace tavro::offline_product_creator_test {

class OfflineProductCreatorTest : public operations_test::OperationsTest {
 protected:
  OfflineProductCreator creator() {
    return OfflineProductCreator(database_, std::make_shared<OutboxWriter>(database_, OutboxWriter::AfterEnqueue{}, clock_),
                                 clock_);
  }
  // Sets just the name and two prices; the remaining fields stay at their defaults, so a test that
  // needs a mode, link or variant group sets it on the returned value.
  static CreateProductInput named(const QString &name) {
    CreateProductInput input;
    input.name = name;
    input.mrpMinor = 1200;
    input.sellingPriceMinor = 1100;
    return input;
  }
};

TEST_F(OfflineProductCreatorTest, CreateWritesASearchableMirrorRowAndOneCreateRowEach) {
  CreateProductInput phone = named(QStringLiteral("  Galaxy A15 "));
  phone.inventoryMode = QStringLiteral("serialized");
  const CreatedProduct first = creator().create(phone, QStringLiteral("shop-a"));
  CreateProductInput syrup = named(QStringLiteral("Tusca Syrup"));
  syrup.inventoryMode = QStringLiteral("batch");
  const CreatedProduct second = creator().create(syrup, QStringLiteral("shop-a"));

  EXPECT_TRUE(first.id.startsWith(QStringLiteral("prd_")));
  // The prefix takes 4 of the 40 characters, which leaves 36 for the rest of the id.
  EXPECT_EQ(first.id.size(), 40);
  EXPECT_NE(first.id, second.id);
  EXPECT_EQ(first.name, QStringLiteral("Galaxy A15"));
  EXPECT_EQ(first.inventoryMode, QStringLiteral("serialized"));
  // The input asked for batch, which is not kept as a mode of its own: it is stored as pooled,
  // while serialized passes through.
  EXPECT_EQ(second.inventoryMode, QStringLiteral("pooled"));

  const auto rows = outbox();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].kind, QStringLiteral("product.create"));
  EXPECT_EQ(rows[0].keys(), (QStringList{"product_id", "fields"}));
  EXPECT_EQ(rows[0].payload["product_id"], utf8FromQString(first.id));
  // The list is compared as a whole, so an optional field left unset, such as the catalog link,
  // must be absent from the payload rather than sent as null.
  EXPECT_EQ(operations_test::keysOf(rows[0].payload["fields"]),
            (QStringList{"name", "mrp_minor", "selling_price_minor", "inventory_mode", "is_local"}));
  const QList<Product> found = ProductRepository(database_, StockBranchScope::unscoped(), {}, clock_).search(QStringLiteral("tusca"));
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(found[0].id, second.id);
}

TEST_F(OfflineProductCreatorTest, AFailingOutboxInsertLeavesNoProductRow) {
  failInsertsInto(QStringLiteral("outbox"));
  // Any product row written before the outbox insert fails must be rolled back, or the two
  // snapshots would differ.
  const QString before = tablesSnapshot();
  EXPECT_ANY_THROW(creator().create(named(QStringLiteral("Napa")), QStringLiteral("shop-a")));
  EXPECT_EQ(tablesSnapshot(), before);
}

TEST_F(OfflineProductCreatorTest, DuplicatesAreTheShopsOwnLiveProductsByCatalogLinkOrName) {
  addProduct(QStringLiteral("p-own"), QStringLiteral("Napa Extend"));
  addProduct(QStringLiteral("p-arch"), QStringLiteral("Seclo"));
  addProduct(QStringLiteral("p-ref"), QStringLiteral("Fexo"));
  addProduct(QStringLiteral("p-linked"), QStringLiteral("Linked"));
  db().exec(QStringLiteral("UPDATE products SET status = 'archived' WHERE id = 'p-arch';"
                           "UPDATE products SET is_catalog_ref = 1 WHERE id = 'p-ref';"
                           "UPDATE products SET catalog_product_id = 'cat-7' WHERE id = 'p-linked';"));
  struct Case {
    const char *name;
    CreateProductInput input;
    std::optional<LocalProductDuplicate> expected;
  };
  // This name also matches p-own, yet p-linked is expected: a matching catalog link decides before
  // the name is looked at.
  CreateProductInput linked = named(QStringLiteral("Napa Extend"));
  linked.catalogProductId = QStringLiteral(" cat-7 ");
  // No product carries cat-none. Although the name equals that of p-own, the answer is empty, so a
  // given link replaces the name check instead of falling back to it.
  CreateProductInput unlinked = named(QStringLiteral("Napa Extend"));
  unlinked.catalogProductId = QStringLiteral("cat-none");
  CreateProductInput variant = named(QStringLiteral("Napa Extend"));
  variant.variantGroupId = QStringLiteral("vg-1");
  const QList<Case> cases = {
      {"name ignoring case and spaces", named(QStringLiteral("  napa EXTEND ")),
       LocalProductDuplicate{QStringLiteral("p-own"), QStringLiteral("Napa Extend"), QStringLiteral("name")}},
      {"catalog link trimmed", linked,
       LocalProductDuplicate{QStringLiteral("p-linked"), QStringLiteral("Linked"), QStringLiteral("catalog_product_id")}},
      {"unmatched link skips the name", unlinked, std::nullopt},
      {"variant group never duplicates", variant, std::nullopt},
      {"archived product", named(QStringLiteral("seclo")), std::nullopt},
      {"catalog reference row", named(QStringLiteral("Fexo")), std::nullopt},
      {"blank name", named(QStringLiteral("  ")), std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(creator().findLocalDuplicate(c.input), c.expected);
  }
}

}  // namespace tavro::offline_product_creator_test
