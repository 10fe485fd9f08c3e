// The users client against a loopback server: reading accounts and their invitations, the list's query and
// its errors (never the sample users while signed in), resends with their refusals and time-out, and the
// PIN reset's answer.
#include "tavrolinde_mobile/src/net/users_client.h"

#include "tavrolinde_mobile/src/net/users_mock.h"
#include "tests/tavrolinde_mobile/net/timed_api_fixture.h"

#include <QDate>
#include <QTime>

namespace tavro::test::api_client_support {
namespace {

// Adds nothing to its base and only gives these tests a suite name of their own.
class UsersClientTest : public TimedApiClientFixture {};

// Takes milliseconds, so a time the server gives in seconds shows up here multiplied by 1000.
QDateTime utc(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); }

TEST_F(UsersClientTest, AUserReadsItsDefaultsAndTimes) {
  // Absent times become the epoch and not a null or the present moment. A role id of blanks counts
  // as none, the unknown status "gone" reads as active, a missing role as viewer, and without a
  // single invite key there is no invite.
  const User bare = User::fromJson(Json::object({{"id", "u1"}, {"role_id", "  "}, {"status", "gone"}}));
  EXPECT_EQ(bare.createdAt, utc(0));
  EXPECT_EQ(bare.updatedAt, utc(0));
  EXPECT_EQ(bare.invite, std::nullopt);
  EXPECT_EQ(bare.roleId, std::nullopt);
  EXPECT_EQ(bare.status, UserStatus::active);
  EXPECT_EQ(bare.role, UserRole::viewer);

  // Seconds and milliseconds are told apart by size: 1760000000 is scaled to 1760000000000, while
  // 1760000000123 is kept with its last three digits. The text time at +06:00 moves from 10:00 to
  // 04:00 UTC, and a deleted_at of true is no time, so the user does not count as deleted.
  const User full = User::fromJson(Json::object({{"created_at", 1760000000}, {"updated_at", 1760000000123LL},
                                                 {"last_login_at", "2026-05-01T10:00:00+06:00"}, {"role", "supervisor"},
                                                 {"status", "archived"}, {"role_id", " r2 "}, {"deleted_at", true}}));
  EXPECT_EQ(full.createdAt, utc(1760000000000LL));
  EXPECT_EQ(full.updatedAt, utc(1760000000123LL));
  EXPECT_EQ(full.lastLoginAt, QDateTime(QDate(2026, 5, 1), QTime(4, 0), Qt::UTC));
  EXPECT_EQ(full.deletedAt, std::nullopt);
  EXPECT_EQ(full.role, UserRole::supervisor);
  EXPECT_EQ(full.status, UserStatus::archived);
  EXPECT_EQ(full.roleId, QStringLiteral("r2"));
  // The text form carries the type name before the value, so changing either changes these
  // strings.
  EXPECT_EQ(toString(full.role), QStringLiteral("UserRole.supervisor"));
  EXPECT_EQ(toString(UserStatus::suspended), QStringLiteral("UserStatus.suspended"));
  EXPECT_EQ(toString(PharmacistGrade::a), QStringLiteral("PharmacistGrade.a"));
  EXPECT_EQ(toString(InviteEmailStatus::notSent), QStringLiteral("InviteEmailStatus.notSent"));
}

TEST_F(UsersClientTest, AnInviteExistsWithAnyOfItsKeys) {
  // The presence of the key is what counts. A resend count of 0 is enough to make an invite, and
  // its status then stays unset.
  const User countOnly = User::fromJson(Json::object({{"id", "u1"}, {"invite_resend_count", 0}}));
  ASSERT_TRUE(countOnly.invite.has_value());
  EXPECT_EQ(countOnly.invite->status, std::nullopt);
  EXPECT_EQ(countOnly.invite->resendCount, 0);

  // Text is trimmed, a count of 2.7 is cut to 2, and "true" in quotes does not switch tracking on.
  const User invited = User::fromJson(Json::object({{"invite_status", "pending"}, {"invite_email_status", "not_sent"},
                                                    {"invite_email_reason", "  mailbox full "}, {"invite_resend_count", 2.7},
                                                    {"invite_delivery_tracking", "true"}}));
  ASSERT_TRUE(invited.invite.has_value());
  EXPECT_EQ(invited.invite->status, InviteStatus::pending);
  EXPECT_EQ(invited.invite->emailStatus, InviteEmailStatus::notSent);
  EXPECT_EQ(invited.invite->emailReason, QStringLiteral("mailbox full"));
  EXPECT_EQ(invited.invite->resendCount, 2);
  EXPECT_FALSE(invited.invite->deliveryTracking) << "only the boolean true";
  // The invite is still pending although its email was not sent, so somebody has to act on it.
  EXPECT_TRUE(invited.invite->needsOwnerAction());
}

TEST_F(UsersClientTest, InviteTimesTakeSecondsMillisecondsDigitsAndIsoText) {
  // Ten digits are read as seconds and thirteen as milliseconds, as a number or as text, so the
  // first five rows all give one moment. The fraction in 1760000000.9 is dropped. Zero, negatives,
  // empty or unreadable text and other types give no time.
  struct Case {
    Json value;
    std::optional<QDateTime> time;
  } cases[] = {
      {1760000000, utc(1760000000000LL)},
      {1760000000000LL, utc(1760000000000LL)},
      {"1760000000", utc(1760000000000LL)},
      {"1760000000000", utc(1760000000000LL)},
      {1760000000.9, utc(1760000000000LL)},
      {"2026-01-10T10:00:00+06:00", QDateTime(QDate(2026, 1, 10), QTime(4, 0), Qt::UTC)},
      {0, std::nullopt},
      {-5, std::nullopt},
      {"", std::nullopt},
      {"soon", std::nullopt},
      {Json::array(), std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(parseInviteEpoch(&c.value), c.time);
    // Sends the same value through the whole user, so the field and the bare parser cannot drift
    // apart.
    const User user = User::fromJson(Json::object({{"invite_expires_at", c.value}}));
    // The invite may be dereferenced unchecked, because the key is there in each row, even where
    // its value gives no time.
    EXPECT_EQ(user.invite->expiresAt, c.time);
  }
}

TEST_F(UsersClientTest, APendingInviteExpiresAtItsExpiryAndAResendRenewsIt) {
  const QDateTime now = utc(1760000000000LL);
  InviteState invite;
  invite.status = InviteStatus::pending;
  // Set to the very moment that is asked about, to pin the edge: at the expiry the invite is
  // expired, one millisecond earlier it is still pending.
  invite.expiresAt = now;
  invite.resendCount = 1;
  invite.emailReason = QStringLiteral("bounced");
  EXPECT_EQ(invite.effectiveStatus(now), InviteStatus::expired);
  EXPECT_EQ(invite.effectiveStatus(now.addMSecs(-1)), InviteStatus::pending);
  // An expired invite is still outstanding, since nobody has accepted it and it can be sent again.
  EXPECT_TRUE(invite.isOutstanding(now));
  // The rest is not stopped at zero: ten seconds past the expiry gives -10000 milliseconds.
  EXPECT_EQ(invite.remaining(now.addSecs(10)), std::chrono::milliseconds(-10000));
  InviteState noExpiry;
  noExpiry.status = InviteStatus::pending;
  // Without an expiry there is nothing to compare with, so the invite stays pending and has no
  // remaining time.
  EXPECT_EQ(noExpiry.effectiveStatus(now), InviteStatus::pending);
  EXPECT_EQ(noExpiry.remaining(now), std::nullopt);

  // An empty result means the server told nothing new. The old expiry stays, the count goes from 1
  // to 2 by itself, the old email reason is cleared and the given moment becomes the last sending.
  const InviteState renewed = invite.afterResend(InviteResendResult{}, now);
  EXPECT_EQ(renewed.status, InviteStatus::pending);
  EXPECT_EQ(renewed.expiresAt, now);
  EXPECT_EQ(renewed.resendCount, 2);
  EXPECT_EQ(renewed.emailReason, std::nullopt);
  EXPECT_EQ(renewed.lastSentAt, now);
  // The hash has to take in fields that a resend changes, or the two states would hash alike.
  EXPECT_NE(qHash(renewed), qHash(invite));
  InviteResendResult result;
  result.resendCount = 5;
  result.setupExpiresAt = now.addDays(7);
  // What the server says wins over the local guess: 5 and not 1 + 1. The original invite is used
  // again here, because afterResend() returns a new state and leaves its own untouched.
  EXPECT_EQ(invite.afterResend(result, now).resendCount, 5);
  EXPECT_EQ(invite.afterResend(result, now).expiresAt, now.addDays(7));
}

TEST_F(UsersClientTest, TheListAsksForItsFiltersAndNeverAnswersWithSamplesWhileSignedIn) {
  // The bare 3 among the items is skipped and does not spoil the page, so one user is left.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/users"),
                 okData(Json::object({{"items", Json::array({Json::object({{"id", "u1"}}), 3})}, {"has_more", true}})));
  UsersClient client(makeClient());
  const Result<UsersPage, UsersError> page = run(client.listUsers(100, UserStatus::suspended, UserRole::cashier));
  ASSERT_TRUE(page.isOk());
  EXPECT_EQ(page.value().users.size(), 1);
  EXPECT_FALSE(page.value().isMock);
  // The page number is sent though the caller gave none, and both filters travel under their
  // server names in this order.
  EXPECT_EQ(server.request(0).rawQuery, QByteArray("page=1&limit=100&status=suspended&role=cashier"));

  // The queued page is used up by now, so the next list call meets the broken connection.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/users"), LoopbackHttpResponse::connectionReset());
  const Result<UsersPage, UsersError> offline = run(client.listUsers(100));
  ASSERT_TRUE(offline.isErr());
  // A failed connection is reported as a server error with a message, and not hidden behind the
  // sample page.
  EXPECT_EQ(offline.error().typeName(), QStringLiteral("UsersServerError"));
  EXPECT_FALSE(offline.error().message.isEmpty());

  // The role comes first and the status second, the reverse of listUsers(). The sample pages are
  // asked for directly here, as the client does not hand them out in this test.
  const UsersPage suspended = mockUsersPage(std::nullopt, UserStatus::suspended);
  EXPECT_TRUE(suspended.isMock);
  // Fatal, because the first user is read right after it.
  ASSERT_EQ(suspended.users.size(), 1);
  EXPECT_EQ(suspended.users[0].id, QStringLiteral("usr_mock_cash"));
  EXPECT_EQ(mockUsersPage(UserRole::pharmacist, UserStatus::active).users.size(), 1);
  EXPECT_EQ(mockUsers().size(), 3);
}

TEST_F(UsersClientTest, ListErrorsMapByClassAndCode) {
  // Each row pairs a status and code with the class expected for it. The names are compared as
  // text, so renaming a class breaks these rows.
  struct Case {
    LoopbackHttpResponse response;
    const char *type;
  } cases[] = {{errorCode(401, "session_expired", "Signed out"), "UsersUnauthorizedError"},
               {errorCode(403, "forbidden", "Owners only"), "UsersForbiddenError"},
               {errorCode(422, "bad_limit", "Too many"), "UsersValidationError"},
               {errorCode(500, "boom", "Down"), "UsersServerError"}};
  UsersClient client(makeClient());
  for (const Case &c : cases) {
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/users"), c.response);
    const Result<UsersPage, UsersError> result = run(client.listUsers(20));
    ASSERT_TRUE(result.isErr()) << c.type;
    EXPECT_EQ(result.error().typeName(), QLatin1String(c.type));
  }
}

TEST_F(UsersClientTest, ResendRefusalsHaveTheirOwnClasses) {
  // Takes the wait as JSON, so that rows can send it as a number or as text inside an otherwise
  // equal 429 answer.
  const auto limited = [](Json retry) {
    return LoopbackHttpResponse::json(
        429, Json::object({{"ok", false}, {"error", Json::object({{"code", "rate_limited"}, {"message", "Wait"}})},
                           {"details", Json::object({{"retry_after_seconds", std::move(retry)}})}}));
  };
  // The wait is rounded, so 29.6 becomes 30, and " 15 " is trimmed to 15. Zero, a negative or
  // "soon" leaves the wait unset but keeps the rate-limit class. The two 409 rows share a status
  // and are told apart by their code alone.
  struct Case {
    LoopbackHttpResponse response;
    const char *type;
    std::optional<qint64> retry;
  } cases[] = {{limited(29.6), "UsersInviteRateLimitedError", 30},     {limited(" 15 "), "UsersInviteRateLimitedError", 15},
               {limited("0"), "UsersInviteRateLimitedError", std::nullopt}, {limited("soon"), "UsersInviteRateLimitedError", std::nullopt},
               {limited(-3), "UsersInviteRateLimitedError", std::nullopt},
               {errorCode(409, "already_accepted", "Done"), "UsersInviteAlreadyAcceptedError", std::nullopt},
               {errorCode(409, "user_inactive", "Suspended"), "UsersInviteUserInactiveError", std::nullopt},
               {errorCode(404, "not_found", "Gone"), "UsersNotFoundError", std::nullopt}};
  UsersClient client(makeClient());
  for (const Case &c : cases) {
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/users/u1/invite/resend"), c.response);
    const Result<InviteResendResult, UsersError> result = run(client.resendInvite(QStringLiteral("u1")));
    ASSERT_TRUE(result.isErr()) << c.type;
    EXPECT_EQ(result.error().typeName(), QLatin1String(c.type));
    // Checked for the other classes as well, which must not carry a wait.
    EXPECT_EQ(result.error().retryAfterSeconds, c.retry);
  }
}

TEST_F(UsersClientTest, AResendReadsItsAnswerAndIsSentOnce) {
  // The fields sit in a further data object within the answer, and the reader has to look inside
  // it. The spaces around the link must go before its host is read, and a token of blanks counts
  // as none.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/users/u1/invite/resend"),
                 okData(Json::object({{"data", Json::object({{"setup_url", " https://app.example.com/setup?t=1 "},
                                                              {"setup_token", "  "},
                                                              {"invite_resend_count", 3},
                                                              {"invite_delivery_tracking", false},
                                                              {"remaining", 2}})}})));
  UsersClient client(makeClient());
  const Result<InviteResendResult, UsersError> sent = run(client.resendInvite(QStringLiteral("u1")));
  ASSERT_TRUE(sent.isOk());
  EXPECT_EQ(sent.value().setupHost(), QStringLiteral("app.example.com"));
  EXPECT_EQ(sent.value().setupToken, std::nullopt);
  EXPECT_EQ(sent.value().resendCount, 3);
  EXPECT_EQ(sent.value().remaining, 2);
  // The answer names remaining but no limit, and the missing one stays unset and is not worked out
  // from the others.
  EXPECT_EQ(sent.value().limit, std::nullopt);
  EXPECT_EQ(sent.value().deliveryTracking, false);
  // An empty JSON object is sent, unlike the PIN reset below, which sends no body.
  EXPECT_EQ(server.request(0).bodyJson(), Json::object());

  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/users/u1/invite/resend"), LoopbackHttpResponse::connectionReset());
  const Result<InviteResendResult, UsersError> dropped = run(client.resendInvite(QStringLiteral("u1")));
  ASSERT_TRUE(dropped.isErr());
  // One request for the success and one for the dropped call. The server may have acted before the
  // connection broke, so a repeat could send a second invitation.
  EXPECT_EQ(server.requestCount(), 2) << "a dropped answer is not sent again";
}

TEST_F(UsersClientTest, AResendNeverAnsweredTimesOutAfterOneRequest) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/users/u1/invite/resend"), LoopbackHttpResponse::stalled());
  const auto result = runPastTimeouts(UsersClient(makeClient()).resendInvite(QStringLiteral("u1")), 1);
  // An empty result would mean that the call did not end, so it is tested before isErr() is asked.
  ASSERT_TRUE(result && result->isErr());
  // A timeout of a resend has a class of its own, apart from the plain server error that a broken
  // connection gives the list.
  EXPECT_EQ(result->error().typeName(), QStringLiteral("UsersInviteTimeoutError"));
}

TEST_F(UsersClientTest, APinResetNeedsThePinInItsAnswer) {
  // Only non-empty text directly under pin will do. The number 4821 is refused, as a number could
  // not keep a leading zero, and a pin inside user is not looked for. A row without an expected
  // pin expects an error.
  struct Case {
    Json data;
    std::optional<const char *> pin;
  } cases[] = {{Json::object({{"pin", "4821"}}), "4821"},
               {Json::object({{"pin", ""}}), std::nullopt},
               {Json::object({{"pin", 4821}}), std::nullopt},
               {Json::object({{"user", Json::object({{"pin", "1111"}})}}), std::nullopt}};
  UsersClient client(makeClient());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data.dump());
    // The slash in the id u/1 must arrive as %2F to stay within one path segment.
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/users/u%2F1/pin/reset"), okData(c.data));
    const Result<QString, UsersError> result = run(client.resetPin(QStringLiteral("u/1")));
    if (c.pin) {
      ASSERT_TRUE(result.isOk());
      EXPECT_EQ(result.value(), QLatin1String(*c.pin));
    } else {
      ASSERT_TRUE(result.isErr());
      // The whole error is compared: the answer was a success by status, yet it ends as a server
      // error with this message and no wait.
      EXPECT_EQ(result.error(), (UsersError{UsersErrorKind::server, QStringLiteral("PIN missing from response"), {}}));
    }
  }
  EXPECT_TRUE(server.request(0).body.isEmpty());
}

TEST_F(UsersClientTest, OverrideManagersComeFromTheirListWhereverTheAnswerPutsIt) {
  // The bare "x" is no object and is passed over, so both answers yield just one manager.
  const Json managers = Json::array({Json::object({{"id", "m1"}, {"name", "Rina"}, {"role", "owner"}}), "x"});
  // The same list comes once directly and once under a further data key, and the loop below takes
  // one answer per turn.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/users/override-managers"),
                 {okData(Json::object({{"managers", managers}})), okData(Json::object({{"data", Json::object({{"managers", managers}})}}))});
  UsersClient client(makeClient());
  for (int i = 0; i < 2; ++i) {
    const Result<QList<OverrideManager>, UsersError> list = run(client.listOverrideManagers());
    ASSERT_TRUE(list.isOk());
    EXPECT_EQ(list.value(), (QList<OverrideManager>{{QStringLiteral("m1"), QStringLiteral("Rina"), QStringLiteral("owner")}}));
  }
}

}  // namespace
}  // namespace tavro::test::api_client_support
