// The staff actions on the real outbox at a fixed clock: the payloads byte for byte and in key order, the
// refusals in their order, the attestation hash, a failing insert, the overlay each leaves, and the resend and
// PIN reset against a loopback server.
#include "tests/tavrolinde_mobile/state/staff_test_support.h"

#include "tavrolinde_mobile/src/util/sha256_hex.h"

#include <QRegularExpression>

namespace tavro::auth_flow_test {
namespace {

// Drives the staff actions and checks what they leave behind: outbox rows, the overlay of users
// changed on this device, and a counter that bump() reads. Invite, update, suspend, archive and
// delete write an outbox row, while an invite resend and a PIN reset ask the server directly.
// Tests that need an actor sign in first, because the payloads name who acted. This constant is
// the fixture clock's starting time as the payloads spell it, so rows can be compared as text
// until a test advances the clock.
const char *kNow = "2025-01-01T00:00:00.000Z";

class UsersActionsTest : public StaffStateTest {};

// The phone, branch and pharmacist fields stay unset, so a test that needs them fills them in
// afterwards.
UserInput inputOf(const char *email, const char *name, UserRole role = UserRole::cashier) {
  UserInput input;
  input.email = QString::fromLatin1(email);
  input.name = QString::fromUtf8(name);
  input.role = role;
  return input;
}

// The role id is set so that the edit test can see it dropped from the overlay copy. The creation
// time, 2020-09-13 12:26:40 UTC, lies well before the fixture clock, which lets a kept createdAt
// be told from a new updatedAt.
User loadedPharmacist() {
  User user;
  user.id = QStringLiteral("usr_9");
  user.email = QStringLiteral("farzana@shop.bd");
  user.name = QStringLiteral("Farzana Akter");
  user.phone = QStringLiteral("01811000002");
  user.role = UserRole::pharmacist;
  user.roleId = QStringLiteral("role_night");
  user.branchId = QStringLiteral("brn_main");
  user.pharmacistGrade = PharmacistGrade::b;
  user.pharmacistRegNo = QStringLiteral("BPC-B-2002");
  user.hasPassword = true;
  user.hasPin = true;
  user.createdAt = QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC);
  user.updatedAt = user.createdAt;
  return user;
}

// Copies the seven fields an edit can send, so an update made from it has no difference to queue.
// A field added to UserInput needs copying here too, or it could count as a change.
UserInput sameAs(const User &user) {
  UserInput input;
  input.email = user.email;
  input.name = user.name;
  input.role = user.role;
  input.phone = user.phone;
  input.branchId = user.branchId;
  input.pharmacistGrade = user.pharmacistGrade;
  input.pharmacistRegNo = user.pharmacistRegNo;
  return input;
}

TEST_F(UsersActionsTest, AnInviteQueuesItsKeysInOrderAndListsTheUserAtOnce) {
  signIn();
  answerUsers(Json::array());
  // The server answers with no users, so whatever these lists show later comes from the overlay.
  // The returned handles are held to the end of the test to keep both lists live.
  auto everyone = container->listen(usersListProvider(UsersFilter{}), [](const auto &, const auto &) {});
  const UsersFilter activeCashiers{UserStatus::active, UserRole::cashier, QString(), 50};
  auto cashiers = container->listen(usersListProvider(activeCashiers), [](const auto &, const auto &) {});

  UserInput full = inputOf("farzana@shop.bd", "Farzana Akter", UserRole::pharmacist);
  full.phone = QStringLiteral("01811000002");
  full.branchId = QStringLiteral("brn_main");
  full.pharmacistGrade = PharmacistGrade::b;
  full.pharmacistRegNo = QStringLiteral("BPC-B-2002");
  const UserActionResult<QString> first = actions().invite(full);
  UserInput bare = inputOf("sohel@shop.bd", "Sohel Rana");
  bare.phone = QString();  // an empty field is left out like a missing one
  const UserActionResult<QString> second = actions().invite(bare);
  ASSERT_TRUE(first.isOk() && second.isOk());
  // The fixture hands out counted ids, so the first invite ends in 1.
  EXPECT_EQ(first.value(), QStringLiteral("usr_tmp_00000000-0000-4000-8000-000000000001"));

  const auto rows = outboxRows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].first, QStringLiteral("user.invite"));
  // The temporary id in the payload is the one returned to the caller, which ties the queued row
  // to the overlay entry found below.
  EXPECT_EQ(rows[0].second,
            QStringLiteral(R"({"client_temp_id":"%1","email":"farzana@shop.bd","name":"Farzana Akter","role":"pharmacist",)"
                           R"("phone":"01811000002","branch_id":"brn_main","pharmacist_grade":"B","pharmacist_reg_no":"BPC-B-2002",)"
                           R"("created_at":"%2","created_by":"usr_1"})")
                .arg(first.value(), QString::fromLatin1(kNow)));
  // Fields without a value are left out of an invite, whereas an edit without a loaded user writes
  // them as null.
  EXPECT_EQ(rows[1].second, QStringLiteral(R"({"client_temp_id":"%1","email":"sohel@shop.bd","name":"Sohel Rana","role":"cashier",)"
                                           R"("created_at":"%2","created_by":"usr_1"})")
                                .arg(second.value(), QString::fromLatin1(kNow)));

  // Every live list shows the new staff at once, active, without asking the server first.
  const auto shownIn = [&](const UsersFilter &filter) {
    // A list that has no value yet gives a marker instead of an empty list, so loading and empty
    // can be told apart.
    const AsyncValue<UsersSnapshot> value = container->read(usersListProvider(filter));
    return value.hasValue() ? idsOf(value.value().users) : QStringList{QStringLiteral("<none>")};
  };
  // Wait for the answers themselves: "<none>" is one entry too, so a count alone passes before the lists load.
  EXPECT_TRUE(test::processEventsUntil(
      [&] { return shownIn(UsersFilter{}).size() == 2 && shownIn(activeCashiers) == QStringList{second.value()}; }));
  // The overlay respects each list's filter: the invited pharmacist is missing among the active
  // cashiers.
  EXPECT_EQ(shownIn(activeCashiers), QStringList{second.value()});
  const User *made = overlay().find(first.value());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->status, UserStatus::active);
  EXPECT_EQ(made->pharmacistGrade, PharmacistGrade::b);
  // A fresh invite has no password, PIN or TOTP, and no invite state until a resend supplies one.
  EXPECT_FALSE(made->hasPassword || made->hasPin || made->hasTotp);
  EXPECT_EQ(made->createdAt, clock.nowUtc());
  EXPECT_EQ(made->invite, std::nullopt);
}

class UsersActionsRandomIdTest : public StaffStateTest {
 protected:
  // Passing false replaces the counted ids with random ones, which the shape and uniqueness checks
  // need.
  UsersActionsRandomIdTest() : StaffStateTest(false) {}
};

TEST_F(UsersActionsRandomIdTest, ATemporaryIdIsAFreshLowerCaseUuid) {
  // There is a workspace but no sign-in. An invite is still accepted and records a null creator,
  // while suspend and delete are refused in the same situation.
  activate("shop");
  const QString first = actions().invite(inputOf("a@shop.bd", "A")).value();
  const QString second = actions().invite(inputOf("b@shop.bd", "B")).value();
  // The pattern is anchored so that extra characters at either end fail. The fixed 4 is the UUID
  // version digit, and 8, 9, a or b is its variant.
  const QRegularExpression shape(
      QRegularExpression::anchoredPattern(QStringLiteral("usr_tmp_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
  EXPECT_TRUE(shape.match(first).hasMatch()) << first.toStdString();
  EXPECT_NE(first, second);
  EXPECT_EQ(lastPayload()["created_by"], Json(nullptr)) << "nobody signed in";
}

TEST_F(UsersActionsTest, AnEditQueuesWhatChangedAndTheOverlayTakesWhatWasSent) {
  signIn();
  const User loaded = loadedPharmacist();
  const int bumpBefore = bump();
  // The last argument is the user as loaded, and the input is compared with it. With no difference
  // the call succeeds without a row, a bump or an overlay entry.
  ASSERT_TRUE(actions().update(loaded.id, sameAs(loaded), loaded).isOk());
  EXPECT_TRUE(outboxRows().isEmpty()) << "nothing changed, nothing queued";
  EXPECT_EQ(bump(), bumpBefore);
  EXPECT_TRUE(overlay().isEmpty());

  UserInput cleared = sameAs(loaded);
  // Clearing a field sends an explicit null, which differs from leaving the key out because it did
  // not change. Here phone is the sole key under fields.
  cleared.phone.reset();
  ASSERT_TRUE(actions().update(loaded.id, cleared, loaded).isOk());
  EXPECT_EQ(outboxRows().back().second,
            QStringLiteral(R"({"user_id":"usr_9","fields":{"phone":null},"updated_at":"%1","updated_by":"usr_1"})").arg(QString::fromLatin1(kNow)));
  const User *copy = overlay().find(loaded.id);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->phone, std::nullopt) << "a cleared phone is not shown again";
  // The overlay copy does not keep the role id, although the edit touched just the phone. The PIN
  // flag and creation time are carried over from the loaded user.
  EXPECT_EQ(copy->roleId, std::nullopt);
  EXPECT_TRUE(copy->hasPin);
  EXPECT_EQ(copy->createdAt, loaded.createdAt);
  EXPECT_EQ(copy->updatedAt, clock.nowUtc());
  EXPECT_EQ(bump(), bumpBefore + 1);

  // An empty phone equals a missing one.
  UserInput blank = cleared;
  blank.phone = QString();
  // The comparison base is now the overlay copy, whose phone is already missing, so the empty
  // string makes no second row.
  ASSERT_TRUE(actions().update(loaded.id, blank, *copy).isOk());
  EXPECT_EQ(outboxRows().size(), 1);

  // Without the loaded user every key goes, nulls included; the overlay has no base to show.
  ASSERT_TRUE(actions().update(QStringLiteral("usr_7"), inputOf("k@shop.bd", "Karim"), std::nullopt).isOk());
  EXPECT_EQ(lastPayload()["fields"].dump(),
            R"({"email":"k@shop.bd","name":"Karim","role":"cashier","phone":null,"branch_id":null,"pharmacist_grade":null,)"
            R"("pharmacist_reg_no":null})");
  EXPECT_FALSE(overlay().contains(QStringLiteral("usr_7")));
}

TEST_F(UsersActionsTest, RefusalsComeInOrderAndWriteNothing) {
  using Kind = UserActionErrorKind;
  // A success maps to an empty optional, so it fails the comparison instead of having its error
  // read.
  const auto refusal = [](const UserActionResult<QString> &result) {
    return result.isErr() ? std::optional<std::pair<Kind, QString>>({result.error().kind, result.error().message}) : std::nullopt;
  };
  const QString id = QStringLiteral("usr_9");
  // No workspace: the PIN and the reason are told first.
  EXPECT_EQ(refusal(actions().archive(id, QStringLiteral("  "), QString())),
            std::pair(Kind::missingPin, QStringLiteral("Manager PIN is required")));
  EXPECT_EQ(refusal(actions().suspend(id, QStringLiteral("1234"), QStringLiteral(" \t"))),
            std::pair(Kind::missingReason, QStringLiteral("Reason is required")));
  // Delete takes an optional reason, so a missing one is no ground for refusal; the empty PIN is.
  EXPECT_EQ(refusal(actions().deleteUser(id, QStringLiteral(""), std::nullopt)), std::pair(Kind::missingPin, QStringLiteral("Manager PIN is required")));
  EXPECT_EQ(refusal(actions().archive(id, QStringLiteral("1234"), QStringLiteral("left"))),
            std::pair(Kind::noWorkspace, QStringLiteral("No active workspace")));
  EXPECT_EQ(refusal(actions().invite(inputOf("a@shop.bd", "A"))), std::pair(Kind::noWorkspace, QStringLiteral("No active workspace")));
  EXPECT_EQ(refusal(actions().update(id, inputOf("a@shop.bd", "A"), std::nullopt)),
            std::pair(Kind::noWorkspace, QStringLiteral("No active workspace")));
  // A workspace but nobody signed in, or a signed-in user without an id.
  activate("shop");
  EXPECT_EQ(refusal(actions().suspend(id, QStringLiteral("1234"), QStringLiteral("late"))),
            std::pair(Kind::missingActor, QStringLiteral("Sign in required to perform this action")));
  // A signed-in user with an empty id counts as no actor, since the row would otherwise name
  // nobody.
  signIn("");
  EXPECT_EQ(refusal(actions().deleteUser(id, QStringLiteral("1234"), std::nullopt)).value().first, Kind::missingActor);
  // The refusals above must come before the insert and the bump, or a refused action would still
  // reach the outbox.
  EXPECT_TRUE(outboxRows().isEmpty());
  EXPECT_EQ(bump(), 0);
  EXPECT_EQ(UserActionError{Kind::missingActor}.typeName(), QStringLiteral("UserActionMissingActor"));
}

TEST_F(UsersActionsTest, AttestedRowsCarryTheActorsHashAndTheirOwnKeys) {
  signIn("usr_1");
  // The PIN is trimmed before it is hashed, so " 1234 " gives the hash of 1234. The reason goes
  // into the row with its spaces intact.
  ASSERT_TRUE(actions().archive(QStringLiteral("usr_9"), QStringLiteral(" 1234 "), QStringLiteral(" left the shop ")).isOk());
  ASSERT_TRUE(actions().suspend(QStringLiteral("usr_8"), QStringLiteral("1234"), QStringLiteral("late")).isOk());
  ASSERT_TRUE(actions().deleteUser(QStringLiteral("usr_7"), QStringLiteral("1234"), std::nullopt).isOk());
  signIn("usr_2");
  ASSERT_TRUE(actions().deleteUser(QStringLiteral("usr_6"), QStringLiteral("1234"), QStringLiteral("duplicate")).isOk());

  // The hash covers the actor's id, a colon and the PIN. The same 1234 therefore gives usr_1 and
  // usr_2 different hashes, and a row's hash belongs to the actor it names.
  const QString hash = sha256Hex(QStringLiteral("usr_1:1234"));
  const auto rows = outboxRows();
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0].first, QStringLiteral("user.archive"));
  EXPECT_EQ(rows[0].second, QStringLiteral(R"({"user_id":"usr_9","reason":" left the shop ","manager_pin_hash":"%1",)"
                                           R"("archived_at":"%2","archived_by":"usr_1"})")
                                .arg(hash, QString::fromLatin1(kNow)));
  EXPECT_EQ(rows[1].first, QStringLiteral("user.suspend"));
  EXPECT_EQ(rows[1].second, QStringLiteral(R"({"user_id":"usr_8","reason":"late","manager_pin_hash":"%1",)"
                                           R"("suspended_at":"%2","suspended_by":"usr_1"})")
                                .arg(hash, QString::fromLatin1(kNow)));
  EXPECT_EQ(rows[2].first, QStringLiteral("user.delete"));
  // A delete row has its own shape: no timestamp, the actor under manager_user_id, and a missing
  // reason written as null.
  EXPECT_EQ(rows[2].second,
            QStringLiteral(R"({"user_id":"usr_7","reason":null,"manager_pin_hash":"%1","manager_user_id":"usr_1"})").arg(hash));
  EXPECT_EQ(rows[3].second, QStringLiteral(R"({"user_id":"usr_6","reason":"duplicate","manager_pin_hash":"%1","manager_user_id":"usr_2"})")
                                .arg(sha256Hex(QStringLiteral("usr_2:1234"))));
  EXPECT_NE(sha256Hex(QStringLiteral("usr_2:1234")), hash);
  EXPECT_EQ(bump(), 4) << "a suspension of a user not in the overlay only bumps the lists";
  EXPECT_TRUE(overlay().isEmpty());
}

TEST_F(UsersActionsTest, SuspendArchiveAndDeleteChangeTheOverlayTheirOwnWay) {
  signIn();
  const QString a = actions().invite(inputOf("a@shop.bd", "A")).value();
  const QString b = actions().invite(inputOf("b@shop.bd", "B")).value();
  const QString c = actions().invite(inputOf("c@shop.bd", "C")).value();
  // Without this step the suspended user's updatedAt would equal the time of the invite, and the
  // last check could not show that suspending changed it.
  clock.advance(std::chrono::seconds(60));
  ASSERT_TRUE(actions().suspend(a, QStringLiteral("1234"), QStringLiteral("late")).isOk());
  ASSERT_TRUE(actions().archive(b, QStringLiteral("1234"), QStringLiteral("left")).isOk());
  ASSERT_TRUE(actions().deleteUser(c, QStringLiteral("1234"), std::nullopt).isOk());
  const UsersOverlay shown = overlay();
  // Archived and deleted users leave the overlay, while a suspended one stays with its new status.
  EXPECT_EQ(idsOf(shown.entries()), QStringList{a});
  EXPECT_EQ(shown.find(a)->status, UserStatus::suspended);
  EXPECT_EQ(shown.find(a)->updatedAt, clock.nowUtc());
}

TEST_F(UsersActionsTest, AFailingInsertIsReportedAndLeavesTheOverlayAlone) {
  signIn();
  // This invite must come before the trigger, which would refuse it. It gives the later writes a
  // real overlay entry to act on.
  ASSERT_TRUE(actions().invite(inputOf("a@shop.bd", "A")).isOk());
  const UsersOverlay before = overlay();
  const int bumpBefore = bump();
  // The trigger aborts inserts into the outbox with a recognisable text. A TEMP trigger belongs to
  // the connection that created it, so the actions have to write through this same connection for
  // it to fire.
  database->connection().execute(
      QStringLiteral("CREATE TEMP TRIGGER refuse_staff_rows BEFORE INSERT ON outbox BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
  // The update changes the name on purpose; an unchanged input would succeed without reaching the
  // insert.
  const std::function<UserActionResult<QString>()> writes[] = {
      [&] { return actions().invite(inputOf("b@shop.bd", "B")); },
      [&] { return actions().update(before.entries().front().id, inputOf("a@shop.bd", "A renamed"), before.entries().front()); },
      [&] { return actions().suspend(before.entries().front().id, QStringLiteral("1234"), QStringLiteral("late")); },
      [&] { return actions().archive(before.entries().front().id, QStringLiteral("1234"), QStringLiteral("left")); },
      [&] { return actions().deleteUser(before.entries().front().id, QStringLiteral("1234"), std::nullopt); },
  };
  for (const auto &write : writes) {
    const UserActionResult<QString> result = write();
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().kind, UserActionErrorKind::writeFailed);
    EXPECT_TRUE(result.error().message.startsWith(QStringLiteral("Outbox write failed: "))) << result.error().message.toStdString();
    EXPECT_TRUE(result.error().message.contains(QStringLiteral("disk is full")));
  }
  // The overlay and the counter may change only once the row is stored. Otherwise the lists would
  // show an edit that is not in the outbox.
  EXPECT_EQ(overlay(), before);
  EXPECT_EQ(bump(), bumpBefore);
}

TEST_F(UsersActionsTest, AResendIsMappedByWhatTheServerSaid) {
  signIn();
  const char *path = "/api/users/usr_9/invite/resend";
  // The details sit beside the error object at the top level of the body, and the key is left out
  // when there are none.
  const auto refusedWith = [](int status, const char *code, const Json &details) {
    Json body{{"ok", false}, {"error", {{"code", code}, {"message", std::string("server says ") + code}}}};
    if (!details.is_null()) body["details"] = details;
    return LoopbackHttpResponse::json(status, body);
  };
  // The error kind follows the server's code. A wait time is read from a number or from text, so
  // "90" gives 90, while -1 is dropped and the refusal still counts as rate limited. An unlisted
  // code such as not_found, or a plain text 500, becomes writeFailed.
  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    UserActionErrorKind kind;
    std::optional<qint64> retry;
  } cases[] = {
      {"inactive", refusedWith(400, "user_inactive", Json()), UserActionErrorKind::inviteUserInactive, std::nullopt},
      {"limited", refusedWith(429, "rate_limited", Json{{"retry_after_seconds", 3600}}), UserActionErrorKind::inviteRateLimited, 3600},
      {"limited text", refusedWith(429, "rate_limited", Json{{"retry_after_seconds", "90"}}), UserActionErrorKind::inviteRateLimited, 90},
      {"limited negative", refusedWith(429, "rate_limited", Json{{"retry_after_seconds", -1}}), UserActionErrorKind::inviteRateLimited,
       std::nullopt},
      {"accepted", refusedWith(409, "already_accepted", Json()), UserActionErrorKind::inviteAlreadyAccepted, std::nullopt},
      {"forbidden", refusedWith(403, "forbidden", Json()), UserActionErrorKind::inviteForbidden, std::nullopt},
      {"not found", refusedWith(404, "not_found", Json()), UserActionErrorKind::writeFailed, std::nullopt},
      {"server", LoopbackHttpResponse::text(500, "Internal error"), UserActionErrorKind::writeFailed, std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.enqueue(QStringLiteral("POST"), QString::fromLatin1(path), c.answer);
    const UserActionResult<InviteResendResult> result = run(actions().resendInvite(QStringLiteral("usr_9")));
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().kind, c.kind);
    EXPECT_EQ(result.error().retryAfterSeconds, c.retry);
    EXPECT_FALSE(result.error().message.isEmpty());
  }
  EXPECT_EQ(requestsTo("POST", path).size(), std::size(cases)) << "a refusal is not sent again";
  // A refused resend changes nothing shown, so the lists are not bumped.
  EXPECT_EQ(bump(), 0);
}

TEST_F(UsersActionsTest, AResendNeverAnsweredTimesOutAfterOneRequest) {
  signIn();
  server.route(QStringLiteral("POST"), QStringLiteral("/api/users/usr_9/invite/resend"), LoopbackHttpResponse::stalled());
  // The result is shared between the test and the coroutine, so it stays valid whichever of them
  // ends first.
  auto outcome = std::make_shared<std::optional<UserActionResult<InviteResendResult>>>();
  // The lambda captures nothing and takes its inputs as parameters. Those live in the coroutine
  // frame, whereas captures would be gone once this temporary lambda is destroyed and the task is
  // still suspended.
  QCoro::Task<void> running = [](UsersActionsController &controller, auto out) -> QCoro::Task<void> {
    out->emplace(co_await controller.resendInvite(QStringLiteral("usr_9")));
  }(actions(), outcome);
  // The request must be on its way before the timers move, so that the advance acts on a timeout
  // that is already running.
  ASSERT_TRUE(server.waitForRequests(1));
  timers.advance(std::chrono::seconds(9));
  ASSERT_TRUE(test::processEventsUntil([&] { return outcome->has_value(); }));
  // Gives a repeated request up to 50 ms to appear. The wait is expected to run out, so its result
  // is ignored.
  test::processEventsUntil([&] { return server.requestCount() > 1; }, 50);
  EXPECT_EQ(server.requestCount(), 1);
  ASSERT_TRUE((*outcome)->isErr());
  EXPECT_EQ((*outcome)->error().typeName(), QStringLiteral("UserActionInviteTimeout"));
}

TEST_F(UsersActionsTest, AResendShowsTheNewInviteAndReloadsTheProfile) {
  signIn();
  const QString invited = actions().invite(inputOf("a@shop.bd", "A")).value();
  const QString path = QStringLiteral("/api/users/%1/invite/resend").arg(invited);
  // The first answer has an email status but no resend count, and the second has a count but no
  // status. Together they show which values come from the server and which are worked out or kept.
  server.enqueue(QStringLiteral("POST"), path,
                 okData(Json{{"setup_url", "https://shop.example/setup?t=1"}, {"invite_email_status", "sent"}, {"limit", 5}}));
  server.enqueue(QStringLiteral("POST"), path, okData(Json{{"invite_resend_count", 7}}));
  // Moves the clock off the time of the invite, so that lastSentAt can be seen to come from the
  // resend.
  clock.advance(std::chrono::seconds(30));
  const UserActionResult<InviteResendResult> sent = run(actions().resendInvite(invited));
  ASSERT_TRUE(sent.isOk());
  EXPECT_EQ(sent.value().setupUrl, QStringLiteral("https://shop.example/setup?t=1"));
  std::optional<InviteState> invite = overlay().find(invited)->invite;
  ASSERT_TRUE(invite.has_value());
  EXPECT_EQ(invite->status, InviteStatus::pending);
  EXPECT_EQ(invite->resendCount, 1) << "none before, none in the answer: one more";
  EXPECT_EQ(invite->emailStatus, InviteEmailStatus::sent);
  EXPECT_EQ(invite->lastSentAt, clock.nowUtc());
  ASSERT_TRUE(run(actions().resendInvite(invited)).isOk());
  EXPECT_EQ(overlay().find(invited)->invite->resendCount, 7) << "the server's count";
  EXPECT_EQ(overlay().find(invited)->invite->emailStatus, InviteEmailStatus::sent) << "kept";
  // One bump from the invite and one from each of the two resends.
  EXPECT_EQ(bump(), 3);

  // A server user the overlay does not hold: no overlay change, but the open profile reads again.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/users/usr_9"), okData(Json{{"user", staffJson("usr_9", "Karim", "k@shop.bd")}}));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/users/usr_9/invite/resend"), okData(Json::object()));
  // The profile is held open here, because the test expects a resend to make a live profile load
  // again.
  auto held = container->listen(userDetailProvider(QStringLiteral("usr_9")), [](const auto &, const auto &) {});
  EXPECT_EQ(run(container->future(userDetailProvider(QStringLiteral("usr_9")))).user.name, QStringLiteral("Karim"));
  // Fixes the starting point at one read, so the second read further down must come from the
  // resend.
  ASSERT_EQ(requestsTo("GET", "/api/users/usr_9").size(), 1);
  ASSERT_TRUE(run(actions().resendInvite(QStringLiteral("usr_9"))).isOk());
  EXPECT_TRUE(test::processEventsUntil([&] { return requestsTo("GET", "/api/users/usr_9").size() == 2; }));
  EXPECT_EQ(bump(), 3);
  EXPECT_FALSE(overlay().contains(QStringLiteral("usr_9")));
}

TEST_F(UsersActionsTest, APinResetGivesTheServersPinAndNeedsAConnection) {
  // A workspace without a sign-in is not enough: both calls are refused before a request is sent.
  activate("shop");
  EXPECT_EQ(run(actions().resendInvite(QStringLiteral("usr_9"))).error().message, QStringLiteral("Resending an invite requires a connection"));
  EXPECT_EQ(run(actions().resetPin(QStringLiteral("usr_9"))).error().message, QStringLiteral("Resetting a PIN requires a connection"));
  EXPECT_EQ(server.requestCount(), 0);

  signIn();
  // The three answers are used in the order they are queued: a PIN, a success without one, and a
  // refusal.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/users/usr_9/pin/reset"), okData(Json{{"pin", "4821"}}));
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/users/usr_9/pin/reset"), okData(Json{{"ok_but", "no pin"}}));
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/users/usr_9/pin/reset"), errorCode(403, "forbidden", "Owners only"));
  EXPECT_EQ(run(actions().resetPin(QStringLiteral("usr_9"))).value(), QStringLiteral("4821"));
  const UserActionResult<QString> missing = run(actions().resetPin(QStringLiteral("usr_9")));
  // A successful answer that lacks the pin key is turned into an error, so the caller is not
  // handed an empty PIN.
  EXPECT_EQ(missing.error(), (UserActionError{UserActionErrorKind::writeFailed, QStringLiteral("PIN missing from response")}));
  const UserActionResult<QString> refused = run(actions().resetPin(QStringLiteral("usr_9")));
  // A forbidden PIN reset stays a general writeFailed with the server's text, unlike a forbidden
  // resend, which has its own kind.
  EXPECT_EQ(refused.error().kind, UserActionErrorKind::writeFailed);
  EXPECT_EQ(refused.error().message, QStringLiteral("Owners only"));
  EXPECT_TRUE(overlay().isEmpty());
}

}  // namespace
}  // namespace tavro::auth_flow_test
