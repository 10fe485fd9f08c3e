// Renders the doctor screens in English and Bengali, light and dark, to PNG files under <build>/gallery: the
// directory (cards, with archived doctors, empty, failed, searching), the form (new, edit, loading, an invalid phone)
// and the report (rows, the range warning, no sales, failed).
#include "tests/tavrolinde_mobile/screens/doctors/doctors_test_support.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::doctors_test {
namespace {

// Builds the list the directory and form tests share. The first three doctors differ in which
// optional fields they carry: phone and registration, phone alone, registration alone. The flag
// appends a fourth, doc_4, which is archived. Other tests lean on the ids and the order: the
// directory waits for the cards of doc_3 and doc_4, and the form takes the element at index 1,
// doc_2, as its stored doctor.
Json galleryDoctors(bool withArchived) {
  Json farhana = doctorJson("doc_1", "Dr. Farhana Rahman Chowdhury", "Cardiology");
  farhana["phone"] = "+880 1711-000101";
  farhana["bmdc_reg_no"] = "A-12345";
  // A Bengali name and specialty stand in the English shots too, so both scripts are drawn
  // together whichever language the page has.
  Json shirin = doctorJson("doc_2", "ডা. শিরিন আক্তার বেগম (শিশু বিশেষজ্ঞ)", "শিশু রোগ");
  shirin["phone"] = "01911000303";
  Json kamal = doctorJson("doc_3", "Dr. Kamal Hossain", "General Medicine");
  // A long registration with no spaces tries how a card lays out text that offers no blank to
  // break at.
  kamal["bmdc_reg_no"] = "B-54321-REG-2011-DHAKA-MEDICAL-COLLEGE";
  Json doctors = Json::array({farhana, shirin, kamal});
  if (withArchived) doctors.push_back(doctorJson("doc_4", "Dr. Nasima Akter", "Dermatology", true));
  return doctors;
}

// The third row has no specialty, so a row without that line is drawn beside two that have it.
// Revenue is in paisa, a hundredth of a taka: 128'450'050 is 1284500.50 taka. The report test
// waits for the row of doc_3, which is last here.
Json galleryRows() {
  return Json::array({Json{{"doctor_id", "doc_1"}, {"doctor_name", "Dr. Farhana Rahman Chowdhury"}, {"specialty", "Cardiology"},
                           {"sale_count", 1284}, {"revenue_paisa", 128'450'050}},
                      Json{{"doctor_id", "doc_2"}, {"doctor_name", "ডা. শিরিন আক্তার বেগম"}, {"specialty", "শিশু রোগ"},
                           {"sale_count", 312}, {"revenue_paisa", 4'505'000}},
                      Json{{"doctor_id", "doc_3"}, {"doctor_name", "Dr. Kamal Hossain"}, {"sale_count", 7},
                           {"revenue_paisa", 62'000}}});
}

// Takes seven shots for each of the four pairs of language and brightness, 28 in all. Each state
// gets a rig of its own, so a route or a search set for one is not carried into the next. Before a
// shot the test waits for a widget that appears just in that state, because answers arrive through
// the event loop. A failed ASSERT ends the whole test, so the shots after it are not made.
TEST(DoctorsGallery, RendersTheDirectoryInItsStates) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        DoctorsRig rig;
        // The answer depends on the status asked for: without status=all the list has three
        // doctors, so doc_4 can appear only after the archived switch has caused a second load.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors"), [](const LoopbackHttpRequest &request) {
          return listOf(galleryDoctors(request.query.queryItemValue(QStringLiteral("status")) == QLatin1String("all")));
        });
        rig.openDirectory({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("doctor-card-doc_3")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("doctors-directory"), bn, brightness));
        rig.click(QStringLiteral("doctors-show-archived"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("doctor-card-doc_4")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("doctors-directory-archived"), bn, brightness));
      }
      {
        DoctorsRig rig;
        // Any request with a search gets an empty list and the first load gets three doctors, so
        // the empty state awaited below can come only from the search.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors"), [](const LoopbackHttpRequest &request) {
          return listOf(request.query.hasQueryItem(QStringLiteral("q")) ? Json::array() : galleryDoctors(false));
        });
        rig.openDirectory({900, 760}, bn, brightness);
        rig.click(QStringLiteral("doctors-search-toggle"));
        rig.type(QStringLiteral("doctors-search"), QStringLiteral("zzz"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.emptyState(QStringLiteral("doctors-empty")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("doctors-directory-search"), bn, brightness));
      }
      {
        DoctorsRig rig;
        // The answer is held back to keep the page loading while the shot is taken; an ordinary
        // answer could replace the loading state first.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors"), LoopbackHttpResponse::stalled());
        rig.openDirectory({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("doctors-loading")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("doctors-directory-loading"), bn, brightness));
      }
      {
        DoctorsRig rig;
        // Here the register itself is empty, with no search typed, unlike the search shot above.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors"), listOf(Json::array()));
        rig.openDirectory({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.emptyState(QStringLiteral("doctors-empty")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("doctors-directory-empty"), bn, brightness));
      }
      {
        DoctorsRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors"), refusal(500, "internal", "The register is offline"));
        rig.openDirectory({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.emptyState(QStringLiteral("doctors-error")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("doctors-directory-error"), bn, brightness));
      }
      {
        // Signed out, the page shows sample doctors with no route set. This shot alone uses the
        // narrow width, 390 instead of 900, for the compact layout.
        DoctorsRig signedOut(false);
        signedOut.openDirectory({390, 760}, bn, brightness);
        ASSERT_TRUE(signedOut.settleUntil([&] { return signedOut.visible(QStringLiteral("doctor-card-doc_mock_2")) != nullptr; }));
        ASSERT_TRUE(signedOut.shoot(QStringLiteral("doctors-directory-samples-compact"), bn, brightness));
      }
    }
  }
}

// One rig passes through four states in turn, so the order matters: the invalid phone is typed
// into the new form opened just before, and each later openForm moves on to another doctor.
TEST(DoctorsGallery, RendersTheForm) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      DoctorsRig rig;
      // Index 1 is doc_2, matching the route below. The fields added next are ones the shared
      // record lacks, so the edit form is shown fuller than the directory card.
      Json stored = galleryDoctors(false)[1];
      stored["chamber"] = "মা ও শিশু হাসপাতাল, বাড়ি ১২, সড়ক ৭, ধানমন্ডি, ঢাকা ১২০৫";
      stored["bmdc_reg_no"] = "A-67890";
      // A single doctor comes wrapped under the key "doctor", while the entries of the list are
      // bare records.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors/doc_2"), okData(Json{{"doctor", stored}}));
      rig.openForm(std::nullopt, bn, brightness);
      ASSERT_TRUE(rig.shoot(QStringLiteral("doctor-form-new"), bn, brightness));
      rig.type(QStringLiteral("doctor-field-name"), QStringLiteral("Dr. Alam"));
      // Seven digits are refused, and eight are the shortest number the form tests see accepted.
      rig.type(QStringLiteral("doctor-field-phone"), QStringLiteral("1234567"));
      // Leaving the field, as Tab does, checks the number.
      QTest::keyClick(rig.visible<QLineEdit>(QStringLiteral("doctor-field-phone")), Qt::Key_Tab);
      ASSERT_TRUE(rig.shoot(QStringLiteral("doctor-form-invalid-phone"), bn, brightness));
      rig.openForm(QStringLiteral("doc_2"), bn, brightness);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("doctor-field-chamber")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("doctor-form-edit"), bn, brightness));
      // The stalled route is for doc_3 alone, so the edit form of doc_2 above could still load.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors/doc_3"), LoopbackHttpResponse::stalled());
      rig.openForm(QStringLiteral("doc_3"), bn, brightness);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("doctor-form-loading")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("doctor-form-edit-loading"), bn, brightness));
    }
  }
}

// Takes four shots for each pair of language and brightness, 16 in all; the rows and the warning
// come from one rig, one after the other.
TEST(DoctorsGallery, RendersTheReport) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        DoctorsRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors/sales-report"), listOf(galleryRows()));
        rig.openReport(bn, brightness);
        rig.pickDate(QStringLiteral("doctor-report-from"), QDate(2025, 1, 1));
        rig.pickDate(QStringLiteral("doctor-report-to"), QDate(2025, 1, 15));
        rig.click(QStringLiteral("doctor-report-run"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("doctor-report-row-doc_3")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("doctor-report-rows"), bn, brightness));
        // Only the first date moves, to 20 January, while the last stays at 15 January, so the
        // range is reversed. The rows of the earlier run stay, and the shot has the warning
        // together with them.
        rig.pickDate(QStringLiteral("doctor-report-from"), QDate(2025, 1, 20));
        rig.click(QStringLiteral("doctor-report-run"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("doctor-report-warning"), bn, brightness));
      }
      {
        DoctorsRig signedOut(false);
        signedOut.openReport(bn, brightness);
        // No dates are picked here, since a report can be run without bounds.
        signedOut.click(QStringLiteral("doctor-report-run"));
        ASSERT_TRUE(signedOut.settleUntil([&] { return signedOut.emptyState(QStringLiteral("doctor-report-empty")) != nullptr; }));
        ASSERT_TRUE(signedOut.shoot(QStringLiteral("doctor-report-empty"), bn, brightness));
      }
      {
        DoctorsRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/doctors/sales-report"),
                         refusal(500, "report_unavailable", "The sales report is being rebuilt; try again in a minute."));
        rig.openReport(bn, brightness);
        rig.click(QStringLiteral("doctor-report-run"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.emptyState(QStringLiteral("doctor-report-error")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("doctor-report-error"), bn, brightness));
      }
    }
  }
}

}  // namespace
}  // namespace tavro::doctors_test
