// Branch administration: outbox rows, the overlay and how the lists and the detail view show it.
#include "tavrolinde_mobile/src/state/branch_actions.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

// Keeps the order of the list, so comparing its result checks where a branch is shown as well as
// whether it is there.
QStringList idsOf(const QList<Branch> &branches) {
  QStringList ids;
  for (const Branch &branch : branches) ids << branch.id;
  return ids;
}

// Two forms from here differ in the name alone. The update tests depend on that: against a branch
// holding the same address, grade, phone and expiry, the difference comes down to one field.
// Fields not set here reach the create payload as its defaults, "retail" for the kind and null for
// the rest.
BranchInput formOf(const char *name) {
  BranchInput input;
  input.name = QString::fromUtf8(name);
  input.address = QStringLiteral("Road 7");
  input.licenseGrade = BranchLicenseGrade::b;
  input.phone = QStringLiteral("+8801711000000");
  input.dgdaLicenseExpiry = 1790726400;
  return input;
}

class BranchActionsTest : public AuthFlowTest {
 protected:
  // The workspace has to be activated first, because the auth state copies the active one by
  // dereferencing it. usr_1 then becomes the actor written into created_by, updated_by,
  // archived_by and set_by, and it is also part of the PIN hash.
  void signedIn() {
    activate("shop");
    auth().setAuthState(Authenticated{*workspaces().active(), AuthUser{QStringLiteral("usr_1"), QStringLiteral("e")}});
  }
  BranchActionsController &actions() { return *container->read(branchActionsControllerProvider); }
  // Takes the text of a JSON array and wraps it as {"items": ...}. Calling it again replaces what
  // the next fetch of the list sees.
  void answerList(const char *items) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                 okData(parsed((std::string(R"({"items": )") + items + "}").c_str())));
  }
  // Invalidating first forces a new read, so each call reflects the route and overlay as they are
  // now, not an earlier result. A failed read leaves run() as an exception.
  BranchesSnapshot list(bool includeInactive = false) {
    container->invalidate(branchesListProvider);
    return run(readFuture(*container, branchesListProvider(BranchesQuery{includeInactive})));
  }
  // The outbox rows of the shop: kind and payload text, oldest first.
  QList<std::pair<QString, QString>> outboxRows() {
    QList<std::pair<QString, QString>> rows;
    for (const SqlRow &row : database->connection().query(
             QStringLiteral("SELECT kind, payload_json FROM outbox WHERE workspace_id = 'shop' ORDER BY id"))) {
      rows.push_back({row.value(QStringLiteral("kind")).asText(), row.value(QStringLiteral("payload_json")).asText()});
    }
    return rows;
  }
  // Changes the rows directly in the database, without any request being made, so a test decides
  // for itself when the queue counts as delivered.
  void markAllSent() { database->connection().execute(QStringLiteral("UPDATE outbox SET status = 'sent'")); }
  // Expected payloads are compared as whole text, timestamps included, so this must equal the
  // instant at which the fixture's clock stands.
  QString nowIso() const { return QStringLiteral("2025-01-01T00:00:00.000Z"); }
};

TEST_F(BranchActionsTest, EachWriteQueuesItsPayloadInOrder) {
  signedIn();
  const auto created = actions().create(formOf("Gulshan"));
  ASSERT_TRUE(created.isOk());
  const QString tempId = created.value();
  EXPECT_TRUE(tempId.startsWith(QStringLiteral("brn_tmp_")));
  // The prefix takes 8 characters and the generated part 36, so the whole id has 44.
  EXPECT_EQ(tempId.size(), 8 + 36);

  // Address, grade, phone and expiry repeat the values of formOf(). If one of them drifted apart,
  // the first update below would carry more than the name, and the identical form would no longer
  // be identical.
  Branch shown = Branch::fromJson(parsed(R"({"id": "brn_1", "name": "Old", "address": "Road 7", "license_grade": "B",
                                            "phone": "+8801711000000", "dgda_license_expiry": 1790726400})"));
  ASSERT_TRUE(actions().update(QStringLiteral("brn_1"), formOf("New"), shown).isOk());
  ASSERT_TRUE(actions().update(QStringLiteral("brn_1"), formOf("Old"), shown).isOk()) << "identical form";
  // The PIN and the reason are padded on purpose: the PIN is trimmed before it is hashed, while
  // the reason is queued with its spaces.
  ASSERT_TRUE(actions().archive(QStringLiteral("brn_9"), QStringLiteral(" 1234 "), QStringLiteral(" moved ")).isOk());
  // A blank reason is left out of the payload altogether, as the last expected row shows. The
  // manager's hash is passed on as given, unlike archive(), which makes the hash from a PIN.
  ASSERT_TRUE(actions().setDefault(QStringLiteral("brn_1"), QStringLiteral("h"), QStringLiteral("usr_mgr"), QStringLiteral("  ")).isOk());

  const auto rows = outboxRows();
  // Five calls succeeded but four rows exist. This is an ASSERT because the lines below index up
  // to rows[3].
  ASSERT_EQ(rows.size(), 4) << "the identical form queued nothing";
  const QString now = nowIso();
  EXPECT_EQ(rows[0].first, QStringLiteral("branch.create"));
  // Comparing the raw text pins the key order and the explicit nulls too, so reordering the fields
  // in the code breaks this even though the JSON would mean the same.
  EXPECT_EQ(rows[0].second,
            QStringLiteral(R"({"client_temp_id":"%1","name":"Gulshan","address":"Road 7","license_grade":"B",)"
                           R"("branch_kind":"retail","phone":"+8801711000000","dgda_drug_license_no":null,)"
                           R"("dgda_license_expiry":1790726400,"trade_license_no":null,"trade_license_expiry":null,)"
                           R"("ncd_permit_no":null,"ncd_permit_expiry":null,"created_at":"%2","created_by":"usr_1"})")
                .arg(tempId, now));
  EXPECT_EQ(rows[1].second, QStringLiteral(R"({"branch_id":"brn_1","fields":{"name":"New"},"updated_at":"%1","updated_by":"usr_1"})").arg(now));
  // The hashed text is the actor's id, a colon and the trimmed PIN, here "usr_1:1234". The same
  // PIN therefore gives another hash for another user.
  EXPECT_EQ(rows[2].second,
            QStringLiteral(R"({"branch_id":"brn_9","reason":" moved ","manager_pin_hash":"%1","archived_at":"%2","archived_by":"usr_1"})")
                .arg(sha256Hex(QStringLiteral("usr_1:1234")), now));
  EXPECT_EQ(rows[3].second,
            QStringLiteral(R"({"branch_id":"brn_1","set_at":"%1","set_by":"usr_1","manager_pin_hash":"h","manager_user_id":"usr_mgr"})").arg(now));

  // Without the branch shown, every field goes.
  ASSERT_TRUE(actions().update(QStringLiteral("brn_2"), formOf("X"), std::nullopt).isOk());
  // The eleven are the form's own fields: name, address, grade, kind, phone, and a number and an
  // expiry for each of the three licences, less nothing else such as ids or timestamps.
  EXPECT_EQ(parseJson(outboxRows().back().second)->at("fields").size(), 11u);
}

// Starts with neither workspace nor user, so each call lacks several things at once and the error
// tells which check ran first. The order it pins is input, then workspace, then actor.
TEST_F(BranchActionsTest, RefusalsComeInTheirOrderAndChangeNothing) {
  EXPECT_EQ(actions().archive(QStringLiteral("b"), QStringLiteral("   "), std::nullopt).error().message,
            QStringLiteral("Manager PIN is required")) << "the PIN before the workspace";
  EXPECT_EQ(actions().setDefault(QStringLiteral("b"), QStringLiteral("h"), QStringLiteral(" "), std::nullopt).error().message,
            QStringLiteral("Sign in required to perform this action")) << "the manager before the workspace";
  EXPECT_EQ(actions().setDefault(QStringLiteral("b"), QStringLiteral("h"), QStringLiteral("m"), std::nullopt).error().message,
            QStringLiteral("No active workspace"));
  EXPECT_EQ(actions().create(formOf("A")).error().typeName(), QStringLiteral("BranchActionNoWorkspace"));
  // Activates the shop without signing anyone in, which leaves the actor as the one thing missing.
  activate("shop");
  EXPECT_EQ(actions().archive(QStringLiteral("b"), QStringLiteral("1234"), std::nullopt).error().typeName(),
            QStringLiteral("BranchActionMissingActor"));
  EXPECT_TRUE(outboxRows().isEmpty());
  EXPECT_TRUE(container->read(branchesOptimisticCacheProvider).isEmpty());
}

TEST_F(BranchActionsTest, TheOverlayShowsChangesAtOnceUntilTheServerHasThem) {
  signedIn();
  answerList(R"([{"id": "brn_1", "name": "Dhanmondi", "is_default": true}, {"id": "brn_2", "name": "Mirpur"}])");
  const QString created = actions().create(formOf("Gulshan")).value();
  // Created like any other branch and made inactive just below, inside the overlay. It works on
  // entries().back(), so no other create may come between the two steps.
  BranchInput hidden = formOf("Closed");
  ASSERT_TRUE(actions().create(hidden).isOk());
  // An overlay-only branch that is inactive stays out of the active list.
  mutateBranchCache(*container, [&](BranchOverlay &overlay) {
    Branch closed = overlay.entries().back();
    closed.isActive = false;
    overlay.put(closed);
  });
  const Branch server2 = Branch::fromJson(parsed(R"({"id": "brn_2", "name": "Mirpur"})"));
  ASSERT_TRUE(actions().update(QStringLiteral("brn_2"), formOf("Mirpur 10"), server2).isOk());

  BranchesSnapshot shown = list();
  EXPECT_FALSE(shown.isMock);
  // A pending branch comes before the server's own, which keep their order. "Closed" is absent
  // because the query does not ask for inactive branches.
  EXPECT_EQ(idsOf(shown.branches), (QStringList{created, QStringLiteral("brn_1"), QStringLiteral("brn_2")}));
  EXPECT_EQ(shown.branches.at(2).name, QStringLiteral("Mirpur 10")) << "the edited copy in the server's place";

  // setDefault of a branch the overlay does not hold clears the others' default flag only.
  ASSERT_TRUE(actions().setDefault(QStringLiteral("brn_1"), QStringLiteral("h"), QStringLiteral("m"), std::nullopt).isOk());
  for (const Branch &entry : container->read(branchesOptimisticCacheProvider).entries()) EXPECT_FALSE(entry.isDefault);

  // Once the rows are sent and the server lists the branch, it is listed once.
  markAllSent();
  answerList(R"([{"id": "brn_srv_9", "name": "Gulshan"}, {"id": "brn_1", "name": "Dhanmondi"}, {"id": "brn_2", "name": "Mirpur 10"}])");
  shown = list();
  EXPECT_EQ(idsOf(shown.branches), (QStringList{QStringLiteral("brn_srv_9"), QStringLiteral("brn_1"), QStringLiteral("brn_2")}));
  EXPECT_TRUE(container->read(branchesOptimisticCacheProvider).isEmpty());
}

TEST_F(BranchActionsTest, SamplesOnlyWithoutAServer) {
  // No workspace is active yet, which is what makes the samples appear.
  BranchesSnapshot offline = list();
  EXPECT_TRUE(offline.isMock);
  EXPECT_EQ(idsOf(offline.branches), (QStringList{QStringLiteral("brn_mock_main"), QStringLiteral("brn_mock_branch2")}));
  // The archived sample is missing from the active list above but can still be opened by its id.
  // An unknown id throws instead of falling back to some other sample.
  const BranchDetailSnapshot archived = run(readFuture(*container, branchDetailProvider(QStringLiteral("brn_mock_archived"))));
  EXPECT_TRUE(archived.isMock);
  EXPECT_FALSE(archived.branch.isActive);
  EXPECT_THROW(run(readFuture(*container, branchDetailProvider(QStringLiteral("brn_nope")))), std::exception);

  // With a server, a failing read is an error, never the samples.
  signedIn();
  server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), LoopbackHttpResponse::json(500, "{}"));
  // The offline result for this query was already read above. Without the invalidation that held
  // value could answer in place of the failing request.
  container->invalidate(branchesListProvider);
  EXPECT_THROW(run(readFuture(*container, branchesListProvider(BranchesQuery{}))), std::exception);
  // The id belongs to a sample, but a workspace is active now and the overlay has no copy, so
  // nothing is left to fall back on.
  EXPECT_THROW(run(readFuture(*container, branchDetailProvider(QStringLiteral("brn_mock_main")))), std::exception);

  // A failing detail read falls back to the overlay's copy, the shop's own branch as saved, not a sample; a
  // server answer wins over it.
  const QString created = actions().create(formOf("Gulshan")).value();
  // No route exists for the temporary id at this point, so the request fails and the overlay
  // supplies the branch.
  const BranchDetailSnapshot pending = run(readFuture(*container, branchDetailProvider(created)));
  EXPECT_FALSE(pending.isMock);
  EXPECT_EQ(pending.branch.name, QStringLiteral("Gulshan"));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/branches/") + created,
               okData(parsed(R"({"branch": {"id": "x", "name": "From server"}})")));
  // Needed because the pending copy was just read under the same id. The create is still unsent
  // here, so the server's answer wins even while the overlay holds an entry.
  container->invalidate(branchDetailProvider);
  const BranchDetailSnapshot answered = run(readFuture(*container, branchDetailProvider(created)));
  EXPECT_FALSE(answered.isMock);
  EXPECT_EQ(answered.branch.name, QStringLiteral("From server"));
}

}  // namespace
}  // namespace tavro::auth_flow_test
