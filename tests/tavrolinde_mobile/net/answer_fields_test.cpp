// Every client's decoding held against answers that are not what it reads: each call's answer is recorded
// from the api stand-in, then served back from a loopback server with each of its fields in turn removed,
// set to null and given a value of another kind (in lists, the fields of the first element). A client answers
// with a value or its own error; none throws.
#include "tavrolinde_mobile/src/net/alert_prefs_client.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/audit_log_client.h"
#include "tavrolinde_mobile/src/net/branches_client.h"
#include "tavrolinde_mobile/src/net/compliance_audit_client.h"
#include "tavrolinde_mobile/src/net/distribution_client.h"
#include "tavrolinde_mobile/src/net/imei_checker_client.h"
#include "tavrolinde_mobile/src/net/network_stock_client.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/net/reorder_client.h"
#include "tavrolinde_mobile/src/net/supplier_returns_client.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"
#include "tavrolinde_mobile/src/net/vehicle_reports_client.h"
#include "tavrolinde_mobile/src/net/cash_receipts_client.h"
#include "tavrolinde_mobile/src/net/counter_options_client.h"
#include "tavrolinde_mobile/src/net/customer_due_client.h"
#include "tavrolinde_mobile/src/net/customer_receipt_sms_client.h"
#include "tavrolinde_mobile/src/net/customer_settlement_client.h"
#include "tavrolinde_mobile/src/net/delivery_settings_client.h"
#include "tavrolinde_mobile/src/net/devices_client.h"
#include "tavrolinde_mobile/src/net/doctors_client.h"
#include "tavrolinde_mobile/src/net/emi_settings_client.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/net/invoice_scans_client.h"
#include "tavrolinde_mobile/src/net/labels_client.h"
#include "tavrolinde_mobile/src/net/license_docs_client.h"
#include "tavrolinde_mobile/src/net/loyalty_client.h"
#include "tavrolinde_mobile/src/net/notifications_client.h"
#include "tavrolinde_mobile/src/net/orders_client.h"
#include "tavrolinde_mobile/src/net/product_categories_client.h"
#include "tavrolinde_mobile/src/net/promotions_client.h"
#include "tavrolinde_mobile/src/net/quick_discounts_client.h"
#include "tavrolinde_mobile/src/net/quick_keys_settings_client.h"
#include "tavrolinde_mobile/src/net/reminder_settings_client.h"
#include "tavrolinde_mobile/src/net/sale_share_client.h"
#include "tavrolinde_mobile/src/net/sales_defaults_client.h"
#include "tavrolinde_mobile/src/net/sessions_client.h"
#include "tavrolinde_mobile/src/net/shifts_client.h"
#include "tavrolinde_mobile/src/net/sms_credit_client.h"
#include "tavrolinde_mobile/src/net/stock_movements_client.h"
#include "tavrolinde_mobile/src/net/support_client.h"
#include "tavrolinde_mobile/src/net/themes_client.h"
#include "tavrolinde_mobile/src/net/users_client.h"
#include "tavrolinde_mobile/src/net/warranty_client.h"
#include "platform/secure_store.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"
#include "tests/support/loopback_http_server.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavro::answer_fields_test {
namespace {

using Json = test::ApiStandin::Json;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// Whether a call gave a value (true) or its client's own error (false).
template <class R>
bool gaveValue(const R &answer) {
  // The branch is picked at compile time by what the answer type offers: isOk() first, then
  // has_value(). A type with neither can't express an error, so getting it back at all counts as a
  // value.
  if constexpr (requires { answer.isOk(); }) {
    return answer.isOk();
  } else if constexpr (requires { answer.has_value(); }) {
    return answer.has_value();
  } else {
    return true;
  }
}

using Invoke = std::function<QCoro::Task<bool>(std::shared_ptr<ApiClient>)>;

// One call of one client, in the workspace whose owner records its answer.
struct Call {
  const char *client;
  // The call's source text, taken from the macro argument; it serves for naming the call in
  // reports.
  const char *call;
  const char *slug;
  // Makes a new client on the given api and runs the call. It is invoked once to capture the
  // request and then once for each altered answer.
  Invoke invoke;
};

// The lambda copies the locals it uses, such as debtor. Its coroutine reads those copies from the
// lambda object and not from its own frame, so the Call must outlive the task; the calls vector
// lives for the whole test. The client and its api pointer are held in the coroutine frame until
// the answer is there.
#define ANSWER_CALL(Client, slug, expr)                                                    \
  Call {                                                                                   \
    #Client, #expr, slug, [=](std::shared_ptr<ApiClient> api) -> QCoro::Task<bool> {       \
      Client client(std::move(api));                                                       \
      const auto answer = co_await client.expr;                                            \
      co_return gaveValue(answer);                                                         \
    }                                                                                      \
  }

struct Mutation {
  std::string path;  // "data.items[0].due_minor"
  const char *how;   // "removed", "null", "wrong type"
  // The complete answer with one change in it, ready to be served as it is.
  Json envelope;
};

// A value of another kind than `value`; none for null (its kind is not known).
std::optional<Json> otherKind(const Json &value) {
  // Numbers become text made of digits, which a lenient reader may still accept; that counts as a
  // value and is no failure. What matters is that a reader expecting one kind meets another.
  if (value.is_string()) return Json(7);
  if (value.is_boolean()) return Json("yes");
  // Whole numbers must be tested before is_number(), which is true for them as well; in the other
  // order 5 would become "7.5".
  if (value.is_number_integer()) return Json("7");
  if (value.is_number()) return Json("7.5");
  if (value.is_object() || value.is_array()) return Json("x");
  return std::nullopt;
}

// Every field below `node` (the first element of each list stands for the list), each removed, null and of
// another kind, applied to a copy of `root`.
void mutationsOf(const Json &root, const Json::json_pointer &at, const std::string &shown, std::vector<Mutation> &out) {
  // The reference points into root, which stays unchanged: changes go into copies, so the loop's
  // iterators stay valid and each answer differs from the recorded one in one place. For
  // {"data":{"n":5}} the result is six answers: data removed, null and "x", then n removed, null
  // and "7".
  const Json &node = root.at(at);
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      // The key is appended as one step of the pointer, so a key that holds a slash needs no
      // escaping.
      const Json::json_pointer child = at / it.key();
      const std::string name = shown + "." + it.key();
      Json removed = root;
      removed.at(at).erase(it.key());
      out.push_back({name, "removed", std::move(removed)});
      // A field that is null already would give an unchanged copy. Since otherKind() has nothing
      // for null either, such a field is only tried removed.
      if (!it.value().is_null()) {
        Json nulled = root;
        nulled.at(child) = nullptr;
        out.push_back({name, "null", std::move(nulled)});
      }
      if (const std::optional<Json> other = otherKind(it.value())) {
        Json changed = root;
        changed.at(child) = *other;
        out.push_back({name, "wrong type", std::move(changed)});
      }
      // Goes down from the unchanged root, not from one of the altered copies, so changes never
      // add up. A plain value matches neither branch and ends the descent.
      mutationsOf(root, child, name, out);
    }
  } else if (node.is_array() && !node.empty()) {
    const Json::json_pointer first = at / 0;
    const std::string name = shown + "[0]";
    // The element itself is only swapped for another kind; removing and nulling apply to the
    // fields inside it.
    if (const std::optional<Json> other = otherKind(node.front())) {
      Json changed = root;
      changed.at(first) = *other;
      out.push_back({name, "wrong type", std::move(changed)});
    }
    mutationsOf(root, first, name, out);
  }
}

class AnswerFields : public ::testing::Test {
 protected:
  AnswerFields()
      : standin(test::ApiStandin::Options{dir.filePath(QStringLiteral("state"))}),
        store(std::make_shared<SecureStore>(dir.filePath(QStringLiteral("store")))) {}

  // The owner's token at the stand-in.
  QString ownerToken(const QString &slug) {
    // One login per workspace: later calls in the same workspace reuse its token.
    if (tokens.contains(slug)) return tokens.value(slug);
    for (const test::ApiStandin::DemoLogin &login : test::ApiStandin::kDemoLogins) {
      // A workspace can have logins of other roles; those are skipped, since the answers are
      // recorded as the owner sees them.
      if (QString::fromLatin1(login.slug) != slug || std::string(login.role) != "owner") continue;
      Json body{{"email", login.email}, {"password", login.password}};
      // The second factor is sent only for a login that has one.
      if (login.totp) body["totp"] = login.totp;
      const HttpResult answer = test::awaitTask(transport.send(test::standinRequest(standin, "POST", QStringLiteral("/api/auth/login"), body)));
      if (answer.isErr()) break;
      const Json parsed = Json::parse(answer.value().body.toStdString(), nullptr, false);
      tokens.insert(slug, QString::fromStdString(parsed["data"].value("token", std::string())));
    }
    // If no owner was found or the login could not be sent, the table has no entry and this gives
    // an empty text.
    return tokens.value(slug);
  }

  // What the stand-in answers to the request the client made: its envelope, or none.
  std::optional<Json> record(const QString &slug, const LoopbackHttpRequest &asked) {
    // A request without a body is passed on without one, which is different from passing an empty
    // or null JSON value.
    std::optional<Json> body;
    if (!asked.body.isEmpty()) body = Json::parse(asked.body.toStdString(), nullptr, false);
    // The request is rebuilt from its method, target and body. Of its headers nothing is carried
    // over: the owner's token takes the place of whatever the client sent.
    const HttpResult answer = test::awaitTask(transport.send(
        test::standinRequest(standin, asked.method.toLatin1().constData(), QString::fromUtf8(asked.target), body, ownerToken(slug))));
    // Integer division keeps the status class: 200 and 201 give 2, while 404 gives 4 and is turned
    // down. An error answer has none of the fields the client reads on success, so altering it
    // would test nothing of use.
    if (answer.isErr() || answer.value().status / 100 != 2) return std::nullopt;
    Json parsed = Json::parse(answer.value().body.toStdString(), nullptr, false);
    // Parsing was told not to throw, so a body that is not JSON comes back as a discarded value
    // and must be caught here.
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
  }

  QTemporaryDir dir;
  test::ApiStandin standin;
  std::shared_ptr<SecureStore> store;
  HttpTransport transport;
  QHash<QString, QString> tokens;
};

TEST_F(AnswerFields, EveryFieldRemovedNulledOrOfAnotherKindGivesAValueOrTheClientsErrorNeverAThrow) {
  const char *pharmacy = test::ApiStandin::kPharmacy;
  const char *gadgets = test::ApiStandin::kGadgets;
  // A customer of the pharmacy with a due and a phone, for the due and statement calls.
  QString debtor;
  // Kept in a named variable because the loop walks a list inside it; a temporary would be gone
  // before the first pass.
  const Json books = standin.books(QString::fromLatin1(pharmacy));
  for (const Json &customer : books.at("customers")) {
    const QString id = QString::fromStdString(customer.value("id", std::string()));
    const std::optional<Json> held = standin.customer(QString::fromLatin1(pharmacy), id);
    // A balance below zero is money the customer owes. A missing phone reads as null through the
    // default and rules the customer out just like a null one.
    if (held && held->value("on_account_balance_minor", qint64(0)) < 0 && !held->value("phone", Json()).is_null()) {
      debtor = id;
      break;
    }
  }
  // Stops the test here, as the calls on a customer would otherwise be built with an empty id.
  ASSERT_FALSE(debtor.isEmpty());
  const std::vector<Call> calls = {
      ANSWER_CALL(CustomerDueClient, pharmacy, dueAging()),
      ANSWER_CALL(CustomerDueClient, pharmacy, remind(debtor)),
      ANSWER_CALL(CustomerDueClient, pharmacy, lastRemindedAt(debtor)),
      ANSWER_CALL(CustomerDueClient, pharmacy, readAutoReminders()),
      ANSWER_CALL(ReminderSettingsClient, pharmacy, fetch()),
      ANSWER_CALL(CustomerSettlementClient, pharmacy, statement(debtor)),
      ANSWER_CALL(SaleShareClient, pharmacy, emailQuota()),
      ANSWER_CALL(SaleShareClient, pharmacy, statementLink(debtor)),
      ANSWER_CALL(NotificationsClient, pharmacy, fetchPage()),
      ANSWER_CALL(NotificationsClient, pharmacy, fetchUnreadCount()),
      ANSWER_CALL(UsersClient, pharmacy, listUsers(50)),
      ANSWER_CALL(UsersClient, pharmacy, listOverrideManagers()),
      ANSWER_CALL(SmsCreditClient, pharmacy, fetchSummary()),
      ANSWER_CALL(SmsCreditClient, pharmacy, fetchPacks()),
      ANSWER_CALL(ShiftsClient, pharmacy, history()),
      ANSWER_CALL(DevicesClient, pharmacy, listDevices()),
      ANSWER_CALL(SessionsClient, pharmacy, listSessions()),
      ANSWER_CALL(BranchesClient, pharmacy, listBranches(true)),
      ANSWER_CALL(AuditLogClient, pharmacy, fetchAuditLog()),
      ANSWER_CALL(LoyaltyClient, pharmacy, fetchProgram()),
      ANSWER_CALL(SupportClient, pharmacy, listTickets()),
      ANSWER_CALL(SupportClient, pharmacy, listArticles()),
      ANSWER_CALL(OrdersClient, pharmacy, listOrders(1)),
      ANSWER_CALL(OrdersClient, pharmacy, listCourierProviders()),
      ANSWER_CALL(DoctorsClient, pharmacy, listDoctors(QString(), DoctorStatusFilter::all)),
      ANSWER_CALL(LicenseDocsClient, pharmacy, list()),
      ANSWER_CALL(LicenseDocsClient, pharmacy, expiring()),
      ANSWER_CALL(LabelsClient, pharmacy, fetchTemplates()),
      ANSWER_CALL(InvoiceScansClient, pharmacy, list()),
      ANSWER_CALL(CashReceiptsClient, pharmacy, purposes()),
      ANSWER_CALL(StockMovementsClient, pharmacy, list(1)),
      ANSWER_CALL(SalesDefaultsClient, pharmacy, fetch()),
      ANSWER_CALL(QuickDiscountsClient, pharmacy, fetch()),
      ANSWER_CALL(DeliverySettingsClient, pharmacy, fetch()),
      ANSWER_CALL(CounterOptionsClient, pharmacy, fetch()),
      ANSWER_CALL(CustomerReceiptSmsClient, pharmacy, fetch()),
      ANSWER_CALL(QuickKeysSettingsClient, pharmacy, fetch()),
      ANSWER_CALL(ProductCategoriesClient, pharmacy, fetchAxis()),
      ANSWER_CALL(ThemesClient, pharmacy, getCurrentTheme()),
      ANSWER_CALL(AlertPrefsClient, pharmacy, fetchStatus()),
      ANSWER_CALL(PromotionsClient, pharmacy, fetchActive()),
      ANSWER_CALL(ComplianceAuditClient, pharmacy, fetchAntibioticRegister(std::nullopt, 0, 4102444800)),
      ANSWER_CALL(ComplianceAuditClient, pharmacy, fetchLicenseGradeAudit(std::nullopt, 0, 4102444800)),
      ANSWER_CALL(ComplianceAuditClient, pharmacy, fetchExpiredAudit(std::nullopt, 0, 4102444800)),
      ANSWER_CALL(ComplianceAuditClient, pharmacy, fetchMrpAudit(std::nullopt, 0, 4102444800)),
      ANSWER_CALL(PurchasingClient, pharmacy, listSuppliers()),
      ANSWER_CALL(PurchasingClient, pharmacy, supplierPayablesTotalMinor()),
      ANSWER_CALL(PurchasingClient, pharmacy, listPurchaseOrders(20)),
      ANSWER_CALL(SupplierReturnsClient, pharmacy, list()),
      ANSWER_CALL(SupplierReturnsClient, pharmacy, returnableStock()),
      ANSWER_CALL(ReorderClient, pharmacy, fetchSuggestions(std::nullopt, 30)),
      ANSWER_CALL(DistributionClient, pharmacy, list()),
      ANSWER_CALL(NetworkStockClient, pharmacy, search(QStringLiteral("napa"))),
      ANSWER_CALL(EmiSettingsClient, gadgets, fetch()),
      ANSWER_CALL(ImeiCheckerClient, gadgets, fetchServices()),
      ANSWER_CALL(ImeiCheckerClient, gadgets, fetchWallet()),
      ANSWER_CALL(VehicleClient, test::ApiStandin::kMotors, listUnits()),
      ANSWER_CALL(VehicleClient, test::ApiStandin::kMotors, verificationStatus()),
      ANSWER_CALL(VehicleReportsClient, test::ApiStandin::kMotors, summary(0, 4102444800)),
      ANSWER_CALL(WarrantyClient, gadgets, list()),
      ANSWER_CALL(WarrantyClient, gadgets, summary()),
  };

  QSet<QString> clients;
  QStringList unrecorded;
  QStringList threw;
  // Counts every throw of a call, while threw keeps the text of the first three, so one broken
  // decoder can't bury the others in the report.
  std::map<std::string, int> throwsByCall;
  int recorded = 0, fields = 0, mutated = 0, values = 0, errors = 0;
  for (const Call &call : calls) {
    const std::string name = std::string(call.client) + "::" + call.call;
    SCOPED_TRACE(name);
    const QString slug = QString::fromLatin1(call.slug);
    // The request the client makes, seen by a server that knows no path; then the stand-in's answer to it.
    test::LoopbackHttpServer server;
    // Each call has a server of its own, so request(0) below is this call's request and no route
    // from an earlier call is left over.
    ASSERT_TRUE(server.isListening());
    test::awaitTask(store->write(QStringLiteral("jwt_") + slug, QStringLiteral("token")));
    // The first invoke is there to make the client send its request. Its outcome is thrown away,
    // because the server has no route yet and can't give a proper answer.
    const std::shared_ptr<ApiClient> api = test::makeLoopbackApiClient(server.origin(), store, systemTimerFactory(), slug);
    (void)test::awaitTask(call.invoke(api));
    if (server.requestCount() == 0) {
      // The call is noted and the loop goes on, so one run lists all calls that could not be
      // recorded; the check at the end then fails the test.
      unrecorded << QString::fromStdString(name) + QStringLiteral(" (no request)");
      continue;
    }
    // A copy, since the server goes on recording requests while the altered answers are served.
    const LoopbackHttpRequest asked = server.request(0);
    const std::optional<Json> answer = record(slug, asked);
    if (!answer || !answer->is_object()) {
      unrecorded << QString::fromStdString(name) + QStringLiteral(" (") + asked.method + QLatin1Char(' ') + asked.path + QLatin1Char(')');
      continue;
    }
    ++recorded;
    clients.insert(QString::fromLatin1(call.client));
    std::vector<Mutation> mutations;
    // Starts with an empty pointer, the whole envelope, so its outer fields such as "data" are
    // altered as well as the ones inside.
    mutationsOf(*answer, Json::json_pointer(), std::string(), mutations);
    // A field gives up to three altered answers under the same path; the set counts it once. An
    // integer field adds one to fields and three to mutated.
    QSet<QString> paths;
    for (const Mutation &mutation : mutations) paths.insert(QString::fromStdString(mutation.path));
    fields += int(paths.size());
    for (const Mutation &mutation : mutations) {
      ++mutated;
      // The same route gets a new answer on each pass. The status stays 200, so what is tested is
      // the reading of the body and not the mapping of error statuses.
      server.route(asked.method, asked.path, LoopbackHttpResponse::json(200, mutation.envelope));
      // The conditional picks which counter to raise. A throw leaves both as they are, so values
      // and errors together count the calls that ended properly.
      try {
        (test::awaitTask(call.invoke(api)) ? values : errors) += 1;
      } catch (const std::exception &error) {
        ++throwsByCall[name];
        if (throwsByCall[name] <= 3) {
          threw << QString::fromStdString(name + " " + mutation.path + " " + mutation.how + ": " + error.what());
        }
      } catch (...) {
        // Catches thrown types outside std::exception too; they have no text to report, so only
        // the path and the change are noted.
        ++throwsByCall[name];
        if (throwsByCall[name] <= 3) threw << QString::fromStdString(name + " " + mutation.path + " " + mutation.how);
      }
    }
  }
  std::printf("answer fields: %d calls of %d clients recorded, %d answer fields, %d answers served: %d values, %d errors, %d throws\n",
              recorded, int(clients.size()), fields, mutated, values, errors, int(threw.size()));
  for (const auto &[call, count] : throwsByCall) std::printf("  threw: %s (%d answers)\n", call.c_str(), count);
  EXPECT_TRUE(unrecorded.isEmpty()) << unrecorded.join(QStringLiteral("\n")).toStdString();
  EXPECT_TRUE(threw.isEmpty()) << threw.join(QStringLiteral("\n")).toStdString();
  // A floor under the number of recorded calls: with an empty or much shortened list the two
  // checks above would pass without having tested much.
  EXPECT_GE(recorded, 50);
}

#undef ANSWER_CALL

}  // namespace
}  // namespace tavro::answer_fields_test
