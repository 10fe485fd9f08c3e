// The buyback form's media driven by its keys and by captures from the phone: the eight device photos, the
// identity slots, the consent video from the file dialog (its length probed) and from the phone (written to
// its durable file), and the queueing of the identity media into a real database file.
#include "tests/tavrolinde_mobile/screens/trade_in/trade_in_rig.h"

#include "tavrolinde_mobile/src/sync/trade_in_media_upload.h"
#include "tavrolinde_mobile/src/state/trade_in_kyc_media.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavro::trade_in_test {
namespace trade_in_kyc_media_test {

// The identity photos and the consent video belong to the full check, so tests that look at them
// or click them must switch the mode first. The returned pointer is for use while the rig is
// alive.
TradeInIntakeScreen *showFullForm(TradeInRig &rig) {
  auto *form = rig.showForm();
  rig.click(QStringLiteral("tradein-kycmode-true"));
  return form;
}

// The defaults describe the usual capture, a JPEG without a length. Only a video has a duration to
// give.
HandoffCapture phoneCapture(const char *kind, QByteArray bytes, const char *type = "image/jpeg", std::optional<qint64> duration = std::nullopt) {
  return HandoffCapture{QString::fromLatin1(kind), std::move(bytes), QString::fromLatin1(type), duration};
}

// A file that cannot be opened gives the same empty result as an empty file, so the checks compare
// with content that is not empty.
QByteArray fileBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Seven photos come from the gallery and the eighth from the phone, which shows that both sources
// count towards one limit.
TEST(TradeInKycMedia, EightDevicePhotosFillTheFormAndANinthFromThePhoneIsRefusedButHandled) {
  TradeInRig rig;
  auto *form = rig.showForm();
  // All seven are queued in advance, and each click on the gallery button takes the next one.
  for (int i = 0; i < 7; ++i) rig.photos->queue.push_back(jpegPhoto(QStringLiteral("p%1.jpg").arg(i)));
  for (int i = 0; i < 7; ++i) {
    rig.click(QStringLiteral("tradein-photo-gallery-button"));
    ASSERT_TRUE(rig.settleUntil([&] { return form->photos().size() == i + 1; }));
  }
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-photo-counter")), QStringLiteral("7 / 8"));
  EXPECT_TRUE(test::awaitTask(form->onHandoffCapture(phoneCapture("device_photo_1", jpegPhoto(QStringLiteral("x")).bytes))));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Photo received from the phone"));
  // The name is made from the capture's kind and the second half of its content type:
  // device_photo_1 with image/jpeg gives device_photo_1.jpeg.
  EXPECT_EQ(form->photos().at(7).filename, QStringLiteral("device_photo_1.jpeg"));
  EXPECT_FALSE(rig.button(QStringLiteral("tradein-photo-gallery-button"))->isEnabled());
  // True means that the capture has been dealt with, not that it was kept. Answering false would
  // have it offered again at the next poll, where it would be turned down once more.
  EXPECT_TRUE(test::awaitTask(form->onHandoffCapture(phoneCapture("device_photo_2", QByteArray("N")))));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Up to 8 photos — the phone photo was not added"));
  EXPECT_EQ(form->photos().size(), 8);
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-photo-thumb-7")));
}

// The numbers in the thumbnails' names follow the position in the list, so removing one shifts all
// those after it.
TEST(TradeInKycMedia, RemovingTheFirstOfThreeRenumbersAndAFailedPickSaysSo) {
  TradeInRig rig;
  auto *form = rig.showForm();
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-photo-counter")));
  for (const char *name : {"a.jpg", "b.jpg", "c.jpg"}) {
    rig.photos->queue.push_back(jpegPhoto(QString::fromLatin1(name), name[0] == 'b' ? Qt::red : Qt::blue));
    rig.click(QStringLiteral("tradein-photo-gallery-button"));
  }
  ASSERT_TRUE(rig.settleUntil([&] { return form->photos().size() == 3; }));
  QWidget *first = rig.visible(QStringLiteral("tradein-photo-thumb-0"));
  ASSERT_TRUE(first);
  // With a, b and c in place, removing number 0 makes b the new 0 and c the new 1, and number 2
  // must disappear.
  QTest::mouseClick(first->findChild<QToolButton *>(QStringLiteral("tradein-photo-remove-button")), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return form->photos().size() == 2; }));
  EXPECT_EQ(form->photos().at(0).filename, QStringLiteral("b.jpg"));
  // The thumbnails may change later than the list of photos, so this waits instead of checking at
  // once.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-photo-thumb-2")) == nullptr; }));
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-photo-thumb-1")));
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-photo-counter")), QStringLiteral("2 / 8"));

  // A failed pick has to leave the two remaining photos as they are.
  rig.photos->failNext = true;
  rig.click(QStringLiteral("tradein-photo-gallery-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Couldn't add the photo"); }));
  EXPECT_EQ(form->photos().size(), 2);
}

// Each identity kind has one slot, so a second capture of the same kind replaces the first instead
// of being added.
TEST(TradeInKycMedia, PhoneCapturesLandInTheirSlots) {
  TradeInRig rig;
  auto *form = showFullForm(rig);
  EXPECT_TRUE(test::awaitTask(form->onHandoffCapture(phoneCapture("seller_selfie", QByteArray("FIRST")))));
  EXPECT_TRUE(test::awaitTask(form->onHandoffCapture(phoneCapture("seller_id_back", QByteArray("BACK")))));
  // The replacement is a PNG, so the file name has to follow the new type while the entry stays
  // first, ahead of the ID's back side.
  EXPECT_TRUE(test::awaitTask(form->onHandoffCapture(phoneCapture("seller_selfie", QByteArray("LATER"), "image/png"))));
  // Reported as handled although nothing is stored, so a kind that the form does not know is not
  // sent round again with every poll.
  EXPECT_TRUE(test::awaitTask(form->onHandoffCapture(phoneCapture("pet_photo", QByteArray("?")))));
  ASSERT_EQ(form->kycPhotos().size(), 2) << "an unknown kind changes nothing";
  EXPECT_EQ(form->kycPhotos().entries().at(0).first, QStringLiteral("seller_selfie")) << "a replaced photo keeps its place";
  EXPECT_EQ(form->kycPhotos().find(QStringLiteral("seller_selfie"))->bytes, QByteArray("LATER"));
  EXPECT_EQ(form->kycPhotos().find(QStringLiteral("seller_selfie"))->filename, QStringLiteral("seller_selfie.png"));
  EXPECT_EQ(form->kycPhotos().find(QStringLiteral("seller_id_back"))->filename, QStringLiteral("seller_id_back.jpeg"));
  // A filled slot offers removal and an empty one offers adding.
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-kyc-photo-remove-seller_selfie")));
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-kyc-photo-add-seller_id_front")));
}

// The video is kept as a file and the form holds its path, so the path, the content and the label
// are all checked.
TEST(TradeInKycMedia, APhoneVideoIsWrittenToItsDurableFile) {
  TradeInRig rig;
  auto *form = showFullForm(rig);
  EXPECT_TRUE(test::awaitTask(form->onHandoffCapture(phoneCapture("consent_video", QByteArray("WEBM1"), "video/webm", 21400))));
  ASSERT_TRUE(form->consentVideo().has_value());
  // The intake id is there once the video has been saved, because it names the folder. It is tin_
  // followed by 32 characters, 36 in all.
  const QString intake = *form->intakeId();
  EXPECT_TRUE(intake.startsWith(QStringLiteral("tin_")) && intake.size() == 36) << intake.toStdString();
  EXPECT_EQ(form->consentVideo()->path, rig.documentsFolder() + QStringLiteral("/trade_in_media/shop/") + intake + QStringLiteral("/consent_video.webm"));
  EXPECT_EQ(fileBytes(form->consentVideo()->path), QByteArray("WEBM1"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Consent video received from the phone"));
  // 21400 ms is shown in whole seconds as 21s.
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-kyc-consent-video-text")), QStringLiteral("Video captured · 21s"));

  // QuickTime is stored with the mp4 extension. The capture has no length, which is kept as 0, and
  // the label then leaves the seconds out instead of showing 0s.
  EXPECT_TRUE(test::awaitTask(form->onHandoffCapture(phoneCapture("consent_video", QByteArray("MP4"), "video/quicktime"))));
  EXPECT_TRUE(form->consentVideo()->path.endsWith(QStringLiteral("/consent_video.mp4")));
  EXPECT_EQ(form->consentVideo()->durationMs, 0) << "not known";
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-kyc-consent-video-text")), QStringLiteral("Video captured"));
  EXPECT_EQ(*form->intakeId(), intake) << "one intake id for the form's life";
  // Removing clears the form's reference and leaves the file on disk. Code that looks for leftover
  // files cannot go by the form alone.
  rig.click(QStringLiteral("tradein-kyc-consent-video-remove"));
  EXPECT_FALSE(form->consentVideo().has_value());
  EXPECT_TRUE(QFile::exists(rig.documentsFolder() + QStringLiteral("/trade_in_media/shop/") + intake + QStringLiteral("/consent_video.mp4")))
      << "the file stays until the upload";

  // Dots and slashes in the two ids become underscores: tin.1/2 turns into tin_1_2 and a.b/c into
  // a_b_c. Otherwise an id could add folder levels to the path or lead out of it. The workspace
  // comes before the intake in the path, the other way round from the arguments.
  EXPECT_EQ(writeDurableConsentVideoBytes(rig.documentsFolder(), "x", QStringLiteral("video/webm"), QStringLiteral("tin.1/2"), QStringLiteral("a.b/c")),
            std::optional<QString>(rig.documentsFolder() + QStringLiteral("/trade_in_media/a_b_c/tin_1_2/consent_video.webm")));
}

// False is the answer that keeps the capture for another try. It is given when the video could not
// be stored, as opposed to captures that are turned down for good.
TEST(TradeInKycMedia, APhoneVideoThatCannotBeSavedIsRefusedForTheNextPoll) {
  TradeInRig rig;
  auto *form = showFullForm(rig);
  // A plain file under the folder's name makes it impossible to create the folders below it, which
  // fails the write without needing a full disk.
  QFile blocker(rig.documentsFolder());  // a file where the folder should be
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_FALSE(test::awaitTask(form->onHandoffCapture(phoneCapture("consent_video", QByteArray("WEBM"), "video/webm", 20000))));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Couldn't save the video — free up storage and it will retry"));
  EXPECT_FALSE(form->consentVideo().has_value());

  // The workspace is part of the video's path, so a missing slug is refused with a message of its
  // own and not reported as a storage problem.
  TradeInRig noSlug({.slug = QString()});
  auto *bare = showFullForm(noSlug);
  EXPECT_FALSE(test::awaitTask(bare->onHandoffCapture(phoneCapture("consent_video", QByteArray("WEBM"), "video/webm", 20000))));
  EXPECT_EQ(noSlug.snackText(), QStringLiteral("Workspace not ready — the video was not saved"));
}

TEST(TradeInKycMedia, AVideoFromTheFileDialogNeedsALengthOf15To60Seconds) {
  // Both limits are included: 15000 and 60000 pass, while 14999 and 60001 are refused. A length
  // that cannot be found out is refused as well, with its own text, since it is not known to be
  // wrong. A null toast marks the cases that must succeed.
  const struct {
    std::optional<qint64> probed;
    const char *toast;
  } cases[] = {{std::nullopt, "Couldn't verify the video length — record it live"},
               {14999, "Consent video must be 15–60 seconds"},
               {60001, "Consent video must be 15–60 seconds"},
               {15000, nullptr},
               {60000, nullptr}};
  for (const auto &c : cases) {
    // Names the failing case in the output, with -1 for the one without a length.
    SCOPED_TRACE(c.probed.value_or(-1));
    TradeInRig rig;
    auto *form = showFullForm(rig);
    // The upper-case extension is deliberate: the content type must still come out as video/webm.
    rig.chooseVideo(QStringLiteral("Consent.WEBM"), "RECORDED");
    rig.probedDurationMs = c.probed;
    rig.click(QStringLiteral("tradein-kyc-consent-video-capture"));
    if (c.toast) {
      ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QString::fromUtf8(c.toast); })) << rig.snackText().toStdString();
      EXPECT_FALSE(form->consentVideo().has_value());
      continue;
    }
    ASSERT_TRUE(rig.settleUntil([&] { return form->consentVideo().has_value(); }));
    EXPECT_EQ(form->consentVideo()->contentType, QStringLiteral("video/webm"));
    EXPECT_EQ(form->consentVideo()->durationMs, *c.probed);
    // The chosen file's content has to be found under the form's own path, which is where a later
    // upload reads it.
    EXPECT_EQ(fileBytes(form->consentVideo()->path), QByteArray("RECORDED"));
  }
}

// Uses a real database file and reads the rows back through a repository of its own, so the test
// sees what was stored and not what the form remembers.
TEST(TradeInKycMedia, QueueingWritesOneRowPerItemAndReplacesThemForTheSameIntake) {
  TradeInRig rig;
  // Opened before the form is shown, so that the form has a queue to write to.
  rig.openDatabase();
  auto *form = showFullForm(rig);
  const CapturedPhoto front = jpegPhoto(QStringLiteral("front.jpg"));
  rig.photos->queue.push_back(front);
  rig.click(QStringLiteral("tradein-kyc-photo-add-seller_id_front"));
  ASSERT_TRUE(rig.settleUntil([&] { return form->kycPhotos().contains(QStringLiteral("seller_id_front")); }));
  ASSERT_TRUE(test::awaitTask(form->onHandoffCapture(phoneCapture("seller_selfie", QByteArray("SELFIE")))));
  const QByteArray video(64 * 1024, 'w');
  ASSERT_TRUE(test::awaitTask(form->onHandoffCapture(phoneCapture("consent_video", video, "video/webm", 30000))));
  const QString intake = *form->intakeId();

  const Result<int, KycMediaQueueFailure> queued = test::awaitTask(form->enqueueKycMedia(intake, QStringLiteral("pun_1")));
  ASSERT_TRUE(queued.isOk());
  // Two photos and one video make three. The number of rows read back has to agree with it.
  EXPECT_EQ(queued.value(), 3);
  QueuedTradeInMediaRepository repository(rig.database, QStringLiteral("shop"), rig.clock);
  QList<QueuedTradeInMedia> rows = repository.mediaForIntake(intake);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows.at(0).kind, QStringLiteral("seller_id_front"));
  EXPECT_EQ(rows.at(0).blob, std::optional<QByteArray>(front.bytes));
  EXPECT_EQ(rows.at(0).digestHex, QString::fromLatin1(QCryptographicHash::hash(front.bytes, QCryptographicHash::Sha256).toHex()));
  EXPECT_EQ(rows.at(1).kind, QStringLiteral("seller_selfie"));
  // The video's row holds a path and no bytes, while the photos keep their bytes in the row. The
  // file therefore has to stay on disk as long as the row is waiting.
  const QueuedTradeInMedia &videoRow = rows.at(2);
  EXPECT_EQ(videoRow.kind, QStringLiteral("consent_video"));
  EXPECT_EQ(videoRow.blob, std::nullopt);
  EXPECT_EQ(videoRow.filePath, std::optional<QString>(form->consentVideo()->path));
  // The digest and the size are those of the file's whole content, 64 KiB here, although the bytes
  // themselves are not in the row.
  EXPECT_EQ(videoRow.digestHex, QString::fromLatin1(QCryptographicHash::hash(video, QCryptographicHash::Sha256).toHex()));
  EXPECT_EQ(videoRow.byteSize, video.size());
  EXPECT_EQ(videoRow.durationMs, std::optional<qint64>(30000));
  EXPECT_EQ(videoRow.contentType, QStringLiteral("video/webm"));

  // Queueing the same intake again, as after a repeated submit, must end with three rows and not
  // six.
  ASSERT_TRUE(test::awaitTask(form->enqueueKycMedia(intake, QStringLiteral("pun_1"))).isOk());
  EXPECT_EQ(repository.mediaForIntake(intake).size(), 3) << "replaced, not added";
}

// The error carries the kind of the item that failed, so the message to the user can name it. An
// empty kind means that no single item was at fault.
TEST(TradeInKycMedia, QueueingThatCannotFinishSaysWhichItem) {
  TradeInRig rig;
  KycPhotos front;
  front.set(QStringLiteral("seller_id_front"), jpegPhoto(QStringLiteral("f.jpg")));
  const Result<int, KycMediaQueueFailure> unopened =
      test::awaitTask(enqueueKycMediaToQueue(std::nullopt, QStringLiteral("tin_x"), front, nullptr, QStringLiteral("pun_1")));
  ASSERT_TRUE(unopened.isErr()) << "without a queue the identity record would be lost";
  EXPECT_EQ(unopened.error().kind, QString());

  rig.openDatabase();
  auto repository = std::make_shared<QueuedTradeInMediaRepository>(rig.database, QStringLiteral("shop"), rig.clock);
  KycPhotos photos;
  photos.set(QStringLiteral("seller_id_front"), jpegPhoto(QStringLiteral("f.jpg")));
  photos.set(QStringLiteral("device_photo_1"), jpegPhoto(QStringLiteral("d.jpg")));  // not an identity kind: skipped
  // The path points to no file, so no digest can be made for the video and its row cannot be
  // written.
  const CapturedVideo vanished{rig.documentsFolder() + QStringLiteral("/gone.webm"), QStringLiteral("video/webm"), 20000};
  const Result<int, KycMediaQueueFailure> hashless =
      test::awaitTask(enqueueKycMediaToQueue(vanished, QStringLiteral("tin_x"), photos, repository, QStringLiteral("pun_1")));
  ASSERT_TRUE(hashless.isErr());
  EXPECT_EQ(hashless.error().kind, QStringLiteral("consent_video"));
  // The photo is written before the video fails, and it is not rolled back. A later call for the
  // same intake replaces it, so the row left behind does not lead to a duplicate.
  const QList<QueuedTradeInMedia> kept = repository->mediaForIntake(QStringLiteral("tin_x"));
  ASSERT_EQ(kept.size(), 1) << "the rows written stay";
  EXPECT_EQ(kept.at(0).kind, QStringLiteral("seller_id_front"));
}

}  // namespace trade_in_kyc_media_test
}  // namespace tavro::trade_in_test
