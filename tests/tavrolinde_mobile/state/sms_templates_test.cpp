// The SMS templates: how a body is counted into parts, which wording is sent and previewed, and the list and
// its save against a loopback server.
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/state/sms_template_text.h"
#include "tavrolinde_mobile/src/state/sms_templates.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

// Three groups of checks share these helpers. The first two call plain functions: smsSegmentInfo
// for the counting, then effectiveBody, smsPreviewSampleValuesFor and interpolatePreview for the
// wording. The last group drives a provider container against the loopback server, where a
// workspace is activated and an answer routed before the read or save that needs them. A save ends
// in an optional text: nullopt means it went through, anything else is the message to show. The
// number of GET requests for the list tells whether a save made it reload.
QString repeated(const QString &unit, int times) { return unit.repeated(times); }
// One Bengali letter, then GSM letters up to `length` code units.
QString bengaliBody(int length) { return QStringLiteral("ক") + QString(length - 1, QLatin1Char('a')); }

// A single GSM part holds 160 units, but parts of a longer body hold 153 each: 306 is 2 x 153, so
// 307 needs a third. In UCS-2 the limits are 70 and 67: 134 is 2 x 67, so 135 needs a third. Each
// limit is tested on both sides.
TEST(SmsSegmentInfoTest, CountsCharactersAndPartsByEncoding) {
  const struct {
    const char *name;
    QString body;
    // Characters first, then parts. The first figure counts encoded units, so 81 euro signs give
    // 162, two units each in GSM. One character outside the alphabet moves the whole body to
    // UCS-2: 100 letters and a tab are 101 units, over 70, so 2 parts.
    SmsSegmentInfo expected;
  } cases[] = {
      {"empty", QString(), {0, 0}},
      {"one letter", QStringLiteral("a"), {1, 1}},
      {"160 GSM", QString(160, QLatin1Char('a')), {160, 1}},
      {"161 GSM", QString(161, QLatin1Char('a')), {161, 2}},
      {"306 GSM", QString(306, QLatin1Char('a')), {306, 2}},
      {"307 GSM", QString(307, QLatin1Char('a')), {307, 3}},
      {"80 euro", repeated(QStringLiteral("€"), 80), {160, 1}},
      {"81 euro", repeated(QStringLiteral("€"), 81), {162, 2}},
      {"80 braces", repeated(QStringLiteral("{"), 80), {160, 1}},
      {"basic accents count once", repeated(QStringLiteral("éÑΩ"), 50), {150, 1}},
      {"Bengali in 70", bengaliBody(70), {70, 1}},
      {"Bengali in 71", bengaliBody(71), {71, 2}},
      {"Bengali in 134", bengaliBody(134), {134, 2}},
      {"Bengali in 135", bengaliBody(135), {135, 3}},
      {"euro counts once in UCS-2", QStringLiteral("ক€"), {2, 1}},
      {"an emoji is two units", QStringLiteral("😀"), {2, 1}},
      {"a tab switches to UCS-2", QString(100, QLatin1Char('a')) + QLatin1Char('\t'), {101, 2}},
      {"a form feed switches to UCS-2", QString(100, QLatin1Char('a')) + QLatin1Char('\f'), {101, 2}},
      {"a backtick is outside the alphabet", QString(100, QLatin1Char('a')) + QLatin1Char('`'), {101, 2}},
      {"line breaks are GSM", QString(159, QLatin1Char('a')) + QStringLiteral("\r\n"), {161, 2}},
  };
  // The message prints the figures as plain numbers, so a failed case shows what was counted
  // beside its name.
  for (const auto &c : cases) {
    EXPECT_EQ(smsSegmentInfo(c.body), c.expected) << c.name << ": " << smsSegmentInfo(c.body).characters << " / "
                                                  << smsSegmentInfo(c.body).segments;
  }
}

TEST(SmsSegmentInfoTest, TheAlphabetHas127BasicAndNineExtensionCharacters) {
  // Beside 160 letters one character tells its class: basic 161 in 2 parts, extension 162 in 2, any other
  // makes the body UCS-2, 161 in 3.
  const QString letters(160, QLatin1Char('a'));
  int basic = 0;
  int other = 0;
  // Filled in rising code order, so the expected text below must list the characters in that order
  // too, with the euro sign last.
  QString extension;
  // The counter is wider than 16 bits on purpose: a char16_t would wrap from 0xFFFF to 0 and the
  // loop would never end.
  for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
    // Half of a surrogate pair is no character by itself. This skips 0x800 values, which the total
    // below subtracts.
    if (QChar::isSurrogate(unit)) continue;
    // With 160 letters behind it, one more unit is enough to leave the single part. In UCS-2 the
    // 161 units exceed 2 x 67 = 134 and need 3 parts, so the three classes give three different
    // results.
    const SmsSegmentInfo info = smsSegmentInfo(QChar(char16_t(unit)) + letters);
    if (info == SmsSegmentInfo{161, 2}) ++basic;
    else if (info == SmsSegmentInfo{162, 2}) extension += QChar(char16_t(unit));
    else if (info == SmsSegmentInfo{161, 3}) ++other;
  }
  EXPECT_EQ(basic, 127);
  EXPECT_EQ(extension, QStringLiteral("[\\]^{|}~€"));
  // 65536 - 2048 = 63488 characters must be accounted for. A result that matched none of the three
  // branches would be counted nowhere and make this sum fall short.
  EXPECT_EQ(basic + int(extension.size()) + other, 0x10000 - 0x800) << "every character falls in one class";
  EXPECT_EQ(smsSegmentInfo(QStringLiteral("\x1b") + letters), (SmsSegmentInfo{161, 3})) << "the escape is no character";
}

TEST(SmsPreviewTest, TheSentBodyIsTheCustomOneOnlyWhenSwitchedOnAndNotBlank) {
  const QString standard = QStringLiteral("Your due is {{due_amount}}");
  // Three spaces count as blank, so the standard wording is sent even though the custom one is
  // switched on.
  EXPECT_EQ(effectiveBody(standard, QStringLiteral("   "), true), standard);
  EXPECT_EQ(effectiveBody(standard, QStringLiteral(" Hi {{customer_name}} "), true), QStringLiteral(" Hi {{customer_name}} "))
      << "used untrimmed";
  EXPECT_EQ(effectiveBody(standard, QStringLiteral("Hi"), false), standard);
  // Switched on without any custom body also falls back to the standard wording.
  EXPECT_EQ(effectiveBody(standard, std::nullopt, true), standard);
}

// A placeholder is filled only if its name is in the list and stands directly between the braces.
// {{order_no}} stays as written although a sample for it exists, because it is not listed, and {{
// due_amount }} stays because of its spaces.
TEST(SmsPreviewTest, OnlyListedPlaceholdersAreFilled) {
  const QHash<QString, QString> en = smsPreviewSampleValuesFor(QStringLiteral("en"), false);
  const QHash<QString, QString> bn = smsPreviewSampleValuesFor(QStringLiteral("bn"), false);
  // The Bengali name is listed to show that listing is not enough: a name in that script is still
  // left as typed.
  const QStringList listed{QStringLiteral("customer_name"), QStringLiteral("due_amount"), QStringLiteral("দাম")};
  const struct {
    QString body;
    // A reference to one of the two maps above, which outlive the table.
    const QHash<QString, QString> &samples;
    QString expected;
  } cases[] = {
      {QStringLiteral("Order {{order_no}} ready"), en, QStringLiteral("Order {{order_no}} ready")},
      {QStringLiteral("Due {{due_amount}}"), en, QStringLiteral("Due 450")},
      {QStringLiteral("বাকি {{due_amount}} টাকা"), bn, QStringLiteral("বাকি ৪৫০ টাকা")},
      {QStringLiteral("{{ due_amount }}"), en, QStringLiteral("{{ due_amount }}")},
      {QStringLiteral("{{দাম}}"), en, QStringLiteral("{{দাম}}")},
      {QStringLiteral("{{{due_amount}}}"), en, QStringLiteral("{450}")},
      {QStringLiteral("{{customer_name}}, {{due_amount}}{{due_amount}}"), en, en.value(QStringLiteral("customer_name")) + QStringLiteral(", 450450")},
  };
  // In {{{due_amount}}} the inner pair of braces is replaced and one brace is left on each side,
  // giving {450}. Two placeholders in a row are both filled, hence 450450.
  for (const auto &c : cases) EXPECT_EQ(interpolatePreview(c.body, c.samples, listed), c.expected) << c.body.toStdString();
  // With no samples at all a listed name becomes empty text, whereas an unlisted one would keep
  // its braces.
  EXPECT_EQ(interpolatePreview(QStringLiteral("Hi {{customer_name}}!"), {}, listed), QStringLiteral("Hi !"))
      << "a listed name without a sample";
}

TEST(SmsPreviewTest, SamplesExistInEnglishAndBengaliAndNameTheShopByVertical) {
  // A language without samples gives an empty map, not the English one.
  EXPECT_TRUE(smsPreviewSampleValuesFor(QStringLiteral("fr"), false).isEmpty());
  const QStringList keys{QStringLiteral("customer_name"), QStringLiteral("due_amount"), QStringLiteral("order_no"),
                         QStringLiteral("virarozi_name")};
  for (const char *language : {"en", "bn"}) {
    QStringList found = smsPreviewSampleValuesFor(QString::fromLatin1(language), false).keys();
    // QHash returns its keys in no fixed order, so they are sorted to match the list above, which
    // is written in sorted order.
    found.sort();
    EXPECT_EQ(found, keys) << language;
  }
  const auto shop = [](const char *language, bool nonPharmacy) {
    return smsPreviewSampleValuesFor(QString::fromLatin1(language), nonPharmacy).value(QStringLiteral("virarozi_name"));
  };
  EXPECT_TRUE(shop("en", false).endsWith(QStringLiteral(" Pharmacy")));
  EXPECT_TRUE(shop("bn", false).endsWith(QStringLiteral(" ফার্মেসি")));
  EXPECT_TRUE(shop("en", true).endsWith(QStringLiteral(" Store")));
  EXPECT_TRUE(shop("bn", true).endsWith(QStringLiteral(" স্টোর")));
  // Cutting the 5 letters of "Store" and the 8 of "Pharmacy" leaves the same shop name with its
  // trailing space, so the vertical changes only the last word.
  EXPECT_EQ(shop("en", true).chopped(5), shop("en", false).chopped(8)) << "the same name";
  // The Bengali samples write their numbers in Bengali digits.
  EXPECT_EQ(smsPreviewSampleValuesFor(QStringLiteral("bn"), true).value(QStringLiteral("order_no")), QStringLiteral("১০২৪"));
}

const char *kTemplates = "/api/notification-templates";

class SmsTemplatesTest : public AuthFlowTest {
 protected:
  SmsTemplatesController &templates() { return *container->read(smsTemplatesControllerProvider); }
  // Invalidating first makes each call ask the server again, so an answer routed between two calls
  // is the one that gets read. Without a workspace the result is nullopt; a failed load comes out
  // of run as an exception.
  std::optional<QList<SmsTemplate>> list() {
    container->invalidate(smsTemplatesProvider);
    return run(readFuture(*container, smsTemplatesProvider));
  }
  void answerList(const Json &data) { server.route(QStringLiteral("GET"), QString::fromLatin1(kTemplates), okData(data)); }
  int listReads() const { return int(requestsTo("GET", kTemplates).size()); }
  // The Bengali body comes before the English one in the arguments, so this sends an empty English
  // body. Swapping the two would still compile.
  QCoro::Task<std::optional<QString>> saveDue() {
    return templates().save(QStringLiteral("due_reminder"), QStringLiteral("বাকি {{due_amount}}"), QString(), true);
  }
};

TEST_F(SmsTemplatesTest, TheListReadsEachTemplateByItsRules) {
  EXPECT_EQ(list(), std::nullopt) << "no workspace";
  EXPECT_EQ(server.requestCount(), 0);
  activate("shop");
  answerList(parsed(R"({"templates": [
    {"template_key": "due_reminder", "channel": "sms", "placeholders": ["customer_name", 3, "due_amount"],
     "default_en": "Dear {{customer_name}}", "default_bn": "প্রিয় {{customer_name}}", "body_en": "", "body_bn": null,
     "enabled": true, "wired": "true", "customized": 1, "updated_at": 1700000000.5},
    "not an object",
    {"template_key": 7, "placeholders": "customer_name", "enabled": false, "wired": true}]})"));
  const std::optional<QList<SmsTemplate>> read = list();
  ASSERT_TRUE(read);
  // The entry that is not an object is dropped, and the other two are still read.
  ASSERT_EQ(read->size(), 2);
  const SmsTemplate &due = read->at(0);
  EXPECT_EQ(due.templateKey, QStringLiteral("due_reminder"));
  // The number among the placeholders is left out and the texts around it keep their order.
  EXPECT_EQ(due.placeholders, (QStringList{QStringLiteral("customer_name"), QStringLiteral("due_amount")}));
  EXPECT_EQ(due.defaultBn, QStringLiteral("প্রিয় {{customer_name}}"));
  // bodyEn is optional: an empty text from the server is held as a value, while the null of
  // body_bn below becomes nullopt.
  EXPECT_EQ(due.bodyEn, QString()) << "an empty body is a body";
  EXPECT_EQ(due.bodyBn, std::nullopt);
  EXPECT_TRUE(due.enabled);
  EXPECT_FALSE(due.wired || due.customized) << "only the boolean true";
  const SmsTemplate &odd = read->at(1);
  // A key that is a number reads as empty text, and placeholders that are not a list read as none.
  // Neither makes the entry or the load fail.
  EXPECT_EQ(odd.templateKey, QString());
  EXPECT_TRUE(odd.placeholders.isEmpty());
  EXPECT_TRUE(odd.wired);

  answerList(Json::object());
  // A missing list is an empty one, but a list of the wrong type is an error, as the next case
  // shows.
  EXPECT_EQ(list(), QList<SmsTemplate>{}) << "no templates key";
  answerList(Json{{"templates", {{"due_reminder", 1}}}});
  EXPECT_THROW(list(), SmsTemplatesLoadException) << "templates that are not a list";
  server.route(QStringLiteral("GET"), QString::fromLatin1(kTemplates), errorCode(403, "forbidden", "Owners only"));
  try {
    (void)list();
    // Reached only if the read did not throw; without it a load that wrongly succeeded would pass
    // unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const SmsTemplatesLoadException &error) {
    EXPECT_STREQ(error.what(), "Owners only");
  }
}

TEST_F(SmsTemplatesTest, ASaveSendsBothBodiesAsTypedAndReloadsTheList) {
  // The refusal comes back as the text to show, not as an exception, and no request is sent.
  EXPECT_EQ(run(saveDue()), QStringLiteral("No active workspace — sign in first."));
  EXPECT_EQ(server.requestCount(), 0);
  activate("shop");
  answerList(Json{{"templates", Json::array()}});
  const ProviderSubscription held = container->listen(smsTemplatesProvider, [](const auto &, const auto &) {});
  // Both conditions are needed: the server counts the request before its answer has reached the
  // provider, so the count alone could let the save begin during the first load.
  ASSERT_TRUE(test::processEventsUntil([&] { return listReads() == 1 && !container->read(smsTemplatesProvider).isLoading(); }));

  const char *path = "/api/notification-templates/due_reminder";
  server.route(QStringLiteral("PATCH"), QString::fromLatin1(path), okData(Json::object()));
  EXPECT_EQ(run(saveDue()), std::nullopt);
  // The untouched English body is sent as an empty text, not left out, and the flag goes along in
  // the same request.
  EXPECT_EQ(onlyBody("PATCH", path), QStringLiteral(R"({"body_en":"","body_bn":"বাকি {{due_amount}}","enabled":true})"));
  EXPECT_TRUE(test::processEventsUntil([&] { return listReads() == 2; })) << "saved: the list reloads";

  // A key from the server stays one segment of the path.
  server.route(QStringLiteral("PATCH"), QStringLiteral("/api/notification-templates/rx%2F..%3Fall"), okData(Json::object()));
  // In the key rx/..?all the slash becomes %2F and the question mark %3F. Sent raw, they would
  // split the path and start a query.
  EXPECT_EQ(run(templates().save(QStringLiteral("rx/..?all"), QString(), QStringLiteral("Ready"), false)), std::nullopt);
  EXPECT_EQ(server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/api/notification-templates/rx%2F..%3Fall")), 1);
}

TEST_F(SmsTemplatesTest, AFailedSaveGivesTheTextToShowAndKeepsTheList) {
  activate("shop");
  answerList(Json{{"templates", Json::array()}});
  const ProviderSubscription held = container->listen(smsTemplatesProvider, [](const auto &, const auto &) {});
  ASSERT_TRUE(test::processEventsUntil([&] { return listReads() == 1 && !container->read(smsTemplatesProvider).isLoading(); }));
  // The text is the error's message if there is one, else its code, else "Request rejected". An
  // error that is itself a text is shown as it stands, and so is a message beside "ok". An HTTP
  // failure without such an error, whether JSON or HTML, gives its status, as in "HTTP 502".
  const struct {
    LoopbackHttpResponse answer;
    const char *text;
  } cases[] = {
      {LoopbackHttpResponse::json(200, R"({"ok": false, "error": {"code": "bad"}})"), "bad"},
      {LoopbackHttpResponse::json(200, R"({"ok": false, "error": {"code": "bad", "message": "Body too long"}})"), "Body too long"},
      {LoopbackHttpResponse::json(200, R"({"ok": false, "error": {}})"), "Request rejected"},
      {LoopbackHttpResponse::json(200, R"({"ok": false, "error": "locked"})"), "locked"},
      {LoopbackHttpResponse::json(200, R"({"ok": false, "message": "Not now"})"), "Not now"},
      {LoopbackHttpResponse::json(200, R"({"ok": false})"), "Request rejected"},
      {errorCode(422, "placeholder_unknown", "Unknown placeholder"), "Unknown placeholder"},
      {LoopbackHttpResponse::json(500, R"({"detail": "boom"})"), "HTTP 500"},
      {LoopbackHttpResponse::text(502, "<html>", "text/html"), "HTTP 502"},
  };
  for (const auto &c : cases) {
    server.route(QStringLiteral("PATCH"), QStringLiteral("/api/notification-templates/due_reminder"), c.answer);
    EXPECT_EQ(run(saveDue()), QString::fromUtf8(c.text));
  }
  // A reload would start only after the save had returned, so events are processed a little longer
  // before the count is trusted.
  EXPECT_FALSE(test::processEventsUntil([&] { return listReads() > 1; }, 20)) << "no failure reloads the list";
  EXPECT_EQ(listReads(), 1) << "no failure reloads the list";

  // Nothing accepts connections on this port, so the save fails in the transport, before any HTTP
  // status exists.
  const quint16 port = test::api_client_support::refusingLoopbackPort();
  test::activateWorkspace(*container, Workspace{QStringLiteral("other"), QStringLiteral("http://127.0.0.1:%1").arg(port)});
  const std::optional<QString> offline = run(saveDue());
  ASSERT_TRUE(offline);
  EXPECT_FALSE(offline->isEmpty());
  // The exact wording is left open; it must only be present and differ from this general text.
  EXPECT_NE(*offline, QStringLiteral("Request failed — check your connection.")) << "the transport said what failed";
}

}  // namespace
}  // namespace tavro::auth_flow_test
