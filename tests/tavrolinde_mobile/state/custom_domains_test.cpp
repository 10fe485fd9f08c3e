// The custom hostnames against a loopback server: the list as the server reports it, the paths of each
// change, every refusal read into its error, and when the list reloads.
#include "tavrolinde_mobile/src/state/custom_domains.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

#include <functional>

namespace tavro::auth_flow_test {
namespace {

// The same path serves the GET that lists and the POST that adds, so a route or a count for it has
// to name the method as well.
const char *kList = "/api/tenants/me/hostnames";

// Base of the tests below: the container and the loopback server come from AuthFlowTest, and the
// helpers here join them. A test activates a workspace, gives the server its answer and then calls
// the controller or the list, because without a workspace no request leaves the client.
class CustomDomainsTest : public AuthFlowTest {
 protected:
  CustomDomainsController &domains() { return *container->read(customDomainsControllerProvider); }
  // Wraps the entries as the server does, under "items", without looking at them, so a test can
  // also pass malformed ones. A later call replaces the earlier answer.
  void answerList(const Json &items) {
    server.route(QStringLiteral("GET"), QString::fromLatin1(kList), okData(Json{{"items", items}}));
  }
  // Invalidating first forces a new request; otherwise a second call in the same test could get
  // the result of the first. A failed load leaves this method as an exception.
  QList<CustomHostname> list() {
    container->invalidate(customDomainsProvider);
    return run(readFuture(*container, customDomainsProvider));
  }
  int listReads() const { return int(requestsTo("GET", kList).size()); }
  // Keeps the list watched, as the page does, and waits for its first answer.
  ProviderSubscription watchList() {
    // The listener itself does nothing; what matters is the subscription. Callers keep it in a
    // local until the end of the test, so that a reload after a change shows up as one more GET.
    ProviderSubscription held = container->listen(customDomainsProvider, [](const auto &, const auto &) {});
    EXPECT_TRUE(test::processEventsUntil([&] { return !container->read(customDomainsProvider).isLoading(); }));
    return held;
  }
};

TEST_F(CustomDomainsTest, WithoutAWorkspaceTheListIsEmptyAndNothingIsSent) {
  EXPECT_TRUE(run(readFuture(*container, customDomainsProvider)).isEmpty());
  const CustomDomainsResult<void> added = run(domains().add(QStringLiteral("shop.example.com")));
  const CustomDomainsResult<CustomDomainVerifyResult> verified = run(domains().verify(QStringLiteral("shop.example.com")));
  const CustomDomainsResult<void> removed = run(domains().remove(QStringLiteral("shop.example.com")));
  // The three results hold different values but share one error type, so one loop can check them.
  for (const CustomDomainsError &error : {added.error(), verified.error(), removed.error()}) {
    EXPECT_EQ(error.typeName(), QStringLiteral("CustomDomainsNoWorkspace"));
    EXPECT_EQ(error.message, QStringLiteral("No active workspace"));
  }
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(CustomDomainsTest, TheListKeepsTheServersOrderAndReadsEachFieldByItsRule) {
  activate("shop");
  // Nine entries go in and six come out: the text, the number 7 and the entry with a blank
  // hostname are skipped without failing the rest. The spaces around the first hostname, its id
  // and its TXT name are there to be trimmed.
  answerList(parsed(R"([
    {"hostname": " shop.example.com ", "ssl_status": "active", "cf_hostname_id": " cf_1 ", "cname_target": "edge.example.net",
     "expires_at": 1900000000.7, "created_at": 1700000000, "ownership_txt": {"name": " _cf.shop ", "value": "v1"},
     "claim_txt": "not an object"},
    "not an object", 7,
    {"hostname": "   ", "ssl_status": "active"},
    {"hostname": "b.example.com", "ssl_status": "weird", "expires_at": "1900000000", "claim_txt": {"name": "_claim"}},
    {"hostname": "c.example.com", "ssl_status": "displaced"},
    {"hostname": "d.example.com", "ssl_status": "failed"},
    {"hostname": "e.example.com", "ssl_status": "failed", "cf_hostname_id": "cf_5"},
    {"hostname": "f.example.com"}
  ])"));
  const QList<CustomHostname> hostnames = list();
  ASSERT_EQ(hostnames.size(), 6);
  QStringList names;
  for (const CustomHostname &h : hostnames) names << h.hostname;
  EXPECT_EQ(names, (QStringList{"shop.example.com", "b.example.com", "c.example.com", "d.example.com", "e.example.com",
                                "f.example.com"}));

  // This entry covers the fields that are present and usable; the entries after it cover values
  // that are missing or odd.
  const CustomHostname &first = hostnames[0];
  EXPECT_EQ(first.sslStatus, DomainSslStatus::active);
  EXPECT_EQ(first.cfHostnameId, QStringLiteral("cf_1"));
  EXPECT_EQ(first.cnameTarget, QStringLiteral("edge.example.net"));
  EXPECT_EQ(first.expiresAt, 1900000000) << "a fraction is cut toward zero";
  EXPECT_EQ(first.ownershipTxt, (DomainTxtRecord{QStringLiteral("_cf.shop"), QStringLiteral("v1")}));
  // A text in place of the whole record counts as no record. A wrong kind of value inside a record
  // is another matter and fails the load, as the next test shows.
  EXPECT_EQ(first.claimTxt, std::nullopt);

  EXPECT_EQ(hostnames[1].sslStatus, DomainSslStatus::pendingValidation) << "an unknown status";
  EXPECT_EQ(hostnames[1].expiresAt, std::nullopt) << "a text is no time";
  // In the list a TXT record is kept with its name alone. The claim record inside a DNS proof
  // refusal is stricter and needs its value too.
  EXPECT_EQ(hostnames[1].claimTxt, (DomainTxtRecord{QStringLiteral("_claim"), std::nullopt}));
  EXPECT_EQ(hostnames[5].sslStatus, DomainSslStatus::pendingValidation) << "no status";
  EXPECT_EQ(hostnames[5].cfHostnameId, std::nullopt);

  // Towards the limit of two: not the displaced one, not the failed one the upstream service never registered.
  QStringList counted;
  for (const CustomHostname &h : hostnames) {
    if (countsTowardDomainLimit(h)) counted << h.hostname;
  }
  // Four of six count. The entry e is failed but has the id cf_5, so it takes up a place, while d
  // failed without one. The entry f has no id either, yet it counts because it is still pending.
  EXPECT_EQ(counted, (QStringList{"shop.example.com", "b.example.com", "e.example.com", "f.example.com"}));
}

TEST_F(CustomDomainsTest, AWrongKindOfValueOrAFailedReadPutsTheListInItsErrorState) {
  activate("shop");
  // Each fault is a number where a text belongs: in the hostname, in a plain field, and inside a
  // TXT record.
  const char *faults[] = {R"([{"hostname": 42}])", R"([{"hostname": "a.example.com", "cname_target": 5}])",
                          R"([{"hostname": "a.example.com", "ownership_txt": {"name": "_cf", "value": 9}}])"};
  for (const char *items : faults) {
    answerList(parsed(items));
    // One bad field fails the whole list, not just its entry, whereas an entry that is no object
    // at all is merely skipped.
    EXPECT_THROW(list(), WireFieldTypeError) << items;
  }
  server.route(QStringLiteral("GET"), QString::fromLatin1(kList), okData(Json{{"items", "none"}}));
  EXPECT_TRUE(list().isEmpty()) << "items that are not a list";
  server.route(QStringLiteral("GET"), QString::fromLatin1(kList), errorCode(403, "forbidden", "Owners only"));
  // The text of the exception matters here as well as its type, hence a try block: the server's
  // own message has to reach the page.
  try {
    (void)list();
    ADD_FAILURE() << "no error";
  } catch (const CustomDomainsLoadException &error) {
    EXPECT_STREQ(error.what(), "Owners only");
  }
}

TEST_F(CustomDomainsTest, EveryRefusalIsReadIntoItsError) {
  activate("shop");
  answerList(Json::array());
  // The list has to be watched before the refusals start. The closing check counts GETs, and it
  // would prove little if nobody were interested in a reload.
  const ProviderSubscription held = watchList();
  const int readsBefore = listReads();

  using Op = std::function<CustomDomainsError(CustomDomainsController &)>;
  // The three operations are named variables because the table below refers to them and the loop
  // tells them apart by address.
  const Op add = [this](CustomDomainsController &c) { return run(c.add(QStringLiteral("shop.example.com"))).error(); };
  const Op verify = [this](CustomDomainsController &c) { return run(c.verify(QStringLiteral("shop.example.com"))).error(); };
  const Op remove = [this](CustomDomainsController &c) { return run(c.remove(QStringLiteral("shop.example.com"))).error(); };
  const struct Case {
    const char *name;
    // This has to stay a reference. With a copy, the address comparisons in the loop would all
    // fail, and an add would be given the path meant for a removal.
    const Op &op;
    LoopbackHttpResponse answer;
    const char *type;
    std::function<void(const CustomDomainsError &)> check;
  } cases[] = {
      {"rate limited without details", add, LoopbackHttpResponse::json(200, R"({"ok": false, "error": {"code": "rate_limited"}})"),
       "CustomDomainsRateLimited",
       [](const CustomDomainsError &e) {
         // Twenty seconds is the wait used when error.details has no number for it. The cases
         // below show the same 20 for details at the top level and for a wait sent as text, while
         // 7.9 is cut to 7.
         EXPECT_EQ(e.retryAfterSeconds, 20);
         EXPECT_EQ(e.message, QStringLiteral("rate_limited")) << "no message: the code";
       }},
      {"rate limited with a fraction", verify,
       LoopbackHttpResponse::json(429, R"({"ok": false, "error": {"code": "rate_limited", "details": {"retry_after_seconds": 7.9}}})"),
       "CustomDomainsRateLimited", [](const CustomDomainsError &e) { EXPECT_EQ(e.retryAfterSeconds, 7); }},
      {"top-level details are not read", add,
       LoopbackHttpResponse::json(429, R"({"ok": false, "error": {"code": "rate_limited"}, "details": {"retry_after_seconds": 7}})"),
       "CustomDomainsRateLimited", [](const CustomDomainsError &e) { EXPECT_EQ(e.retryAfterSeconds, 20); }},
      {"wait as text", add,
       LoopbackHttpResponse::json(429, R"({"ok": false, "error": {"code": "rate_limited", "details": {"retry_after_seconds": "7"}}})"),
       "CustomDomainsRateLimited", [](const CustomDomainsError &e) { EXPECT_EQ(e.retryAfterSeconds, 20); }},
      {"error as text, message beside it", add,
       LoopbackHttpResponse::json(200, R"({"ok": false, "error": "hostname_taken", "message": "Taken"})"), "CustomDomainsTaken",
       [](const CustomDomainsError &e) { EXPECT_EQ(e.message, QStringLiteral("Taken")); }},
      {"nothing named", add, LoopbackHttpResponse::json(200, R"({"ok": false})"), "CustomDomainsRejected",
       [](const CustomDomainsError &e) {
         // Two fallbacks follow each other: a missing code becomes "unknown", and a missing
         // message then takes the code, so both texts are the same.
         EXPECT_EQ(e.code, QStringLiteral("unknown"));
         EXPECT_EQ(e.message, QStringLiteral("unknown"));
       }},
      {"limit whatever the server says", add,
       LoopbackHttpResponse::json(409, R"({"ok": false, "error": {"code": "domain_limit_reached", "message": "Max 5!"}})"),
       "CustomDomainsLimitReached",
       [](const CustomDomainsError &e) {
         // For this code the server's words are ignored. It says "Max 5!", yet the message is
         // fixed and the maximum stays at the client's own 2.
         EXPECT_EQ(e.message, QStringLiteral("Custom domain limit reached"));
         EXPECT_EQ(e.maximum, 2);
       }},
      {"proof without a claim value, certificate live", verify,
       LoopbackHttpResponse::json(409, R"({"ok": false, "error": {"code": "hostname_dns_proof_required",
         "details": {"claim_txt": {"name": "_claim.shop"}, "ssl_status": "active"}}})"),
       "CustomDomainsDnsProofRequired",
       [](const CustomDomainsError &e) {
         // The claim record came with a name but no value, and since nobody could publish that,
         // the error carries no record at all. The certificate state is read independently of it.
         EXPECT_EQ(e.claimTxt, std::nullopt);
         EXPECT_TRUE(e.sslActive);
       }},
      {"proof with its claim record", verify,
       LoopbackHttpResponse::json(409, R"({"ok": false, "error": {"code": "hostname_dns_proof_required",
         "details": {"claim_txt": {"name": "_claim.shop", "value": "tok"}, "ssl_status": "pending"}}})"),
       "CustomDomainsDnsProofRequired",
       [](const CustomDomainsError &e) {
         // With both name and value the record is passed on, and a certificate status of "pending"
         // leaves sslActive false.
         EXPECT_EQ(e.claimTxt, (DomainTxtRecord{QStringLiteral("_claim.shop"), QStringLiteral("tok")}));
         EXPECT_FALSE(e.sslActive);
       }},
      {"verified elsewhere, blocking domain named", add,
       LoopbackHttpResponse::json(409, R"({"ok": false, "error": {"code": "hostname_verified_elsewhere", "message": "Elsewhere",
         "details": {"blocked_by": "example.com"}}})"),
       "CustomDomainsVerifiedElsewhere",
       [](const CustomDomainsError &e) {
         // The blocking domain comes from the details. An empty text there, as in the next case,
         // is read as no domain.
         EXPECT_EQ(e.blockedBy, QStringLiteral("example.com"));
         EXPECT_EQ(e.message, QStringLiteral("Elsewhere"));
       }},
      {"verified elsewhere, blocking domain blank", add,
       LoopbackHttpResponse::json(409, R"({"ok": false, "error": {"code": "hostname_verified_elsewhere", "details": {"blocked_by": ""}}})"),
       "CustomDomainsVerifiedElsewhere", [](const CustomDomainsError &e) { EXPECT_EQ(e.blockedBy, std::nullopt); }},
      {"a failed status whose ok says true", add,
       LoopbackHttpResponse::json(409, R"({"ok": true, "error": {"code": "hostname_taken"}})"), "CustomDomainsTaken", nullptr},
      {"upstream slow", add, errorCode(504, "cf_api_timeout", "Slow"), "CustomDomainsCfTransient",
       [](const CustomDomainsError &e) {
         // The error's type is the client's reading of the refusal, while code keeps the word the
         // server sent.
         EXPECT_EQ(e.code, QStringLiteral("cf_api_timeout"));
         EXPECT_EQ(e.message, QStringLiteral("Slow"));
       }},
      {"removal not confirmed", remove, errorCode(502, "cf_delete_failed"), "CustomDomainsRemoveUnconfirmed", nullptr},
      {"gone", remove, errorCode(404, "not_found"), "CustomDomainsNotFound", nullptr},
      {"registered elsewhere", add, errorCode(409, "hostname_verification_required"), "CustomDomainsRegisteredElsewhere", nullptr},
      {"wildcard", verify, errorCode(409, "hostname_wildcard_dns"), "CustomDomainsWildcardDns", nullptr},
      {"codes are exact", add, errorCode(409, "Hostname_Taken"), "CustomDomainsRejected",
       [](const CustomDomainsError &e) { EXPECT_EQ(e.code, QStringLiteral("Hostname_Taken")); }},
      {"an error page", add, LoopbackHttpResponse::text(502, "<html>Bad gateway</html>", "text/html"), "CustomDomainsOffline",
       [](const CustomDomainsError &e) { EXPECT_EQ(e.message, QStringLiteral("HTTP 502")); }},
  };
  for (const Case &c : cases) {
    // The method and the path are derived from the operation, so a case in the table states just
    // the answer it gets.
    const char *method = &c.op == &remove ? "DELETE" : "POST";
    // Adding posts to the list path, with the hostname in the body; verifying and removing carry
    // the hostname in the path.
    const QString path = &c.op == &add      ? QString::fromLatin1(kList)
                         : &c.op == &verify ? QStringLiteral("/api/tenants/me/hostnames/shop.example.com/verify")
                                            : QStringLiteral("/api/tenants/me/hostnames/shop.example.com");
    // Many cases share a method and a path, so the route is set anew each time round and replaces
    // the answer of the case before.
    server.route(QString::fromLatin1(method), path, c.answer);
    const CustomDomainsError error = c.op(domains());
    EXPECT_EQ(error.typeName(), QString::fromLatin1(c.type)) << c.name;
    // Cases without a check, given as nullptr, are about the error type alone.
    if (c.check) c.check(error);
  }
  // This wait is meant to run out. A reload would need the event loop to turn before its GET
  // reached the server, so counting at once could miss it.
  EXPECT_FALSE(test::processEventsUntil([&] { return listReads() > readsBefore; }, 20)) << "a failed change never reloads the list";
  EXPECT_EQ(listReads(), readsBefore) << "a failed change never reloads the list";
}

TEST_F(CustomDomainsTest, AnUnreachableServerIsOfflineWithTheTransportsText) {
  const quint16 port = test::api_client_support::refusingLoopbackPort();
  // The workspace points at a port that refuses connections instead of at the test server, so the
  // failure comes from the transport and there is no HTTP answer to read.
  test::activateWorkspace(*container, Workspace{QStringLiteral("shop"), QStringLiteral("http://127.0.0.1:%1").arg(port)});
  const CustomDomainsError error = run(domains().add(QStringLiteral("shop.example.com"))).error();
  EXPECT_EQ(error.typeName(), QStringLiteral("CustomDomainsOffline"));
  EXPECT_FALSE(error.message.isEmpty());
  EXPECT_NE(error.message, QStringLiteral("Worker unreachable")) << "the transport said what failed";
}

TEST_F(CustomDomainsTest, EachChangeGoesToItsPathAndReloadsTheListAfterSuccess) {
  activate("shop");
  answerList(Json::array());
  const ProviderSubscription held = watchList();
  // The count is taken again after each reload, so that every step is measured against its own
  // start.
  int reads = listReads();

  server.route(QStringLiteral("POST"), QString::fromLatin1(kList), okData(Json::object()));
  // The space, the slash and the letter outside ASCII show the two treatments of a hostname:
  // unchanged in the JSON body, encoded in a path.
  ASSERT_TRUE(run(domains().add(QStringLiteral("a b/ç"))).isOk());
  EXPECT_EQ(onlyBody("POST", kList), QStringLiteral(R"({"hostname":"a b/ç"})")) << "sent unchanged";
  EXPECT_TRUE(test::processEventsUntil([&] { return listReads() == reads + 1; })) << "add reloads";
  reads = listReads();

  // Each hostname is one encoded segment of the path.
  const QString encoded = QStringLiteral("/api/tenants/me/hostnames/a%20b%2F%C3%A7");
  // The space becomes %20, the slash %2F, and the ç its two UTF-8 bytes, %C3%A7. An unencoded
  // slash would split the hostname into two segments and address another resource.
  server.route(QStringLiteral("POST"), encoded + QStringLiteral("/verify"), LoopbackHttpResponse::empty(200));
  const CustomDomainsResult<CustomDomainVerifyResult> bare = run(domains().verify(QStringLiteral("a b/ç")));
  ASSERT_TRUE(bare.isOk());
  // Success is decided by the status here, since there is no body to say ok. The result then
  // equals a default one, with the certificate pending.
  EXPECT_EQ(bare.value(), CustomDomainVerifyResult{}) << "no body: every default";
  EXPECT_EQ(bare.value().sslStatus, DomainSslStatus::pendingValidation);
  EXPECT_TRUE(test::processEventsUntil([&] { return listReads() == reads + 1; })) << "verify reloads even without a body";
  reads = listReads();

  server.route(QStringLiteral("DELETE"), QStringLiteral("/api/tenants/me/hostnames/shop.example.com"), okData(Json::object()));
  ASSERT_TRUE(run(domains().remove(QStringLiteral("shop.example.com"))).isOk());
  // The second removal answers with plain text, which must not turn a successful status into an
  // error.
  server.route(QStringLiteral("DELETE"), encoded, LoopbackHttpResponse::text(200, "done"));
  ASSERT_TRUE(run(domains().remove(QStringLiteral("a b/ç"))).isOk()) << "a success that is not JSON";
  // Two removals have succeeded since the last count, so there may be one reload or two by now,
  // hence "at least" where the steps above expect exactly one.
  EXPECT_TRUE(test::processEventsUntil([&] { return listReads() >= reads + 1; })) << "remove reloads";
  EXPECT_EQ(server.requestCount(QStringLiteral("DELETE"), encoded), 1);

  // Percent encoding leaves dots as they are, so ".." would stay a step upwards in the path:
  // /hostnames/../verify resolves to /verify beside it. It has to be refused as a hostname
  // instead.
  const CustomDomainsError refused = run(domains().verify(QStringLiteral(".."))).error();
  EXPECT_EQ(refused.typeName(), QStringLiteral("CustomDomainsInvalid")) << "a hostname that would climb a segment";
}

TEST_F(CustomDomainsTest, AVerifyResultKeepsOnlyTheRecordsThatCanBePublished) {
  activate("shop");
  const char *path = "/api/tenants/me/hostnames/shop.example.com/verify";
  // The answer mixes usable and useless values on purpose. Fields such as verified_at and o2o,
  // which no check below reads, must not disturb the rest.
  server.route(QStringLiteral("POST"), QString::fromLatin1(path), okData(parsed(R"({
    "ssl_status": "active", "proof_pending": "true", "displaced_claims": 2, "verified_at": 1900000000, "o2o": true,
    "validation": {
      "ownership_verification": {"name": " _cf-custom-hostname.shop ", "value": " uuid-1 "},
      "ssl_validation_records": [
        {"txt_name": "_acme.shop", "txt_value": "tok"},
        {"txt_name": "_acme.shop"},
        {"http_url": "http://shop.example.com/.well-known/x", "http_body": "body"},
        {"http_url": "http://shop.example.com/.well-known/y", "http_body": "  "},
        {"txt_name": 5, "txt_value": "tok"},
        "nope"],
      "stub_mode": true}})")));
  const CustomDomainVerifyResult result = run(domains().verify(QStringLiteral("shop.example.com"))).value();
  EXPECT_EQ(result.sslStatus, DomainSslStatus::active);
  EXPECT_FALSE(result.proofPending) << "only the boolean true";
  EXPECT_EQ(result.displacedClaims, 2);
  // Name and value are both trimmed, since spaces copied into a DNS record would spoil it.
  EXPECT_EQ(result.validation.ownershipVerification,
            (DomainOwnershipVerification{QStringLiteral("_cf-custom-hostname.shop"), QStringLiteral("uuid-1")}));
  // Two of six records survive, the TXT pair and the HTTP pair. The others lack a value, have a
  // blank body, have a number for a name, or are no object.
  ASSERT_EQ(result.validation.sslValidationRecords.size(), 2);
  EXPECT_EQ(result.validation.sslValidationRecords[0].txtValue, QStringLiteral("tok"));
  EXPECT_EQ(result.validation.sslValidationRecords[1].httpBody, QStringLiteral("body"));
  EXPECT_TRUE(result.validation.stubMode);

  // This answer has no data envelope, and its fields lie at the top level.
  server.route(QStringLiteral("POST"), QString::fromLatin1(path), LoopbackHttpResponse::json(200, R"({
    "ssl_status": "displaced", "proof_pending": true, "displaced_claims": 1.5,
    "validation": {"ownership_verification": {"name": "_cf", "value": ""}, "ssl_validation_records": {}}})"));
  const CustomDomainVerifyResult plain = run(domains().verify(QStringLiteral("shop.example.com"))).value();
  EXPECT_EQ(plain.sslStatus, DomainSslStatus::displaced) << "a body without data is read itself";
  EXPECT_TRUE(plain.proofPending);
  // A count of 1.5 gives 0 and is not cut to 1, unlike the expiry time and the retry wait, where a
  // fraction is simply dropped.
  EXPECT_EQ(plain.displacedClaims, 0) << "not an integer";
  // An ownership record with an empty value is dropped, and an object where the list of records
  // belongs gives no records, so nothing differs from a default validation.
  EXPECT_EQ(plain.validation, DomainValidation{});
}

}  // namespace
}  // namespace tavro::auth_flow_test
