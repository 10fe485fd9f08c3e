// The staff list and profile against a loopback server and the real outbox: the samples only while signed
// out, every failure an error while signed in, the overlay over a full page, the search run on the device,
// one list per filter, and overlay entries settling once their rows are sent.
#include "tests/tavrolinde_mobile/state/staff_test_support.h"

#include "tavrolinde_mobile/src/net/users_mock.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tavrolinde_mobile/src/state/sync_flags.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_sign_in.h"

namespace tavro::auth_flow_test {
namespace {

class UsersStateTest : public StaffStateTest {};

// Serves for edits as well as invitations, since both take a whole UserInput. The role is cashier
// in each, which is why the filters in the refused invitation case look for active cashiers. The
// texts go through fromLatin1, so a name outside Latin-1 would arrive garbled.
UserInput invitee(const char *email = "new@shop.bd", const char *name = "Nasrin Akter") {
  UserInput input;
  input.email = QString::fromLatin1(email);
  input.name = QString::fromLatin1(name);
  input.role = UserRole::cashier;
  return input;
}

TEST_F(UsersStateTest, SignedOutTheSamplesAreListedAndFlagged) {
  const UsersSnapshot all = list();
  EXPECT_TRUE(all.isMock);
  EXPECT_EQ(all.users, mockUsers());
  // An ASSERT, because the profile read further down takes the sample at index 1.
  ASSERT_EQ(all.users.size(), 3);

  // The filter applies to the samples too: of the three, one is suspended, and the result keeps
  // its sample flag after filtering.
  const UsersSnapshot suspended = list(UsersFilter{UserStatus::suspended, std::nullopt, QString(), 50});
  ASSERT_EQ(suspended.users.size(), 1);
  EXPECT_EQ(suspended.users.front().role, UserRole::cashier);
  EXPECT_TRUE(suspended.isMock);

  const UserDetailSnapshot sample = detail(mockUsers().at(1).id);
  EXPECT_EQ(sample.user, mockUsers().at(1));
  EXPECT_TRUE(sample.isMock);
  // The wording tells the two paths apart: signed out an unknown id names the missing mock, while
  // signed in the same id gives "User usr_x not found".
  EXPECT_EQ(detailFailure(QStringLiteral("usr_x")), QStringLiteral("No client and no mock for usr_x"));
  // Checked last so that it covers the list and profile reads above: signed out, none of them
  // reaches the server.
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(UsersStateTest, SignedInAFailedReadIsAnErrorNeverTheSamples) {
  // Each row is a different way to fail: an answer that is not JSON, a well-formed refusal, and no
  // answer at all. The 403 is expected as a validation error, not as a server fault.
  struct Case {
    const char *name;
    std::optional<LoopbackHttpResponse> answer;  // none: nothing listens on the port
    AuthApiErrorKind kind;
  } cases[] = {
      {"server fault", LoopbackHttpResponse::text(500, "Internal error"), AuthApiErrorKind::server},
      {"refused", LoopbackHttpResponse::json(403, Json{{"ok", false},
                                                       {"error", {{"code", "forbidden"}, {"message", "No"}}},
                                                       {"details", {{"required_permission", "staff.view"}}}}),
       AuthApiErrorKind::validation},
      {"unreachable", std::nullopt, AuthApiErrorKind::network},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.answer) {
      signIn();
      server.route(QStringLiteral("GET"), QStringLiteral("/api/users"), *c.answer);
      // The route covers the list only; the default handler gives the same failure for other
      // paths, such as the profile read at the end of the loop. The lambda holds its own copy of
      // the answer, so it does not depend on the table.
      server.setDefaultHandler([answer = *c.answer](const test::LoopbackHttpRequest &) { return answer; });
    } else {
      // The workspace has to be active before the sign-in state is set, because Authenticated is
      // built from workspaces().active(), which is dereferenced without a check.
      test::activateWorkspace(
          *container, Workspace{QStringLiteral("gone"),
                                test::api_client_support::refusingLoopbackOrigin()});
      AuthUser user{QStringLiteral("usr_1"), QStringLiteral("owner@shop.bd")};
      auth().setAuthState(Authenticated{*workspaces().active(), user});
    }
    const std::optional<ErrorValue> failure = listError();
    ASSERT_TRUE(failure.has_value()) << "no list, not even the samples";
    ASSERT_TRUE(failure->authApi().has_value());
    // A cancelled request counts as a network error here, since either way no answer came. That
    // loosens the unreachable row alone: a cancelled request in the server fault row would become
    // network and still differ from the expected server kind.
    EXPECT_EQ(failure->authApi()->kind() == AuthApiErrorKind::cancelled ? AuthApiErrorKind::network : failure->authApi()->kind(),
              c.kind);
    // Among the rows, the 403 alone carries details.required_permission, and it has to survive the
    // trip from the response body into the error value.
    if (c.kind == AuthApiErrorKind::validation) {
      EXPECT_EQ(deniedPermissionOf(*failure), QStringLiteral("staff.view")) << "the permission screen can name it";
    }
    // Whatever the cause, the profile reports the same not-found text. The id is one that looks
    // like a sample's, so a fall-back to the samples would show up as a profile instead of this
    // failure.
    EXPECT_EQ(detailFailure(QStringLiteral("usr_mock_owner")), QStringLiteral("User usr_mock_owner not found"))
        << "no sample profile either";
  }
}

TEST_F(UsersStateTest, AUserInvitedHereFollowsAFullPageAndAnEditedOneKeepsItsPlace) {
  signIn();
  Json page = Json::array();
  // Ids start at 1 and array positions at 0, so usr_s10 sits at page[9] and "Staff 11" at index
  // 10.
  for (int i = 1; i <= 50; ++i) page.push_back(staffJson("usr_s" + std::to_string(i), "Staff " + std::to_string(i), "s@shop.bd"));
  answerUsers(page);
  const UserActionResult<QString> invited = actions().invite(invitee());
  ASSERT_TRUE(invited.isOk());

  // The row as the server sent it goes along with the edit as the state the edit started from.
  User loaded = User::fromJson(page[9]);
  UserInput edit = invitee("s@shop.bd", "Staff Ten Renamed");
  ASSERT_TRUE(actions().update(QStringLiteral("usr_s10"), edit, loaded).isOk());

  const UsersSnapshot shown = list();
  // Fifty server rows and one invitation make 51: the overlay's addition is not cut off to fit the
  // page size of 50.
  ASSERT_EQ(shown.users.size(), 51);
  EXPECT_FALSE(shown.isMock);
  EXPECT_EQ(shown.users.back().id, invited.value());
  EXPECT_EQ(shown.users.back().status, UserStatus::active);
  // The edit replaces the server's row where it stood. Had it been inserted as an extra row, index
  // 10 would hold the old "Staff 10" and the size would be 52.
  EXPECT_EQ(shown.users.at(9).id, QStringLiteral("usr_s10"));
  EXPECT_EQ(shown.users.at(9).name, QStringLiteral("Staff Ten Renamed"));
  EXPECT_EQ(shown.users.at(10).name, QStringLiteral("Staff 11"));

  // The server does not know the temporary id: the profile is the overlay's copy.
  server.setDefaultHandler([](const test::LoopbackHttpRequest &) { return errorCode(404, "not_found", "User not found"); });
  const UserDetailSnapshot pending = detail(invited.value());
  // Signed in, the flag is set as well when the profile comes from the overlay and not from the
  // server, so it does not mean a built-in sample here.
  EXPECT_TRUE(pending.isMock);
  EXPECT_EQ(pending.user.email, QStringLiteral("new@shop.bd"));
  // This id is in neither place: the server answers 404 and the overlay has no entry to fall back
  // on.
  EXPECT_EQ(detailFailure(QStringLiteral("usr_x")), QStringLiteral("User usr_x not found"));
  EXPECT_EQ(detailFailure(QStringLiteral("usr_mock_owner")), QStringLiteral("User usr_mock_owner not found"))
      << "samples are not consulted once signed in";
}

TEST_F(UsersStateTest, TheSearchRunsHereWithTheCaseRulesOfEachField) {
  signIn();
  // One answer serves each search below, so differences between the results come from filtering on
  // the device.
  answerUsers(Json::array({staffJson("u1", "Rahim Uddin", "rahim@shop.bd", "01811000000"),
                           staffJson("u2", "Karim", "karim@shop.bd", "+8801711222333"),
                           staffJson("u3", "Ali", "ali@shop.bd", "EXT-44"), staffJson("u4", "Ali Khan", "khan@shop.bd"),
                           staffJson("u5", "Nasrin", "NASRIN@SHOP.BD")}));
  // Ids are compared as an ordered list, so the matches must keep the server's order. The row "ali
  // " shows that the text is not trimmed: trimmed to "ali" it would find u3 as well as u4.
  const struct {
    const char *search;
    QStringList ids;
  } cases[] = {
      {"RAHIM", {QStringLiteral("u1")}},             // upper case finds the lower-case e-mail and name
      {"nasrin@shop", {QStringLiteral("u5")}},       // lower case finds an upper-case e-mail
      {"01711", {QStringLiteral("u2")}},             // digits inside "+8801711…"
      {"ext-44", {}},                                // the phone is matched as typed
      {"EXT-44", {QStringLiteral("u3")}},
      {"ali ", {QStringLiteral("u4")}},              // the trailing space takes part
      {"", {QStringLiteral("u1"), QStringLiteral("u2"), QStringLiteral("u3"), QStringLiteral("u4"), QStringLiteral("u5")}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.search);
    EXPECT_EQ(idsOf(list(UsersFilter{std::nullopt, std::nullopt, QString::fromLatin1(c.search), 50}).users), c.ids);
  }
  for (const test::LoopbackHttpRequest &request : requestsTo("GET", "/api/users")) {
    // The limit of 50 is passed on from the filter, while the search text in that same filter is
    // not.
    EXPECT_EQ(request.rawQuery, QByteArray("page=1&limit=50")) << "the search text never leaves the device";
  }
}

TEST_F(UsersStateTest, EachDistinctFilterIsOneListWithItsOwnRequest) {
  signIn();
  answerUsers(Json::array({staffJson("u1", "Rahim", "r@shop.bd")}));
  // The two filters differ in the limit alone, which is enough to make them separate lists.
  const UsersFilter staff{UserStatus::active, UserRole::pharmacist, QString(), 50};
  const UsersFilter history{UserStatus::active, UserRole::pharmacist, QString(), 200};
  // The subscriptions stay in locals to the end of the case, so both lists are still being watched
  // when the invitation is made. The callbacks do nothing because the requests are what counts.
  auto first = container->listen(usersListProvider(staff), [](const auto &, const auto &) {});
  // Built anew instead of reusing staff, so that sharing has to rest on equal field values and not
  // on the same object.
  auto again = container->listen(usersListProvider(UsersFilter{UserStatus::active, UserRole::pharmacist, QString(), 50}),
                                 [](const auto &, const auto &) {});
  auto second = container->listen(usersListProvider(history), [](const auto &, const auto &) {});
  (void)run(container->future(usersListProvider(staff)));
  (void)run(container->future(usersListProvider(history)));
  const auto requests = requestsTo("GET", "/api/users");
  ASSERT_EQ(requests.size(), 2) << "equal filters share one list";
  QStringList queries;
  for (const test::LoopbackHttpRequest &request : requests) queries << QString::fromLatin1(request.rawQuery);
  // The two lists may ask in either order, so the queries are sorted first. As text, "limit=200"
  // comes before "limit=50" because '2' sorts before '5'.
  queries.sort();
  EXPECT_EQ(queries, (QStringList{QStringLiteral("page=1&limit=200&status=active&role=pharmacist"),
                                  QStringLiteral("page=1&limit=50&status=active&role=pharmacist")}));

  // An overlay change reaches every live list through the bump, and each asks again.
  ASSERT_TRUE(actions().invite(invitee()).isOk());
  // Two requests from the first reads and one more for each of the two lists make four. The new
  // ones are sent from the event loop, so the count is polled instead of read once.
  EXPECT_TRUE(test::processEventsUntil([&] { return requestsTo("GET", "/api/users").size() == 4; }));
}

// The owner invites someone whose e-mail the stand-in already holds: the push is refused for good and nobody
// is invited. From then on the invitation is listed apart, refused with the server's reason, and no filter
// takes it for staff.
TEST_F(UsersStateTest, ARefusedInvitationIsListedApartWithItsReasonAndCountsAsNoStaff) {
  test::TempAppDatabase standinDir;
  test::ApiStandin standin(test::ApiStandin::Options{standinDir.filePath(QStringLiteral("state"))});
  ASSERT_TRUE(standin.isListening());
  const QString slug = QString::fromLatin1(test::ApiStandin::kGadgets);
  const ApiResult login = test::signInAtStandin(standin, store, slug, Json{{"email", "owner@demo-gadgets.test"}, {"password", "owner-pass-1"}});
  ASSERT_TRUE(login.isOk());
  test::activateWorkspace(*container, Workspace{slug, standin.origin()});
  AuthUser owner{QString::fromStdString(login.value()["user"].value("id", std::string())), QStringLiteral("owner@demo-gadgets.test")};
  owner.role = QStringLiteral("owner");
  auth().setAuthState(Authenticated{*workspaces().active(), owner});

  // Two invitations go out together: the first is bound to be refused, the second shows that a
  // refusal does not hold up or spoil the one behind it.
  const QString taken = actions().invite(invitee("mitu@demo-gadgets.test", "Mitu again")).value();
  const QString fresh = actions().invite(invitee("shirin@demo-gadgets.test", "Shirin Akter")).value();
  UsersFilter activeCashiers;
  activeCashiers.status = UserStatus::active;
  activeCashiers.role = UserRole::cashier;
  {
    // On its way the invitation is listed at once; on a busy machine a drain may already have been refused for it,
    // and then it stands apart as refused (what the cases below pin), never missing from both.
    const UsersSnapshot early = list(activeCashiers);
    bool apart = false;
    for (const RefusedInvite &refused : early.refusedInvites) apart = apart || refused.user.id == taken;
    // With two booleans, != means exactly one: the invitation is either among the users or among
    // the refused, so being in both fails just as being in neither does.
    EXPECT_TRUE(idsOf(early.users).contains(taken) != apart) << "on its way, the invitation is listed at once";
  }

  std::shared_ptr<OutboxSync> sync = container->read(outboxSyncProvider);
  ASSERT_NE(sync, nullptr);
  // Draining stops at the first round that returns zero or less. The bound of four keeps a queue
  // that never reports itself empty from hanging the test.
  for (int round = 0; round < 4 && run(sync->drainOnce()) > 0; ++round) {
  }
  // The value itself does not matter, it only has to change; adding one to the current value
  // ensures that wherever the counter stands.
  container->update(syncHealthBumpProvider, [](qint64 bump) { return bump + 1; });

  struct Case {
    std::optional<UserStatus> status;
    std::optional<UserRole> role;
    const char *search;
    // Refused invitations pass through the same filter as staff. This one is an active cashier
    // named "Mitu again", so the first two rows match it; the others fail on the search text, the
    // role or the status.
    bool refusedShown;
  } cases[] = {
      {UserStatus::active, UserRole::cashier, "", true},
      {UserStatus::active, std::nullopt, "mitu", true},
      {UserStatus::active, std::nullopt, "shirin", false},
      {UserStatus::active, UserRole::supervisor, "", false},
      {UserStatus::suspended, std::nullopt, "", false},
      {UserStatus::archived, UserRole::cashier, "", false},
  };
  for (const Case &c : cases) {
    UsersFilter filter;
    filter.status = c.status;
    filter.role = c.role;
    filter.search = QString::fromLatin1(c.search);
    // An unset status or role is printed as -1, so it can't be mistaken for the first enum value.
    SCOPED_TRACE((filter.search + QStringLiteral(" status ") + QString::number(c.status ? int(*c.status) : -1) +
                  QStringLiteral(" role ") + QString::number(c.role ? int(*c.role) : -1))
                     .toStdString());
    const UsersSnapshot shown = list(filter);
    EXPECT_FALSE(idsOf(shown.users).contains(taken)) << "a refused invitation is no member of the staff";
    // Stops the case on a wrong count, because front() on an empty list is undefined.
    ASSERT_EQ(shown.refusedInvites.size(), c.refusedShown ? 1 : 0);
    if (c.refusedShown) {
      EXPECT_EQ(shown.refusedInvites.front().user.id, taken);
      EXPECT_EQ(shown.refusedInvites.front().user.email, QStringLiteral("mitu@demo-gadgets.test"));
      EXPECT_EQ(shown.refusedInvites.front().reason, QStringLiteral("email_taken"));
    }
  }
  // The other invitation went through: it is staff, once, under the server's id.
  UsersFilter shirin;
  shirin.status = UserStatus::active;
  shirin.search = QStringLiteral("shirin");
  const QList<User> invited = list(shirin).users;
  ASSERT_EQ(invited.size(), 1);
  // A single row with another id means the temporary entry gave way to the server's row; had it
  // stayed, "shirin" would have matched twice.
  EXPECT_NE(invited.front().id, fresh);
}

TEST_F(UsersStateTest, OverlayEntriesLeaveOnceTheirRowsAreSent) {
  signIn();
  answerUsers(Json::array({staffJson("u1", "Rahim", "rahim@shop.bd", "01811000000")}));
  const QString tempId = actions().invite(invitee()).value();
  ASSERT_TRUE(actions().update(QStringLiteral("u1"), invitee("rahim@shop.bd", "Rahim Local"), User::fromJson(staffJson("u1", "Rahim", "rahim@shop.bd", "01811000000"))).isOk());
  // The server's row keeps its place and the invitation follows it under its temporary id.
  EXPECT_EQ(idsOf(list().users), (QStringList{QStringLiteral("u1"), tempId}));
  EXPECT_EQ(overlay().size(), 2) << "rows still unsent: the entries stay";

  // Sent; meanwhile another admin renamed Rahim, and the invited user has its server id.
  markAllSent();
  // The new answer contradicts the overlay on purpose: the name differs from "Rahim Local", and
  // the invited user comes under another id with the same e-mail.
  answerUsers(Json::array({staffJson("u1", "Rahim (by the other admin)", "rahim@shop.bd"),
                           staffJson("usr_srv_9", "Nasrin Akter", "new@shop.bd")}));
  // Taken after the writes, which raise the counter themselves, and just before the read that
  // settles the entries.
  const int bumpBefore = bump();
  const UsersSnapshot shown = list();
  // An entry that outlived its row would show here as a third user under the temporary id, or as
  // "Rahim Local" in the first place.
  EXPECT_EQ(idsOf(shown.users), (QStringList{QStringLiteral("u1"), QStringLiteral("usr_srv_9")})) << "the invited user once";
  EXPECT_EQ(shown.users.front().name, QStringLiteral("Rahim (by the other admin)"));
  EXPECT_TRUE(overlay().isEmpty());
  EXPECT_EQ(bump(), bumpBefore) << "settling is no change to read again for";

  // A change queued after the read stays until its own row is sent.
  ASSERT_TRUE(actions().update(QStringLiteral("u1"), invitee("rahim@shop.bd", "Rahim Again"), shown.users.front()).isOk());
  // The server still answers with the other admin's name, so the new text can only come from the
  // overlay: unsent local changes win over the server's row.
  EXPECT_EQ(list().users.front().name, QStringLiteral("Rahim Again"));
  EXPECT_EQ(overlay().size(), 1);
}

}  // namespace
}  // namespace tavro::auth_flow_test
