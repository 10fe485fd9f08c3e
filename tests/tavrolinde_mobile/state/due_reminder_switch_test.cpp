// The automatic due reminders' switch as the state changes it against a loopback server: nothing is sent
// signed out, and the answer is what the server kept, not what was asked.
#include "tavrolinde_mobile/src/state/due_reminder_switch.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

using DueReminderSwitchTest = AuthFlowTest;

TEST_F(DueReminderSwitchTest, SignedOutNothingIsSent) {
  EXPECT_FALSE(canSaveDueReminderSwitch(*container));
  const Result<bool, AuthApiError> saved = run(saveDueReminderSwitch(*container, true));
  ASSERT_TRUE(saved.isErr());
  EXPECT_TRUE(saved.error().isUnauthorized());
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DueReminderSwitchTest, TheServersSwitchIsTheAnswerAndARefusalIsPassedOn) {
  activate("shop");
  ASSERT_TRUE(canSaveDueReminderSwitch(*container));
  // The shop's plan has no SMS left: the server keeps the reminders off whatever is asked.
  server.route(QStringLiteral("PUT"), QStringLiteral("/api/customers/reminder-settings"),
               okData(parsed(R"({"auto_reminders_enabled": false})")));
  const Result<bool, AuthApiError> kept = run(saveDueReminderSwitch(*container, true));
  ASSERT_TRUE(kept.isOk());
  EXPECT_FALSE(kept.value());
  EXPECT_EQ(requestsTo("PUT", "/api/customers/reminder-settings").last().bodyJson(), parsed(R"({"auto_reminders_enabled": true})"));

  server.route(QStringLiteral("PUT"), QStringLiteral("/api/customers/reminder-settings"), errorCode(403, "forbidden", "Owners only"));
  const Result<bool, AuthApiError> refused = run(saveDueReminderSwitch(*container, false));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().code(), std::optional<QString>(QStringLiteral("forbidden")));
}

}  // namespace
}  // namespace tavro::auth_flow_test
