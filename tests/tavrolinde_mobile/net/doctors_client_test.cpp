// The doctors client against a loopback server: the list and report queries, the create and patch bodies
// (nulls for cleared fields), the raw PATCH's answers and failures, and the strict readers.
#include "tavrolinde_mobile/src/net/doctors_client.h"

#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

class DoctorsClientTest : public ApiClientFixture {
 protected:
  // Gives the decoded value, so the tests need not care how it was escaped. A missing key gives an
  // empty string, the same as a key with no value, so use has() to check for absence.
  QString query(int index, const char *key) const {
    return server.request(index).query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
  }
  bool has(int index, const char *key) const { return server.request(index).query.hasQueryItem(QLatin1String(key)); }
};

// Registration number, chamber and notes are left unset on purpose: the patch tests need fields
// that the server holds nothing for.
Doctor doctorStoredOnServer() {
  Doctor doctor;
  doctor.id = QStringLiteral("doc_1");
  doctor.name = QStringLiteral("Dr. Rahman");
  doctor.phone = QStringLiteral("+8801711000000");
  doctor.specialty = QStringLiteral("Cardiology");
  return doctor;
}

// The form as it stands before any edit, so a patch built from it holds just what a test changes
// afterwards. The values are given by position and several share a type, so a change in the field
// order of DoctorInput could compile and still mix them up.
DoctorInput doctorFormOf(const Doctor &doctor) {
  return DoctorInput{doctor.name, doctor.phone, doctor.bmdcRegNo, doctor.specialty, doctor.chamber, doctor.notes};
}

TEST_F(DoctorsClientTest, TheListAsksForOnePageOfTheStatusWithTheTrimmedSearch) {
  struct Case {
    const char *search;
    DoctorStatusFilter filter;
    const char *status;
    std::optional<const char *> q;
  };
  // A search of blanks must leave q out altogether, not send it empty. " ab " goes out as "ab".
  const Case cases[] = {{"   ", DoctorStatusFilter::active, "active", std::nullopt},
                        {" ab ", DoctorStatusFilter::archived, "archived", "ab"},
                        {"", DoctorStatusFilter::all, "all", std::nullopt}};
  server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors"), okData(Json::object({{"items", Json::array()}})));
  DoctorsClient client(makeClient());
  // The index picks both the case and the recorded request, so each turn must make exactly one
  // call.
  for (int i = 0; i < int(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].search);
    ASSERT_TRUE(run(client.listDoctors(QString::fromUtf8(cases[i].search), cases[i].filter)).isOk());
    EXPECT_EQ(query(i, "status"), QLatin1String(cases[i].status));
    EXPECT_EQ(query(i, "page"), QStringLiteral("1"));
    EXPECT_EQ(query(i, "limit"), QStringLiteral("50"));
    EXPECT_EQ(has(i, "q"), cases[i].q.has_value());
    if (cases[i].q) { EXPECT_EQ(query(i, "q"), QLatin1String(*cases[i].q)); }
  }
}

TEST_F(DoctorsClientTest, ListedDoctorsReadTheirArchiveMarkAndSkipWhatIsNoObject) {
  // Either mark is enough to archive a doctor. d2 has status active but a readable archived_at, d3
  // has just a time in milliseconds, and d5 has just the status. A time of 0 in d1 and the
  // unreadable "someday" in d4 do not count. The bare 42 is skipped, so five doctors remain.
  const Json items = Json::array({Json::object({{"id", "d1"}, {"name", "A"}, {"status", "active"}, {"archived_at", 0}}),
                                  42,
                                  Json::object({{"id", "d2"}, {"status", "active"}, {"archived_at", "2025-03-01T10:00:00Z"}}),
                                  Json::object({{"id", "d3"}, {"archived_at", 1700000000000LL}}),
                                  Json::object({{"id", "d4"}, {"archived_at", "someday"}, {"bmdc_duplicate", nullptr}}),
                                  Json::object({{"id", "d5"}, {"status", "archived"}, {"bmdc_duplicate", true}})});
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/doctors"), okData(Json::object({{"items", items}})));
  DoctorsClient client(makeClient());
  const auto page = run(client.listDoctors({}, DoctorStatusFilter::all));
  ASSERT_TRUE(page.isOk());
  QStringList ids;
  QList<bool> archived;
  for (const Doctor &doctor : page.value().items) {
    ids.append(doctor.id);
    archived.append(doctor.isArchived);
  }
  EXPECT_EQ(ids, (QStringList{"d1", "d2", "d3", "d4", "d5"}));
  EXPECT_EQ(archived, (QList<bool>{false, true, true, false, true}));
  EXPECT_TRUE(page.value().items[4].bmdcDuplicate);
  // A null flag reads as false, whereas text in the same field is a fault, as the next test shows.
  EXPECT_FALSE(page.value().items[3].bmdcDuplicate);
  EXPECT_EQ(page.value().items[1].name, QString()) << "an absent name reads as empty";
}

// The readers do not convert between types: the number 1711 is no phone and the text "3" is no
// count. Absent and null fields are no fault, which the row read at the end shows.
TEST(DoctorReaders, AFieldOfTheWrongTypeIsAFaultOfTheAnswer) {
  EXPECT_THROW(Doctor::fromJson(Json::object({{"id", "d1"}, {"phone", 1711}})), WireFieldTypeError);
  EXPECT_THROW(Doctor::fromJson(Json::object({{"id", "d1"}, {"bmdc_duplicate", "yes"}})), WireFieldTypeError);
  EXPECT_THROW(DoctorSalesRow::fromJson(Json::object({{"doctor_id", "d1"}, {"sale_count", "3"}})), WireFieldTypeError);
  EXPECT_THROW(DoctorSalesRow::fromJson(Json::object({{"status", 1}})), WireFieldTypeError);
  const DoctorSalesRow row = DoctorSalesRow::fromJson(
      Json::object({{"doctor_id", "d1"}, {"sale_count", 3.9}, {"revenue_paisa", 125050}, {"bmdc_reg_no", nullptr}}));
  // A count with a fraction is cut off, not rounded: 3.9 gives 3.
  EXPECT_EQ(row.saleCount, 3);
  EXPECT_EQ(row.revenuePaisa, 125050);
  EXPECT_EQ(row.specialty, std::nullopt);
}

TEST(DoctorBodies, TheCreateBodyHoldsOnlyTheFilledFieldsTrimmed) {
  DoctorInput input;
  input.name = QStringLiteral("  Dr. Rahman  ");
  // The dumped text is compared, so fields left unset must be missing entirely, not null. The
  // patch body differs here, as null there clears a field.
  EXPECT_EQ(input.toCreateJson().dump(), R"({"name":"Dr. Rahman"})");
  input.phone = QStringLiteral(" +880 1711-123456 ");
  input.specialty = QStringLiteral("   ");
  // U+FEFF is not white space to Unicode, so QString::trimmed() alone would leave it in place. The
  // client has to strip it as well. The space inside the phone number stays, since just the ends
  // are trimmed.
  input.notes = QStringLiteral("\uFEFFmornings\uFEFF");
  EXPECT_EQ(input.toCreateJson().dump(), R"({"name":"Dr. Rahman","phone":"+880 1711-123456","notes":"mornings"})");
}

TEST(DoctorBodies, ThePatchBodyHoldsWhatChangedAgainstTheStoredDoctor) {
  // The change receives both sides, so a case can alter the stored doctor as well as the form.
  struct Case {
    const char *what;
    std::function<void(Doctor &stored, DoctorInput &form)> change;
    const char *body;
  };
  // A field is sent when its trimmed form value differs from the stored one. Clearing a stored
  // phone sends null, whether the form holds an empty string or none. Notes that are unset on the
  // server and empty in the form count as equal, so nothing is sent.
  const Case cases[] = {
      {"nothing changed", [](Doctor &, DoctorInput &) {}, "{}"},
      {"phone cleared", [](Doctor &, DoctorInput &form) { form.phone = QStringLiteral(""); }, R"({"phone":null})"},
      {"phone cleared to none", [](Doctor &, DoctorInput &form) { form.phone.reset(); }, R"({"phone":null})"},
      {"stored notes null, form empty", [](Doctor &, DoctorInput &form) { form.notes = QString(); }, "{}"},
      {"name differs by spaces in the form", [](Doctor &, DoctorInput &form) { form.name = QStringLiteral("  Dr. Rahman "); }, "{}"},
      {"stored name with spaces",
       [](Doctor &doctor, DoctorInput &form) {
         // Trimming applies to the form and not to the stored name. " Dr. Rahman " therefore
         // differs from "Dr. Rahman" and the name is sent, while in the case before, the spaces
         // were in the form and no change was seen.
         doctor.name = QStringLiteral(" Dr. Rahman ");
         form.name = QStringLiteral("Dr. Rahman");
       },
       R"({"name":"Dr. Rahman"})"},
      {"specialty changed", [](Doctor &, DoctorInput &form) { form.specialty = QStringLiteral(" Dermatology "); },
       R"({"specialty":"Dermatology"})"},
      {"chamber added", [](Doctor &, DoctorInput &form) { form.chamber = QStringLiteral("Lab Aid, Dhanmondi"); },
       R"({"chamber":"Lab Aid, Dhanmondi"})"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Doctor doctor = doctorStoredOnServer();
    // Taken before the change is applied, so an edit to the stored doctor does not reach the form.
    DoctorInput form = doctorFormOf(doctor);
    c.change(doctor, form);
    EXPECT_EQ(form.toPatchJson(doctor).dump(), c.body);
  }
  // With no stored doctor there is nothing to compare against, so all six fields are sent and the
  // three unset ones go out as null.
  EXPECT_EQ(doctorFormOf(doctorStoredOnServer()).toPatchJson(std::nullopt).dump(),
            R"({"name":"Dr. Rahman","phone":"+8801711000000","bmdc_reg_no":null,"specialty":"Cardiology","chamber":null,"notes":null})");
}

TEST_F(DoctorsClientTest, APatchGoesOutRawWithItsNullsAndReadsTheSavedDoctor) {
  // The space in the id "doc 1" is sent as %20. This answer holds the doctor under "doctor" inside
  // the envelope, and the next is the bare doctor without one. Both must be read.
  server.enqueue(QStringLiteral("PATCH"), QStringLiteral("/api/doctors/doc%201"),
                 okData(Json::object({{"doctor", Json::object({{"id", "doc 1"}, {"name", "Dr. Rahman"}})}})));
  server.enqueue(QStringLiteral("PATCH"), QStringLiteral("/api/doctors/doc%201"),
                 LoopbackHttpResponse::json(200, Json::object({{"id", "doc 1"}, {"status", "active"}})));
  DoctorsClient client(makeClient());
  Doctor doctor = doctorStoredOnServer();
  DoctorInput form = doctorFormOf(doctor);
  form.phone.reset();
  const auto saved = run(client.updateDoctor(QStringLiteral("doc 1"), form, doctor));
  ASSERT_TRUE(saved.isOk()) << saved.error().message.toStdString();
  EXPECT_EQ(saved.value().name, QStringLiteral("Dr. Rahman"));
  // Compared byte for byte: the null must survive to the wire, since a dropped key would leave the
  // stored phone as it was.
  EXPECT_EQ(server.request(0).body, QByteArray(R"({"phone":null})"));
  EXPECT_EQ(server.request(0).header("Content-Type"), QByteArray("application/json"));
  const auto restored = run(client.setArchived(QStringLiteral("doc 1"), false));
  ASSERT_TRUE(restored.isOk());
  EXPECT_FALSE(restored.value().isArchived);
  // Restoring is a patch of the status alone; no other field of the doctor is touched.
  EXPECT_EQ(server.request(1).body, QByteArray(R"({"status":"active"})"));
}

TEST_F(DoctorsClientTest, APatchThatFailsGivesTheDoctorsErrorOfItsAnswer) {
  struct Case {
    const char *what;
    LoopbackHttpResponse answer;
    const char *type;
    const char *message;  // the start of it
    int status;
  };
  // The code picks the type, and the status is not carried over: refusals report 0. A refusal
  // without a message shows its code, and unauthenticated is an ordinary validation error here.
  // Plain text gives a server error with status 500 even though the answer came with 200. An
  // object without "ok" under status 500 is a validation error named "unknown", not a server
  // error.
  const Case cases[] = {
      {"404 envelope", errorCode(404, "not_found", "Doctor is gone"), "DoctorsNotFoundError", "Doctor is gone", 0},
      {"phone taken", errorCode(409, "phone_taken", "Phone in use"), "DoctorsPhoneTakenError", "Phone in use", 0},
      {"refusal without a message", errorCode(200, "locked"), "DoctorsValidationError", "locked", 0},
      {"a session code is no special case", errorCode(403, "unauthenticated", "Session expired"),
       "DoctorsValidationError", "Session expired", 0},
      {"plain text", LoopbackHttpResponse::text(200, "OK"), "DoctorsServerError", "Response was not JSON", 500},
      {"error status with an object but no ok", LoopbackHttpResponse::json(500, Json::object({{"id", "doc_1"}})),
       "DoctorsValidationError", "unknown", 0},
      {"dropped connection", LoopbackHttpResponse::connectionReset(), "DoctorsNetworkError", "PATCH failed: ", 0},
  };
  DoctorsClient client(makeClient());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    server.enqueue(QStringLiteral("PATCH"), QStringLiteral("/api/doctors/doc_1"), c.answer);
    const auto result = run(client.setArchived(QStringLiteral("doc_1"), true));
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().typeName(), QLatin1String(c.type));
    // Just the start is compared, because the text after "PATCH failed: " comes from the dropped
    // connection and is not fixed.
    EXPECT_TRUE(result.error().message.startsWith(QString::fromUtf8(c.message))) << result.error().message.toStdString();
    EXPECT_EQ(result.error().status, c.status);
  }
  // A repeated PATCH, above all after the dropped connection, would push the count over the number
  // of cases.
  EXPECT_EQ(server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/api/doctors/doc_1")), int(std::size(cases)))
      << "no PATCH is sent again";
}

TEST_F(DoctorsClientTest, ReadsAndCreatesMapTheApiClientsErrors) {
  // The answers for each route are used in the order queued: the first create is refused and the
  // second succeeds, then the first read gets the 404 and the second the 500.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/doctors"), errorCode(409, "phone_taken", "Phone in use"));
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/doctors"),
                 okData(Json::object({{"id", "doc_9"}, {"name", "Dr. New"}, {"bmdc_duplicate", true}})));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/doctors/doc_9"), errorCode(404, "not_found", "No doctor"));
  // On a GET this 500, which also has no "ok", becomes a server error that keeps its status. The
  // PATCH in the test above treats a 500 with an object as a validation error, so the two paths do
  // not map failures alike.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/doctors/doc_9"),
                 LoopbackHttpResponse::json(500, Json::object({{"error", Json::object({{"code", "boom"}, {"message", "Broke"}})}})));
  DoctorsClient client(makeClient());
  DoctorInput input;
  input.name = QStringLiteral("Dr. New");
  const auto taken = run(client.createDoctor(input));
  ASSERT_TRUE(taken.isErr());
  EXPECT_EQ(taken.error().typeName(), QStringLiteral("DoctorsPhoneTakenError"));
  EXPECT_EQ(taken.error().message, QStringLiteral("Phone in use"));
  const auto created = run(client.createDoctor(input));
  ASSERT_TRUE(created.isOk());
  EXPECT_TRUE(created.value().bmdcDuplicate);
  EXPECT_EQ(server.request(1).bodyJson().dump(), R"({"name":"Dr. New"})");
  const auto missing = run(client.getDoctor(QStringLiteral("doc_9")));
  ASSERT_TRUE(missing.isErr());
  EXPECT_EQ(missing.error().typeName(), QStringLiteral("DoctorsNotFoundError"));
  const auto broken = run(client.getDoctor(QStringLiteral("doc_9")));
  ASSERT_TRUE(broken.isErr());
  EXPECT_EQ(broken.error().typeName(), QStringLiteral("DoctorsServerError"));
  EXPECT_EQ(broken.error().status, 500);
  const auto noId = run(client.getDoctor(QString()));
  ASSERT_TRUE(noId.isErr());
  EXPECT_EQ(noId.error().code, QStringLiteral("invalid_id")) << "an empty id asks nothing of the server";
  // Two creates and two reads. The call with the empty id adds no fifth request.
  EXPECT_EQ(server.requestCount(), 4);
}

TEST_F(DoctorsClientTest, TheReportSendsOnlyTheBoundsAndBranchItHas) {
  struct Case {
    std::optional<QString> branch;
    std::optional<qint64> from;
    std::optional<qint64> to;
    QStringList keys;
  };
  // An empty branch is treated like none, so the second case sends just the limit. The keys are
  // compared in order, and branch_id comes last even when both bounds are present.
  const QList<Case> cases = {
      {QStringLiteral("brn_1"), std::nullopt, std::nullopt, {"limit", "branch_id"}},
      {QString(), std::nullopt, std::nullopt, {"limit"}},
      {std::nullopt, 1735668000, std::nullopt, {"limit", "from"}},
      {std::nullopt, std::nullopt, 1735754400, {"limit", "to"}},
      {QStringLiteral("brn_1"), 1735668000, 1735754400, {"limit", "from", "to", "branch_id"}},
  };
  // d2 stands before d1 to show that the rows are not sorted by id or name. The "x" between them
  // is skipped, which leaves two rows.
  const Json rows = Json::array({Json::object({{"doctor_id", "d2"}, {"doctor_name", "B"}, {"sale_count", 2}}), "x",
                                 Json::object({{"doctor_id", "d1"}, {"doctor_name", "A"}, {"revenue_paisa", 99}})});
  server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors/sales-report"), okData(Json::object({{"items", rows}})));
  DoctorsClient client(makeClient());
  for (int i = 0; i < cases.size(); ++i) {
    const auto report = run(client.salesReport(cases[i].branch, cases[i].from, cases[i].to));
    ASSERT_TRUE(report.isOk());
    ASSERT_EQ(report.value().size(), 2);
    EXPECT_EQ(report.value()[0].doctorId, QStringLiteral("d2")) << "server order";
    QStringList keys;
    for (const auto &[key, value] : server.request(i).query.queryItems()) keys.append(key);
    // The full list of keys is compared, so a missing bound must not appear as an empty parameter.
    EXPECT_EQ(keys, cases[i].keys) << i;
    EXPECT_EQ(query(i, "limit"), QStringLiteral("100"));
    if (cases[i].from) { EXPECT_EQ(query(i, "from"), QString::number(*cases[i].from)); }
    if (cases[i].to) { EXPECT_EQ(query(i, "to"), QString::number(*cases[i].to)); }
  }
}

}  // namespace
}  // namespace tavro::test::api_client_support
