/*
 * Moves files between the user and the program through the system dialogs: picking images,
 * attachments, spreadsheets and videos, saving data and printing PDFs. Small files are read into
 * memory under a size limit, while a video stays on disk and is copied into the documents folder
 * once its duration is accepted. Names that come from outside pass through one of two cleaners
 * before they become part of a path or a suggested name. A cancelled dialog is an ordinary empty
 * or false result; in the pickers and the video copy, failures to read or write are exceptions.
 */
#include "tavrolinde_mobile/src/hardware/media_pickers.h"

#include "tavrolinde_mobile/src/hardware/video_duration.h"
#include "tavrolinde_mobile/src/util/floor_hook.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace tavro {

namespace media_pickers_detail {

// `maxBytes` bounds what is read: a file that says it is larger is refused unread, and one that grows while it
// is read (or a device that gives no size) is refused once more than that has come.
std::optional<PickedFile> pickFile(MediaDialogs &dialogs, const QStringList &extensions, const QString &fallbackName,
                                   std::optional<qint64> maxBytes = std::nullopt) {
  const std::optional<QString> path = dialogs.chooseFile(extensions);
  if (!path) return std::nullopt;
  QFile file(*path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error("The chosen file could not be read: " + file.errorString().toStdString());
  }
  if (maxBytes && file.size() > *maxBytes) throw PickedFileTooLarge(*maxBytes);
  // One byte beyond the limit is asked for, so that an oversized file shows itself: with a limit
  // of 100, a 100-byte file returns 100 bytes and passes, a longer one returns 101 and is refused
  // below.
  QByteArray bytes = maxBytes ? file.read(*maxBytes + 1) : file.readAll();
  if (maxBytes && bytes.size() > *maxBytes) throw PickedFileTooLarge(*maxBytes);
  // An empty file gives the same answer as a cancelled dialog, so callers never receive a
  // PickedFile without bytes.
  if (bytes.isEmpty()) return std::nullopt;
  QString name = QFileInfo(*path).fileName();
  if (name.isEmpty()) name = fallbackName;
  return PickedFile{std::move(bytes), name, mimeForFilename(name)};
}

// "mp4" when the name has no extension; the extension lower-cased otherwise.
QString videoExtensionOf(const QString &name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // Covers a name without a dot and one that ends in it: "clip" and "clip." give "mp4", "Clip.MOV"
  // gives "mov".
  if (dot < 0 || dot == name.size() - 1) return QStringLiteral("mp4");
  const QString ext = name.mid(dot + 1).toLower();
  return ext.isEmpty() ? QStringLiteral("mp4") : ext;
}

}  // namespace media_pickers_detail

using namespace media_pickers_detail;

// The maker has to be set before mediaDialogsProvider is first read, since that provider calls it
// to create the dialogs.
void setSystemMediaDialogsMaker(SystemMediaDialogsMaker make) { FloorHook<SystemMediaDialogsMaker>::set(std::move(make)); }

const Provider<std::shared_ptr<MediaDialogs>> mediaDialogsProvider{
    QStringLiteral("mediaDialogsProvider"), [](Ref &) {
      return FloorHook<SystemMediaDialogsMaker>::wired("mediaDialogsProvider: no system dialogs wired (wireFloors)")();
    }};

// Judges by the name alone, without looking at the content, and ignores case: "Scan.PDF" is
// "application/pdf", and an unlisted ending gives the general binary type.
QString mimeForFilename(const QString &name) {
  const QString lower = name.toLower();
  static const std::pair<const char *, const char *> kTypes[] = {
      {".png", "image/png"},
      {".webp", "image/webp"},
      {".avif", "image/avif"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".pdf", "application/pdf"},
      {".csv", "text/csv"},
      {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {".xls", "application/vnd.ms-excel"},
  };
  // The endings include their dot, so ".xls" does not match "a.xlsx" and the order of the table
  // does not matter.
  for (const auto &[ending, type] : kTypes) {
    if (lower.endsWith(QLatin1String(ending))) return QString::fromLatin1(type);
  }
  return QStringLiteral("application/octet-stream");
}

// Keeps the name readable, including spaces and non-Latin letters, and replaces only separators
// and control characters, one for one: "a/b.csv" becomes "a_b.csv".
QString safeFileNameSegment(const QString &name) {
  QString out;
  out.reserve(name.size());
  for (const QChar c : name) {
    const bool control = c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0);
    out += (c == QLatin1Char('/') || c == QLatin1Char('\\') || control) ? QLatin1Char('_') : c;
  }
  // Starts true, so an empty name counts as dots only. "", "." and ".." all become "_", since none
  // of them can name a file.
  bool onlyDots = true;
  for (const QChar c : out) onlyDots = onlyDots && c == QLatin1Char('.');
  return onlyDots ? QStringLiteral("_") : out;
}

std::optional<PickedFile> pickImageFile(MediaDialogs &dialogs) {
  return pickFile(dialogs, {"jpg", "jpeg", "png", "webp", "avif"}, QStringLiteral("image"), kMaxPickedMediaBytes);
}
std::optional<PickedFile> pickAttachmentFile(MediaDialogs &dialogs) {
  return pickFile(dialogs, {"jpg", "jpeg", "png", "webp", "avif", "pdf"}, QStringLiteral("attachment"), kMaxPickedMediaBytes);
}
std::optional<PickedFile> pickSpreadsheetFile(MediaDialogs &dialogs) {
  return pickFile(dialogs, {"csv", "xlsx", "xls"}, QStringLiteral("import"), kMaxSpreadsheetFileBytes);
}

// Returns the path without opening the file, so unlike the other pickers it applies no size limit
// and holds no video in memory.
std::optional<PickedVideoFile> pickVideoFile(MediaDialogs &dialogs) {
  const std::optional<QString> path = dialogs.chooseFile({"mp4", "webm", "m4v", "mov"});
  if (!path || path->isEmpty()) return std::nullopt;
  QString name = QFileInfo(*path).fileName();
  if (name.isEmpty()) name = QStringLiteral("consent_video.mp4");
  return PickedVideoFile{*path, name};
}

// False means only that the user chose no path; a failed open, write or commit throws
// ShareWriteFailed, so a caller can tell the two apart.
QCoro::Task<bool> shareDataFileChecked(MediaDialogs &dialogs, QByteArray bytes, QString fileName,
                                       std::optional<QString> subject) {
  const std::optional<QString> path = dialogs.chooseSavePath(safeFileNameSegment(fileName), subject);
  if (!path) co_return false;
  // QSaveFile writes to a temporary file and puts it in place on commit, so a failure halfway
  // leaves an existing file at that path as it was.
  QSaveFile file(*path);
  if (!file.open(QIODevice::WriteOnly)) throw ShareWriteFailed(file.errorString().toStdString());
  if (file.write(bytes) != bytes.size()) {
    // Read before the cancel, which sets an error text of its own.
    const QString error = file.errorString();
    file.cancelWriting();
    throw ShareWriteFailed(error.toStdString());
  }
  if (!file.commit()) throw ShareWriteFailed(file.errorString().toStdString());
  co_return true;
}

// For callers that need no reason: a failed write becomes false, the same as a cancelled dialog.
// Other exceptions still pass through.
QCoro::Task<bool> shareDataFile(MediaDialogs &dialogs, QByteArray bytes, QString fileName, std::optional<QString> subject) {
  try {
    co_return co_await shareDataFileChecked(dialogs, std::move(bytes), std::move(fileName), std::move(subject));
  } catch (const ShareWriteFailed &) {
    co_return false;
  }
}

QCoro::Task<bool> printPdfDocument(MediaDialogs &dialogs, QByteArray pdfBytes, QString jobName) {
  // The document reads from this buffer while pages are rendered, and the buffer from pdfBytes, so
  // both must outlive the document; the order of declaration ensures it.
  QBuffer buffer(&pdfBytes);
  buffer.open(QIODevice::ReadOnly);
  QPdfDocument document;
  document.load(&buffer);
  // Checked before the printer dialog, so the user is not asked for a printer when the data cannot
  // be loaded or has no pages.
  if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1) co_return false;
  const std::unique_ptr<QPagedPaintDevice> printer = dialogs.choosePrinter(safeFileNameSegment(jobName));
  if (!printer) co_return false;
  // Declared after the printer, so on an early return the painter is destroyed first, while its
  // device still exists.
  QPainter painter;
  if (!painter.begin(printer.get())) co_return false;
  // Pages are drawn at up to 300 dpi, whatever the printer's own resolution, and fitted to its page.
  const int dpi = qMin(printer->logicalDpiX(), 300);
  for (int page = 0; page < document.pageCount(); ++page) {
    // The printer starts on its first page, so a new one is requested only from the second page
    // on.
    if (page > 0 && !printer->newPage()) {
      painter.end();
      co_return false;
    }
    const QSizeF points = document.pagePointSize(page);
    // PDF sizes are in points, 72 to the inch: a 595 × 842 page at 300 dpi is rendered as 2479 ×
    // 3508 pixels.
    const QImage image = document.render(page, (points * dpi / 72.0).toSize());
    const QRect target = painter.viewport();
    QSizeF fitted = QSizeF(image.size()).scaled(QSizeF(target.size()), Qt::KeepAspectRatio);
    // Centres the page in the space left over. A square image in a 2000 × 3000 viewport is drawn
    // at 2000 × 2000, 500 from the top.
    const QRectF place(target.x() + (target.width() - fitted.width()) / 2, target.y() + (target.height() - fitted.height()) / 2,
                       fitted.width(), fitted.height());
    painter.drawImage(place, image);
  }
  co_return painter.end();
}

// None for a cancelled dialog or an empty file; the exceptions for an unreadable or oversized
// image pass through to the caller.
QCoro::Task<std::optional<CapturedPhoto>> DevicePhotoSource::pick() {
  const std::optional<PickedFile> file = pickImageFile(*dialogs_);
  if (!file) co_return std::nullopt;
  co_return CapturedPhoto{file->bytes, file->fileName, file->mimeType};
}

std::optional<qint64> defaultDurationProbe(const QString &path) { return readVideoFileDurationMs(path); }

// Stricter than safeFileNameSegment: only ASCII letters, digits, "_" and "-" survive. Dots and
// separators are replaced too, so "../a b" becomes "___a_b" and cannot climb out of its folder.
QString safePathSegment(const QString &text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
    out += keep ? c : QLatin1Char('_');
  }
  return out;
}

DeviceVideoSource::DeviceVideoSource(std::shared_ptr<MediaDialogs> dialogs, VideoDurationProbe probe, QString documentsDir)
    : dialogs_(std::move(dialogs)), probe_(std::move(probe)), documentsDir_(std::move(documentsDir)) {}

// The choice, the probe and the range check come before anything is written, so a rejected video
// leaves an earlier recording for the same intake in place.
QCoro::Task<VideoCaptureResult> DeviceVideoSource::capture(QString intakeId, QString workspaceSlug, QString) {
  const std::optional<PickedVideoFile> picked = pickVideoFile(*dialogs_);
  if (!picked) co_return VideoCaptureRejection::cancelled;
  // A missing probe counts as an unknown duration, so a video is never accepted unmeasured.
  const std::optional<qint64> duration = probe_ ? probe_(picked->path) : std::nullopt;
  if (!duration) co_return VideoCaptureRejection::durationUnknown;
  // Both limits are inclusive: a video of exactly kMinDurationMs or kMaxDurationMs is accepted.
  if (*duration < kMinDurationMs || *duration > kMaxDurationMs) co_return VideoCaptureRejection::durationOutOfRange;
  const QString ext = videoExtensionOf(picked->fileName);
  // Slug "shop-1" and intake "42" give "/trade_in_media/shop-1/42" under the documents folder, so
  // each intake has a folder of its own.
  const QString folder = documentsDir_ + QStringLiteral("/trade_in_media/") + safePathSegment(workspaceSlug) +
                         QLatin1Char('/') + safePathSegment(intakeId);
  if (!QDir().mkpath(folder)) throw std::runtime_error("The folder for the consent video could not be made");
  // The extension comes from the picked name: kept to letters and digits, so it stays inside the folder.
  const QString destination = folder + QStringLiteral("/consent_video.") + safePathSegment(ext);
  // QFile::copy does not overwrite, so an earlier video with the same extension has to be removed
  // first.
  if (QFile::exists(destination) && !QFile::remove(destination)) {
    throw std::runtime_error("The earlier consent video could not be replaced");
  }
  if (!QFile::copy(picked->path, destination)) throw std::runtime_error("The consent video could not be copied");
  co_return CapturedVideo{destination, ext == QLatin1String("webm") ? QStringLiteral("video/webm") : QStringLiteral("video/mp4"),
                          *duration};
}

const Provider<std::shared_ptr<PhotoSource>> photoSourceProvider{
    QStringLiteral("photoSourceProvider"),
    [](Ref &ref) -> std::shared_ptr<PhotoSource> { return std::make_shared<DevicePhotoSource>(ref.watch(mediaDialogsProvider)); }};

const Provider<std::shared_ptr<VideoSource>> videoSourceProvider{
    QStringLiteral("videoSourceProvider"), [](Ref &ref) -> std::shared_ptr<VideoSource> {
      return std::make_shared<DeviceVideoSource>(ref.watch(mediaDialogsProvider), defaultDurationProbe,
                                                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    }};

}  // namespace tavro
