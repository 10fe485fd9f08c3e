// The roles against a loopback server: the list with its vertical rule and the catalogue, base roles and
// custom names derived from it, who may read it, the three writes with their bodies and failures, and the
// permission labels.
#include "tests/tavrolinde_mobile/state/staff_test_support.h"

#include "tavrolinde_mobile/src/state/roles.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::auth_flow_test {
namespace {

// Builds one role as the list answer carries it. The permissions are a Json value rather than a
// list of texts, so that a test can put a key of the wrong type among them.
Json roleJson(const char *id, const char *name, const char *base, bool system, Json permissions = Json::array()) {
  return Json{{"id", id}, {"name", name}, {"base_role", base}, {"permissions", std::move(permissions)}, {"is_system", system}};
}

// The tests set who is signed in and what the server answers, then read the providers through the
// container. Each helper that signs in or moves the workspace changes that one container, so the
// order of these calls matters within a test.
class RolesStateTest : public StaffStateTest {
 protected:
  void signInAs(const char *role, std::optional<QStringList> permissions) {
    // A workspace is activated only if there is none yet: goUnreachable chooses its own first and
    // then signs in, and must not be moved back to "shop". One has to be active by the end, since
    // the state below dereferences it.
    if (!activeSlug()) activate("shop");
    AuthUser user{QStringLiteral("usr_1"), QStringLiteral("someone@shop.bd")};
    user.role = QString::fromLatin1(role);
    // No list at all and a list without the needed key are different inputs: with nullopt an owner
    // may still read roles, and an admin may not.
    user.permissions = std::move(permissions);
    auth().setAuthState(Authenticated{*workspaces().active(), user});
  }
  QList<RoleSummary> roles() {
    // Drops the list read before, so that a test which changes the vertical or the server's answer
    // between two calls sees the new result and not the earlier one.
    container->invalidate(rolesListProvider);
    return run(readFuture(*container, rolesListProvider));
  }
  RolesController &controller() { return *container->read(rolesControllerProvider); }
  void answerRoles(const Json &items) {
    // A route answers every such GET the same way, however often the list is read; the write tests
    // use enqueue instead, where each answer serves one request in turn.
    server.route(QStringLiteral("GET"), QStringLiteral("/api/roles"), okData(Json{{"items", items}}));
  }
  // The workspace moved to a port nothing listens on.
  void goUnreachable() {
    test::activateWorkspace(*container, Workspace{QStringLiteral("gone"), test::api_client_support::refusingLoopbackOrigin()});
    // Signing in comes after the move, because the authenticated state holds a copy of whichever
    // workspace is active at that moment.
    signInAs("owner", std::nullopt);
  }
};

TEST_F(RolesStateTest, SignedOutThereAreNoRolesAndNoWrites) {
  // Without a session the list is empty and not an error, so run() does not throw here.
  EXPECT_TRUE(roles().isEmpty());
  const RoleWriteResult created = run(controller().create(QStringLiteral("Night"), QStringLiteral("cashier"), {}, QString()));
  EXPECT_EQ(created.error(), (RoleWriteError{RoleWriteErrorKind::noWorkspace, QStringLiteral("No active workspace")}));
  EXPECT_EQ(run(controller().update(QStringLiteral("r1"), QStringLiteral("N"), QStringLiteral("cashier"), {}, QString())).error().typeName(),
            QStringLiteral("RoleWriteNoWorkspace"));
  EXPECT_EQ(run(controller().remove(QStringLiteral("r1"))).error().kind, RoleWriteErrorKind::noWorkspace);
  EXPECT_FALSE(container->read(canReadRolesCatalogProvider));
  // The writes could also have failed after asking the server; the count shows that they were
  // turned down before any request.
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(RolesStateTest, TheListFeedsTheCatalogueBaseRolesAndCustomNames) {
  signInAs("owner", std::nullopt);
  answerRoles(Json::array({
      roleJson("r_owner", "Owner", "owner", true, Json::array({"sales.view", "staff.manage"})),
      roleJson("r_pharm", "Pharmacist", "pharmacist", true, Json::array({"sales.view", "prescriptions.manage"})),
      roleJson("r_cash", "Cashier", "cashier", true, Json::array({"pos.operate", 7, "sales.view"})),
      roleJson("r_cash2", "Counter", "cashier", true),
      roleJson("r_night", "  Night pharmacist ", "pharmacist", false, Json::array({"reports.view"})),
      roleJson("r_blank", "   ", "cashier", false),
      roleJson("", "No id", "cashier", false),
      "not a role",
  }));
  // The subscription is held in a variable until the test ends, so the names are being listened to
  // while the list is read and changes.
  auto watched = container->listen(customRoleNamesProvider, [](const auto &, const auto &) {});
  const QList<RoleSummary> listed = roles();
  // Eight entries go in and seven come out: only the bare text is skipped. A blank name or an
  // empty id does not cost a role its place in the list.
  ASSERT_EQ(listed.size(), 7);
  // The number 7 between the two keys is dropped, and the texts around it keep their order.
  EXPECT_EQ(listed.at(2).permissions, (QStringList{QStringLiteral("pos.operate"), QStringLiteral("sales.view")}));
  // The catalogue is the union of the keys of built-in and custom roles, sorted and without
  // repeats: sales.view is held by three roles and stands here once.
  EXPECT_EQ(container->read(permissionCatalogProvider),
            (QStringList{QStringLiteral("pos.operate"), QStringLiteral("prescriptions.manage"), QStringLiteral("reports.view"),
                         QStringLiteral("sales.view"), QStringLiteral("staff.manage")}));
  // Only system roles offer a base, in the order of the list and with repeats kept: r_cash and
  // r_cash2 both give "cashier". The custom roles add nothing.
  EXPECT_EQ(container->read(baseRoleOptionsProvider),
            (QStringList{QStringLiteral("owner"), QStringLiteral("pharmacist"), QStringLiteral("cashier"), QStringLiteral("cashier")}));
  const QMap<QString, QString> names = container->read(customRoleNamesProvider);
  // Of the three roles that are not system roles one remains, with its name trimmed. The blank
  // name and the empty id are left out here, though both stay in the list itself.
  EXPECT_EQ(names, (QMap<QString, QString>{{QStringLiteral("r_night"), QStringLiteral("Night pharmacist")}}));

  // A phone shop has no pharmacists, built-in or custom.
  test::activateVertical(*container, BusinessVertical::gadget);
  QStringList ids;
  for (const RoleSummary &role : roles()) ids << role.id;
  // The rule goes by the base role, so r_pharm and r_night both leave and five of the seven
  // remain. The last one is the role with the empty id.
  EXPECT_EQ(ids, (QStringList{QStringLiteral("r_owner"), QStringLiteral("r_cash"), QStringLiteral("r_cash2"), QStringLiteral("r_blank"),
                              QString()}));
}

TEST_F(RolesStateTest, AFailedOrMalformedListIsTheProvidersError) {
  signInAs("owner", std::nullopt);
  // Hands the exception out of the catch block so that its type can be examined afterwards. A list
  // that loads gives nullptr, which fails the assertions on it.
  const auto failure = [&]() -> std::exception_ptr {
    try {
      (void)roles();
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  };
  server.route(QStringLiteral("GET"), QStringLiteral("/api/roles"), errorCode(403, "forbidden", "No roles for you"));
  const std::exception_ptr refused = failure();
  ASSERT_TRUE(refused);
  try {
    std::rethrow_exception(refused);
  } catch (const ErrorValue &error) {
    // The provider's error must still carry the API error inside it, so that a caller can tell a
    // refusal by its code.
    ASSERT_TRUE(error.authApi().has_value());
    EXPECT_EQ(error.authApi()->code(), QStringLiteral("forbidden"));
  } catch (...) {
    ADD_FAILURE() << "not the API client's error";
  }
  // An entry that is not an object is skipped, but an object with a field of the wrong type fails
  // the list.
  answerRoles(Json::array({Json{{"id", "r1"}, {"name", 5}}}));
  EXPECT_TRUE(failure()) << "a name that is not a text fails the whole list";
  // The providers derived from a failed list fall back to empty instead of throwing in their turn.
  EXPECT_TRUE(container->read(permissionCatalogProvider).isEmpty());
}

TEST_F(RolesStateTest, OnlyAUserWhoMayReadRolesAsksForTheirNames) {
  answerRoles(Json::array({roleJson("r_night", "Night", "pharmacist", false)}));
  // Seeing the staff is not enough: staff.view does not open the roles, while staff.manage does
  // further down.
  signInAs("cashier", QStringList{QStringLiteral("sales.view"), QStringLiteral("staff.view")});
  {
    // This subscription ends with the block, before the table below signs in users who may read
    // the roles.
    auto watched = container->listen(customRoleNamesProvider, [](const auto &, const auto &) {});
    EXPECT_TRUE(container->read(customRoleNamesProvider).isEmpty());
    // That no request comes can only be shown by waiting for one, and on success the wait runs to
    // its end, so it is kept short.
    EXPECT_FALSE(test::processEventsUntil([&] { return !requestsTo("GET", "/api/roles").isEmpty(); }, 50)) << "no roles request for this user";
    EXPECT_EQ(requestsTo("GET", "/api/roles").size(), 0) << "no roles request for this user";
  }
  // Either staff.manage or roles.manage opens the roles whatever the role is called, and an owner
  // needs no list. The role name is compared exactly: "Owner" with a capital gets nothing from it.
  const struct {
    const char *role;
    std::optional<QStringList> permissions;
    bool may;
  } users[] = {
      {"owner", std::nullopt, true},
      {"supervisor", QStringList{QStringLiteral("staff.manage")}, true},
      {"admin", QStringList{QStringLiteral("roles.manage")}, true},
      {"admin", std::nullopt, false},
      {"Owner", QStringList{QStringLiteral("sales.view")}, false},
  };
  for (const auto &u : users) {
    SCOPED_TRACE(u.role);
    signInAs(u.role, u.permissions);
    EXPECT_EQ(container->read(canReadRolesCatalogProvider), u.may);
  }
  // The last row of the table left a user without the right, so one who has it signs in before the
  // names are listened to again.
  signInAs("supervisor", QStringList{QStringLiteral("staff.manage")});
  auto watched = container->listen(customRoleNamesProvider, [](const auto &, const auto &) {});
  // The names come from a request that is still under way at the first read, so the events have to
  // run until they arrive.
  EXPECT_TRUE(test::processEventsUntil([&] { return !container->read(customRoleNamesProvider).isEmpty(); }));
  EXPECT_EQ(container->read(customRoleNamesProvider).value(QStringLiteral("r_night")), QStringLiteral("Night"));
}

TEST_F(RolesStateTest, ACreateSendsItsBodyAndTellsRefusalFromOutage) {
  signInAs("owner", std::nullopt);
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/roles"), okData(Json{{"role", Json{{"id", "r9"}}}}));
  // An answer without the new role in it still counts as a success: the write is judged by the
  // answer's outcome, not by its data.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/roles"), okData(Json::object()));
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/roles"), errorCode(409, "name_taken", "Name taken"));
  const QStringList keys{QStringLiteral("sales.view"), QStringLiteral("sales.void")};
  EXPECT_TRUE(run(controller().create(QStringLiteral("  Night  "), QStringLiteral("cashier"), keys, QStringLiteral("   "))).isOk());
  EXPECT_TRUE(run(controller().create(QStringLiteral("Day"), QStringLiteral("viewer"), {}, QStringLiteral(" Mornings "))).isOk());
  const RoleWriteResult taken = run(controller().create(QStringLiteral("Day"), QStringLiteral("viewer"), {}, QString()));
  const auto bodies = requestsTo("POST", "/api/roles");
  ASSERT_EQ(bodies.size(), 3);
  // Compared as bytes, so the order of the fields is fixed too. The name is trimmed, the keys stay
  // in the order given, and a description of blanks is left out.
  EXPECT_EQ(bodies[0].body, QByteArray(R"({"name":"Night","base_role":"cashier","permissions":["sales.view","sales.void"]})"));
  // No permissions are sent as an empty list and not left out, and a description with text in it
  // goes trimmed.
  EXPECT_EQ(bodies[1].body, QByteArray(R"({"name":"Day","base_role":"viewer","permissions":[],"description":"Mornings"})"));
  ASSERT_TRUE(taken.isErr());
  EXPECT_EQ(taken.error().kind, RoleWriteErrorKind::rejected);
  EXPECT_EQ(taken.error().message, QStringLiteral("Name taken"));
  // The message is for the user; the cause keeps the server's code for callers that must tell one
  // refusal from another.
  ASSERT_TRUE(taken.error().cause.has_value());
  EXPECT_EQ(taken.error().cause->code(), QStringLiteral("name_taken"));

  goUnreachable();
  const RoleWriteResult offline = run(controller().create(QStringLiteral("Day"), QStringLiteral("viewer"), {}, QString()));
  ASSERT_TRUE(offline.isErr());
  // No answer at all is an outage and not a refusal, so the screen can tell the user which of the
  // two happened.
  EXPECT_EQ(offline.error().typeName(), QStringLiteral("RoleWriteOffline"));
  EXPECT_FALSE(offline.error().message.isEmpty());
}

TEST_F(RolesStateTest, AnUpdateAndARemovalReadTheirErrorAnswersThemselves) {
  signInAs("owner", std::nullopt);
  const QString path = QStringLiteral("/api/roles/a%2Fb");
  server.enqueue(QStringLiteral("PATCH"), path, okData(Json::object()));
  // This error has no code, only a message, and the message alone is enough for the refusal's
  // words.
  server.enqueue(QStringLiteral("PATCH"), path, LoopbackHttpResponse::json(409, Json{{"error", {{"message", "Name taken"}}}}));
  // An empty message would leave the user with nothing to read, so the status is put into a
  // general sentence: 500 gives "Request failed (500)".
  server.enqueue(QStringLiteral("PATCH"), path, LoopbackHttpResponse::json(500, Json{{"error", {{"message", ""}}}}));
  server.enqueue(QStringLiteral("DELETE"), path, LoopbackHttpResponse::empty(204));
  // A body that is not JSON ends in that same sentence, with 502 in it.
  server.enqueue(QStringLiteral("DELETE"), path, LoopbackHttpResponse::text(502, "Bad gateway"));
  const auto update = [&] {
    return run(controller().update(QStringLiteral("a/b"), QStringLiteral(" Night "), QStringLiteral("cashier"),
                                   {QStringLiteral("sales.view")}, QStringLiteral("   ")));
  };
  // The three calls are identical; what differs is the queued answer each one takes, so their
  // order must follow the enqueue calls above.
  EXPECT_TRUE(update().isOk());
  EXPECT_EQ(update().error(), (RoleWriteError{RoleWriteErrorKind::rejected, QStringLiteral("Name taken")}));
  EXPECT_EQ(update().error(), (RoleWriteError{RoleWriteErrorKind::rejected, QStringLiteral("Request failed (500)")}));
  EXPECT_TRUE(run(controller().remove(QStringLiteral("a/b"))).isOk());
  EXPECT_EQ(run(controller().remove(QStringLiteral("a/b"))).error().message, QStringLiteral("Request failed (502)"));

  const auto patches = requestsTo("PATCH", "/api/roles/a%2Fb");
  ASSERT_EQ(patches.size(), 3) << "the id is one path segment, and a raw write is not sent again";
  // Unlike a create, an update sends a blank description as an empty text.
  EXPECT_EQ(patches[0].body, QByteArray(R"({"name":"Night","base_role":"cashier","permissions":["sales.view"],"description":""})"));
  const auto removals = requestsTo("DELETE", "/api/roles/a%2Fb");
  ASSERT_EQ(removals.size(), 2);
  EXPECT_TRUE(removals[0].body.isEmpty());

  goUnreachable();
  const RoleWriteResult offline = update();
  ASSERT_TRUE(offline.isErr());
  EXPECT_EQ(offline.error().kind, RoleWriteErrorKind::offline);
  EXPECT_FALSE(offline.error().message.isEmpty());
  // The workspace is still unreachable, yet the answer is "rejected" and not "offline": the id is
  // checked before the network is tried.
  EXPECT_EQ(run(controller().remove(QStringLiteral(".."))).error().kind, RoleWriteErrorKind::rejected)
      << "an id that cannot be a segment is never sent";
}

TEST(PermissionLabelsTest, KeysReadAsGroupAndAction) {
  // The key is split at its first dot, so "a.b.c" gives "A" and "B.c". Runs of underscores become
  // one space and a trailing one disappears: "sales__x.void_" reads "Sales X" and "Void". Without
  // a dot the whole key is the action, under "General"; with nothing before the dot the group
  // stays empty.
  const struct {
    const char *key;
    const char *group;
    const char *action;
  } cases[] = {
      {"inventory.manage", "Inventory", "Manage"}, {"stock_take.create", "Stock Take", "Create"}, {"reports", "General", "Reports"},
      {"a.b.c", "A", "B.c"},                       {".x", "", "X"},                                {"sales__x.void_", "Sales X", "Void"},
      {"", "General", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(humanizePermission(QString::fromLatin1(c.key)), std::pair(QString::fromLatin1(c.group), QString::fromLatin1(c.action)));
  }
  const auto groups = groupPermissions({QStringLiteral("sales.void"), QStringLiteral("reports"), QStringLiteral("sales.view")});
  // Groups come out sorted by their label and keys sorted within them, whatever the order given:
  // "General" stands before "Sales" although a sales key came first.
  ASSERT_EQ(groups.size(), 2);
  EXPECT_EQ(groups[0], std::pair(QStringLiteral("General"), QStringList{QStringLiteral("reports")}));
  EXPECT_EQ(groups[1], std::pair(QStringLiteral("Sales"), (QStringList{QStringLiteral("sales.view"), QStringLiteral("sales.void")})));
  // Prefixes that read the same share a group.
  const auto merged = groupPermissions({QStringLiteral("stock__take.b"), QStringLiteral("stock_take.a")});
  ASSERT_EQ(merged.size(), 1);
  // The keys themselves are kept as they were; only the label is shared. The double underscore
  // sorts first because an underscore comes before the letter t.
  EXPECT_EQ(merged[0].second, (QStringList{QStringLiteral("stock__take.b"), QStringLiteral("stock_take.a")}));
}

}  // namespace
}  // namespace tavro::auth_flow_test
