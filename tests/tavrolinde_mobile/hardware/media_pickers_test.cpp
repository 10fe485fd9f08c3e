// The desktop's pickers, share and PDF print through a fake of the system dialogs: real files in a
// temporary folder, and a printer that writes a PDF file the test reads back.
#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/hardware/pdf/pdf_layout.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/pdf_reader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::media_pickers_test {

using test::awaitTask;

// Feeds the pickers from queued answers and checks what comes back: the file's bytes, name and
// type, an empty result, or a typed refusal. The usual path is to write a file into the temporary
// folder, queue its path on the dialogs and then call the picker, which takes that answer. Sharing
// and printing instead depend on saveFolder and printTo, where an unset value plays a user who
// cancels. Each test has its own folder and dialogs, so queued answers do not pass from one to
// another.
class MediaPickersTest : public ::testing::Test {
 protected:
  // Writing an existing name again truncates it first. The file closes on return, so its bytes are
  // on disk before a picker opens the path. The check is non-fatal because a fatal one cannot be
  // used in a function that returns a value.
  QString write(const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  QTemporaryDir dir;
  std::shared_ptr<test::FakeMediaDialogs> dialogs = std::make_shared<test::FakeMediaDialogs>();
};

TEST(MimeForFilename, ByTheEndingOfTheLowerCasedName) {
  // Only the last ending counts: archive.png.zip is no image, and README without an ending falls
  // back to the general binary type. Case is ignored.
  const std::pair<const char *, const char *> cases[] = {
      {"Scan.PNG", "image/png"},
      {"photo.JPEG", "image/jpeg"},
      {"a.jpg", "image/jpeg"},
      {"b.webp", "image/webp"},
      {"c.avif", "image/avif"},
      {"prescription.pdf", "application/pdf"},
      {"stock.csv", "text/csv"},
      {"report.xls", "application/vnd.ms-excel"},
      {"report.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"README", "application/octet-stream"},
      {"archive.png.zip", "application/octet-stream"},
  };
  for (const auto &[name, type] : cases) EXPECT_EQ(mimeForFilename(QString::fromLatin1(name)), QString::fromLatin1(type)) << name;
}

TEST(SafeFileNameSegment, OutsideTextNeverLeavesTheFolder) {
  // Each separator turns into an underscore while dots stay, so the "../../" becomes ".._.._"
  // inside a single name.
  EXPECT_EQ(safeFileNameSegment(QStringLiteral("invoice-../../etc/passwd.pdf")), QStringLiteral("invoice-.._.._etc_passwd.pdf"));
  EXPECT_EQ(safeFileNameSegment(QStringLiteral("return-SR\\12.pdf")), QStringLiteral("return-SR_12.pdf"));
  // The newline and the 0x01 byte each become one underscore.
  EXPECT_EQ(safeFileNameSegment(QStringLiteral("buyback-4\n8\x01.pdf")), QStringLiteral("buyback-4_8_.pdf"));
  // A name of just ".." has no separator to replace but would still mean the parent folder, so the
  // whole name is replaced.
  EXPECT_EQ(safeFileNameSegment(QStringLiteral("..")), QStringLiteral("_"));
  // Bengali letters and digits pass unchanged; the rule does not reduce names to ASCII.
  EXPECT_EQ(safeFileNameSegment(QStringLiteral("ইনভয়েস-১২.pdf")), QStringLiteral("ইনভয়েস-১২.pdf"));
}

TEST_F(MediaPickersTest, PickedFilesCarryTheirBytesNameAndType) {
  dialogs->queueFile(write(QStringLiteral("Scan.PNG"), QByteArray("\x89PNG-bytes")));
  const std::optional<PickedFile> image = pickImageFile(*dialogs);
  ASSERT_TRUE(image);
  EXPECT_EQ(*image, (PickedFile{QByteArray("\x89PNG-bytes"), QStringLiteral("Scan.PNG"), QStringLiteral("image/png")}));
  EXPECT_EQ(dialogs->askedExtensions.last(), (QStringList{"jpg", "jpeg", "png", "webp", "avif"}));

  dialogs->queueFile(write(QStringLiteral("report.xls"), QByteArray("xls")));
  EXPECT_EQ(pickSpreadsheetFile(*dialogs)->mimeType, QStringLiteral("application/vnd.ms-excel"));
  EXPECT_EQ(dialogs->askedExtensions.last(), (QStringList{"csv", "xlsx", "xls"}));
  dialogs->queueFile(write(QStringLiteral("report.xlsx"), QByteArray("xlsx")));
  EXPECT_EQ(pickAttachmentFile(*dialogs)->mimeType,
            QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
  EXPECT_TRUE(dialogs->askedExtensions.last().contains(QStringLiteral("pdf")));

  // Cancelled, or an empty file: no pick. A file that cannot be read reaches the screen.
  dialogs->queueCancel();
  EXPECT_FALSE(pickImageFile(*dialogs));
  dialogs->queueFile(write(QStringLiteral("empty.jpg"), QByteArray()));
  EXPECT_FALSE(pickImageFile(*dialogs));
  // This path was never written, so opening it fails. That has to differ from the empty result of
  // a cancel.
  dialogs->queueFile(dir.filePath(QStringLiteral("gone.jpg")));
  EXPECT_THROW(pickImageFile(*dialogs), std::runtime_error);

  dialogs->queueFile(write(QStringLiteral("unit.webp"), QByteArray("webp")));
  // The temporary source lives until the end of the full expression, and awaitTask finishes the
  // pick within it.
  const std::optional<CapturedPhoto> photo = awaitTask(DevicePhotoSource(dialogs).pick());
  ASSERT_TRUE(photo);
  EXPECT_EQ(*photo, (CapturedPhoto{QByteArray("webp"), QStringLiteral("unit.webp"), QStringLiteral("image/webp")}));
}

// A picked image or attachment is bounded before it is read: one byte past the cap is refused with the cap
// named, the cap itself is taken whole. A file that only says it is huge (sparse) is refused without reading it.
TEST_F(MediaPickersTest, AnImageOrAttachmentOverEightMegabytesIsRefusedUnread) {
  const QByteArray atCap(int(kMaxPickedMediaBytes), 'x');
  // Both pickers have the same signature, so one loop holds them to the same cap.
  for (const auto pick : {&pickImageFile, &pickAttachmentFile}) {
    dialogs->queueFile(write(QStringLiteral("scan.png"), atCap + 'x'));
    // Caught by hand because the exception's limit has to be read, which a plain throw check does
    // not allow.
    try {
      pick(*dialogs);
      ADD_FAILURE() << "a file past the cap was taken";
    } catch (const PickedFileTooLarge &tooLarge) {
      EXPECT_EQ(tooLarge.limitBytes(), kMaxPickedMediaBytes);
    }
    // Same name as the refused file: the rewrite cuts it back by one byte to exactly the cap.
    dialogs->queueFile(write(QStringLiteral("scan.png"), atCap));
    const std::optional<PickedFile> taken = pick(*dialogs);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->bytes.size(), kMaxPickedMediaBytes);
  }
  const QString sparse = dir.filePath(QStringLiteral("huge.pdf"));
  QFile file(sparse);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Sets the length without supplying any content. Loading 64 GiB into memory is not practical, so
  // the refusal has to come from the size alone.
  ASSERT_TRUE(file.resize(64LL * 1024 * 1024 * 1024));
  file.close();
  dialogs->queueFile(sparse);
  EXPECT_THROW(pickAttachmentFile(*dialogs), PickedFileTooLarge);
}

TEST_F(MediaPickersTest, AConsentVideoIsCheckedForLengthAndCopiedToItsFolder) {
  qint64 duration = 30000;
  // The probe captures the variable by reference, so assigning to duration later changes the
  // length reported for the next file without building a new source.
  DeviceVideoSource source(dialogs, [&duration](const QString &) { return std::optional<qint64>(duration); }, dir.path());
  dialogs->queueFile(write(QStringLiteral("clip.MOV"), QByteArray("first take")));
  VideoCaptureResult result = awaitTask(source.capture(QStringLiteral("intake/7"), QStringLiteral("my shop/1"), QString()));
  ASSERT_TRUE(std::holds_alternative<CapturedVideo>(result));
  const CapturedVideo video = std::get<CapturedVideo>(result);
  // The path comes from the shop and the intake, not from the picked name; slashes and spaces
  // become underscores, and the ending .MOV is lower-cased.
  EXPECT_EQ(video.path, dir.path() + QStringLiteral("/trade_in_media/my_shop_1/intake_7/consent_video.mov"));
  // A .mov file is stated as video/mp4, while .webm further down keeps a type of its own.
  EXPECT_EQ(video.contentType, QStringLiteral("video/mp4"));
  EXPECT_EQ(video.durationMs, 30000);

  // A second take replaces the first.
  dialogs->queueFile(write(QStringLiteral("retake.mov"), QByteArray("second take")));
  // Picked under another name but for the same shop and intake, so it lands on the same path.
  ASSERT_TRUE(std::holds_alternative<CapturedVideo>(awaitTask(source.capture(QStringLiteral("intake/7"), QStringLiteral("my shop/1"), QString()))));
  QFile copy(video.path);
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), QByteArray("second take"));

  // Without an ending the copy is named .mp4.
  dialogs->queueFile(write(QStringLiteral("clip"), QByteArray("raw")));
  result = awaitTask(source.capture(QStringLiteral("i8"), QStringLiteral("shop"), QString()));
  EXPECT_TRUE(std::get<CapturedVideo>(result).path.endsWith(QStringLiteral("/consent_video.mp4")));
  const QString webm = write(QStringLiteral("clip.webm"), QByteArray("webm"));
  dialogs->queueFile(webm);
  EXPECT_EQ(std::get<CapturedVideo>(awaitTask(source.capture(QStringLiteral("i9"), QStringLiteral("shop"), QString()))).contentType,
            QStringLiteral("video/webm"));

  struct Case {
    qint64 ms;
    bool accepted;
  };
  // Both limits are inclusive: 15000 and 60000 ms are taken, 14900 and 60001 are refused.
  for (const Case c : {Case{14900, false}, Case{15000, true}, Case{60000, true}, Case{60001, false}}) {
    duration = c.ms;
    dialogs->queueFile(webm);
    result = awaitTask(source.capture(QStringLiteral("i10"), QStringLiteral("shop"), QString()));
    if (c.accepted) {
      EXPECT_TRUE(std::holds_alternative<CapturedVideo>(result)) << c.ms;
    } else {
      // Fatal, because reading the rejection out of a result that holds a video would throw.
      ASSERT_TRUE(std::holds_alternative<VideoCaptureRejection>(result)) << c.ms;
      EXPECT_EQ(std::get<VideoCaptureRejection>(result), VideoCaptureRejection::durationOutOfRange) << c.ms;
    }
  }

  dialogs->queueCancel();
  // The probe would still report 60001 ms here, so getting cancelled shows that a cancel is not
  // mistaken for a wrong length.
  EXPECT_EQ(std::get<VideoCaptureRejection>(awaitTask(source.capture(QStringLiteral("i"), QStringLiteral("s"), QString()))),
            VideoCaptureRejection::cancelled);
  // A file whose container states no length is refused as unknown.
  dialogs->queueFile(write(QStringLiteral("clip.mp4"), QByteArray("mp4")));
  // Uses the probe that reads the file itself, in place of the scripted length.
  DeviceVideoSource desktop(dialogs, defaultDurationProbe, dir.path());
  EXPECT_EQ(std::get<VideoCaptureRejection>(awaitTask(desktop.capture(QStringLiteral("i"), QStringLiteral("s"), QString()))),
            VideoCaptureRejection::durationUnknown);
  // A recorded MP4 whose movie header says 20 s is taken with that length; one of 8 s is too short.
  const auto movie = [](quint32 seconds) {
    // MP4 integers are big-endian: 600 becomes the bytes 00 00 02 58.
    const auto be32 = [](quint32 v) {
      QByteArray out(4, '\0');
      for (int i = 0; i < 4; ++i) out[i] = char((v >> (24 - 8 * i)) & 0xFF);
      return out;
    };
    // Version and flags, two times, timescale and duration take 20 bytes; with the 80 zero bytes
    // the header is 100 long.
    const QByteArray header = be32(0) + be32(0) + be32(0) + be32(600) + be32(600 * seconds) + QByteArray(80, '\0');
    // A box's size includes its own 8 bytes of size and type: 108 here, and 116 for the moov box
    // around it.
    const QByteArray mvhd = be32(8 + header.size()) + "mvhd" + header;
    return be32(12) + "ftypisom" + be32(8 + mvhd.size()) + "moov" + mvhd;
  };
  dialogs->queueFile(write(QStringLiteral("take.mp4"), movie(20)));
  const VideoCaptureResult taken = awaitTask(desktop.capture(QStringLiteral("i"), QStringLiteral("s"), QString()));
  ASSERT_TRUE(std::holds_alternative<CapturedVideo>(taken));
  EXPECT_EQ(std::get<CapturedVideo>(taken).durationMs, 20000);
  dialogs->queueFile(write(QStringLiteral("short.mp4"), movie(8)));
  EXPECT_EQ(std::get<VideoCaptureRejection>(awaitTask(desktop.capture(QStringLiteral("i"), QStringLiteral("s"), QString()))),
            VideoCaptureRejection::durationOutOfRange);
}

TEST_F(MediaPickersTest, SharingSavesTheBytesUnderAOneSegmentName) {
  dialogs->saveFolder = dir.path();
  EXPECT_TRUE(awaitTask(shareDataFile(*dialogs, QByteArray("%PDF-1.4 bytes"), QStringLiteral("invoice-../x.pdf"),
                                      QStringLiteral("Invoice"))));
  // The name is cleaned before the dialog sees it, so the user is offered the one-segment form.
  EXPECT_EQ(dialogs->lastOfferedName(), QStringLiteral("invoice-.._x.pdf"));
  EXPECT_EQ(dialogs->lastOfferedSubject(), QStringLiteral("Invoice"));
  QFile saved(dialogs->lastSavedPath());
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), QByteArray("%PDF-1.4 bytes"));

  // No folder means the user cancelled. The plain form returns false for this and for a failed
  // write alike.
  dialogs->saveFolder.reset();
  EXPECT_FALSE(awaitTask(shareDataFile(*dialogs, QByteArray("x"), QStringLiteral("a.csv"))));
  // A folder that does not exist is reported, not claimed as saved.
  dialogs->saveFolder = dir.filePath(QStringLiteral("no/such/folder"));
  EXPECT_FALSE(awaitTask(shareDataFile(*dialogs, QByteArray("x"), QStringLiteral("a.csv"))));
  // The checked form tells that failure from a cancel.
  EXPECT_THROW(awaitTask(shareDataFileChecked(*dialogs, QByteArray("x"), QStringLiteral("a.csv"))), ShareWriteFailed);
  // In the checked form a cancel still returns false; only the failed write throws.
  dialogs->saveFolder.reset();
  EXPECT_FALSE(awaitTask(shareDataFileChecked(*dialogs, QByteArray("x"), QStringLiteral("a.csv"))));
}

TEST_F(MediaPickersTest, PrintingSendsEveryPageOrNothing) {
  QList<pdf::TableRow> rows;
  // Each row needs about 18 points, 10 for the text and 4 above and below, so 70 rows take some
  // 1260 points and run past one page.
  for (int i = 1; i <= 70; ++i) {
    rows << pdf::TableRow{{pdf::padded(pdf::text(QStringLiteral("Row %1").arg(i), pdf::TextStyle{10}), 4, 4, 4, 4)}, std::nullopt};
  }
  const QByteArray document = pdf::renderPdf(
      pdf::PdfDocumentSpec{pdf::column({pdf::table({1}, std::nullopt, rows, pdf::TableStyle{})}), pdf::PageMargins{28, 28, 28, 28}, {}});
  const int pages = test::readPdf(document).pageCount();
  // With a single page the test could not tell printing every page from printing just the first.
  ASSERT_GE(pages, 2);

  dialogs->printTo = dir.filePath(QStringLiteral("printed.pdf"));
  EXPECT_TRUE(awaitTask(printPdfDocument(*dialogs, document, QStringLiteral("ncd-register-2025-Q1"))));
  EXPECT_EQ(dialogs->lastPrintJob(), QStringLiteral("ncd-register-2025-Q1"));
  QFile printedFile(*dialogs->printTo);
  ASSERT_TRUE(printedFile.open(QIODevice::ReadOnly));
  const test::ReadPdf printed = test::readPdf(printedFile.readAll(), 36);
  // Fatal, since the loop below indexes the printed pages by the document's page numbers.
  ASSERT_EQ(printed.pageCount(), pages);
  // Each printed page carries its rows, drawn about as wide as on the document's own page.
  const test::ReadPdf source = test::readPdf(document, 36);
  for (int i = 0; i < pages; ++i) {
    const int original = test::inkWidth(source.pages[i], source.pages[i].rect());
    // Rules out a blank source page, which a blank printed page would otherwise match.
    ASSERT_GT(original, 5);
    // Allows 35 % either way: an original 100 wide may print between 65 and 135.
    EXPECT_NEAR(test::inkWidth(printed.pages[i], printed.pages[i].rect()), original, original * 0.35) << i;
  }

  dialogs->printTo.reset();
  EXPECT_FALSE(awaitTask(printPdfDocument(*dialogs, document, QStringLiteral("job"))));
  // Counted after the cancelled job, so the check below is about the unreadable document alone.
  const int asked = int(dialogs->printedJobs.size());
  // Bytes that are not a PDF are turned down before the dialog is asked, so the number of jobs
  // stays the same.
  EXPECT_FALSE(awaitTask(printPdfDocument(*dialogs, QByteArray("not a pdf"), QStringLiteral("job"))));
  EXPECT_EQ(int(dialogs->printedJobs.size()), asked);
}

}  // namespace tavro::media_pickers_test
