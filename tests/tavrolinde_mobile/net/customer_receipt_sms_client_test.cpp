// The customer receipt message setting: exact wire texts only, the default standing in for no choice.
#include "tavrolinde_mobile/src/net/customer_receipt_sms_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

// Checks the receipt setting twice over: the reader alone on parsed JSON, then the client and its
// provider through the loopback server. Reading and saving share this path, so the answers below
// are told apart by method alone.
const QString kReceipt = QStringLiteral("/api/notifications/customer-receipt");
using Channel = CustomerReceiptChannel;

TEST(CustomerReceiptSmsReadTest, TheDefaultStandsInForAMissingOrUnknownChoice) {
  // The first channel is the one in effect after the fallback, the second is the default as read
  // from the data.
  struct Case {
    const char *data;
    Channel channel;
    Channel defaultChannel;
  };
  // An exact wire text wins, then the default, then off. So "SMS" in capitals is unknown and falls
  // to the default, "whatsapp" with a default of sms gives sms, and values that are not text count
  // as missing.
  const Case cases[] = {
      {R"({"channel": "sms"})", Channel::sms, Channel::off},
      {R"({"default_channel": "sms"})", Channel::sms, Channel::sms},
      {R"({"channel": "SMS", "default_channel": "off"})", Channel::off, Channel::off},
      {R"({"channel": "whatsapp", "default_channel": "sms"})", Channel::sms, Channel::sms},
      {R"({"channel": 1, "default_channel": true})", Channel::off, Channel::off},
      {R"({})", Channel::off, Channel::off},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(CustomerReceiptSmsSettings::fromJson(Json::parse(c.data)),
              (CustomerReceiptSmsSettings{c.channel, c.defaultChannel}))
        << c.data;
  }
}

class CustomerReceiptSmsClientTest : public ApiClientFixture {};

TEST_F(CustomerReceiptSmsClientTest, ASaveSendsTheChannelAndReadsTheReplyAndFailuresPassUnchanged) {
  server.enqueue("PUT", kReceipt, okData(Json::parse(R"({"channel": "sms", "default_channel": "off"})")));
  server.enqueue("GET", kReceipt, errorCode(403, "forbidden", "Owners only"));
  CustomerReceiptSmsClient client(makeClient());
  const auto saved = run(client.save(Channel::sms));
  ASSERT_TRUE(saved.isOk());
  EXPECT_EQ(saved.value(), (CustomerReceiptSmsSettings{Channel::sms, Channel::off}));
  // The default belongs to the server, so a save sends the chosen channel and nothing else.
  EXPECT_EQ(server.request(0).body, QByteArray(R"({"channel":"sms"})"));

  const AuthApiError refused = AuthApiError::validation(QStringLiteral("forbidden"), QStringLiteral("Owners only"));
  EXPECT_EQ(run(client.fetch()).error(), refused);
  // The queued 403 was used up by the fetch above, so the provider's own read needs an answer of
  // its own.
  server.route("GET", kReceipt, errorCode(403, "forbidden", "Owners only"));
  ProviderContainer container({overrideWithValue(apiClientProvider, makeClient())});
  // Caught by hand because the carried error has to be compared, which EXPECT_THROW does not do.
  // The ADD_FAILURE covers the path on which nothing is thrown.
  try {
    awaitTask(container.future(customerReceiptSmsSettingsProvider));
    ADD_FAILURE() << "the failed read did not fail the provider";
  } catch (const ApiErrorException &failure) {
    EXPECT_EQ(failure.error(), refused);
  }
  ProviderContainer signedOut({overrideWithValue(apiClientProvider, nullptr)});
  EXPECT_EQ(awaitTask(signedOut.future(customerReceiptSmsSettingsProvider)), CustomerReceiptSmsSettings{});
}

}  // namespace
}  // namespace tavro::test::api_client_support
