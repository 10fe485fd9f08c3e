// A customer's statement sent through the state against a loopback server: nothing goes out signed out, an
// SMS the server only logged is told apart, a sent e-mail lowers the hourly budget the page shows, and an
// e-mail refused for the limit reads the budget again.
#include "tavrolinde_mobile/src/state/client_providers.h"
#include "tavrolinde_mobile/src/state/customer_statement_send.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

class CustomerStatementSendTest : public AuthFlowTest {
 protected:
  // Puts a workspace and a user with the owner role in place; the other test leaves this out to
  // stay signed out.
  void signInOwner() {
    activate("shop");
    AuthUser owner;
    owner.id = QStringLiteral("usr_1");
    owner.email = QStringLiteral("owner@example.com");
    owner.role = QStringLiteral("owner");
    // Dereferences the active workspace, so activate() has to run first.
    auth().setAuthState(Authenticated{*workspaces().active(), owner});
  }
  // Lets a test compare the count before and after a step, so it need not know how many reads came
  // earlier.
  int quotaReads() const { return int(requestsTo("GET", "/api/email-quota").size()); }
};

TEST_F(CustomerStatementSendTest, SignedOutNothingIsSent) {
  EXPECT_FALSE(container->read(customerStatementSendableProvider));
  // The send has no optional around its Result, so being signed out comes back as an unauthorized
  // error made without a request. The link, further down, gives nullopt for the same state.
  const Result<bool, AuthApiError> sent =
      run(sendCustomerStatement(*container, QStringLiteral("cus_1"), QStringLiteral("sms"), std::nullopt, std::nullopt));
  ASSERT_TRUE(sent.isErr());
  EXPECT_TRUE(sent.error().isUnauthorized());
  EXPECT_EQ(run(customerStatementLink(*container, QStringLiteral("cus_1"))), std::nullopt);
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(CustomerStatementSendTest, AnEmailLowersTheBudgetAndARefusalForTheLimitReadsItAgain) {
  // The routes stand before the sign-in, so a request that follows from it finds its answer.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/email-quota"), okData(parsed(R"({"enabled":true,"limit":20,"remaining":3})")));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/customers/cus_1/send-statement"), okData(parsed(R"({"log_only":true})")));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/cus_1/statement-link"),
               okData(parsed(R"({"url":"https://shop.example/k/cus_1"})")));
  signInOwner();
  EXPECT_TRUE(container->read(customerStatementSendableProvider));
  // The subscription keeps the quota provider in use for the whole test. Its value is an optional
  // that is empty at first, so events are processed until the server's 3 has arrived.
  auto keep = container->listen(emailQuotaProvider, [](const auto &...) {});
  ASSERT_TRUE(test::processEventsUntil([&] { return container->read(emailQuotaProvider).has_value(); }));
  EXPECT_EQ(container->read(emailQuotaProvider)->remaining, 3);

  const Result<bool, AuthApiError> sms =
      run(sendCustomerStatement(*container, QStringLiteral("cus_1"), QStringLiteral("sms"), std::nullopt, qint64(50000)));
  ASSERT_TRUE(sms.isOk()) << sms.error().message().toStdString();
  // The value of a successful send is the server's log_only flag: true means that the message was
  // logged and not delivered, so success alone does not say that the customer got it.
  EXPECT_TRUE(sms.value()) << "no SMS gateway: only logged";
  EXPECT_EQ(container->read(emailQuotaProvider)->remaining, 3) << "an SMS is no e-mail";
  // The whole body is compared, so an argument passed as nullopt must be left out and not sent as
  // null: no email key here, no paid_minor in the e-mail below.
  EXPECT_EQ(requestsTo("POST", "/api/customers/cus_1/send-statement").last().bodyJson(), parsed(R"({"channel":"sms","paid_minor":50000})"));

  server.route(QStringLiteral("POST"), QStringLiteral("/api/customers/cus_1/send-statement"), okData(parsed(R"({"log_only":false})")));
  const Result<bool, AuthApiError> mail = run(sendCustomerStatement(*container, QStringLiteral("cus_1"), QStringLiteral("email"),
                                                                    QStringLiteral("rahim@example.com"), std::nullopt));
  ASSERT_TRUE(mail.isOk());
  EXPECT_FALSE(mail.value());
  // The quota route still answers 3, so 2 can only come from counting the sent e-mail off on the
  // device: 3 - 1 = 2.
  EXPECT_EQ(container->read(emailQuotaProvider)->remaining, 2);
  EXPECT_EQ(requestsTo("POST", "/api/customers/cus_1/send-statement").last().bodyJson(),
            parsed(R"({"channel":"email","email":"rahim@example.com"})"));

  // Another device used up the hour: the refusal reads the budget again, so the page shows none left.
  const int readsBefore = quotaReads();
  // Changed before the send, because the refusal itself sets off the new quota read, which must
  // find 0 and not the old 3.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/email-quota"), okData(parsed(R"({"enabled":true,"limit":20,"remaining":0})")));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/customers/cus_1/send-statement"),
               errorCode(429, "rate_limited", "Hourly e-mail limit reached"));
  const Result<bool, AuthApiError> refused =
      run(sendCustomerStatement(*container, QStringLiteral("cus_1"), QStringLiteral("email"), std::nullopt, std::nullopt));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().code(), std::optional<QString>(QStringLiteral("rate_limited")));
  // The budget stood at 2 after the first e-mail. This is checked before the wait for the new
  // read, as the page should not go on offering e-mails meanwhile.
  EXPECT_EQ(container->read(emailQuotaProvider)->remaining, 0) << "none left at once, as the server said";
  // The new read is not part of what run() waited for, so events are processed until exactly one
  // more quota request has reached the server.
  ASSERT_TRUE(test::processEventsUntil([&] { return quotaReads() == readsBefore + 1; }));
  EXPECT_EQ(container->read(emailQuotaProvider)->remaining, 0);

  EXPECT_EQ(run(customerStatementLink(*container, QStringLiteral("cus_1"))), std::optional<QString>(QStringLiteral("https://shop.example/k/cus_1")));
}

}  // namespace
}  // namespace tavro::auth_flow_test
