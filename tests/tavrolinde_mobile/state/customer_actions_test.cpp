// The customer writes on the real outbox at a fixed clock and UUID: their payloads byte for byte, their
// refusals, the overlay they leave, and one customer's detail.
#include "tests/tavrolinde_mobile/state/customers_test_support.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"

namespace tavro::auth_flow_test {
namespace {

// The fixed clock's time as the payloads write it. It has to match the clock of the fixture,
// because whole payloads are compared as text.
const char *kNow = "2025-01-01T00:00:00.000Z";

// Builds what the form would send, with the limit in paisa. E-mail, address and notes stay unset,
// and an unset field is treated differently from an empty one when an edit is queued.
CustomerInput inputOf(const char *name, const char *phone, qint64 limit = 0) {
  CustomerInput input;
  input.name = QString::fromUtf8(name);
  input.phone = QString::fromLatin1(phone);
  input.onAccountLimitPaisa = limit;
  return input;
}

// The customer as the edit form loaded it, which is the base an edit is compared with. The Bangla
// name, the balance and the creation time are not among the inputs these tests fill in, so they
// show whether an edit carries over what it does not touch.
Customer loaded() {
  Customer c;
  c.id = QStringLiteral("c-1");
  c.name = QStringLiteral("Rahim");
  c.nameBn = QStringLiteral("রহিম");
  c.phone = QStringLiteral("01711111111");
  c.address = QStringLiteral("Road 7");
  c.email = QStringLiteral("r@example.com");
  c.onAccountBalanceMinor = -50000;
  c.onAccountLimitMinor = 500000;
  c.createdAt = QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC);
  c.updatedAt = c.createdAt;
  return c;
}

class CustomerActionsTest : public CustomersStateTest {};

// Payloads are compared as text and not as parsed JSON, so a change in the order of keys fails
// here even when the values are right.
TEST_F(CustomerActionsTest, TheFourRowsCarryTheirPayloadsInKeyOrder) {
  signIn();
  CustomerInput full = inputOf("Nasrin Akter", "+8801912345678", 250000);
  full.email = QStringLiteral("n@example.com");
  full.address = QStringLiteral("Mirpur 10");
  full.notes = QStringLiteral("Pays on Fridays");
  const CustomerActionResult created = actions().create(full);
  ASSERT_TRUE(created.isOk());
  // The temporary id is a fixed prefix and the next UUID. The fixture's UUIDs count upwards, so
  // the first create of a test gets the one ending in 1, and the later checks can find the
  // customer by it.
  const QString tempId = QStringLiteral("cus_tmp_00000000-0000-4000-8000-000000000001");
  EXPECT_EQ(created.value(), tempId);

  // Limit and address are the same as in loaded(), so the queued fields may hold just name and
  // phone. The loaded e-mail is left unset here and is not sent either.
  CustomerInput edited = inputOf("Rahim Uddin", "+8801711111111", 500000);
  edited.address = QStringLiteral("Road 7");
  // The spaces around the PIN are trimmed before hashing; otherwise the hash would not match the
  // one computed below.
  ASSERT_TRUE(actions().update(QStringLiteral("c-1"), edited, QStringLiteral(" 4321 "), loaded()).isOk());
  ASSERT_TRUE(actions().archive(QStringLiteral("c-2"), QStringLiteral("1234"), QStringLiteral("moved away")).isOk());
  ASSERT_TRUE(actions().suspend(QStringLiteral("c-3"), QStringLiteral(" 1234"), QStringLiteral("unpaid")).isOk());

  const auto rows = outboxRows();
  ASSERT_EQ(rows.size(), 4);
  // The hashed text is the signed-in user's id, a colon and the PIN, so the same PIN gives
  // different hashes for different users and the row does not hold it in the clear.
  const QString pinHash = sha256Hex(QStringLiteral("usr_1:4321"));
  const QString archiveHash = sha256Hex(QStringLiteral("usr_1:1234"));
  EXPECT_EQ(rows[0].first, QStringLiteral("customer.create"));
  EXPECT_EQ(rows[0].second, QStringLiteral(R"({"client_temp_id":"%1","name":"Nasrin Akter","phone":"+8801912345678",)"
                                           R"("email":"n@example.com","address":"Mirpur 10","on_account_limit_paisa":250000,)"
                                           R"("notes":"Pays on Fridays","created_at":"%2","created_by":"usr_1"})")
                                .arg(tempId, QString::fromLatin1(kNow)));
  EXPECT_EQ(rows[1].first, QStringLiteral("customer.update"));
  // The update names the manager next to the hash. The archive and suspend rows carry the hash
  // alone, together with who acted and when.
  EXPECT_EQ(rows[1].second, QStringLiteral(R"({"customer_id":"c-1","fields":{"name":"Rahim Uddin","phone":"+8801711111111"},)"
                                           R"("updated_at":"%1","updated_by":"usr_1","manager_pin_hash":"%2",)"
                                           R"("manager_user_id":"usr_1"})")
                                .arg(QString::fromLatin1(kNow), pinHash));
  EXPECT_EQ(rows[2].first, QStringLiteral("customer.archive"));
  EXPECT_EQ(rows[2].second, QStringLiteral(R"({"customer_id":"c-2","reason":"moved away","manager_pin_hash":"%1",)"
                                           R"("archived_at":"%2","archived_by":"usr_1"})")
                                .arg(archiveHash, QString::fromLatin1(kNow)));
  EXPECT_EQ(rows[3].first, QStringLiteral("customer.suspend"));
  EXPECT_EQ(rows[3].second, QStringLiteral(R"({"customer_id":"c-3","reason":"unpaid","manager_pin_hash":"%1",)"
                                           R"("suspended_at":"%2","suspended_by":"usr_1"})")
                                .arg(archiveHash, QString::fromLatin1(kNow)));

  // The overlay: the new customer as queued, the edited one from what the form loaded.
  const CustomerOverlay shown = overlay();
  // The overlay is kept in a local because find answers with a pointer, which is null for an
  // unknown id and is used over several lines.
  const Customer *made = shown.find(tempId);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->onAccountBalanceMinor, 0);
  EXPECT_EQ(made->onAccountLimitMinor, 250000);
  EXPECT_EQ(made->status, CustomerStatus::active);
  // The e-mail was typed and queued, yet the overlay entry does not show it. The edited customer
  // below loses its loaded e-mail in the same way.
  EXPECT_EQ(made->email, std::nullopt);
  const Customer *changed = shown.find(QStringLiteral("c-1"));
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->name, QStringLiteral("Rahim Uddin"));
  // Name in Bangla, balance and creation time come from the loaded customer; the edit supplies the
  // new name, and the clock the new update time.
  EXPECT_EQ(changed->nameBn, QStringLiteral("রহিম"));
  EXPECT_EQ(changed->onAccountBalanceMinor, -50000);
  EXPECT_EQ(changed->createdAt, loaded().createdAt);
  EXPECT_EQ(changed->updatedAt, clock.nowUtc());
  EXPECT_EQ(changed->email, std::nullopt);
  EXPECT_FALSE(overlay().contains(QStringLiteral("c-3"))) << "a suspension of a customer not in the overlay stores nothing";
}

TEST_F(CustomerActionsTest, SignedOutACreateIsQueuedByNobody) {
  // A workspace without a signed-in user is enough for a create. The row then says created_by null
  // instead of leaving the key out.
  activate("shop");
  ASSERT_TRUE(actions().create(inputOf("Nasrin", "01911111111")).isOk());
  ASSERT_TRUE(actions().create(inputOf("Nasrin", "01911111111")).isOk());
  const auto rows = outboxRows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].second, QStringLiteral(R"({"client_temp_id":"cus_tmp_00000000-0000-4000-8000-000000000001","name":"Nasrin",)"
                                           R"("phone":"01911111111","on_account_limit_paisa":0,"created_at":"%1","created_by":null})")
                                .arg(QString::fromLatin1(kNow)));
  EXPECT_EQ(overlay().size(), 2) << "two creates, two temporary ids";
}

TEST_F(CustomerActionsTest, AnEditQueuesOnlyWhatChanged) {
  signIn();
  const Customer previous = loaded();
  // This input equals loaded() in name, phone, limit and address. It has no e-mail although the
  // loaded customer has one, and that does not count as a change.
  CustomerInput same = inputOf("Rahim", "01711111111", 500000);
  same.address = QStringLiteral("Road 7");
  ASSERT_TRUE(actions().update(QStringLiteral("c-1"), same, std::nullopt, previous).isOk());
  EXPECT_TRUE(outboxRows().isEmpty()) << "nothing changed, nothing queued";
  EXPECT_TRUE(overlay().isEmpty());

  CustomerInput limitOnly = same;
  // The limit goes from 500000 to 600000, and the queued fields hold that one key.
  limitOnly.onAccountLimitPaisa = 600000;
  ASSERT_TRUE(actions().update(QStringLiteral("c-1"), limitOnly, std::nullopt, previous).isOk());
  CustomerInput cleared = same;
  // An address that was there and is now unset is queued as an empty text, which tells the server
  // to clear it. Leaving the key out would mean no change.
  cleared.address.reset();
  ASSERT_TRUE(actions().update(QStringLiteral("c-1"), cleared, std::nullopt, previous).isOk());
  const auto rows = outboxRows();
  ASSERT_EQ(rows.size(), 2);
  // The row is parsed here because only its fields object matters; the keys around it are checked
  // byte for byte in the first test.
  const Json limitRow = *parseJson(rows[0].second.toStdString());
  EXPECT_EQ(limitRow["fields"].dump(), R"({"on_account_limit_paisa":600000})");
  const Json clearedRow = *parseJson(rows[1].second.toStdString());
  EXPECT_EQ(clearedRow["fields"].dump(), R"({"address":""})");
  // Without a PIN the key is missing altogether, rather than null.
  EXPECT_FALSE(clearedRow.contains("manager_pin_hash"));
  EXPECT_EQ(overlay().find(QStringLiteral("c-1"))->address, QStringLiteral("Road 7")) << "the overlay keeps the old address";

  // Without a previous customer every field is sent; e-mail and notes only when typed.
  CustomerInput typed = same;
  typed.email = QStringLiteral("r@example.com");
  // With neither PIN nor previous customer there is nothing to compare with, so even values that
  // might be unchanged are sent.
  ASSERT_TRUE(actions().update(QStringLiteral("c-9"), typed).isOk());
  EXPECT_EQ((*parseJson(outboxRows().back().second.toStdString()))["fields"].dump(),
            R"({"name":"Rahim","phone":"01711111111","email":"r@example.com","address":"Road 7","on_account_limit_paisa":500000})");
  EXPECT_FALSE(overlay().contains(QStringLiteral("c-9"))) << "no base to show";
}

TEST_F(CustomerActionsTest, RefusalsQueueNothing) {
  // No workspace: the blank PIN is told first.
  EXPECT_EQ(actions().archive(QStringLiteral("c-1"), QStringLiteral("   "), QStringLiteral("r")).error().kind,
            CustomerActionErrorKind::missingPin);
  // The checks run in a fixed order: PIN, workspace, user. A blank PIN was reported above although
  // there was no workspace either; with a PIN the missing workspace comes up, and once there is
  // one, the missing user.
  EXPECT_EQ(actions().suspend(QStringLiteral("c-1"), QStringLiteral("1234"), QStringLiteral("r")).error().kind,
            CustomerActionErrorKind::noWorkspace);
  EXPECT_EQ(actions().create(inputOf("A", "01711111111")).error().typeName(), QStringLiteral("CustomerActionNoWorkspace"));
  activate("shop");
  // An edit with a PIN needs a signed-in user, because the user's id is part of what is hashed.
  // The same edit without a PIN goes through at the end of this test.
  const CustomerActionResult noActor =
      actions().update(QStringLiteral("c-1"), inputOf("A", "01711111111"), QStringLiteral("1234"), loaded());
  ASSERT_TRUE(noActor.isErr());
  EXPECT_EQ(noActor.error().typeName(), QStringLiteral("CustomerActionMissingActor"));
  EXPECT_EQ(noActor.error().message, QStringLiteral("Sign in required to perform this action"));
  EXPECT_EQ(actions().archive(QStringLiteral("c-1"), QStringLiteral("1234"), QStringLiteral("r")).error().kind,
            CustomerActionErrorKind::missingActor);
  EXPECT_TRUE(outboxRows().isEmpty());
  // The text shown to people differs from the error's own message: a missing user is told in the
  // same words as a lost workspace.
  EXPECT_EQ(humanErrorText(ErrorValue(noActor.error()), false), QStringLiteral("No active workspace — please sign in again."));

  // Without a PIN the same edit is queued by nobody.
  ASSERT_TRUE(actions().update(QStringLiteral("c-1"), inputOf("A", "01711111111"), std::nullopt, loaded()).isOk());
  EXPECT_EQ((*parseJson(outboxRows().back().second.toStdString()))["updated_by"], Json(nullptr));
}

TEST_F(CustomerActionsTest, AFailingInsertIsAWriteFailureAndLeavesTheOverlay) {
  signIn();
  // This create has to come before the trigger. It leaves one row and one overlay entry that the
  // failures below must not touch.
  ASSERT_TRUE(actions().create(inputOf("Kept", "01711111111")).isOk());
  const CustomerOverlay before = overlay();
  const int bump = container->read(customersCacheBumpProvider);
  // The trigger makes SQLite refuse each insert into the outbox with a text of our choosing. Being
  // temporary, it belongs to this connection and is not written to the database file.
  database->connection().execute(
      QStringLiteral("CREATE TEMP TRIGGER refuse_outbox BEFORE INSERT ON outbox BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
  // All three calls run while the list is built, before the first check, so the loop looks at
  // finished results.
  for (const CustomerActionResult &failed :
       {actions().create(inputOf("Lost", "01711111112")),
        actions().update(QStringLiteral("c-1"), inputOf("Lost", "01711111112"), std::nullopt, loaded()),
        actions().archive(QStringLiteral("c-1"), QStringLiteral("1234"), QStringLiteral("r"))}) {
    ASSERT_TRUE(failed.isErr());
    EXPECT_EQ(failed.error().kind, CustomerActionErrorKind::writeFailed);
    // The message is a fixed prefix followed by the database's own text, so the cause stays
    // visible.
    EXPECT_TRUE(failed.error().message.startsWith(QStringLiteral("Outbox write failed: "))) << failed.error().message.toStdString();
    EXPECT_TRUE(failed.error().message.contains(QStringLiteral("disk is full")));
  }
  // An overlay entry without its queued row would show a change that is never sent. So a failed
  // insert must leave the overlay as it was, and the bump, which tells readers to look again, must
  // not move.
  EXPECT_EQ(overlay(), before);
  EXPECT_EQ(container->read(customersCacheBumpProvider), bump);
  EXPECT_EQ(outboxRows().size(), 1);
}

TEST_F(CustomerActionsTest, ArchiveDropsTheEntryAndSuspendTurnsItInactive) {
  signIn();
  const QString tempId = actions().create(inputOf("Gone", "01711111111")).value();
  // The edit puts c-1 into the overlay. Suspending changes an entry that is already there and adds
  // none, so without this step there would be nothing to check.
  ASSERT_TRUE(actions().update(QStringLiteral("c-1"), inputOf("Rahim", "01711111112"), std::nullopt, loaded()).isOk());
  // Five seconds separate the edit from the suspension, so the update time below can only be the
  // suspension's.
  clock.advance(std::chrono::seconds(5));
  ASSERT_TRUE(actions().suspend(QStringLiteral("c-1"), QStringLiteral("1234"), QStringLiteral("r")).isOk());
  const CustomerOverlay after = overlay();
  const Customer *suspended = after.find(QStringLiteral("c-1"));
  ASSERT_NE(suspended, nullptr);
  EXPECT_EQ(suspended->status, CustomerStatus::inactive);
  EXPECT_EQ(suspended->updatedAt, clock.nowUtc());
  // The new phone number survives, which shows that the suspension builds on the overlay entry and
  // not on the customer as first loaded.
  EXPECT_EQ(suspended->phone, QStringLiteral("01711111112"));
  // The customer created above is still known by its temporary id alone and can be archived by it.
  // Its entry disappears, while the suspended one stays.
  ASSERT_TRUE(actions().archive(tempId, QStringLiteral("1234"), QStringLiteral("duplicate")).isOk());
  EXPECT_EQ(idsOf(overlay().entries()), (QStringList{"c-1"}));
}

TEST_F(CustomerActionsTest, TheDetailReadsAnyOfTheThreeAnswerShapes) {
  signIn();
  // The 5 in the drug profile and the quantity 12.7 are there on purpose: the one is skipped, the
  // other cut to 12.
  const Json customer{{"id", "c-1"},
                      {"name", "Rahim"},
                      {"phone", "01711111111"},
                      {"drug_profile", Json::array({Json{{"name", "Napa"}, {"last_at", 1700000000}, {"total_qty", 12.7}}, 5})},
                      {"family_groups", Json::array({Json{{"group_id", "g-1"}, {"role", "head"}, {"customer_id", "c-1"}}})}};
  // The customer may be the data itself, lie under "customer", or lie under "data" and then
  // "customer". The route is replaced on each pass, so the same request meets each shape in turn.
  for (const Json &data : {customer, Json{{"customer", customer}}, Json{{"data", Json{{"customer", customer}}}}}) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/c-1"), okData(data));
    const CustomerDetailSnapshot got = detail(QStringLiteral("c-1"));
    EXPECT_FALSE(got.isMock);
    EXPECT_EQ(got.customer.name, QStringLiteral("Rahim")) << data.dump();
    ASSERT_EQ(got.drugProfile.size(), 1) << "items that are not objects are skipped";
    EXPECT_EQ(got.drugProfile[0].totalQty, 12);
    // The time arrives as whole seconds since 1970, not as milliseconds.
    EXPECT_EQ(got.drugProfile[0].lastAt.toSecsSinceEpoch(), 1700000000);
    ASSERT_EQ(got.familyGroups.size(), 1);
    EXPECT_EQ(got.familyGroups[0], (CustomerFamilyMembership{QStringLiteral("g-1"), QStringLiteral("head")}));
  }
  // A failing read falls back to the overlay's customer, else fails.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/c-1"), errorCode(500, "internal"));
  // The edit goes to the outbox, not to the failing route, and leaves c-1 in the overlay. The
  // detail read after it then has something to fall back on, and isMock marks that it did not come
  // from the server.
  ASSERT_TRUE(actions().update(QStringLiteral("c-1"), inputOf("Rahim Uddin", "01711111111", 500000), std::nullopt, loaded()).isOk());
  const CustomerDetailSnapshot fallback = detail(QStringLiteral("c-1"));
  EXPECT_TRUE(fallback.isMock);
  EXPECT_EQ(fallback.customer.name, QStringLiteral("Rahim Uddin"));
  try {
    (void)detail(QStringLiteral("c-404"));
    ADD_FAILURE() << "an unknown customer loaded";
  } catch (const StateError &error) {
    // This id is neither answered by the server nor in the overlay, so the read fails with an
    // error that names it.
    EXPECT_EQ(error.message(), QStringLiteral("Customer c-404 not found"));
  }
}

TEST_F(CustomerActionsTest, SignedOutTheDetailIsASampleOrNothing) {
  // Without a workspace there is no server to ask. A built-in sample answers to its own id, while
  // an ordinary id such as c-1 fails.
  const CustomerDetailSnapshot sample = detail(QStringLiteral("cus_mock_2"));
  EXPECT_TRUE(sample.isMock);
  EXPECT_EQ(sample.customer.onAccountLimitMinor, 2000000);
  EXPECT_TRUE(sample.drugProfile.isEmpty());
  try {
    (void)detail(QStringLiteral("c-1"));
    ADD_FAILURE() << "no customer expected";
  } catch (const StateError &error) {
    EXPECT_EQ(error.message(), QStringLiteral("No api client and no mock for c-1"));
  }
  // Neither the sample nor the failure may cost a request.
  EXPECT_EQ(server.requestCount(), 0);
}

}  // namespace
}  // namespace tavro::auth_flow_test
