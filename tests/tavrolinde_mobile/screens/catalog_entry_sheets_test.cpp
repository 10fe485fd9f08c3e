// The quick-add and learn-barcode sheets driven by their keys: the quick-add against a loopback server
// standing in for the product create (bodies recorded; refusals, a stall), the learn sheet over a real
// database file with its full-text index and outbox.
#include "tavrolinde_mobile/src/net/products_client.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/widgets/catalog_entry_sheets.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"

#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::catalog_entry_sheets_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Thirteen digits without blanks, used wherever a test needs a code that the sheet accepts.
const QString kCode = QStringLiteral("8941000012346");

// An item with all the fields the create can use. The price 12050 is 120.50, and the pack of 8
// comes back as the product's packSize and uom.
GroceryCatalogProduct noodles() {
  GroceryCatalogProduct item;
  item.id = QStringLiteral("gc_1");
  item.name = QStringLiteral("Cocola Egg Noodles");
  item.nameBn = QStringLiteral("কোকোলা এগ নুডলস");
  item.brandName = QStringLiteral("Cocola");
  item.categorySlug = QStringLiteral("noodles");
  item.packQty = 8;
  item.packUom = QStringLiteral("pack");
  item.mrpMinor = 12050;
  return item;
}

// A catalogue item with nothing but its name.
GroceryCatalogProduct bareItem() {
  // The price, Bengali name, brand, category and pack stay unset. Tests rely on the unset price
  // reading as 0, which the sheet treats as no catalogue price.
  GroceryCatalogProduct item;
  item.id = QStringLiteral("gc_2");
  item.name = QStringLiteral("Loose Turmeric");
  return item;
}

// The answer carries just an id and the name "x". A test that finds the catalogue name on the
// returned product therefore knows it was taken from the item and not from the server.
LoopbackHttpResponse created(const char *id) {
  return LoopbackHttpResponse::json(201, Json{{"ok", true}, {"data", {{"product", {{"id", id}, {"name", "x"}}}}}});
}

// Shared ground for both sheets: an empty page in a window, with helpers that find widgets by key.
// The sheet's task stays with the test, which has to end the sheet before awaiting it.
class EntrySheetTest : public ::testing::Test {
 protected:
  // The window is shown here, so options and language must be settled by the time a derived
  // fixture calls this constructor; neither is changed afterwards.
  explicit EntrySheetTest(RigOptions options = {}, bool bengali = false) : rig(std::move(options)) {
    rig.show([](QWidget *parent) { return new QWidget(parent); }, {1000, 800}, bengali);
  }
  // Closes a sheet left open by an ASSERT that ended the test early. It runs before the fixture,
  // and with it the rig and its window, is destroyed.
  void TearDown() override {
    if (ModalOverlay *open = overlay()) open->closePanel();
    rig.settle(20);
  }
  // Returns the first overlay that is not closed, or null when there is none or no window. Closed
  // overlays may linger as children, so finding one does not prove that a sheet is open.
  ModalOverlay *overlay() const {
    if (!rig.window()) return nullptr;
    for (ModalOverlay *o : rig.window()->findChildren<ModalOverlay *>(QString(), Qt::FindDirectChildrenOnly)) {
      if (!o->isClosed()) return o;
    }
    return nullptr;
  }
  QString text(const QString &key) const { return rig.textOf(key); }
  bool shows(const QString &key) const { return rig.visible(key) != nullptr; }
  // A button that is missing or hidden counts as disabled, the same as one that is greyed out.
  bool enabled(const QString &key) const {
    auto *button = rig.visible<QAbstractButton>(key);
    return button && button->isEnabled();
  }
  // Null when no visible line edit has the key, so tests that are not sure of the field check it
  // first.
  QLineEdit *field(const QString &key) const { return rig.visible<QLineEdit>(key); }
  // Clears before typing, since the field may hold a prefilled price or an earlier search. With an
  // empty text it simply clears. The field must be visible, because the pointer is used unchecked.
  void retype(const QString &key, const QString &text) {
    field(key)->clear();
    rig.type(key, text);
    rig.settle(20);
  }
  // Dismisses the open sheet and waits for its answer, which must be none.
  void dismiss(QCoro::Task<std::optional<Product>> &&sheet) {
    // The close comes before the await for the same reason as everywhere here: the task ends when
    // its sheet does.
    if (ModalOverlay *open = overlay()) open->closePanel();
    EXPECT_EQ(test::awaitTask(std::move(sheet)), std::nullopt);
  }
  // Lists the create requests received since the test began, so a test that sends several compares
  // against a running count.
  QList<LoopbackHttpRequest> creates() const { return rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/products")); }

  ReceivingRig rig;
};

// --- Quick-add -------------------------------------------------------------------------------------------

class QuickAddTest : public EntrySheetTest {
 protected:
  using EntrySheetTest::EntrySheetTest;
  // A QCoro task starts running when it is called, so the sheet opens during this call and not at
  // the await. Settling lets it appear before the test looks for its widgets.
  QCoro::Task<std::optional<Product>> open(GroceryCatalogProduct item = noodles(), QString code = kCode) {
    auto task = showCatalogQuickAddSheet(rig.window(), *rig.container, code, item);
    rig.settle();
    return task;
  }
};

// Runs three prices through a fresh sheet each. None of them is confirmed, so the server must have
// seen no create at the end.
TEST_F(QuickAddTest, ACatalogPricePrefillsTheFieldAndWithoutOneTheFieldAsksForIt) {
  struct Case {
    qint64 mrp;
    const char *prefilled;
    const char *reference;
    bool focused;
  };
  // The field and the reference line format the same amount differently: 100000 is "1000.00" in
  // the field, plain enough to edit, but "Tk 1,000" in the reference. With 0 the field is empty
  // and takes the focus, as the cashier has to type there.
  for (const Case c : {Case{12050, "120.50", "Reference MRP: Tk 120.50", false},
                       Case{100000, "1000.00", "Reference MRP: Tk 1,000", false},
                       Case{0, "", "No catalog price — set one below", true}}) {
    SCOPED_TRACE(c.mrp);
    GroceryCatalogProduct item = noodles();
    item.mrpMinor = c.mrp;
    auto sheet = open(item);
    ASSERT_NE(field(QStringLiteral("catalog-quick-add-price")), nullptr);
    EXPECT_EQ(field(QStringLiteral("catalog-quick-add-price"))->text(), QString::fromUtf8(c.prefilled));
    EXPECT_EQ(text(QStringLiteral("catalog-quick-add-reference")), QString::fromUtf8(c.reference));
    EXPECT_EQ(field(QStringLiteral("catalog-quick-add-price"))->hasFocus(), c.focused);
    // Without a catalogue price the field starts empty, and an empty price cannot be confirmed.
    EXPECT_EQ(enabled(QStringLiteral("catalog-quick-add-confirm")), c.mrp > 0);
    EXPECT_EQ(text(QStringLiteral("catalog-quick-add-scanned-code")), QStringLiteral("Scanned code: ") + kCode);
    EXPECT_EQ(text(QStringLiteral("catalog-quick-add-name")), QStringLiteral("Cocola Egg Noodles"));
    EXPECT_EQ(text(QStringLiteral("catalog-quick-add-brand")), QStringLiteral("Cocola"));
    EXPECT_FALSE(shows(QStringLiteral("catalog-quick-add-error")));
    // Cancelling ends this round's sheet with no product, which leaves the window free for the
    // next case.
    rig.click(QStringLiteral("catalog-quick-add-cancel"));
    EXPECT_EQ(test::awaitTask(std::move(sheet)), std::nullopt);
  }
  EXPECT_TRUE(creates().isEmpty());
}

TEST_F(QuickAddTest, OnlyAPositivePriceAddsAndAMissingCatalogPriceTakesTheSellingPrice) {
  // A success is routed from the start, so a request let through by a refused price would be
  // answered and recorded, not lost.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products"), created("prd_new"));
  auto sheet = open(bareItem());
  EXPECT_FALSE(shows(QStringLiteral("catalog-quick-add-brand")));
  // Zero, a negative amount, two texts without a number, and 0.001, which is a tenth of one minor
  // unit and so leaves nothing to charge.
  for (const char *refused : {"0", "-5", "abc", "Tk", "0.001"}) {
    SCOPED_TRACE(refused);
    retype(QStringLiteral("catalog-quick-add-price"), QString::fromLatin1(refused));
    EXPECT_FALSE(enabled(QStringLiteral("catalog-quick-add-confirm")));
    // Return is a second way to confirm that does not pass through the button, so the disabled
    // button alone would not prove that nothing is sent.
    QTest::keyClick(field(QStringLiteral("catalog-quick-add-price")), Qt::Key_Return);
    rig.settle(20);
  }
  EXPECT_TRUE(creates().isEmpty()) << "submitting the field obeys the button";

  // The currency mark and the grouping comma are accepted: "Tk 1,250" becomes 1250 times 100, or
  // 125000 minor units.
  retype(QStringLiteral("catalog-quick-add-price"), QStringLiteral("Tk 1,250"));
  ASSERT_TRUE(enabled(QStringLiteral("catalog-quick-add-confirm")));
  QTest::keyClick(field(QStringLiteral("catalog-quick-add-price")), Qt::Key_Return);
  const std::optional<Product> product = test::awaitTask(std::move(sheet));
  ASSERT_EQ(creates().size(), 1);
  const Json body = creates().first().bodyJson();
  EXPECT_EQ(body["selling_price_minor"], 125000);
  EXPECT_EQ(body["mrp_minor"], 125000) << "no catalogue MRP: the selling price stands in";
  ASSERT_TRUE(product.has_value());
  // The server's answer holds no prices, so both amounts on the product come from what was sent.
  EXPECT_EQ(product->mrpMinor, Money(125000));
  EXPECT_EQ(product->sellingPriceMinor, Money(125000));
}

TEST_F(QuickAddTest, TheCreateSendsTheItemOnlineAndHandsBackTheServersProductWithoutStoringIt) {
  // The body is compared as a whole, so a key too many fails the test just as a missing one does.
  // The pack size and unit are those expected on the returned product.
  struct Case {
    GroceryCatalogProduct item;
    Json body;
    qint64 packSize;
    const char *unit;
  };
  // The full item sends its Bengali name and pack size. The bare one sends neither key, yet its
  // product still comes back with a pack of 1 and the unit "pcs".
  const Case cases[] = {
      {noodles(),
       Json{{"name", "Cocola Egg Noodles"}, {"mrp_minor", 12050}, {"selling_price_minor", 12050},
            {"name_bn", "কোকোলা এগ নুডলস"}, {"barcode", kCode.toStdString()}, {"pack_size", 8}, {"is_local", true}},
       8, "pack"},
      {bareItem(),
       Json{{"name", "Loose Turmeric"}, {"mrp_minor", 4000}, {"selling_price_minor", 4000},
            {"barcode", kCode.toStdString()}, {"is_local", true}},
       1, "pcs"},
  };
  // Taken before the first sheet opens and compared at the end, so the test does not depend on how
  // many products the rig starts with.
  const qint64 productsBefore = rig.count(QStringLiteral("SELECT COUNT(*) FROM products"));
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.item.name.toStdString());
    // A new id for each round, prd_srv_1 and then prd_srv_2, shows that the product carries the id
    // of its own answer.
    const QByteArray id = "prd_srv_" + QByteArray::number(++n);
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products"), created(id.constData()));
    // The code as the scanner sent it, with blanks round it: the line shows it so, the server gets it trimmed.
    auto sheet = open(c.item, QStringLiteral(" ") + kCode + QStringLiteral(" "));
    // Two blanks follow the colon: one belongs to the label, the other to the code as scanned.
    EXPECT_EQ(text(QStringLiteral("catalog-quick-add-scanned-code")), QStringLiteral("Scanned code:  ") + kCode + QStringLiteral(" "));
    // The bare item has no price to prefill, so 40 is typed and goes out as 4000. The noodles are
    // confirmed at their prefilled 12050.
    if (c.item.mrpMinor == 0) rig.type(QStringLiteral("catalog-quick-add-price"), QStringLiteral("40"));
    rig.click(QStringLiteral("catalog-quick-add-confirm"));
    const std::optional<Product> product = test::awaitTask(std::move(sheet));
    // Requests add up over the rounds, so the count must equal the round number.
    ASSERT_EQ(creates().size(), n);
    EXPECT_EQ(creates().last().bodyJson(), c.body);
    ASSERT_TRUE(product.has_value());
    EXPECT_EQ(product->id, QString::fromLatin1(id));
    // The answer has no sku, and the id is used in its place.
    EXPECT_EQ(product->sku, QString::fromLatin1(id));
    EXPECT_EQ(product->name, c.item.name);
    EXPECT_EQ(product->nameBn, c.item.nameBn);
    EXPECT_EQ(product->barcode, kCode);
    EXPECT_EQ(product->packSize, c.packSize);
    EXPECT_EQ(product->uom, QString::fromLatin1(c.unit));
    EXPECT_EQ(product->inventoryMode, QStringLiteral("pooled"));
    EXPECT_EQ(product->mrpSource, QStringLiteral("tenant"));
    EXPECT_EQ(product->status, QStringLiteral("active"));
    EXPECT_FALSE(product->isAntibiotic);
    EXPECT_TRUE(product->imageUrls.isEmpty());
  }
  // The product lives on the server and in the returned value alone: the device's product table
  // keeps its size, and no change waits in the outbox.
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM products")), productsBefore) << "nothing stored on the device";
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM outbox")), 0) << "nothing queued";
}

// Calls the input builder directly, so it needs neither a window nor a server.
TEST(CatalogQuickAddInput, SerializedOnlyInAGadgetShopForADeviceByCategoryElseByName) {
  struct Case {
    bool gadgetShop;
    std::optional<QString> category;
    const char *name;
    bool serialized;
  };
  // A category that is given decides alone: "phone-case" is not serialized although the name says
  // Phone. When the category is absent or empty the name decides, so the "phone" and "laptop"
  // names are serialized and "USB charger" is not. Outside a gadget shop even "mobile-phones"
  // stays unserialized.
  for (const Case &c : {Case{true, QStringLiteral("mobile-phones"), "Galaxy A55", true},
                        Case{true, QStringLiteral("phone-case"), "Galaxy A55 Phone", false},
                        Case{true, std::nullopt, "Redmi Note 13 phone", true},
                        Case{true, QString(), "Lenovo IdeaPad laptop", true},
                        Case{true, std::nullopt, "USB charger", false},
                        Case{false, QStringLiteral("mobile-phones"), "Galaxy A55", false}}) {
    SCOPED_TRACE(c.name);
    GroceryCatalogProduct item = bareItem();
    item.name = QString::fromLatin1(c.name);
    item.categorySlug = c.category;
    const CreateProductInput input = catalogQuickAddInput(item, kCode, 500, c.gadgetShop);
    // An unserialized item leaves the mode unset and does not name "pooled", so the key is missing
    // from the JSON.
    EXPECT_EQ(input.inventoryMode, c.serialized ? std::optional<QString>(QStringLiteral("serialized")) : std::nullopt);
    const Json body = input.toJson();
    EXPECT_EQ(body.contains("inventory_mode"), c.serialized);
    EXPECT_FALSE(body.contains("allow_duplicate"));
  }
}

class GadgetQuickAddTest : public QuickAddTest {
 protected:
  // Static because the constructor calls it to build the base class's argument, before any part of
  // the fixture exists.
  static RigOptions gadget() {
    RigOptions options;
    options.vertical = BusinessVertical::gadget;
    return options;
  }
  GadgetQuickAddTest() : QuickAddTest(gadget()) {}
};

// Follows the serialized mode through the whole sheet: it belongs in the request, while the
// product handed back says "pooled".
TEST_F(GadgetQuickAddTest, ASerialTrackedDeviceIsCreatedSerializedButHandedBackPooled) {
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products"), created("prd_phone"));
  GroceryCatalogProduct phone = bareItem();
  phone.name = QStringLiteral("Galaxy A55");
  phone.categorySlug = QStringLiteral("smartphones");
  // 45,000.00, which fills the price field, so the sheet can be confirmed without typing.
  phone.mrpMinor = 4'500'000;
  auto sheet = open(phone);
  rig.click(QStringLiteral("catalog-quick-add-confirm"));
  const std::optional<Product> product = test::awaitTask(std::move(sheet));
  ASSERT_EQ(creates().size(), 1);
  EXPECT_EQ(creates().first().bodyJson()["inventory_mode"], "serialized");
  ASSERT_TRUE(product.has_value());
  EXPECT_EQ(product->inventoryMode, QStringLiteral("pooled"));
}

// The details go beside error at the top level of the body. A null value, the default, leaves the
// key out, which is how the duplicate without a product name is made.
LoopbackHttpResponse refused(int status, const char *code, Json details = Json()) {
  Json body{{"ok", false}, {"error", {{"code", code}, {"message", "refused"}}}};
  if (!details.is_null()) body["details"] = std::move(details);
  return LoopbackHttpResponse::json(status, body);
}

// One sheet goes through all seven failures in a row, which shows that a failure leaves it open
// and ready for another try.
TEST_F(QuickAddTest, EachRefusalIsToldAndTheTypedPriceStaysForAnotherTry) {
  struct Case {
    const char *what;
    LoopbackHttpResponse answer;
    const char *shown;
  };
  // Two codes and the 401 have texts of their own; the 422, the 500 and the broken connection
  // share the general one. The 401 has a body that is not JSON, so its text has to come from the
  // status. A duplicate names the existing product when the details give it.
  const Case cases[] = {
      {"duplicate naming the product",
       refused(409, "duplicate_product", Json{{"reason", "name"}, {"existing_product_id", "p9"}, {"existing_product_name", "Napa"}}),
       "A product with this name already exists (\"Napa\") — find it in Inventory and add this barcode to it."},
      {"duplicate without a name", refused(409, "duplicate_product"),
       "A product with this name already exists — find it in Inventory and add this barcode to it."},
      {"barcode on another product", refused(409, "barcode_conflict"), "This barcode is already on another product."},
      {"another refusal", refused(422, "validation_error"), "Could not add the product. Please try again."},
      {"not allowed", LoopbackHttpResponse::json(401, "not json"), "Not allowed."},
      {"server failure", LoopbackHttpResponse::json(500, Json{{"ok", false}}), "Could not add the product. Please try again."},
      {"no network", LoopbackHttpResponse::connectionReset(), "Could not add the product. Please try again."},
  };
  auto sheet = open();
  // Differs from the prefilled 120.50, so a sheet that reset the field after a failure would be
  // noticed.
  retype(QStringLiteral("catalog-quick-add-price"), QStringLiteral("130.75"));
  int sent = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products"), c.answer);
    rig.click(QStringLiteral("catalog-quick-add-confirm"));
    ASSERT_TRUE(rig.settleUntil([&] { return shows(QStringLiteral("catalog-quick-add-error")); }));
    EXPECT_EQ(text(QStringLiteral("catalog-quick-add-error")), QString::fromUtf8(c.shown));
    // The count rises by one for each click, which also shows that a broken connection is not
    // retried behind the cashier's back.
    EXPECT_EQ(creates().size(), ++sent) << "one request for each confirmation, never repeated";
    EXPECT_EQ(field(QStringLiteral("catalog-quick-add-price"))->text(), QStringLiteral("130.75"));
    EXPECT_TRUE(field(QStringLiteral("catalog-quick-add-price"))->isEnabled());
    EXPECT_TRUE(enabled(QStringLiteral("catalog-quick-add-confirm")));
    EXPECT_TRUE(enabled(QStringLiteral("catalog-quick-add-cancel")));
    // The next confirmation clears the text while it waits.
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products"), LoopbackHttpResponse::stalled());
  }
  // 130.75 was still the price sent on the seventh try, as 13075 minor units.
  EXPECT_EQ(creates().last().bodyJson()["selling_price_minor"], 13075);
  // A failed create is not kept for later sending either; trying again is up to the cashier.
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM outbox")), 0);
  rig.click(QStringLiteral("catalog-quick-add-cancel"));
  EXPECT_EQ(test::awaitTask(std::move(sheet)), std::nullopt);
}

// Asks for the texts directly, with true selecting Bengali. The errors carry "x" as their message
// and it appears in none of the texts, while the product name from the duplicate is quoted as
// given.
TEST(CatalogQuickAddErrorText, BengaliTextsKeepTheNamedProduct) {
  EXPECT_EQ(catalogQuickAddErrorText(ProductsError::duplicate(QStringLiteral("x"), QStringLiteral("name"), QStringLiteral("p9"),
                                                              QStringLiteral("নাপা")),
                                     true),
            QStringLiteral("এই নামের পণ্য ইতিমধ্যে আছে (\"নাপা\") — ইনভেন্টরিতে খুঁজে বারকোডটি যোগ করুন।"));
  EXPECT_EQ(catalogQuickAddErrorText(ProductsError::validation(QStringLiteral("barcode_conflict"), QStringLiteral("x")), true),
            QStringLiteral("এই বারকোড ইতিমধ্যে অন্য পণ্যে আছে।"));
  EXPECT_EQ(catalogQuickAddErrorText(ProductsError::network(QStringLiteral("x"), true), true),
            QStringLiteral("পণ্য তৈরি ব্যর্থ হয়েছে। আবার চেষ্টা করুন।"));
}

// The gate holds the answer back until the test lets it go, so the sheet is sure to be busy during
// the checks and is closed with the request still open.
TEST_F(QuickAddTest, ClosingWhileTheRequestIsOutHandsBackNothing) {
  const auto gate = test::LoopbackHttpGate::create();
  LoopbackHttpResponse held = created("prd_late");
  held.heldBy(gate);
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products"), held);
  auto sheet = open();
  rig.click(QStringLiteral("catalog-quick-add-confirm"));
  // The busy checks and the Escape mean something once the server has the request; before that,
  // closing could come ahead of the sending.
  ASSERT_TRUE(rig.server.waitForRequests(1));
  // Busy: nothing can be pressed or typed twice.
  EXPECT_FALSE(enabled(QStringLiteral("catalog-quick-add-confirm")));
  // Cancel is disabled while busy, so the test leaves by Escape, which still closes the sheet.
  EXPECT_FALSE(enabled(QStringLiteral("catalog-quick-add-cancel")));
  EXPECT_FALSE(field(QStringLiteral("catalog-quick-add-price"))->isEnabled());
  EXPECT_TRUE(shows(QStringLiteral("catalog-quick-add-confirm-spinner")));
  QTest::keyClick(overlay()->panel(), Qt::Key_Escape);
  EXPECT_EQ(test::awaitTask(std::move(sheet)), std::nullopt);
  // Released after the sheet has given its answer, so prd_late arrives when there is no sheet to
  // hand it to.
  gate->release();
  // Here false is the good outcome: the wait runs its full time without a second create turning
  // up.
  EXPECT_FALSE(rig.settleUntil([&] { return creates().size() > 1; }, 200)) << "the product was created twice";
  EXPECT_EQ(creates().size(), 1);
}

class SignedOutQuickAddTest : public QuickAddTest {
 protected:
  // Replaces the products client with a null pointer, which is how the sheet sees that there is no
  // workspace. Static for use in the constructor's base call.
  static RigOptions noWorkspace() {
    RigOptions options;
    options.extra.push_back(overrideWithValue(productsClientProvider, std::shared_ptr<ProductsClient>()));
    return options;
  }
  SignedOutQuickAddTest() : QuickAddTest(noWorkspace()) {}
};

TEST_F(SignedOutQuickAddTest, WithoutAWorkspaceItSaysSoAndSendsNothing) {
  auto sheet = open();
  rig.click(QStringLiteral("catalog-quick-add-confirm"));
  EXPECT_EQ(text(QStringLiteral("catalog-quick-add-error")), QStringLiteral("No active workspace."));
  EXPECT_TRUE(enabled(QStringLiteral("catalog-quick-add-confirm"))) << "not busy";
  // Counts requests of any kind, not just creates.
  EXPECT_EQ(rig.server.requestCount(), 0);
  dismiss(std::move(sheet));
}

// A shorter code, one with a blank inside and one of 33 characters. Blanks round a code are
// trimmed, as the create test shows, but one in the middle makes it no barcode.
TEST_F(QuickAddTest, AScannedCodeThatIsNoBarcodeMakesConfirmingDoNothing) {
  // With a success routed, a request that slipped out would close the sheet, which the wait below
  // looks for.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products"), created("prd_x"));
  for (const char *code : {"ab", "8941 0000", "ABC123456789012345678901234567890"}) {
    SCOPED_TRACE(code);
    auto sheet = open(noodles(), QString::fromLatin1(code));
    rig.click(QStringLiteral("catalog-quick-add-confirm"));
    // Waits for any sign of a reaction: the sheet closing, an error or the spinner. The wait has
    // to run out, since checking at once could miss a late one.
    EXPECT_FALSE(rig.settleUntil([&] {
      return overlay() == nullptr || shows(QStringLiteral("catalog-quick-add-error")) || shows(QStringLiteral("catalog-quick-add-confirm-spinner"));
    }, 60)) << "confirming a code that is no barcode did something";
    EXPECT_NE(overlay(), nullptr) << "still open";
    EXPECT_FALSE(shows(QStringLiteral("catalog-quick-add-error")));
    EXPECT_FALSE(shows(QStringLiteral("catalog-quick-add-confirm-spinner")));
    rig.click(QStringLiteral("catalog-quick-add-cancel"));
    EXPECT_EQ(test::awaitTask(std::move(sheet)), std::nullopt);
  }
  EXPECT_TRUE(creates().isEmpty());
}

// --- Learn barcode ---------------------------------------------------------------------------------------

class LearnBarcodeTest : public EntrySheetTest {
 protected:
  // The three products differ where the tests need it. Napa has an old barcode to replace and a
  // serialized mode, Ace shares the word Paracetamol with it, and Seclo has neither a generic name
  // nor a barcode.
  explicit LearnBarcodeTest(bool bengali = false) : EntrySheetTest({}, bengali) {
    rig.addProduct(QStringLiteral("p-napa"), QStringLiteral("Napa"),
                   {{"generic_name", "Paracetamol"}, {"name_bn", "নাপা"}, {"inventory_mode", "serialized"},
                    {"barcode", "OLD-111"}});
    rig.addProduct(QStringLiteral("p-ace"), QStringLiteral("Ace Plus"), {{"generic_name", "Paracetamol + Caffeine"}});
    rig.addProduct(QStringLiteral("p-seclo"), QStringLiteral("Seclo 20"));
  }
  // Opens the sheet and lets it appear, then hands the running task to the test, which must end
  // the sheet before awaiting it.
  QCoro::Task<std::optional<Product>> open(QString code = QStringLiteral("123456")) {
    auto task = showLearnBarcodeSheet(rig.window(), *rig.container, code);
    rig.settle();
    return task;
  }
  // Collects the keys of the result rows on screen, in the order they are found. A key is the
  // fixed prefix followed by the product's id.
  QStringList results() const {
    QStringList keys;
    for (QAbstractButton *row : rig.visibleNamed<QAbstractButton>(QStringLiteral("learn-barcode-result-"))) keys.append(row->objectName());
    return keys;
  }
  // Reads the row's "selected" property. A product that is not in the current results reads as
  // unselected, even when it is still the sheet's choice.
  bool isSelected(const QString &id) const {
    auto *row = rig.visible<QAbstractButton>(QStringLiteral("learn-barcode-result-") + id);
    return row && row->property("selected").toBool();
  }
  // Reads the stored row itself, so it shows what was saved and not what the sheet displays. The
  // product must exist, because the result is used unchecked.
  QString barcodeOf(const QString &id) {
    return rig.db().queryOne(QStringLiteral("SELECT barcode FROM products WHERE id = ?"), id)->at(0).asText();
  }
  // Opens the confirmation from Save and waits for it.
  void askToSave() {
    // ASSERT_TRUE needs a function that returns void, which is why this helper returns nothing.
    rig.click(QStringLiteral("learn-barcode-save"));
    ASSERT_TRUE(rig.settleUntil([&] { return shows(QStringLiteral("learn-barcode-confirm-dialog")); }));
  }
  // Takes the key of either button in the confirmation. The save can end after the dialog has
  // gone, so it settles a little longer before the test looks at the outcome.
  void answer(const char *key) {
    rig.click(QString::fromLatin1(key));
    rig.settleUntil([&] { return !shows(QStringLiteral("learn-barcode-confirm-dialog")); });
    rig.settle(20);
  }
};

TEST_F(LearnBarcodeTest, SearchesAsTheCashierTypesAndSaysWhatToDoWhenNothingShows) {
  auto sheet = open();
  EXPECT_EQ(text(QStringLiteral("learn-barcode-empty")), QStringLiteral("Type a product name to search."));
  EXPECT_FALSE(enabled(QStringLiteral("learn-barcode-save")));
  // The cashier can type at once, without first tapping the search field.
  EXPECT_TRUE(field(QStringLiteral("learn-barcode-search"))->hasFocus());
  EXPECT_EQ(text(QStringLiteral("learn-barcode-scanned-code")), QStringLiteral("Scanned code: 123456"));
  struct Step {
    const char *typed;
    QStringList rows;
    const char *empty;  // nullptr: rows show
  };
  // The steps run on one sheet in this order. Blanks alone count as no search and bring back the
  // prompt, not "No matching products." The word "paracetamol" is in no product name, so its two
  // rows are found by generic name. Clearing the field at the end returns to the prompt.
  for (const Step &s : {Step{"   ", {}, "Type a product name to search."},
                        Step{"zzzq", {}, "No matching products."},
                        Step{"paracetamol", {QStringLiteral("learn-barcode-result-p-ace"), QStringLiteral("learn-barcode-result-p-napa")}, nullptr},
                        Step{"napa", {QStringLiteral("learn-barcode-result-p-napa")}, nullptr},
                        Step{"", {}, "Type a product name to search."}}) {
    SCOPED_TRACE(s.typed);
    retype(QStringLiteral("learn-barcode-search"), QString::fromLatin1(s.typed));
    QStringList shown = results();
    // Sorted because the order of the rows is not what is tested; the expected keys are written in
    // sorted order to match.
    shown.sort();
    EXPECT_EQ(shown, s.rows);
    if (s.empty) {
      EXPECT_EQ(text(QStringLiteral("learn-barcode-empty")), QString::fromLatin1(s.empty));
    } else {
      EXPECT_FALSE(shows(QStringLiteral("learn-barcode-empty")));
    }
  }
  EXPECT_FALSE(enabled(QStringLiteral("learn-barcode-save"))) << "searching selects nothing";
  dismiss(std::move(sheet));
}

// Follows one choice through a second tap, another search, a cancelled confirmation and a
// confirmed one, and then checks the database, the outbox and the returned product.
TEST_F(LearnBarcodeTest, TheChoiceOutlivesANewSearchAndIsSavedAsTheOnlyChangeOnceConfirmed) {
  // The blanks round the code stay in the line shown, but the question, the queued change and the
  // stored barcode all have the trimmed 123456.
  auto sheet = open(QStringLiteral(" 123456 "));
  EXPECT_EQ(text(QStringLiteral("learn-barcode-scanned-code")), QStringLiteral("Scanned code:  123456 "));
  retype(QStringLiteral("learn-barcode-search"), QStringLiteral("napa"));
  rig.click(QStringLiteral("learn-barcode-result-p-napa"));
  EXPECT_TRUE(isSelected(QStringLiteral("p-napa")));
  rig.click(QStringLiteral("learn-barcode-result-p-napa"));
  EXPECT_TRUE(isSelected(QStringLiteral("p-napa"))) << "a second tap keeps it";
  EXPECT_TRUE(enabled(QStringLiteral("learn-barcode-save")));

  // The new results no longer contain Napa. Save stays enabled, so the choice is held by the sheet
  // and not by the visible rows.
  retype(QStringLiteral("learn-barcode-search"), QStringLiteral("seclo"));
  EXPECT_EQ(results(), QStringList{QStringLiteral("learn-barcode-result-p-seclo")});
  EXPECT_FALSE(isSelected(QStringLiteral("p-seclo")));
  EXPECT_TRUE(enabled(QStringLiteral("learn-barcode-save"))) << "the earlier choice stands";

  askToSave();
  // Names Napa although Seclo is the one row on screen, which lets the cashier see what will be
  // changed.
  EXPECT_EQ(text(QStringLiteral("learn-barcode-confirm-message")), QStringLiteral("Save barcode 123456 to \"Napa\"?"));
  answer("learn-barcode-confirm-cancel");
  // Cancelling the question writes nothing: the old barcode is still stored and no update is
  // queued.
  EXPECT_EQ(barcodeOf(QStringLiteral("p-napa")), QStringLiteral("OLD-111"));
  EXPECT_TRUE(rig.outbox(QStringLiteral("product.update")).isEmpty());
  EXPECT_TRUE(enabled(QStringLiteral("learn-barcode-save"))) << "back to the sheet as it was";
  EXPECT_EQ(results(), QStringList{QStringLiteral("learn-barcode-result-p-seclo")});

  askToSave();
  answer("learn-barcode-confirm-save");
  const std::optional<Product> learned = test::awaitTask(std::move(sheet));
  const QList<Json> queued = rig.outbox(QStringLiteral("product.update"));
  ASSERT_EQ(queued.size(), 1);
  EXPECT_EQ(queued.first()["product_id"], "p-napa");
  // The queued change holds the barcode and no other field, so sending it cannot carry old values
  // of the rest of the product.
  EXPECT_EQ(queued.first()["fields"], (Json{{"barcode", "123456"}}));
  EXPECT_EQ(queued.first()["updated_by"], receiving_test::kRigUser.toStdString());
  EXPECT_EQ(barcodeOf(QStringLiteral("p-napa")), QStringLiteral("123456")) << "replaces the barcode it had";
  // A scan that finds nothing gives an empty Product, so the check fails with a readable
  // difference.
  EXPECT_EQ(rig.container->read(productRepositoryProvider)->findByScan(QStringLiteral("123456")).value_or(Product()).id,
            QStringLiteral("p-napa"))
      << "the next scan finds it";
  ASSERT_TRUE(learned.has_value());
  EXPECT_EQ(learned->id, QStringLiteral("p-napa"));
  EXPECT_EQ(learned->barcode, QStringLiteral("123456"));
  EXPECT_EQ(learned->genericName, QStringLiteral("Paracetamol"));
  // The fixture's own product data names no price; this one comes from what the rig fills in.
  EXPECT_EQ(learned->sellingPriceMinor, Money(9000));
  // Napa was seeded as serialized, so "pooled" is set for the returned product and not read from
  // its row.
  EXPECT_EQ(learned->inventoryMode, QStringLiteral("pooled")) << "whatever the product's own mode";
}

class BengaliLearnBarcodeTest : public LearnBarcodeTest {
 protected:
  // Passing true puts the whole window in Bengali; the products are the same as in the English
  // fixture.
  BengaliLearnBarcodeTest() : LearnBarcodeTest(true) {}
};

// The wording turns Bengali, but the product is still called "Napa" and not by the Bengali name it
// was seeded with.
TEST_F(BengaliLearnBarcodeTest, TheConfirmationNamesThePrimaryNameInBengaliWording) {
  auto sheet = open();
  retype(QStringLiteral("learn-barcode-search"), QStringLiteral("napa"));
  auto *row = rig.visible<QAbstractButton>(QStringLiteral("learn-barcode-result-p-napa"));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(text(QStringLiteral("learn-barcode-title")), QStringLiteral("অজানা বারকোড"));
  rig.click(QStringLiteral("learn-barcode-result-p-napa"));
  askToSave();
  EXPECT_EQ(text(QStringLiteral("learn-barcode-confirm-message")), QStringLiteral("বারকোড 123456 \"Napa\" এ সংরক্ষণ করবেন?"));
  answer("learn-barcode-confirm-cancel");
  dismiss(std::move(sheet));
}

// A product is chosen in each round, so the code alone is what keeps Save disabled. The quick-add
// sheet differs here: it leaves its button enabled and does nothing when pressed.
TEST_F(LearnBarcodeTest, ACodeThatIsNoBarcodeKeepsSaveDisabled) {
  for (const char *code : {"ab", "12 34 56", ""}) {
    SCOPED_TRACE(code);
    auto sheet = open(QString::fromLatin1(code));
    retype(QStringLiteral("learn-barcode-search"), QStringLiteral("napa"));
    rig.click(QStringLiteral("learn-barcode-result-p-napa"));
    EXPECT_TRUE(isSelected(QStringLiteral("p-napa")));
    EXPECT_FALSE(enabled(QStringLiteral("learn-barcode-save")));
    rig.click(QStringLiteral("learn-barcode-cancel"));
    EXPECT_EQ(test::awaitTask(std::move(sheet)), std::nullopt);
  }
}

// Two failures with the same text on the sheet but different handling: a product that is gone is
// an expected outcome and is not reported, while a failing database is reported once.
TEST_F(LearnBarcodeTest, AFailedSaveIsToldAndTheChoiceStaysForAnotherTry) {
  // Setting a sink hands back the one in place, so this first call fetches it for putting back at
  // the end. The collecting sink is installed after the list it fills exists.
  ErrorReportSink previous = setErrorReportSink(nullptr);
  QList<ErrorReport> reports;
  setErrorReportSink([&reports](const ErrorReport &report) { reports.append(report); });
  struct Case {
    const char *what;
    const char *id;
    const char *query;
    // The SQL that causes the failure. mendIt undoes it, or is null where the product cannot be
    // brought back and the round ends with Cancel.
    const char *breakIt;
    const char *mendIt;
    int reported;
  };
  // The trigger aborts any UPDATE on products but leaves reading alone, so the search and the
  // confirmation still work and just the save fails.
  for (const Case &c : {Case{"the product is gone", "p-ace", "ace", "DELETE FROM products WHERE id = 'p-ace'", nullptr, 0},
                        Case{"the store fails", "p-seclo", "seclo",
                             "CREATE TRIGGER refuse_update BEFORE UPDATE ON products BEGIN SELECT RAISE(ABORT, 'disk says no'); END",
                             "DROP TRIGGER refuse_update", 1}}) {
    SCOPED_TRACE(c.what);
    // Empties the list so that the count below belongs to this case.
    reports.clear();
    auto sheet = open();
    retype(QStringLiteral("learn-barcode-search"), QString::fromLatin1(c.query));
    rig.click(QStringLiteral("learn-barcode-result-") + QString::fromLatin1(c.id));
    // Done after the choice, since the first case removes the very row that had to be found and
    // tapped.
    rig.db().execute(QString::fromLatin1(c.breakIt));
    askToSave();
    answer("learn-barcode-confirm-save");
    EXPECT_EQ(text(QStringLiteral("learn-barcode-error")), QStringLiteral("Save failed. Please try again."));
    EXPECT_TRUE(enabled(QStringLiteral("learn-barcode-save"))) << "saving is over, the choice kept";
    EXPECT_TRUE(enabled(QStringLiteral("learn-barcode-cancel")));
    // A save that fails leaves no update queued, so the server is not told of a barcode that the
    // device does not have.
    EXPECT_TRUE(rig.outbox(QStringLiteral("product.update")).isEmpty());
    EXPECT_EQ(reports.size(), c.reported);
    // With the trigger dropped the same sheet saves on the next try, without a new search or
    // choice.
    if (c.mendIt) {
      rig.db().execute(QString::fromLatin1(c.mendIt));
      askToSave();
      answer("learn-barcode-confirm-save");
      ASSERT_TRUE(test::awaitTask(std::move(sheet)).has_value()) << "the next try saves";
      EXPECT_EQ(barcodeOf(QString::fromLatin1(c.id)), QStringLiteral("123456"));
    } else {
      rig.click(QStringLiteral("learn-barcode-cancel"));
      EXPECT_EQ(test::awaitTask(std::move(sheet)), std::nullopt);
    }
  }
  // The collecting sink refers to the local list, so it has to be replaced before this test
  // returns and the list is gone.
  setErrorReportSink(previous);
}

}  // namespace tavro::catalog_entry_sheets_test
