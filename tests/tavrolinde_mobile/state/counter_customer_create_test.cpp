// The counter's new customer as the state saves it against a loopback server: made at once, a taken phone
// answered with the customer stored with it, refusals told apart, and a create without an answer looked up
// before the caller is told to queue it.
#include "tavrolinde_mobile/src/state/counter_customer_create.h"

#include "tests/tavrolinde_mobile/state/customers_test_support.h"

namespace tavro::auth_flow_test {
namespace {

// The defaults describe the smallest customer the counter can make: a name and a phone. A limit of
// 0 and an absent email count as "not given" and are left out of the request body.
CustomerInput rahim(qint64 limitPaisa = 0, std::optional<QString> email = std::nullopt) {
  CustomerInput input;
  input.name = QStringLiteral("Rahim Mia");
  input.phone = QStringLiteral("01711111111");
  input.email = std::move(email);
  input.onAccountLimitPaisa = limitPaisa;
  return input;
}

class CounterCustomerCreateTest : public CustomersStateTest {
 protected:
  CounterCustomerSave save(CustomerInput input) { return run(createCounterCustomer(*container, std::move(input))); }
  // The lookup by phone finds the customer stored with exactly that phone among others.
  void storedWithPhone(const char *phone) {
    // The first customer's phone differs in its last digit, so code that simply took the first row
    // of the answer would attach c-other and fail the tests expecting c-7.
    answerList(Json::array({customerJson("c-other", "Rahima", "01711111112"), customerJson("c-7", "Rahim Mia", phone)}));
  }
  // Setting the route again replaces the earlier answer, which lets one test step through several
  // refusals. The last one set stays in force for later saves.
  void refuseCreate(const LoopbackHttpResponse &answer) {
    server.route(QStringLiteral("POST"), QStringLiteral("/api/customers"), answer);
  }
};

TEST_F(CounterCustomerCreateTest, SignedOutNothingIsSentAndTheCustomerIsLeftToTheDevice) {
  // Being signed out gives the same outcome as an unreachable server, so the caller has one case
  // to handle for keeping the customer on the device.
  EXPECT_EQ(save(rahim()).kind, CounterCustomerSaveKind::unreachable);
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(CounterCustomerCreateTest, AMadeCustomerIsTheServersAndTheBodyCarriesOnlyWhatWasGiven) {
  signIn();
  // The handler echoes the body it received and adds an id, so the name checked below has made the
  // trip to the server and back.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/customers"), [](const test::LoopbackHttpRequest &request) {
    Json made = request.bodyJson();
    made["id"] = "c-new";
    return okData(Json{{"customer", made}});
  });
  const CounterCustomerSave made = save(rahim());
  ASSERT_EQ(made.kind, CounterCustomerSaveKind::saved);
  EXPECT_EQ(made.customer.id, QStringLiteral("c-new"));
  EXPECT_EQ(made.customer.name, QStringLiteral("Rahim Mia"));
  ASSERT_EQ(save(rahim(250000, QStringLiteral("rahim@example.com"))).kind, CounterCustomerSaveKind::saved);

  const QList<test::LoopbackHttpRequest> posts = requestsTo("POST", "/api/customers");
  ASSERT_EQ(posts.size(), 2);
  // Whole bodies are compared, so an extra key such as a zero limit or a null email would fail.
  // The limit is sent in paisa, unconverted: 250000 stays 250000.
  EXPECT_EQ(posts[0].bodyJson(), (Json{{"phone", "01711111111"}, {"name", "Rahim Mia"}}));
  EXPECT_EQ(posts[1].bodyJson(),
            (Json{{"phone", "01711111111"}, {"name", "Rahim Mia"}, {"email", "rahim@example.com"}, {"on_account_limit_minor", 250000}}));
  EXPECT_FALSE(posts[0].header("Idempotency-Key").isEmpty());
  EXPECT_NE(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key")) << "each new customer is an intent of its own";
}

TEST_F(CounterCustomerCreateTest, ATakenPhoneAttachesTheCustomerStoredWithItAndOtherRefusalsAreTold) {
  signIn();
  refuseCreate(errorCode(409, "phone_taken", "Phone already registered"));
  storedWithPhone("01711111111");
  CounterCustomerSave taken = save(rahim());
  ASSERT_EQ(taken.kind, CounterCustomerSaveKind::saved);
  EXPECT_EQ(taken.customer.id, QStringLiteral("c-7"));
  // The conflict answer does not carry the customer; it comes from a second request that searches
  // the list by the phone.
  EXPECT_EQ(requestsTo("GET", "/api/customers").last().query.queryItemValue(QStringLiteral("q")), QStringLiteral("01711111111"));

  // Stored in another form, the phone is only reported.
  storedWithPhone("+8801711111111");
  // The create is still answered with 409 here. The lookup returns a row, but its phone text is
  // not identical to the one typed, so no customer is attached.
  EXPECT_EQ(save(rahim()).kind, CounterCustomerSaveKind::phoneTaken);

  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    CounterCustomerSaveKind kind;
  } refusals[] = {
      {"email taken", errorCode(409, "email_taken", "Email already registered"), CounterCustomerSaveKind::emailTaken},
      {"invalid", errorCode(422, "invalid_phone", "Bad phone"), CounterCustomerSaveKind::refused},
      {"server failing", errorCode(500, "db_unavailable", "Down"), CounterCustomerSaveKind::refused},
  };
  for (const auto &c : refusals) {
    refuseCreate(c.answer);
    const CounterCustomerSave refused = save(rahim());
    EXPECT_EQ(refused.kind, c.kind) << c.name;
    // The server's error travels along for the general `refused` kind alone; a taken email is
    // fully told by its kind. Both 409 answers share a status, so it is the code that separates
    // phone from email.
    EXPECT_EQ(refused.refusal.has_value(), c.kind == CounterCustomerSaveKind::refused) << c.name;
  }
  // The loop's last route, the 500, still applies. A failing server has given an answer, so this
  // is a refusal with a code and not `unreachable`.
  EXPECT_EQ(save(rahim()).refusal->code(), std::optional<QString>(QStringLiteral("db_unavailable")));
}

TEST_F(CounterCustomerCreateTest, WithoutAnAnswerTheCustomerTheServerMadeAnywayIsFoundBeforeAnyQueue) {
  signIn();
  // After a reset the client cannot know whether the server stored the customer. Looking the phone
  // up settles it, where queueing straight away could create the same person twice.
  refuseCreate(LoopbackHttpResponse::connectionReset());
  storedWithPhone("01711111111");
  const CounterCustomerSave found = save(rahim());
  ASSERT_EQ(found.kind, CounterCustomerSaveKind::saved);
  EXPECT_EQ(found.customer.id, QStringLiteral("c-7"));
  EXPECT_EQ(requestsTo("POST", "/api/customers").size(), 1) << "one attempt: a create is never sent twice";

  // Two ways the lookup can fail to settle it: it finds nobody, or it gets no answer either. Both
  // end as `unreachable`, which lets the caller queue the customer.
  answerList(Json::array());
  EXPECT_EQ(save(rahim()).kind, CounterCustomerSaveKind::unreachable);
  server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), LoopbackHttpResponse::connectionReset());
  EXPECT_EQ(save(rahim()).kind, CounterCustomerSaveKind::unreachable);
}

}  // namespace
}  // namespace tavro::auth_flow_test
