// The doctors state over a loopback server: the samples when signed out (and never once signed in), the
// overlay that shows a write at once, the edit that changes nothing, the detail's fallbacks, the report and
// the overlay belonging to one workspace.
#include "tavrolinde_mobile/src/state/doctors.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_http_server.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavro::doctors_state_test {
namespace {

using test::awaitTask;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// The success envelope the client unwraps: what a test passes in ends up under "data".
LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json::object({{"ok", true}, {"data", data}}));
}

// The status and the code can be set apart from each other, because the kind of failure may depend
// on either. The message is what a test expects to see again.
LoopbackHttpResponse refusal(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(
      status, Json::object({{"ok", false}, {"error", Json::object({{"code", code}, {"message", message}})}}));
}

// Just the three fields the tests look at. A doctor must load without the rest, such as phone or
// specialty.
Json doctorJson(const char *id, const char *name, const char *status = "active") {
  return Json::object({{"id", id}, {"name", name}, {"status", status}});
}

// Keeps the order, so a comparison also shows where the overlay put a doctor.
QStringList ids(const QList<Doctor> &doctors) {
  QStringList out;
  for (const Doctor &doctor : doctors) out << doctor.id;
  return out;
}

// Returns a marker when the load succeeds. A comparison with the expected message then fails with
// a readable text instead of an empty one.
QString failureOf(const std::function<void()> &load) {
  try {
    load();
  } catch (const std::exception &error) {
    return QString::fromUtf8(error.what());
  }
  return QStringLiteral("<no failure>");
}

class DoctorsStateTest : public ::testing::Test {
 protected:
  // The store needs the folder's path and the container needs the store. Members are built in the
  // order of their declaration, so folder, store and container must stay declared in that order.
  DoctorsStateTest() : store(std::make_shared<SecureStore>(folder.path())), container({overrideWithValue(secureStoreProvider, store)}) {}

  // A second call with another slug switches the workspace on the same server, which is how the
  // last test changes shops.
  void signIn(const char *slug = "shop") {
    test::activateWorkspace(container, Workspace{QString::fromLatin1(slug), server.origin()});
  }
  // Reads without invalidating, so a result already loaded may be returned. A test that changes
  // the server's data behind the container's back has to invalidate the list itself.
  DoctorsSnapshot list(DoctorStatusFilter filter = DoctorStatusFilter::active, const QString &search = {}) {
    return awaitTask(readFuture(container, doctorsListProvider(DoctorsQuery{filter, search})));
  }
  Doctor detail(const QString &id) { return awaitTask(readFuture(container, doctorDetailProvider(id))).doctor; }
  DoctorActionsController &actions() { return *container.read(doctorActionsControllerProvider); }
  // The server's list: what `listed` holds now, kept to the names holding the search.
  void serveList() {
    // The handler looks at `listed` when a request arrives, so the list may be changed after this
    // call. An empty or missing search is contained in every name and keeps all the doctors. The
    // status filter is not applied here.
    server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors"), [this](const LoopbackHttpRequest &request) {
      const QString q = request.query.queryItemValue(QStringLiteral("q"));
      Json items = Json::array();
      for (const Json &doctor : listed) {
        if (QString::fromStdString(doctor.value("name", std::string())).contains(q, Qt::CaseInsensitive)) items.push_back(doctor);
      }
      return okData(Json::object({{"items", items}}));
    });
  }

  // Declared first and so destroyed last: the container, which may still hold clients talking to
  // it, goes before it.
  test::LoopbackHttpServer server;
  QTemporaryDir folder;
  std::shared_ptr<SecureStore> store;
  ProviderContainer container;
  // Starts empty, so in a test that leaves it alone each doctor in the list comes from the
  // overlay.
  Json listed = Json::array();
};

TEST_F(DoctorsStateTest, SignedOutTheListsShowTheSamplesByStatusAndSearch) {
  const DoctorsSnapshot active = list();
  EXPECT_TRUE(active.isMock);
  // Two of the three samples are active. The third is archived and shows under "all" and
  // "archived".
  EXPECT_EQ(ids(active.items), (QStringList{"doc_mock_1", "doc_mock_2"}));
  EXPECT_EQ(list(DoctorStatusFilter::all).items.size(), 3);
  EXPECT_EQ(ids(list(DoctorStatusFilter::archived).items), QStringList{"doc_mock_archived"});
  // The samples are searched on the device. The search is trimmed, ignores case and also looks at
  // the specialty, so all three spellings find the one cardiologist.
  for (const char *search : {"cardio", "CARDIO", " Cardio "}) {
    const DoctorsSnapshot found = list(DoctorStatusFilter::all, QString::fromLatin1(search));
    ASSERT_EQ(found.items.size(), 1) << search;
    EXPECT_EQ(found.items[0].specialty, QStringLiteral("Cardiology"));
  }
  EXPECT_EQ(ids(list(DoctorStatusFilter::all, QStringLiteral("a-123")).items), QStringList{"doc_mock_1"}) << "BMDC in any case";
  EXPECT_EQ(detail(QStringLiteral("doc_mock_2")).id, QStringLiteral("doc_mock_2"));
  // With neither a client nor a sample of that id there is nothing to show, and the detail fails
  // instead of returning an empty doctor.
  EXPECT_TRUE(failureOf([&] { detail(QStringLiteral("doc_x")); }).startsWith(QStringLiteral("No api client and no mock for doctor doc_x")));
  EXPECT_TRUE(awaitTask(readFuture(container, doctorSalesReportProvider(DoctorReportQuery{}))).isEmpty());
  const DoctorActionOutcome refused = awaitTask(actions().create(DoctorInput{QStringLiteral("Dr. A")}));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().typeName(), QStringLiteral("DoctorActionNoWorkspace"));
  EXPECT_EQ(refused.error().message, QStringLiteral("No active workspace"));
  // Covers everything above, the refused create included: it was turned down before any request
  // was made.
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DoctorsStateTest, SignedInAFailedReadFailsInsteadOfShowingTheSamples) {
  signIn();
  server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors"), refusal(500, "internal", "Database is down"));
  // The id is that of an existing sample on purpose. If the detail still fell back to the samples
  // once signed in, it would succeed here.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors/doc_mock_1"), refusal(500, "internal", "Database is down"));
  // The list passes on the server's message, while the detail reports that the doctor was not
  // found, whatever the reason for the refusal.
  EXPECT_EQ(failureOf([&] { list(); }), QStringLiteral("Database is down"));
  EXPECT_EQ(failureOf([&] { detail(QStringLiteral("doc_mock_1")); }), QStringLiteral("Doctor doc_mock_1 not found"))
      << "a sample is no shop's doctor";
}

TEST_F(DoctorsStateTest, ACreatedDoctorShowsAtOnceFirstOrInTheServersPlaceAndUnderAnySearch) {
  signIn();
  listed = Json::array({doctorJson("doc_a", "Dr. Alam")});
  serveList();
  // This answer wraps the doctor under "doctor" beside the duplicate flag. Other tests answer with
  // the bare doctor, and both forms have to be understood.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/doctors"),
               okData(Json::object({{"doctor", doctorJson("doc_new", "Dr. Nabila")}, {"bmdc_duplicate", false}})));
  // Loads the list before the write, so the next read proves that creating a doctor refreshes a
  // list already held.
  EXPECT_EQ(ids(list().items), QStringList{"doc_a"});
  const DoctorActionOutcome created = awaitTask(actions().create(DoctorInput{QStringLiteral("Dr. Nabila")}));
  ASSERT_TRUE(created.isOk());
  EXPECT_EQ(container.read(doctorsCacheBumpProvider), 1);
  // The server still lists doc_a alone. The new doctor comes from the overlay, which puts one the
  // server does not know yet in front.
  EXPECT_EQ(ids(list().items), (QStringList{"doc_new", "doc_a"}));
  EXPECT_EQ(ids(list(DoctorStatusFilter::active, QStringLiteral("zzz")).items), QStringList{"doc_new"})
      << "the search is the server's; a doctor saved here still shows";
  listed = Json::array({doctorJson("doc_a", "Dr. Alam"), doctorJson("doc_new", "Dr. Nabila (old copy)")});
  // The container cannot notice that `listed` changed, so without this the earlier result would be
  // read again.
  container.invalidate(doctorsListProvider);
  const QList<Doctor> merged = list().items;
  // Once the server lists the doctor too, it appears a single time and at the server's position,
  // no longer at the front.
  EXPECT_EQ(ids(merged), (QStringList{"doc_a", "doc_new"}));
  EXPECT_EQ(merged[1].name, QStringLiteral("Dr. Nabila")) << "the overlay's copy in the server's place";
  EXPECT_FALSE(list().isMock);
}

TEST_F(DoctorsStateTest, ArchivingTakesADoctorOffTheActiveListAndRestoringBringsItBackAtOnce) {
  signIn();
  serveList();
  server.route(QStringLiteral("POST"), QStringLiteral("/api/doctors"), okData(doctorJson("doc_new", "Dr. Nabila")));
  // Two answers wait on the same path and are used in order: the archiving gets the first, the
  // restoring the second.
  server.enqueue(QStringLiteral("PATCH"), QStringLiteral("/api/doctors/doc_new"),
                 okData(doctorJson("doc_new", "Dr. Nabila", "archived")));
  server.enqueue(QStringLiteral("PATCH"), QStringLiteral("/api/doctors/doc_new"), okData(doctorJson("doc_new", "Dr. Nabila")));
  ASSERT_TRUE(awaitTask(actions().create(DoctorInput{QStringLiteral("Dr. Nabila")})).isOk());
  EXPECT_EQ(ids(list().items), QStringList{"doc_new"});
  ASSERT_TRUE(awaitTask(actions().setArchived(QStringLiteral("doc_new"), true)).isOk());
  // The server's list is empty throughout, so the doctor vanishes just because the archived copy
  // leaves the overlay.
  EXPECT_TRUE(list().items.isEmpty());
  EXPECT_TRUE(container.read(doctorsOptimisticCacheProvider).isEmpty());
  ASSERT_TRUE(awaitTask(actions().setArchived(QStringLiteral("doc_new"), false)).isOk());
  const QList<Doctor> back = list().items;
  ASSERT_EQ(ids(back), QStringList{"doc_new"}) << "the server's list has not caught up; the overlay shows it";
  EXPECT_FALSE(back[0].isArchived);
  // One for each accepted write: the create, the archiving and the restoring.
  EXPECT_EQ(container.read(doctorsCacheBumpProvider), 3);
}

TEST_F(DoctorsStateTest, AnEditThatChangesNothingSendsNothingAndSucceeds) {
  signIn();
  Doctor existing;
  existing.id = QStringLiteral("doc_a");
  existing.name = QStringLiteral("Dr. Alam");
  existing.specialty = QStringLiteral("ENT");
  // Nothing here counts as a change: the spaces round the name are trimmed off, and an empty
  // second field equals one that was never set.
  const DoctorInput same{QStringLiteral(" Dr. Alam "), QString(), std::nullopt, QStringLiteral("ENT"), std::nullopt, std::nullopt};
  const DoctorActionOutcome outcome = awaitTask(actions().update(existing.id, same, existing));
  ASSERT_TRUE(outcome.isOk());
  EXPECT_FALSE(outcome.value().bmdcDuplicate);
  // No route is set up, and none is needed: success is reported without asking the server, so the
  // overlay and the refresh count stay as they were.
  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_EQ(container.read(doctorsCacheBumpProvider), 0);
  EXPECT_TRUE(container.read(doctorsOptimisticCacheProvider).isEmpty());
}

TEST_F(DoctorsStateTest, WritesMapTheirFailuresAndAMalformedAnswerDoesNotThrow) {
  signIn();
  // Each path has two answers waiting, and its calls below use them in this order. The last one is
  // a success by status, but its name is a number.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/doctors"), refusal(409, "phone_taken", "Phone in use"));
  server.enqueue(QStringLiteral("PATCH"), QStringLiteral("/api/doctors/doc_a"), refusal(404, "not_found", "No such doctor"));
  server.enqueue(QStringLiteral("PATCH"), QStringLiteral("/api/doctors/doc_a"), refusal(422, "bad_status", "Cannot archive"));
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/doctors"), okData(Json::object({{"id", "doc_b"}, {"name", 12}})));
  struct Expected {
    const char *type;
    const char *message;
  };
  // A braced list is evaluated from left to right, so the calls meet the queued answers in the
  // order written. The two identical archivings get 404 first and 422 second.
  const QList<DoctorActionOutcome> outcomes = {
      awaitTask(actions().create(DoctorInput{QStringLiteral("Dr. B")})),
      awaitTask(actions().setArchived(QStringLiteral("doc_a"), true)),
      awaitTask(actions().setArchived(QStringLiteral("doc_a"), true)),
      awaitTask(actions().create(DoctorInput{QStringLiteral("Dr. B")})),
  };
  // The taken phone and the missing doctor have types of their own; a refusal with another code
  // falls into the general one but keeps the server's message. The malformed answer becomes an
  // error naming the field and the type found.
  const Expected expected[] = {{"DoctorActionPhoneTaken", "Phone in use"},
                               {"DoctorActionNotFound", "No such doctor"},
                               {"DoctorActionFailed", "Cannot archive"},
                               {"DoctorActionFailed", "Unexpected answer: \"name\" is number"}};
  for (int i = 0; i < outcomes.size(); ++i) {
    ASSERT_TRUE(outcomes[i].isErr()) << i;
    EXPECT_EQ(outcomes[i].error().typeName(), QLatin1String(expected[i].type)) << i;
    // Compares the beginning alone, which leaves room for more detail after the text expected.
    EXPECT_TRUE(outcomes[i].error().message.startsWith(QString::fromUtf8(expected[i].message)))
        << i << ": " << outcomes[i].error().message.toStdString();
  }
  // None of the four writes succeeded, so no list has a reason to load again.
  EXPECT_EQ(container.read(doctorsCacheBumpProvider), 0);
}

TEST_F(DoctorsStateTest, TheDetailFallsBackToTheOverlayOnlyAndAMalformedListFails) {
  signIn();
  server.route(QStringLiteral("POST"), QStringLiteral("/api/doctors"), okData(doctorJson("doc_new", "Dr. Nabila")));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors/doc_new"), refusal(404, "not_found", "No such doctor"));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors/doc_x"), refusal(404, "not_found", "No such doctor"));
  // The phone is a number where a text is expected, which makes the whole list fail instead of
  // dropping that one row.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors"),
               okData(Json::object({{"items", Json::array({Json::object({{"id", "d1"}, {"phone", 1711}})})}})));
  ASSERT_TRUE(awaitTask(actions().create(DoctorInput{QStringLiteral("Dr. Nabila")})).isOk());
  // The server answers 404, but the doctor was created a moment ago and its copy is still in the
  // overlay. doc_x was never saved here, so it has nothing to fall back to.
  EXPECT_EQ(detail(QStringLiteral("doc_new")).name, QStringLiteral("Dr. Nabila"));
  EXPECT_EQ(failureOf([&] { detail(QStringLiteral("doc_x")); }), QStringLiteral("Doctor doc_x not found"));
  // The overlay holds a doctor at this point, and that must not hide the broken answer.
  EXPECT_TRUE(failureOf([&] { list(); }).contains(QStringLiteral("\"phone\"")));
}

TEST_F(DoctorsStateTest, TheReportFailsWithTheClientsError) {
  signIn();
  server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors/sales-report"), refusal(403, "forbidden", "Reports are off"));
  try {
    awaitTask(readFuture(container, doctorSalesReportProvider(DoctorReportQuery{1, 2, QStringLiteral("brn_1")})));
    // Reached when nothing was thrown; without it a report that loads would let the test pass.
    FAIL() << "the report loaded";
  } catch (const DoctorReportFailure &failure) {
    // The exception carries the client's typed error, so a caller can tell a refusal from other
    // failures without reading its text. Here a 403 counts as a validation error.
    EXPECT_EQ(failure.error().typeName(), QStringLiteral("DoctorsValidationError"));
    EXPECT_EQ(failure.error().message, QStringLiteral("Reports are off"));
  }
  // The branch has to reach the server as a query parameter, even though the report is refused.
  EXPECT_EQ(server.request(0).query.queryItemValue(QStringLiteral("branch_id")), QStringLiteral("brn_1"));
}

TEST_F(DoctorsStateTest, TheOverlayBelongsToOneWorkspace) {
  signIn("shop");
  server.route(QStringLiteral("POST"), QStringLiteral("/api/doctors"), okData(doctorJson("doc_new", "Dr. Nabila")));
  serveList();
  ASSERT_TRUE(awaitTask(actions().create(DoctorInput{QStringLiteral("Dr. Nabila")})).isOk());
  // The server lists nobody, so this doctor comes from the overlay and would still be there if
  // switching shops did not clear it.
  EXPECT_EQ(ids(list().items), QStringList{"doc_new"});
  signIn("other-shop");
  EXPECT_TRUE(list().items.isEmpty()) << "one shop's doctors never show in another's list";
  EXPECT_TRUE(container.read(doctorsOptimisticCacheProvider).isEmpty());
  // The count was raised by the create in the first shop and starts again at 0 with the new
  // workspace, just like the overlay.
  EXPECT_EQ(container.read(doctorsCacheBumpProvider), 0);
}

}  // namespace
}  // namespace tavro::doctors_state_test
