// A sale's invoice link and e-mailed receipt as the state asks for them against a loopback server: nothing is
// sent without a workspace; signed in, the link (with the server's number) is read, a later reader asks over
// the client of the moment, and a receipt goes to the address typed with a refusal passed on as it came.
#include "tavrolinde_mobile/src/state/sale_share.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

using SaleShareStateTest = AuthFlowTest;

TEST_F(SaleShareStateTest, WithoutAWorkspaceNothingIsSent) {
  EXPECT_FALSE(canShareSaleDocuments(*container));
  EXPECT_EQ(run(saleInvoiceLink(*container, QStringLiteral("s1"))), std::nullopt);
  EXPECT_FALSE(static_cast<bool>(saleInvoiceLinkReader(*container, QStringLiteral("s1"))));
  EXPECT_EQ(run(saleInvoiceLinkAndNo(*container, QStringLiteral("s1"))), SaleShareLink{});
  EXPECT_FALSE(run(emailSaleReceipt(*container, QStringLiteral("s1"), QStringLiteral("a@b.co"))).has_value());
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(SaleShareStateTest, TheLinkIsReadAndTheReceiptIsEmailedByTheServerId) {
  activate("shop");
  ASSERT_TRUE(canShareSaleDocuments(*container));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/sales/s2/share-link"),
               okData(parsed(R"({"sale_no": "S-0042", "url": "https://r.example.com/x"})")));
  EXPECT_EQ(run(saleInvoiceLinkAndNo(*container, QStringLiteral("s2"))),
            (SaleShareLink{QStringLiteral("S-0042"), QStringLiteral("https://r.example.com/x")}));
  EXPECT_EQ(run(saleInvoiceLink(*container, QStringLiteral("s2"))), std::optional<QString>(QStringLiteral("https://r.example.com/x")));
  const std::function<QCoro::Task<std::optional<QString>>()> reader = saleInvoiceLinkReader(*container, QStringLiteral("s2"));
  ASSERT_TRUE(static_cast<bool>(reader));
  EXPECT_EQ(run(reader()), std::optional<QString>(QStringLiteral("https://r.example.com/x")));
  EXPECT_EQ(requestsTo("GET", "/api/sales/s2/share-link").size(), 3);

  server.route(QStringLiteral("POST"), QStringLiteral("/api/sales/s2/email-receipt"), okData(Json::object()));
  const auto sent = run(emailSaleReceipt(*container, QStringLiteral("s2"), QStringLiteral("rahim@example.com")));
  ASSERT_TRUE(sent && sent->isOk());
  EXPECT_EQ(requestsTo("POST", "/api/sales/s2/email-receipt").last().bodyJson(), (Json{{"email", "rahim@example.com"}}));

  server.route(QStringLiteral("POST"), QStringLiteral("/api/sales/s3/email-receipt"),
               errorCode(422, "rate_limited", "Too many e-mails"));
  const auto refused = run(emailSaleReceipt(*container, QStringLiteral("s3"), QStringLiteral("rahim@example.com")));
  ASSERT_TRUE(refused && refused->isErr());
  EXPECT_EQ(refused->error().code(), QStringLiteral("rate_limited"));
}

}  // namespace
}  // namespace tavro::auth_flow_test
