// The pharmacy's dispensing registers are its sales: a fresh shop's registers are empty, a sale of a
// controlled drug, an antibiotic or a prescription-only medicine writes its entries (with the sale's number,
// its pharmacist and customer), a void takes them out, and the compliance summary's NCD usage and pharmacist
// on duty follow.
#include "tests/support/api_standin/api_standin.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/prescriptions_client.h"
#include "tests/support/api_standin/standin_sign_in.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

// The owner's id serves twice: as the manager who approves a void or a price, and as the text in
// front of the PIN when its hash is made.
constexpr const char *kRegistersOwner = "usr_demo-pharmacy_1";

class ApiStandinRegistersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
    auto store = std::make_shared<SecureStore>(storeDir.path());
    const QString slug = QString::fromLatin1(ApiStandin::kPharmacy);
    ASSERT_TRUE(signInAtStandin(*standin, store, slug,
                                Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}})
                    .isOk());
    // The client is given the same store and slug as the sign-in above, which is how it comes to
    // use that session.
    api = makeLoopbackApiClient(standin->origin(), store, systemTimerFactory(), slug);
  }
  // A failed request is recorded, and an empty object comes back so that the test can go on. The
  // result is not const on purpose: indexing it by a missing key then gives null.
  Json get(const QString &path) {
    const ApiResult answer = awaitTask(api->getJson(path));
    EXPECT_TRUE(answer.isOk()) << path.toStdString();
    return answer.isOk() ? answer.value() : Json::object();
  }
  // A push can succeed as a whole while single records are refused. This helper checks only the
  // request, so its callers look at rejected_records themselves.
  Json push(const Json &records) {
    const ApiResult answer = awaitTask(api->postJson(QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_registers"}, {"records", records}}));
    EXPECT_TRUE(answer.isOk());
    return answer.isOk() ? answer.value() : Json::object();
  }
  // The first product of the catalogue that `pick` takes, with a batch of it in stock.
  std::pair<Json, std::string> productWhere(const std::function<bool(const Json &)> &pick) {
    // The Json(...) around the items makes a copy that lives as long as the loop. Without it the
    // loop would run over a part of get()'s temporary result after that was destroyed.
    for (const Json &product : Json(get(QStringLiteral("/api/products?status=all&limit=500"))["items"])) {
      if (!pick(product)) continue;
      const Json batches = get(QStringLiteral("/api/batches?product_id=") + QString::fromStdString(product.value("id", "")));
      // A product without a batch is passed over and the search goes on, as a sale needs a lot to
      // take from.
      if (!batches["items"].empty()) return {product, batches["items"][0].value("id", "")};
    }
    // ASSERT cannot be used in a function that returns a value, so the failure is noted here and
    // the callers assert that the lot's id is not empty.
    ADD_FAILURE() << "no such product in the demo catalogue";
    return {Json::object(), std::string()};
  }
  // A cash sale of one strip as the checkout queues it; the push's answer of its header.
  Json sell(const char *saleId, const Json &product, const std::string &batchId, Json extra) {
    Json header{{"branch_id", "brn_dhanmondi"}, {"total_minor", 1000},
                {"items", Json::array({{{"product_id", product["id"]}, {"batch_id", batchId}, {"qty", 1}}})},
                {"tenders", Json::array({{{"kind", "cash"}, {"amount_minor", 1000}}})}};
    // The extra fields go in last, so a test can replace a default of the header as well as add to
    // it.
    for (auto it = extra.begin(); it != extra.end(); ++it) header[it.key()] = it.value();
    const std::string line = std::string(saleId) + "-line", movement = std::string(saleId) + "-move";
    // The sale goes first, since the line and the movement name it by its local id. The line
    // counts one strip and the movement takes ten off the stock, which is the quantity the
    // register is later expected to show.
    const Json answer = push(Json::array(
        {Json{{"local_id", saleId}, {"kind", "sales"}, {"payload", header}},
         Json{{"local_id", line}, {"kind", "sale_lines"},
              {"payload", {{"sale_local_id", saleId}, {"product_id", product["id"]}, {"batch_id", batchId}, {"qty", 1}, {"unit_price_minor", 1000}}}},
         Json{{"local_id", movement}, {"kind", "stock_movements"},
              {"payload", {{"sale_local_id", saleId}, {"batch_id", batchId}, {"product_id", product["id"]}, {"delta", -10}, {"reason", "sale"}}}}}));
    EXPECT_TRUE(answer["rejected_records"].empty()) << answer.dump();
    // The answer to the header is taken by position, so the sale has to stay the first record of
    // the push.
    return answer["records"].empty() ? Json::object() : answer["records"][0];
  }
  Json registerOf(const char *which) { return get(QStringLiteral("/api/compliance/%1-register").arg(QLatin1String(which)))["items"]; }

  QTemporaryDir dir;
  QTemporaryDir storeDir;
  std::unique_ptr<ApiStandin> standin;
  std::shared_ptr<ApiClient> api;
};

// Three sales are made in a fixed order: a controlled drug, an antibiotic and a plain product. The
// registers should then hold one, one and two entries. Voiding the first sale must leave the
// antibiotic's entry as the only one in the prescription register.
TEST_F(ApiStandinRegistersTest, EachControlledAntibioticOrPrescriptionSaleWritesItsEntriesAndAVoidTakesThemOut) {
  // The shop's pharmacist, from its staff.
  Json pharmacist;
  for (const Json &user : Json(get(QStringLiteral("/api/users?limit=200"))["items"])) {
    if (user.value("role", "") == "pharmacist" && user.value("status", "") == "active") pharmacist = user;
  }
  // Without an active pharmacist the variable would still be null, and reading its id or name
  // later would prove nothing.
  ASSERT_TRUE(pharmacist.is_object());

  // A fresh shop has sold nothing: no register holds an entry, and no controlled drug went out this quarter.
  for (const char *which : {"ncd", "antibiotic", "rx"}) EXPECT_TRUE(registerOf(which).empty()) << which;
  Json summary = get(QStringLiteral("/api/compliance/summary"));
  EXPECT_TRUE(summary["ncd_quarter_usage"].empty());
  EXPECT_TRUE(summary["pharmacist_on_duty"].is_null()) << "no pharmacist signed in, whoever is on the staff";

  const auto [controlled, controlledLot] = productWhere([](const Json &p) { return !p.value("ncd_class", "").empty(); });
  // Antibiotics that are controlled as well are left out, so that this sale cannot add a second
  // entry to the NCD register.
  const auto [antibiotic, antibioticLot] =
      productWhere([](const Json &p) { return p.value("is_antibiotic", false) && p.value("ncd_class", "").empty(); });
  const auto [plain, plainLot] = productWhere([](const Json &p) { return !p.value("rx_required", false); });
  // An empty lot means productWhere found nothing, so one test covers all three picks.
  ASSERT_FALSE(controlledLot.empty() || antibioticLot.empty() || plainLot.empty());
  EXPECT_TRUE(controlled.value("rx_required", false) && antibiotic.value("rx_required", false)) << "both need a prescription";

  // The answer is kept for its sale number, compared with the register below, and for its server
  // id, by which the void names the sale.
  const Json first = sell("reg-ncd", controlled, controlledLot,
                          Json{{"pharmacist_user_id", pharmacist["id"]}, {"customer_id", "cus_rahim"}});
  // The audit lists this product as sold without a prescription attached, and that is what turns
  // has_rx off in its register entry.
  sell("reg-abx", antibiotic, antibioticLot, Json{{"audit", {{"rx_not_attached", Json::array({antibiotic["id"]})}}}});
  sell("reg-plain", plain, plainLot, Json::object());

  const Json ncd = registerOf("ncd");
  ASSERT_EQ(ncd.size(), 1u) << ncd.dump();
  EXPECT_EQ(ncd[0]["sale_no"], first["sale_no"]);
  EXPECT_EQ(ncd[0]["product_id"], controlled["id"]);
  EXPECT_EQ(ncd[0]["ncd_class"], controlled["ncd_class"]);
  EXPECT_EQ(ncd[0]["drug_brand"], controlled["name"]);
  // The expected 10 is the stock movement's count. The line's own quantity is 1 strip.
  EXPECT_EQ(ncd[0].value("qty", qint64(0)), 10) << "the tablets the sale took";
  EXPECT_FALSE(ncd[0].value("uom", "").empty()) << "the register says what the quantity counts";
  EXPECT_EQ(ncd[0]["uom"], controlled["base_uom"]);
  EXPECT_EQ(ncd[0]["pharmacist_on_duty"], pharmacist["name"]);
  EXPECT_EQ(ncd[0].value("customer_name", ""), "Rahim Uddin");
  const Json antibiotics = registerOf("antibiotic");
  ASSERT_EQ(antibiotics.size(), 1u) << antibiotics.dump();
  EXPECT_EQ(antibiotics[0]["product_id"], antibiotic["id"]);
  // The fallback is true here and false for the controlled drug below, so in either check an entry
  // without the field fails.
  EXPECT_FALSE(antibiotics[0].value("has_rx", true)) << "sold without a prescription attached";
  const Json prescriptions = registerOf("rx");
  ASSERT_EQ(prescriptions.size(), 2u) << "the controlled drug and the antibiotic, not the plain line";
  EXPECT_EQ(prescriptions[0]["product_id"], antibiotic["id"]) << "newest first";
  EXPECT_TRUE(prescriptions[1].value("has_rx", false));

  summary = get(QStringLiteral("/api/compliance/summary"));
  ASSERT_EQ(summary["ncd_quarter_usage"].size(), 1u);
  EXPECT_EQ(summary["ncd_quarter_usage"][0]["ncd_class"], controlled["ncd_class"]);
  EXPECT_EQ(summary["ncd_quarter_usage"][0].value("dispenses", qint64(0)), 1);
  EXPECT_EQ(summary["pharmacist_on_duty"], pharmacist["name"]);
  // The audits read the same entries by their window.
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  // The window of an hour to either side of now holds the sale just made. The next one ends an
  // hour ago and must miss it, which shows that the bounds are applied.
  EXPECT_EQ(get(QStringLiteral("/api/compliance/antibiotic-register?from=%1&to=%2").arg(now - 3600).arg(now + 3600))["items"].size(), 1u);
  EXPECT_TRUE(get(QStringLiteral("/api/compliance/antibiotic-register?from=%1&to=%2").arg(now - 7200).arg(now - 3600))["items"].empty());

  // A voided sale dispensed nothing.
  const std::string hash =
      QCryptographicHash::hash(QByteArray(kRegistersOwner) + ":1357", QCryptographicHash::Sha256).toHex().toStdString();
  // The void names the sale by the id the server gave it, and carries the owner's approval as a
  // hash of the owner's id, a colon and the PIN.
  const Json voided = push(Json::array({Json{{"local_id", "reg-ncd-void"}, {"kind", "sale.void"},
                                             {"payload", {{"sale_id", first["server_id"]}, {"reason", "wrong patient"},
                                                          {"manager_user_id", kRegistersOwner}, {"manager_pin_hash", hash}}}}}));
  ASSERT_TRUE(voided["rejected_records"].empty()) << voided.dump();
  EXPECT_TRUE(registerOf("ncd").empty());
  // The antibiotic's entry is what remains, so the void took out its own sale and no other.
  EXPECT_EQ(registerOf("rx").size(), 1u);
  EXPECT_TRUE(get(QStringLiteral("/api/compliance/summary"))["ncd_quarter_usage"].empty());
}

// A controlled drug sold with a prescription attached at the counter: the sale names the prescription queued
// before it, and the NCD and prescription registers name that prescription and its doctor. The same drug sold
// without one names neither.
TEST_F(ApiStandinRegistersTest, ADispenseMadeWithAPrescriptionNamesItAndItsDoctorInTheRegisters) {
  const auto [controlled, controlledLot] = productWhere([](const Json &p) { return p.value("ncd_class", "") == "A"; });
  ASSERT_FALSE(controlledLot.empty());
  // The prescription is pushed before the sale because the sale names it by its local id. Its
  // answer is kept for the server id, which is what the registers show.
  const Json queued = push(Json::array({Json{{"local_id", "reg-rx-1"}, {"kind", "prescription"},
                                             {"payload", {{"local_id", "reg-rx-1"}, {"doctor_name", "Dr. Farzana Haque"},
                                                          {"doctor_reg_no", "A-40411"}, {"image_path", "rx-1.jpg"}}}}}));
  ASSERT_TRUE(queued["rejected_records"].empty()) << queued.dump();
  ASSERT_FALSE(queued["records"].empty());
  const Json prescription = queued["records"][0];
  // Both sales take the same drug from the same lot and differ only in the prescription, so any
  // difference between their entries comes from it.
  sell("reg-with-rx", controlled, controlledLot, Json{{"prescription_local_id", "reg-rx-1"}});
  sell("reg-without-rx", controlled, controlledLot, Json::object());

  for (const char *which : {"ncd", "rx"}) {
    // The trace adds the register's name to a failure, which would otherwise look the same for
    // both rounds of the loop.
    SCOPED_TRACE(which);
    const Json entries = registerOf(which);
    ASSERT_EQ(entries.size(), 2u) << entries.dump();
    const Json &without = entries[0];  // newest first
    const Json &with = entries[1];
    EXPECT_EQ(with["prescription_id"], prescription["server_id"]);
    // The comparison above would also hold for two empty ids, so this makes sure there is one.
    EXPECT_FALSE(with.value("prescription_id", "").empty());
    EXPECT_EQ(with.value("prescriber_name", ""), "Dr. Farzana Haque");
    EXPECT_EQ(with.value("prescriber_bmdc", ""), "A-40411");
    // The keys have to be absent, and not merely empty, when no prescription was given.
    EXPECT_FALSE(without.contains("prescription_id") || without.contains("prescriber_name")) << without.dump();
  }
}


// The pharmacist on duty is only the one who was: a sale rung up with nobody signed in names no pharmacist in
// the register (not its cashier, not the owner); a sign-in at the till puts that pharmacist on the summary and
// a sign-out takes them off. The register names the prescription's patient, not the account the sale was on.
TEST_F(ApiStandinRegistersTest, TheRegistersAndTheSummaryNameOnlyThePharmacistOnDutyAndThePrescriptionsPatient) {
  Json pharmacist;
  for (const Json &user : Json(get(QStringLiteral("/api/users?limit=200"))["items"])) {
    if (user.value("role", "") == "pharmacist" && user.value("status", "") == "active") pharmacist = user;
  }
  ASSERT_TRUE(pharmacist.is_object());
  const auto [controlled, lot] = productWhere([](const Json &p) { return !p.value("ncd_class", "").empty(); });
  ASSERT_FALSE(lot.empty());
  // This pushes a sign-in or sign-out of the pharmacist as an audit record. The details travel as
  // JSON text inside the payload, hence the dump().
  const auto audit = [&](const char *localId, const char *action) {
    const Json diff{{"grade", "A"}, {"name", pharmacist["name"]}};
    const Json answer = push(Json::array({Json{{"local_id", localId}, {"kind", "audit_log"},
                                               {"payload", {{"action", action}, {"target_table", "users"}, {"target_id", pharmacist["id"]},
                                                            {"diff_json", diff.dump()}}}}}));
    EXPECT_TRUE(answer["rejected_records"].empty()) << answer.dump();
  };
  // The summary is fetched anew on each call, so every check sees the state after the last push.
  const auto onDuty = [&] { return get(QStringLiteral("/api/compliance/summary"))["pharmacist_on_duty"]; };

  // The owner is named as cashier here so that the test would notice if the register or the
  // summary took the cashier for the pharmacist.
  sell("duty-none", controlled, lot, Json{{"cashier_user_id", kRegistersOwner}});
  EXPECT_TRUE(onDuty().is_null());
  audit("duty-in", "pharmacist.signed_in");
  EXPECT_EQ(onDuty(), pharmacist["name"]);
  const Json rx = push(Json::array({Json{{"local_id", "duty-rx"}, {"kind", "prescription"},
                                         {"payload", {{"local_id", "duty-rx"}, {"doctor_name", "Dr. Farzana Haque"},
                                                      {"patient_name", "Ayesha Siddiqua"}, {"image_path", "rx-2.jpg"}}}}}));
  ASSERT_TRUE(rx["rejected_records"].empty()) << rx.dump();
  // The customer is Rahim Uddin and the prescription's patient Ayesha Siddiqua, so the name in the
  // entry tells which of the two was used.
  sell("duty-signed", controlled, lot,
       Json{{"pharmacist_user_id", pharmacist["id"]}, {"customer_id", "cus_rahim"}, {"prescription_local_id", "duty-rx"}});
  audit("duty-out", "pharmacist.signed_out");
  EXPECT_TRUE(onDuty().is_null()) << "signed out";

  // The register is read after the sign-out, so the check below also shows that an entry keeps the
  // pharmacist named on its sale.
  const Json entries = registerOf("ncd");
  ASSERT_EQ(entries.size(), 2u) << entries.dump();
  const Json &signed_ = entries[0];  // newest first
  const Json &unsigned_ = entries[1];
  EXPECT_FALSE(unsigned_.contains("pharmacist_on_duty")) << unsigned_.dump();
  EXPECT_EQ(signed_["pharmacist_on_duty"], pharmacist["name"]);
  EXPECT_EQ(signed_.value("customer_name", ""), "Ayesha Siddiqua") << "the prescription's patient";
}

// A line rung below its own price under a manager's approval is booked only with that manager's own PIN; one
// within the cashier's cap names no manager and is booked as it came.
TEST_F(ApiStandinRegistersTest, APriceGivenUnderAManagersApprovalNeedsThatManagersPin) {
  // A product that needs no prescription is used, so that nothing but the price can be the reason
  // for a refusal.
  const auto [plain, lot] = productWhere([](const Json &p) { return !p.value("rx_required", false); });
  ASSERT_FALSE(lot.empty());
  // The three lines differ only in their local id and in the override they are given, so the
  // override alone decides what happens to each.
  const auto line = [&](const char *localId, const Json &given) {
    return Json{{"local_id", localId}, {"kind", "sale_lines"},
                {"payload", {{"sale_local_id", "price-sale"}, {"product_id", plain["id"]}, {"batch_id", lot}, {"qty", 1},
                             {"unit_price_minor", 1000}, {"price_override", given}}}};
  };
  const std::string rightPin = QCryptographicHash::hash(QByteArray(kRegistersOwner) + ":1357", QCryptographicHash::Sha256).toHex().toStdString();
  // The price falls from 100000 to 1000, a cut of 99 percent. The wrong and the right line are
  // copies of this approval that differ only in the PIN hash.
  const Json approved{{"from_minor", 100000}, {"to_minor", 1000}, {"by_user_id", "usr_demo-pharmacy_3"}, {"manager_user_id", kRegistersOwner}};
  Json wrong = approved;
  wrong["manager_pin_hash"] = std::string(64, '0');
  Json right = approved;
  right["manager_pin_hash"] = rightPin;
  // A cut from 1020 to 1000 is just under 2 percent, and the record names no manager and carries
  // no hash.
  const Json withinCap{{"from_minor", 1020}, {"to_minor", 1000}, {"by_user_id", "usr_demo-pharmacy_3"}};
  const Json header{{"branch_id", "brn_dhanmondi"}, {"total_minor", 3000}, {"tenders", Json::array({{{"kind", "cash"}, {"amount_minor", 3000}}})}};
  // All the lines go in one push with their sale, so the test also shows that one refused line
  // does not hold back the others. The total of 3000 is three lines at 1000 each.
  const Json answer = push(Json::array({Json{{"local_id", "price-sale"}, {"kind", "sales"}, {"payload", header}},
                                        line("price-wrong", wrong), line("price-right", right), line("price-within", withinCap)}));
  std::vector<std::string> refused;
  for (const Json &rejection : answer["rejected_records"]) refused.push_back(rejection.value("local_id", "") + ":" + rejection.value("reason", ""));
  // The whole list is compared, so a further refusal or another reason fails the test as well.
  EXPECT_EQ(refused, (std::vector<std::string>{"price-wrong:invalid_manager_pin"}));
  // The count must be exactly 1: the line was booked, and not twice.
  EXPECT_EQ(standin->applyCount(QString::fromLatin1(ApiStandin::kPharmacy), QStringLiteral("price-right")), 1);
  EXPECT_EQ(standin->applyCount(QString::fromLatin1(ApiStandin::kPharmacy), QStringLiteral("price-within")), 1);
}

// The picture of a prescription the counter pushed: refused while the books do not hold the prescription and
// when the file is no picture; booked on the prescription once, however often the same bytes come again.
TEST_F(ApiStandinRegistersTest, ACounterPrescriptionsPictureIsBookedOnItOnce) {
  PrescriptionsClient client(api, standin->origin());
  // A real PNG is made in memory, so the test needs no picture file and the upload has content
  // that can be recognised as an image.
  QImage page(300, 400, QImage::Format_RGB32);
  page.fill(Qt::white);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  page.save(&buffer, "PNG");
  // The bytes are taken into the photo here, so the page has to be saved to the buffer before this
  // line.
  const CapturedPhoto scan{png, QStringLiteral("rx.png"), QStringLiteral("image/png")};
  EXPECT_FALSE(awaitTask(client.uploadImage(QStringLiteral("reg-rx-9"), scan)).has_value()) << "no such prescription yet";

  // The same local id that was just refused is now pushed, so the upload that follows differs from
  // the first only in the prescription being known.
  const Json queued = push(Json::array({Json{{"local_id", "reg-rx-9"}, {"kind", "prescription"},
                                             {"payload", {{"local_id", "reg-rx-9"}, {"doctor_name", "Dr. Farzana Haque"},
                                                          {"doctor_reg_no", "A-40411"}}}}}));
  ASSERT_TRUE(queued["rejected_records"].empty()) << queued.dump();
  // The file name and content type are those of the real scan and only the bytes are text, so the
  // refusal has to come from looking at the content.
  const CapturedPhoto notes{QByteArrayLiteral("two tabs daily"), QStringLiteral("rx.png"), QStringLiteral("image/png")};
  EXPECT_FALSE(awaitTask(client.uploadImage(QStringLiteral("reg-rx-9"), notes)).has_value()) << "not a picture";
  const std::optional<QString> key = awaitTask(client.uploadImage(QStringLiteral("reg-rx-9"), scan));
  ASSERT_TRUE(key.has_value());
  // The key is filed under the server's id of the prescription, although the upload named it by
  // its local id.
  EXPECT_TRUE(key->startsWith(QStringLiteral("rx/") + QString::fromStdString(queued["records"][0].value("server_id", "")) + QLatin1Char('/')));
  EXPECT_EQ(awaitTask(client.uploadImage(QStringLiteral("reg-rx-9"), scan)), key) << "the same picture again";
  for (const Json &record : standin->appliedRecords(QString::fromLatin1(ApiStandin::kPharmacy))) {
    if (record.value("local_id", "") != "reg-rx-9") continue;
    // Two uploads have succeeded by now, so a list of exactly one key shows that the second added
    // nothing.
    EXPECT_EQ(record["image_r2_keys"], Json::array({key->toStdString()}));
    EXPECT_EQ(record["images"][0].value("bytes", qint64(0)), png.size());
  }
}

}  // namespace
}  // namespace tavro::test
