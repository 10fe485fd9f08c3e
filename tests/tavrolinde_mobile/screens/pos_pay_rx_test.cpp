// The prescription dialog: nothing is stored until a picture is taken and the two required fields hold text;
// the picture comes from an image file picked through the file dialog and is checked first (a file that is
// gone, is no picture, or is too small or too large is refused in the cashier's language, and what was typed
// and picked before stays); one attach stores one prescription with its outbox row and its picture queued,
// and the outbox row carries no path of the device. A photo from the phone used as the camera is checked the
// same way.
#include "tests/tavrolinde_mobile/screens/pos_pay_test_support.h"

#include "tavrolinde_mobile/src/state/counter_rx_attach.h"
#include "tavrolinde_mobile/src/widgets/pos_rx_attach_dialog.h"
#include "tests/support/fake_media_dialogs.h"

#include <QTemporaryDir>

namespace tavro::pos_pay_test {
namespace {

// Lifts the dialog's plain bool into the optional that Opened<bool>::answer() is compared with
// below. It is set whenever the dialog finishes, so Cancel reads as false and not as an absent
// answer. Both parameters are references held across the co_await, so the window and the container
// must outlive the dialog.
QCoro::Task<std::optional<bool>> rxAnswer(QWidget *context, ProviderContainer &container) {
  const bool attached = co_await showRxAttachDialog(context, container);
  co_return attached;
}

// A sell rig whose file dialog answers the files the test queues.
struct RxRig {
  // The fake file dialog goes in as an override while the rig is built, before the screen opens,
  // so the pick button asks the fake and no real file dialog appears.
  explicit RxRig(bool bengali = false)
      : rig(BusinessVertical::virarozi, {}, {overrideWithValue(mediaDialogsProvider, std::static_pointer_cast<MediaDialogs>(dialogs))}) {
    rig.openScreen({1200, 760}, bengali);
  }
  // Waits for the attach button before returning, so a test can look up the dialog's fields
  // straight away.
  Opened<bool> open() {
    Opened<bool> dialog = payOpen(rxAnswer(rig.window(), *rig.container));
    payWait(rig, QStringLiteral("pos-rx-attach"));
    return dialog;
  }
  // The file is queued before the click, because the click is what asks for it; the other way
  // round the fake would be asked with nothing queued.
  void pick(const QString &name, const QByteArray &bytes) {
    dialogs->queuePick(name, bytes);
    payClick(rig, QStringLiteral("pos-rx-image-pick"));
  }
  // Reads the first row unchecked, which suits SELECT COUNT(*): it gives one row even for an empty
  // table. Other queries that may find nothing need their own check.
  qint64 count(const char *sql) { return rig.db().queryOne(QString::fromLatin1(sql))->at(0).asInt(); }

  // Must stay declared above rig: members are initialised in declaration order, and rig's
  // initialiser copies this pointer into its override.
  std::shared_ptr<test::FakeMediaDialogs> dialogs = std::make_shared<test::FakeMediaDialogs>();
  PosSellRig rig;
};

TEST(PosPayRx, OneAttachStoresThePrescriptionWithItsPictureAndNoPathOfTheDevice) {
  RxRig rx;
  Opened<bool> dialog = rx.open();
  // Looked up once and reused through the edits below, so the test also relies on the dialog
  // keeping this button while the form changes.
  auto *attach = payFind<QPushButton>(rx.rig, QStringLiteral("pos-rx-attach"));
  payType(rx.rig, QStringLiteral("pos-rx-doctor"), QStringLiteral("Dr. Farhana Rahman"));
  payType(rx.rig, QStringLiteral("pos-rx-reg-no"), QStringLiteral("A-12345"));
  EXPECT_FALSE(attach->isEnabled()) << "no picture yet";
  // Done on the patient field with an incomplete form stores nothing.
  QTest::keyClick(payFind<QLineEdit>(rx.rig, QStringLiteral("pos-rx-patient")), Qt::Key_Return);
  // The wait is expected to run out: settleUntil gives false when its condition never held, so a
  // short limit is enough to show that Return did not close the dialog.
  EXPECT_FALSE(rx.rig.settleUntil([&] { return dialog.done(); }, 30)) << "an incomplete form was stored";
  // The name is blanked before the picture is picked, so once the picture is there the blank name
  // is the one thing that can keep attach off.
  payType(rx.rig, QStringLiteral("pos-rx-doctor"), QStringLiteral("   "));

  // Both sides are above the 200 pixel minimum the next test checks. The bytes are kept to compare
  // with the stored blob.
  const QByteArray scan = pngBytes(QSize(420, 560));
  rx.pick(QStringLiteral("rx-0042.png"), scan);
  EXPECT_EQ(rx.dialogs->askedExtensions.value(0), (QStringList{"jpg", "jpeg", "png", "webp", "avif"})) << "images only";
  EXPECT_EQ(payText(rx.rig, QStringLiteral("pos-rx-image-name")), QStringLiteral("rx-0042.png"));
  EXPECT_FALSE(attach->isEnabled()) << "spaces alone are no doctor";
  payType(rx.rig, QStringLiteral("pos-rx-doctor"), QStringLiteral("Dr. Farhana Rahman"));
  ASSERT_TRUE(attach->isEnabled());
  payClick(rx.rig, QStringLiteral("pos-rx-attach"));
  rx.rig.settleUntil([&] { return dialog.done(); });
  ASSERT_TRUE(dialog.done());
  EXPECT_EQ(dialog.answer(), std::optional<bool>(true));
  EXPECT_TRUE(rx.rig.container->read(hasValidatedRxProvider));

  // Filtered by kind, so outbox rows of other kinds cannot disturb the count of one.
  const QList<SqlRow> rows = rx.rig.db().query(QStringLiteral("SELECT local_id, payload_json FROM outbox WHERE kind = 'prescription'"));
  ASSERT_EQ(rows.size(), 1);
  const QString rxId = rows[0].at(0).asText();
  const Json payload = *parseJson(rows[0].at(1).asText());
  EXPECT_EQ(payload.value("doctor_name", ""), "Dr. Farhana Rahman");
  EXPECT_EQ(payload.value("doctor_reg_no", ""), "A-12345");
  EXPECT_FALSE(payload.contains("image_path")) << payload.dump();
  // The key check above would miss the file name under another key, so the raw text is searched
  // too, without the extension.
  EXPECT_FALSE(rows[0].at(1).asText().contains(QStringLiteral("rx-0042"))) << "the file is named nowhere in what is sent";
  // The patient field was left empty and no customer was attached, so both keys must be absent
  // altogether, not sent as empty values.
  EXPECT_FALSE(payload.contains("customer_id"));
  EXPECT_FALSE(payload.contains("patient_name"));
  const auto queued = rx.rig.db().queryOne(
      QStringLiteral("SELECT bytes, content_type, filename FROM queued_prescription_images WHERE prescription_local_id = ?"), rxId);
  ASSERT_TRUE(queued.has_value()) << "the picture waits for the prescription to reach the server";
  // Equal to the picked bytes, so the picture is queued as it was, neither scaled nor encoded
  // again.
  EXPECT_EQ(queued->at(0).asBlob(), scan);
  EXPECT_EQ(queued->at(1).asText(), QStringLiteral("image/png"));
  EXPECT_EQ(rx.rig.db().queryOne(QStringLiteral("SELECT image_path FROM prescriptions WHERE local_id = ?"), rxId)->at(0).asText(),
            QStringLiteral("rx-0042.png"))
      << "the device's own log names the picture";
}

// Each file is refused with its reason, in English and in Bengali; the doctor typed and the picture taken
// before stay, and nothing is stored.
TEST(PosPayRx, AFileThatIsNoUsablePictureIsRefusedAndNothingTypedOrPickedIsLost) {
  // Nothing is ever written here. A path inside this empty folder is a file that is surely missing
  // when it is read.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QByteArray good = pngBytes(QSize(400, 400));
  // The first half keeps the PNG signature but not the whole image, so this file starts like a
  // picture and still cannot be decoded.
  QByteArray truncated = good.left(good.size() / 2);
  struct Case {
    const char *name;
    QByteArray bytes;  // empty: the file is gone when it is read
    const char *english;
    const char *bengali;
  };
  // The huge file is one byte over the limit and is no picture either, so its message shows that
  // size is judged before the content. In the thumbnail both sides, 120 and 90, are under 200.
  const std::vector<Case> cases{
      {"gone.jpg", {}, "The file could not be opened: it may have been moved or deleted. Pick it again.", "ফাইলটি খোলা যায়নি"},
      {"notes.jpg", QByteArray("Dr. Rahman, 2 tabs daily"), "This file is not a picture that can be read. Pick a JPEG, PNG or WebP photo of the prescription.",
       "এই ফাইলটি পড়া যায় এমন ছবি নয়"},
      {"cut.png", truncated, "This file is not a picture that can be read. Pick a JPEG, PNG or WebP photo of the prescription.",
       "এই ফাইলটি পড়া যায় এমন ছবি নয়"},
      {"thumb.png", pngBytes(QSize(120, 90)), "The picture is too small to read the prescription: it needs at least 200 pixels on each side.",
       "ছবিটি প্রেসক্রিপশন পড়ার জন্য খুব ছোট"},
      {"huge.png", QByteArray(kMaxPickedMediaBytes + 1, '\x89'), "The picture must be 8 MB or smaller.", "ছবিটি ৮ এমবি বা তার কম হতে হবে"},
  };
  // Each language gets a fresh rig and database, so the count and the queued picture checked at
  // the end belong to that pass alone.
  for (const bool bengali : {false, true}) {
    RxRig rx(bengali);
    Opened<bool> dialog = rx.open();
    payType(rx.rig, QStringLiteral("pos-rx-doctor"), QStringLiteral("Dr. Kabir"));
    payType(rx.rig, QStringLiteral("pos-rx-reg-no"), QStringLiteral("B-77"));
    // Taken before the refusals, so the loop can show that a refused file does not push out an
    // accepted one.
    rx.pick(QStringLiteral("first.png"), good);
    for (const Case &refused : cases) {
      SCOPED_TRACE(std::string(refused.name) + (bengali ? " bn" : " en"));
      // A missing file has no bytes to queue, so the fake is given a bare path into the empty
      // folder and the reading itself fails.
      if (refused.bytes.isEmpty()) {
        rx.dialogs->queueFile(folder.filePath(QString::fromLatin1(refused.name)));
        payClick(rx.rig, QStringLiteral("pos-rx-image-pick"));
      } else {
        rx.pick(QString::fromLatin1(refused.name), refused.bytes);
      }
      const QString error = payText(rx.rig, QStringLiteral("pos-rx-image-error"));
      // The table holds just the opening words in Bengali, hence the prefix check; the English
      // text is compared whole.
      if (bengali) {
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(refused.bengali))) << error.toStdString();
      } else {
        EXPECT_EQ(error, QString::fromLatin1(refused.english));
      }
      EXPECT_EQ(payText(rx.rig, QStringLiteral("pos-rx-doctor")), QStringLiteral("Dr. Kabir"));
      EXPECT_EQ(payText(rx.rig, QStringLiteral("pos-rx-reg-no")), QStringLiteral("B-77"));
      EXPECT_EQ(payText(rx.rig, QStringLiteral("pos-rx-image-name")), QStringLiteral("first.png")) << "the earlier picture stays";
      // The two fields and first.png still make a complete form, so a refusal must not switch
      // attach off.
      EXPECT_TRUE(payFind<QPushButton>(rx.rig, QStringLiteral("pos-rx-attach"))->isEnabled());
      EXPECT_FALSE(dialog.done());
    }
    EXPECT_EQ(rx.count("SELECT COUNT(*) FROM prescriptions"), 0);
    // A good picture after the refusals clears the message and is the one attached.
    const QByteArray second = pngBytes(QSize(300, 500));
    rx.pick(QStringLiteral("second.png"), second);
    EXPECT_EQ(payFind(rx.rig, QStringLiteral("pos-rx-image-error")), nullptr) << "the message went with the good picture";
    payClick(rx.rig, QStringLiteral("pos-rx-attach"));
    rx.rig.settleUntil([&] { return dialog.done(); });
    EXPECT_EQ(dialog.answer(), std::optional<bool>(true));
    // No WHERE is needed, as this pass stored one prescription. A leftover first.png would differ
    // here, being 400 by 400 and not 300 by 500.
    EXPECT_EQ(rx.rig.db().queryOne(QStringLiteral("SELECT bytes FROM queued_prescription_images"))->at(0).asBlob(), second);
  }
}

// The phone used as the camera: each photo that lands is checked like a picked file; one that is no picture
// is refused (and stays on the phone's side), the next good one is the prescription's picture.
TEST(PosPayRx, APhotoFromThePhoneIsCheckedAndTakenAsThePicture) {
  RxRig rx;
  test::LoopbackHttpServer &server = rx.rig.server.http();
  // The clock counts microseconds and the session wants seconds, so it is divided first and 600
  // seconds, ten minutes, are added. Using the rig's clock keeps the session alive whatever the
  // real time is.
  const qint64 expires = rx.rig.clock.nowMicros() / 1'000'000 + 600;
  server.route(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/mint"),
               LoopbackHttpResponse::json(200, okData(Json{{"token", "t"}, {"capture_url", "https://capture.example/c"}, {"expires_at", expires}})));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/revoke"), LoopbackHttpResponse::json(200, okData(Json::object())));
  const QByteArray photo = pngBytes(QSize(480, 640));
  // Shared by the test and the handler: the handler lists these ids and drops one on DELETE, and
  // the test adds a second photo later.
  auto staged = std::make_shared<QStringList>(QStringList{QStringLiteral("ph1")});
  QStringList cleared;
  // Serves what the two routes above do not. Paths are matched by their endings, so the handler
  // need not know how the session appears in them.
  server.setDefaultHandler([&, staged](const LoopbackHttpRequest &request) {
    const QString path = request.decodedPath();
    if (request.method == QLatin1String("GET") && path.endsWith(QLatin1String("/photos"))) {
      Json photos = Json::array();
      for (const QString &id : *staged) {
        photos.push_back(Json{{"id", id.toStdString()}, {"content_type", "image/png"}, {"bytes", 10}, {"uploaded_at", 1}});
      }
      return LoopbackHttpResponse::json(200, okData(Json{{"photos", photos}, {"session", {{"live", true}, {"expires_at", expires}}}}));
    }
    // Declared as image/png but holding plain text, so a refusal proves that the content is
    // checked and not the declared type.
    if (request.method == QLatin1String("GET") && path.endsWith(QLatin1String("/ph1/object"))) {
      return LoopbackHttpResponse::text(200, QByteArray("a photo of a cat?"), QByteArray("image/png"));
    }
    if (request.method == QLatin1String("GET") && path.endsWith(QLatin1String("/ph2/object"))) {
      return LoopbackHttpResponse::text(200, photo, QByteArray("image/png"));
    }
    // The last part of the path is the photo's id, so a path ending in /ph2 records ph2 as cleared
    // and removes it from later listings.
    if (request.method == QLatin1String("DELETE")) {
      cleared.append(path.section(QLatin1Char('/'), -1));
      staged->removeAll(path.section(QLatin1Char('/'), -1));
      return LoopbackHttpResponse::json(200, okData(Json::object()));
    }
    return LoopbackHttpResponse::json(404, Json{{"ok", false}});
  });
  Opened<bool> dialog = rx.open();
  payType(rx.rig, QStringLiteral("pos-rx-doctor"), QStringLiteral("Dr. Kabir"));
  payType(rx.rig, QStringLiteral("pos-rx-reg-no"), QStringLiteral("B-77"));
  payClick(rx.rig, QStringLiteral("receipt-phone-handoff-mint"));
  ASSERT_TRUE(rx.rig.settleUntil([&] { return payFind(rx.rig, QStringLiteral("receipt-phone-handoff-stop")) != nullptr; }));
  EXPECT_TRUE(payText(rx.rig, QStringLiteral("receipt-phone-handoff-countdown")).endsWith(QStringLiteral("The photo shows above the moment it lands.")));
  // Four seconds pass at once on the rig's timers, which makes the next poll due; settling then
  // lets the loopback requests be answered.
  const auto poll = [&] {
    rx.rig.timers.advance(std::chrono::seconds(4));
    rx.rig.settle(120);
  };
  poll();
  ASSERT_TRUE(rx.rig.settleUntil([&] { return payFind(rx.rig, QStringLiteral("pos-rx-image-error")) != nullptr; }));
  EXPECT_EQ(payText(rx.rig, QStringLiteral("pos-rx-image-error")),
            QStringLiteral("This file is not a picture that can be read. Pick a JPEG, PNG or WebP photo of the prescription."));
  EXPECT_FALSE(payFind<QPushButton>(rx.rig, QStringLiteral("pos-rx-attach"))->isEnabled());
  EXPECT_TRUE(cleared.isEmpty()) << "a refused photo stays staged";

  // ph1 is still staged, so the next listing holds both photos, the refused one first. The good
  // one must be taken all the same and the error must be gone afterwards.
  staged->append(QStringLiteral("ph2"));
  poll();
  // The DELETE for ph2 is the sign that the photo was taken, so the checks wait for it.
  ASSERT_TRUE(rx.rig.settleUntil([&] { return cleared.contains(QStringLiteral("ph2")); }));
  EXPECT_EQ(payFind(rx.rig, QStringLiteral("pos-rx-image-error")), nullptr);
  ASSERT_TRUE(payFind<QPushButton>(rx.rig, QStringLiteral("pos-rx-attach"))->isEnabled());
  payClick(rx.rig, QStringLiteral("pos-rx-attach"));
  rx.rig.settleUntil([&] { return dialog.done(); });
  EXPECT_EQ(dialog.answer(), std::optional<bool>(true));
  EXPECT_EQ(rx.rig.db().queryOne(QStringLiteral("SELECT bytes FROM queued_prescription_images"))->at(0).asBlob(), photo);
}

TEST(PosPayRx, WithoutAWorkspaceNothingIsStored) {
  RxRig rx;
  // Cleared before the dialog opens, yet the form still fills in as usual: the missing workspace
  // is reported when attach is pressed.
  rx.rig.container->set(pos_sell_test::rigWorkspaceProvider, std::nullopt);
  Opened<bool> dialog = rx.open();
  rx.pick(QStringLiteral("rx.jpg"), pngBytes(QSize(300, 300)));
  payType(rx.rig, QStringLiteral("pos-rx-doctor"), QStringLiteral("Dr. Kabir"));
  payType(rx.rig, QStringLiteral("pos-rx-reg-no"), QStringLiteral("B-77"));
  payClick(rx.rig, QStringLiteral("pos-rx-attach"));
  EXPECT_EQ(payText(rx.rig, QStringLiteral("pos-rx-error")), QStringLiteral("No active workspace — sign in before attaching Rx."));
  // The refusal leaves the dialog open, so the cashier can still cancel, and that answers false.
  EXPECT_FALSE(dialog.done());
  EXPECT_FALSE(rx.rig.container->read(hasValidatedRxProvider));
  EXPECT_EQ(rx.count("SELECT COUNT(*) FROM queued_prescription_images"), 0);
  payClick(rx.rig, QStringLiteral("pos-rx-cancel"));
  rx.rig.settleUntil([&] { return dialog.done(); });
  EXPECT_EQ(dialog.answer(), std::optional<bool>(false));
}

}  // namespace
}  // namespace tavro::pos_pay_test
