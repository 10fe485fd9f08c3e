// The purchasing actions over a real database file: the checks in their order, the outbox rows as stored
// (kinds, keys in order, ids), the supplier update as a difference, the order created and sent in one
// transaction, and the refresh counter.
#include "tavrolinde_mobile/src/state/purchasing_actions.h"

#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tests/tavrolinde_mobile/state/till_test_support.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tavro::purchasing_actions_test {

using test::tillTestUser;
using test::tillTestWorkspace;

// One outbox row as read back from SQLite: the kind column and payload_json parsed again, so the
// tests judge what was stored and not what the controller returned.
struct StoredRow {
  QString kind;
  Json payload;
};

// Keeps the iteration order, so comparing the result with a list checks the order of the keys as
// well as their presence. The expected lists are not alphabetical, so Json has to keep insertion
// order through writing and parsing.
QStringList keysOf(const Json &object) {
  QStringList keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.append(QString::fromStdString(it.key()));
  return keys;
}

// GoogleTest builds a new object, and with it a new till, for each test. The absolute counts of
// rows and bumps in the tests rely on that start from zero.
class PurchasingActionsTest : public ::testing::Test {
 protected:
  // The id usr_7 returns in the expected created_by values and as the prefix of the hashed PINs,
  // so changing it here breaks those checks.
  void SetUp() override { signIn(QStringLiteral("usr_7")); }
  void signIn(const QString &id) {
    AuthUser user;
    user.id = id;
    till.container->set(tillTestUser, std::optional<AuthUser>(user));
  }
  // Read from the container at each call, so an action run after the user or workspace was changed
  // goes through the provider again and not through a kept pointer.
  PurchasingActionsController &actions() { return *till.container->read(purchasingActionsControllerProvider); }
  // Reads the whole table each time. Ordering by rowid gives the order of insertion, which makes
  // last() the newest row. The result of parseJson is dereferenced unchecked, so each payload has
  // to be valid JSON.
  QList<StoredRow> rows() {
    QList<StoredRow> out;
    for (const SqlRow &row : till.db().query(QStringLiteral("SELECT kind, payload_json FROM outbox ORDER BY rowid"))) {
      out.append({row.at(0).asText(), *parseJson(row.at(1).asText())});
    }
    return out;
  }
  // The counter that a storing action raises once. Tests compare it with the number of successful
  // writes, to see that refused or empty actions trigger no refresh.
  int bumps() { return till.container->read(purchasingCacheBumpProvider); }
  // A valid order unless the caller spoils it: one line of 10 pieces at 450 minor units. The
  // branch is a plain C string so that kPlaceholderBranchId and "" can be passed directly.
  static PurchaseOrderFormInput order(const char *branch = "brn_main") {
    PurchaseOrderFormInput input;
    input.supplierId = QStringLiteral("sup_1");
    input.branchId = QString::fromLatin1(branch);
    PurchaseOrderLineInput line;
    line.productId = QStringLiteral("prd_1");
    line.qtyOrdered = 10;
    line.unitCostMinor = 450;
    input.lines = {line};
    return input;
  }
  // The record that the update test compares forms with. The contact name, email and address stay
  // at their defaults, and the test depends on that for the email.
  static SupplierDto storedSupplier() {
    SupplierDto s;
    s.id = QStringLiteral("sup_1");
    s.name = QStringLiteral("Meghna");
    s.phone = QStringLiteral("+8801711000001");
    s.notes = QStringLiteral("Sundays");
    s.openingBalanceMinor = 5000;
    return s;
  }
  // Turns a record into the form that would leave it unchanged. The values are matched by
  // position, so their order has to follow the fields of SupplierFormInput; two swapped strings
  // would still compile.
  static SupplierFormInput formOf(const SupplierDto &s) {
    return SupplierFormInput{s.name, s.contactName, s.phone, s.email, s.address, s.paymentTermsDays,
                             s.creditLimitMinor, s.openingBalanceMinor, s.notes};
  }

  test::TillFixture till;
};

// Runs ten refused calls from a table and two more without a user or workspace, then checks once
// at the end that none of the twelve left a row or a bump.
TEST_F(PurchasingActionsTest, ChecksComeInTheirOrderAndStoreNothing) {
  // The call is kept as a function and run in the loop below, so building the table performs no
  // action.
  struct Case {
    const char *name;
    std::function<PurchasingActionResult(PurchasingActionsController &)> call;
    const char *type;
    const char *message;
  };
  // Each invoice breaks one rule only: the first has a number made of spaces with a good amount of
  // 100, the second a good number with an amount of 0.
  SupplierInvoiceFormInput invoice{QStringLiteral("sup_1"), QStringLiteral("   "), 1, 2, 100, {}, {}};
  SupplierInvoiceFormInput freeInvoice{QStringLiteral("sup_1"), QStringLiteral("INV-1"), 1, 2, 0, {}, {}};
  // A payment form carries a finished PIN hash instead of a PIN. It is left unset here, while the
  // supplier and the amount are valid, so only the missing hash can cause the refusal.
  SupplierPaymentFormInput unpinned;
  unpinned.supplierId = QStringLiteral("sup_1");
  unpinned.amountMinor = 500;
  PurchaseOrderFormInput noLines = order();
  noLines.lines.clear();
  // The first reject case has both the PIN and the reason blank and expects the PIN error, which
  // fixes the order of those two checks. The next one gives a PIN and so reaches the check of the
  // reason.
  const QList<Case> cases = {
      {"blank supplier name", [](auto &a) { return a.createSupplier(SupplierFormInput{QStringLiteral("  ")}); },
       "PurchasingActionInvalidInput", "Supplier name is required"},
      {"placeholder branch", [](auto &a) { return a.createPurchaseOrder(order(kPlaceholderBranchId)); },
       "PurchasingActionInvalidInput", "Select a branch"},
      {"empty branch", [](auto &a) { return a.createPurchaseOrder(order("")); }, "PurchasingActionInvalidInput",
       "Select a branch"},
      {"no lines", [&](auto &a) { return a.createPurchaseOrder(noLines); }, "PurchasingActionInvalidInput",
       "Add at least one line"},
      {"reject: blank PIN first", [](auto &a) { return a.rejectPurchaseOrder("po_1", " ", " "); },
       "PurchasingActionMissingPin", "Manager PIN is required"},
      {"reject: blank reason", [](auto &a) { return a.rejectPurchaseOrder("po_1", "1234", "   "); },
       "PurchasingActionInvalidInput", "A rejection reason is required"},
      {"archive: blank PIN", [](auto &a) { return a.archiveSupplier("sup_1", ""); }, "PurchasingActionMissingPin",
       "Manager PIN is required"},
      {"invoice number of spaces", [&](auto &a) { return a.createSupplierInvoice(invoice); },
       "PurchasingActionInvalidInput", "Invoice number is required"},
      {"invoice of 0", [&](auto &a) { return a.createSupplierInvoice(freeInvoice); }, "PurchasingActionInvalidInput",
       "Amount must be positive"},
      {"payment without PIN hash", [&](auto &a) { return a.createSupplierPayment(unpinned); },
       "PurchasingActionMissingPin", "Manager PIN is required"},
  };
  for (const Case &c : cases) {
    const PurchasingActionResult result = c.call(actions());
    // Stops the test on an unexpected success, since the lines after it read error().
    ASSERT_TRUE(result.isErr()) << c.name;
    EXPECT_EQ(result.error().typeName(), QString::fromLatin1(c.type)) << c.name;
    EXPECT_EQ(result.error().message(), QString::fromUtf8(c.message)) << c.name;
  }
  // The workspace is still set and the PIN is filled in, so the missing user is the only ground
  // for refusing the approval.
  till.container->set(tillTestUser, std::nullopt);
  const PurchasingActionResult signedOut = actions().approvePurchaseOrder(QStringLiteral("po_1"), QStringLiteral("1234"));
  EXPECT_EQ(signedOut.error().message(), QStringLiteral("Sign in required to perform this action"));
  // Now the user and the workspace are both missing, and the message names the workspace.
  till.container->set(tillTestWorkspace, std::nullopt);
  EXPECT_EQ(actions().cancelPurchaseOrder(QStringLiteral("po_1")).error().message(), QStringLiteral("No active workspace"));
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_EQ(bumps(), 0);
}

// Runs each action once with valid input and compares kind and keys. Values are checked afterwards
// on chosen rows, found by their position in the table.
TEST_F(PurchasingActionsTest, EveryKindIsStoredWithItsKeysInOrder) {
  // The method is not set here, yet the expected row has a method key, so the form's default is
  // written.
  SupplierPaymentFormInput payment;
  payment.supplierId = QStringLiteral("sup_1");
  payment.amountMinor = 500;
  payment.managerPinHash = QStringLiteral("abc");
  payment.managerUserId = QStringLiteral("usr_7");
  struct Case {
    std::function<PurchasingActionResult(PurchasingActionsController &)> call;
    const char *kind;
    QStringList keys;
  };
  // The order matters: the checks after the loop use indexes 0, 1, 5, 8 and 9, so a new case
  // belongs at the end. The key lists also show which optional texts vanish: the blank third
  // argument of approve adds no key, while archive and cancel write a reason key although none was
  // given.
  const QList<Case> cases = {
      {[](auto &a) { return a.createSupplier(SupplierFormInput{QStringLiteral("Meghna"), {}, QStringLiteral("017")}); },
       "supplier.create",
       {"client_temp_id", "name", "phone", "payment_terms_days", "credit_limit_minor", "opening_balance_minor",
        "created_at", "created_by"}},
      {[](auto &a) { return a.archiveSupplier("sup_1", " 1234 "); }, "supplier.archive",
       {"supplier_id", "reason", "manager_pin_hash", "archived_at", "archived_by"}},
      {[](auto &a) { return a.submitPurchaseOrder("po_1"); }, "po.submit", {"po_id", "updated_at"}},
      {[](auto &a) { return a.sendPurchaseOrder("po_1"); }, "po.send", {"po_id", "sent_at", "sent_by"}},
      {[](auto &a) { return a.approvePurchaseOrder("po_1", "1234", QStringLiteral("  ")); }, "po.approve",
       {"po_id", "manager_pin_hash", "manager_user_id", "updated_at"}},
      {[](auto &a) { return a.rejectPurchaseOrder("po_1", "1234", " late "); }, "po.reject",
       {"po_id", "manager_pin_hash", "manager_user_id", "reason", "updated_at"}},
      {[](auto &a) { return a.cancelPurchaseOrder("po_1"); }, "po.cancel",
       {"po_id", "reason", "cancelled_at", "cancelled_by"}},
      {[](auto &a) { return a.reopenPurchaseOrder("po_1"); }, "po.reopen", {"po_id", "updated_at"}},
      {[](auto &a) {
         // The sixth field is left empty and gets no key, while the note "n" is written under
         // notes.
         return a.createSupplierInvoice(
             SupplierInvoiceFormInput{QStringLiteral("sup_1"), QStringLiteral("INV-1"), 1, 2, 100, {}, QStringLiteral("n")});
       },
       "invoice.create",
       {"client_temp_id", "supplier_id", "invoice_no", "invoice_date", "due_date", "amount_minor", "notes",
        "created_at", "created_by"}},
      {[&](auto &a) { return a.createSupplierPayment(payment); }, "payment.create",
       {"client_temp_id", "supplier_id", "amount_minor", "method", "manager_pin_hash", "manager_user_id",
        "created_at", "created_by"}},
  };
  for (const Case &c : cases) {
    // The count before the call shows that each action adds exactly one row, which makes last()
    // the row of this case.
    const int before = int(rows().size());
    ASSERT_TRUE(c.call(actions()).isOk()) << c.kind;
    const QList<StoredRow> stored = rows();
    ASSERT_EQ(stored.size(), before + 1) << c.kind;
    EXPECT_EQ(stored.last().kind, QString::fromLatin1(c.kind));
    EXPECT_EQ(keysOf(stored.last().payload), c.keys) << c.kind;
  }
  // Ten successful actions give ten bumps, one for each.
  EXPECT_EQ(bumps(), cases.size());
  const QList<StoredRow> stored = rows();
  EXPECT_EQ(stored[0].payload["created_by"], "usr_7");
  // The two times can be equal only because the fixture's clock has not moved since the first
  // action ran.
  EXPECT_EQ(stored[0].payload["created_at"], isoUtcNow(till.clock).toStdString());
  // The archive call passed " 1234 " with spaces. The PIN is therefore trimmed first, then joined
  // to the user id with a colon, and only then hashed.
  EXPECT_EQ(stored[1].payload["manager_pin_hash"], sha256Hex(QStringLiteral("usr_7:1234")).toStdString());
  // The reject call passed " late ", so the reason is stored trimmed.
  EXPECT_EQ(stored[5].payload["reason"], "late");
  // A prefix followed by a random UUID: the fixed 4 is the version digit and one of 8, 9, a or b
  // is the variant. The anchored pattern has to match the whole string, so extra characters fail
  // too.
  const QRegularExpression tempId(QRegularExpression::anchoredPattern(
      QStringLiteral("(sup|sin|spm)_tmp_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
  // The rows of the new supplier, the invoice and the payment, the three in this table that carry
  // a client_temp_id.
  for (const int index : {0, 8, 9}) {
    EXPECT_TRUE(tempId.match(QString::fromStdString(stored[index].payload["client_temp_id"].get<std::string>())).hasMatch());
  }
  // Sending works without a user and leaves sent_by null, unlike approval, which the test above
  // sees refused in the same state.
  till.container->set(tillTestUser, std::nullopt);
  ASSERT_TRUE(actions().sendPurchaseOrder(QStringLiteral("po_2")).isOk()) << "sending needs no signed-in user";
  EXPECT_TRUE(rows().last().payload["sent_by"].is_null());
}

// Covers both outcomes of creating with the send flag: two linked rows and one bump, or, when the
// second insert fails, no new row at all.
TEST_F(PurchasingActionsTest, AnOrderCreatedAndSentIsTwoRowsInOneTransaction) {
  PurchaseOrderFormInput input = order();
  input.lines[0].vatRateBps = 500;
  // Of the last two fields one is unset and the other an empty string. Neither may appear in the
  // payload, so the expected entry below has only value, qty and ram.
  input.lines[0].variantBreakdown = {VariantBreakdownEntry{QStringLiteral("Black"), 10, QStringLiteral("8GB"), {}, QStringLiteral("")}};
  const PurchasingActionResult created = actions().createPurchaseOrder(input, true);
  ASSERT_TRUE(created.isOk());
  const QList<StoredRow> stored = rows();
  ASSERT_EQ(stored.size(), 2);
  EXPECT_EQ(stored[0].kind, QStringLiteral("po.create"));
  EXPECT_EQ(stored[1].kind, QStringLiteral("po.send"));
  const Json &create = stored[0].payload;
  // The action returns the order's own id and not the temporary one. The send row repeats that id
  // as po_id, which ties the two rows together.
  EXPECT_EQ(QString::fromStdString(create["id"].get<std::string>()), created.value());
  EXPECT_EQ(stored[1].payload["po_id"], create["id"]);
  const QString id = created.value();
  const QString temp = QString::fromStdString(create["client_temp_id"].get<std::string>());
  // 39 characters are the three of "po_" and the 36 of a UUID with its hyphens.
  EXPECT_TRUE(id.startsWith(QLatin1String("po_")) && id.size() == 39);
  EXPECT_TRUE(temp.startsWith(QLatin1String("po_tmp_")));
  // mid(7) cuts off "po_tmp_" and mid(3) cuts off "po_", so the bare UUIDs are compared.
  EXPECT_NE(temp.mid(7), id.mid(3)) << "two different UUIDs";
  EXPECT_EQ(keysOf(create), (QStringList{"id", "client_temp_id", "supplier_id", "branch_id", "lines", "created_at",
                                         "created_by"}));
  // Compares the whole line, so a key written for an unset field would fail as well as a wrong
  // value.
  EXPECT_EQ(create["lines"][0], (Json{{"product_id", "prd_1"},
                                      {"qty_ordered", 10},
                                      {"unit_cost_minor", 450},
                                      {"vat_rate_bps", 500},
                                      {"variant_breakdown", Json::array({Json{{"value", "Black"}, {"qty", 10}, {"ram", "8GB"}}})}}));
  // Two rows but one bump: the counter follows the action, not the rows.
  EXPECT_EQ(bumps(), 1);

  // Lets the po.create insert through and refuses only the po.send after it. RAISE(ABORT) undoes
  // just the failing statement and leaves an open transaction open, so the create row disappears
  // only if the action rolls back. A TEMP trigger belongs to one connection, so the action has to
  // write through the same connection as till.db().
  till.db().exec(QStringLiteral("CREATE TEMP TRIGGER refuse_send BEFORE INSERT ON outbox WHEN NEW.kind = 'po.send'"
                                " BEGIN SELECT RAISE(ABORT, 'no send'); END"));
  const PurchasingActionResult refused = actions().createPurchaseOrder(order(), true);
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().typeName(), QStringLiteral("PurchasingActionWriteFailed"));
  EXPECT_TRUE(refused.error().message().startsWith(QLatin1String("Outbox write failed: ")));
  EXPECT_EQ(rows().size(), 2) << "neither the create nor the send row is kept";
  // Still the bump of the first order; a failed write adds none.
  EXPECT_EQ(bumps(), 1);
}

// The last argument of updateSupplier is the record to compare with. The test goes through no
// change, mixed changes, a change that needs a PIN, and no record to compare with.
TEST_F(PurchasingActionsTest, ASupplierUpdateStoresOnlyWhatChanged) {
  const SupplierDto current = storedSupplier();
  // An unchanged form is a success that returns the supplier's id but writes no row.
  EXPECT_EQ(actions().updateSupplier(QStringLiteral("sup_1"), formOf(current), std::nullopt, current).value(),
            QStringLiteral("sup_1"));
  EXPECT_TRUE(rows().isEmpty()) << "nothing changed";
  EXPECT_EQ(bumps(), 0);

  // Three edits give two stored fields. The removed phone is written as null, which tells clearing
  // from leaving alone, and the notes get their new text. The empty email counts as equal to the
  // record's missing one and is left out.
  SupplierFormInput cleared = formOf(current);
  cleared.phone.reset();
  cleared.notes = QStringLiteral("Mondays");
  cleared.email = QStringLiteral("");
  ASSERT_TRUE(actions().updateSupplier(QStringLiteral("sup_1"), cleared, std::nullopt, current).isOk());
  const Json update = rows().last().payload;
  EXPECT_EQ(update["fields"], (Json{{"phone", nullptr}, {"notes", "Mondays"}}));
  // The opening balance did not change, so no PIN was needed and no manager keys are written.
  EXPECT_EQ(keysOf(update), (QStringList{"supplier_id", "fields", "updated_at", "updated_by"}));

  // Going from 5000 to -2500 needs a manager PIN, and a negative balance is accepted. The same
  // form is refused without the PIN and stored with it.
  SupplierFormInput balance = formOf(current);
  balance.openingBalanceMinor = -2500;
  const PurchasingActionResult unpinned = actions().updateSupplier(QStringLiteral("sup_1"), balance, std::nullopt, current);
  EXPECT_EQ(unpinned.error().message(), QStringLiteral("Manager PIN is required"));
  ASSERT_TRUE(actions().updateSupplier(QStringLiteral("sup_1"), balance, QStringLiteral("4321"), current).isOk());
  const Json pinned = rows().last().payload;
  EXPECT_EQ(pinned["fields"], (Json{{"opening_balance_minor", -2500}}));
  EXPECT_EQ(pinned["manager_pin_hash"], sha256Hex(QStringLiteral("usr_7:4321")).toStdString());
  EXPECT_EQ(pinned["manager_user_id"], "usr_7");

  // With no record to compare with, the opening balance is written as well, so a PIN is passed
  // along.
  ASSERT_TRUE(actions().updateSupplier(QStringLiteral("sup_1"), formOf(current), QStringLiteral("1"), std::nullopt).isOk());
  EXPECT_EQ(keysOf(rows().last().payload["fields"]),
            (QStringList{"name", "contact_name", "phone", "email", "address", "payment_terms_days", "credit_limit_minor",
                         "opening_balance_minor", "notes"}))
      << "without the stored record every field is written";
  // The cleared form, the balance with its PIN and the full write count. The unchanged form and
  // the refused balance do not.
  EXPECT_EQ(bumps(), 3);
}

TEST(PurchasingActionsOpenTest, WithoutAnOpenDatabaseAWriteFails) {
  // Declared before the container, as is the clock, so both outlive it: the container holds a raw
  // pointer to the clock and a path inside this folder.
  QTemporaryDir folder;
  QFile broken(folder.filePath(QStringLiteral("pos.sqlite3")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // 4096 bytes of x lack the header that SQLite requires, so the file exists but cannot be used as
  // a database.
  broken.write(QByteArray(4096, 'x'));
  // Closing flushes the bytes to disk before the container looks at the path.
  broken.close();
  test::FakeClock clock;
  // The workspace is overridden so that the cancel passes that check and gets as far as the write,
  // which is the step under test.
  ProviderContainer container({
      overrideWithValue(appDatabasePathProvider, folder.filePath(QStringLiteral("pos.sqlite3"))),
      overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
      overrideWith(activeWorkspaceProvider, [](Ref &) -> std::optional<Workspace> { return Workspace{QStringLiteral("shop-a")}; }),
  });
  const PurchasingActionResult result =
      container.read(purchasingActionsControllerProvider)->cancelPurchaseOrder(QStringLiteral("po_1"));
  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error().typeName(), QStringLiteral("PurchasingActionWriteFailed"));
  EXPECT_TRUE(result.error().message().startsWith(QLatin1String("Outbox write failed: ")));
  EXPECT_EQ(container.read(purchasingCacheBumpProvider), 0);
}

}  // namespace tavro::purchasing_actions_test
