// How screens get a photo, an attachment, a spreadsheet or a video from the user, and hand a finished
// document to the system: on the desktop a photo or video is a file chosen in the system's file dialog
// (there is no camera), a shared file is saved where the user says, and a PDF is printed through the
// system's print dialog. The dialogs sit behind MediaDialogs so that tests drive a fake; the system's own
// are widgets (widgets/system_media_dialogs.h), which the composition root hands here.
#pragma once

#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/hardware/pos_hardware_capabilities.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QByteArray>
#include <QPagedPaintDevice>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <optional>
#include <variant>

namespace tavro {

// The system dialogs the layer needs.
class MediaDialogs {
 public:
  virtual ~MediaDialogs() = default;
  // The path of one file whose extension is among `extensions`; none when cancelled.
  virtual std::optional<QString> chooseFile(const QStringList &extensions) = 0;
  // Where to save a file offered under `fileName`; none when cancelled.
  virtual std::optional<QString> chooseSavePath(const QString &fileName, const std::optional<QString> &subject) = 0;
  // Lets the user choose and set up a printer for the job `jobName`: the device its pages are drawn on
  // (the job is sent when the drawing ends), none when cancelled.
  virtual std::unique_ptr<QPagedPaintDevice> choosePrinter(const QString &jobName) = 0;
};

// The maker of the system's dialogs, which mediaDialogsProvider gives unless overridden. Set once at start
// (wireFloors()); reading the provider before then is a programming fault.
using SystemMediaDialogsMaker = std::function<std::shared_ptr<MediaDialogs>()>;
void setSystemMediaDialogsMaker(SystemMediaDialogsMaker make);
extern const Provider<std::shared_ptr<MediaDialogs>> mediaDialogsProvider;

struct PickedFile {
  QByteArray bytes;
  QString fileName;
  QString mimeType;

  bool operator==(const PickedFile &) const = default;
};

struct PickedVideoFile {
  QString path;
  QString fileName;

  bool operator==(const PickedVideoFile &) const = default;
};

struct CapturedVideo {
  // The durable copy.
  QString path;
  QString contentType;
  qint64 durationMs = 0;

  bool operator==(const CapturedVideo &) const = default;
};

using VideoCaptureResult = std::variant<CapturedVideo, VideoCaptureRejection>;

// By the ending of the lower-cased name: png, webp, avif, jpg, jpeg, pdf, csv, xlsx, xls; anything else
// "application/octet-stream".
QString mimeForFilename(const QString &name);

// A name from outside ("invoice-" and a sale number) as one file-name segment: "/", "\" and control
// characters become "_", and a name of dots alone becomes "_", so it can never reach another folder.
QString safeFileNameSegment(const QString &name);

// A spreadsheet picked for an import is read only up to this size (the size its workbook entries may inflate
// to); a larger file is refused before any byte of it is read.
inline constexpr qint64 kMaxSpreadsheetFileBytes = 64LL * 1024 * 1024;

// A picked image or attachment is read only up to this size (what the screens and the server take); a larger
// file is refused before any byte of it is read.
inline constexpr qint64 kMaxPickedMediaBytes = 8LL * 1024 * 1024;

// The picked file is larger than the picker reads.
class PickedFileTooLarge : public std::runtime_error {
 public:
  explicit PickedFileTooLarge(qint64 limitBytes)
      : std::runtime_error("The chosen file is larger than " + std::to_string(limitBytes) + " bytes"),
        limitBytes_(limitBytes) {}
  qint64 limitBytes() const { return limitBytes_; }

 private:
  qint64 limitBytes_;
};

// One file from the dialog: none when cancelled or empty. A file that cannot be read throws
// std::runtime_error for the calling screen to word; a spreadsheet above kMaxSpreadsheetFileBytes, an image or
// attachment above kMaxPickedMediaBytes throws PickedFileTooLarge.
std::optional<PickedFile> pickImageFile(MediaDialogs &dialogs);
std::optional<PickedFile> pickAttachmentFile(MediaDialogs &dialogs);
std::optional<PickedFile> pickSpreadsheetFile(MediaDialogs &dialogs);
// Its bytes are not read.
std::optional<PickedVideoFile> pickVideoFile(MediaDialogs &dialogs);

// The chosen file could not be written; what() is the platform's own error text.
class ShareWriteFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Saves the bytes where the user chooses, under the name made one segment; true when they were written,
// false when the user cancelled. A file that cannot be written throws ShareWriteFailed, so the caller can
// tell a failure from a cancel.
QCoro::Task<bool> shareDataFileChecked(MediaDialogs &dialogs, QByteArray bytes, QString fileName,
                                       std::optional<QString> subject = std::nullopt);
// The same with a failed write answered as false.
QCoro::Task<bool> shareDataFile(MediaDialogs &dialogs, QByteArray bytes, QString fileName,
                                std::optional<QString> subject = std::nullopt);

// Opens the print dialog for the PDF and prints every page fitted to the printer's page; true when it was
// sent. False when the dialog was cancelled, the bytes are not a PDF or the printer refused.
QCoro::Task<bool> printPdfDocument(MediaDialogs &dialogs, QByteArray pdfBytes, QString jobName);

class PhotoSource {
 public:
  virtual ~PhotoSource() = default;
  virtual QCoro::Task<std::optional<CapturedPhoto>> pick() = 0;
};

// The desktop's photo: an image file from the dialog.
class DevicePhotoSource final : public PhotoSource {
 public:
  explicit DevicePhotoSource(std::shared_ptr<MediaDialogs> dialogs) : dialogs_(std::move(dialogs)) {}
  QCoro::Task<std::optional<CapturedPhoto>> pick() override;
  static constexpr PhotoCaptureSource kSource = PhotoCaptureSource::gallery;

 private:
  std::shared_ptr<MediaDialogs> dialogs_;
};

// A video's length in milliseconds, none when it cannot be told.
using VideoDurationProbe = std::function<std::optional<qint64>(const QString &path)>;
// The length its container's header states (MP4, MOV, WebM, Matroska); none for any other file.
std::optional<qint64> defaultDurationProbe(const QString &path);

class VideoSource {
 public:
  virtual ~VideoSource() = default;
  virtual QCoro::Task<VideoCaptureResult> capture(QString intakeId, QString workspaceSlug, QString callingScreen) = 0;
};

// A picked video of 15 to 60 seconds, copied to
// <documents>/trade_in_media/<workspace>/<intake>/consent_video.<ext>, replacing an earlier copy.
class DeviceVideoSource final : public VideoSource {
 public:
  static constexpr qint64 kMinDurationMs = 15000;
  static constexpr qint64 kMaxDurationMs = 60000;

  DeviceVideoSource(std::shared_ptr<MediaDialogs> dialogs, VideoDurationProbe probe, QString documentsDir);
  // A copy that cannot be made throws std::runtime_error.
  QCoro::Task<VideoCaptureResult> capture(QString intakeId, QString workspaceSlug, QString callingScreen) override;

 private:
  std::shared_ptr<MediaDialogs> dialogs_;
  VideoDurationProbe probe_;
  QString documentsDir_;
};

// Each character other than A–Z, a–z, 0–9, "_" and "-" becomes "_".
QString safePathSegment(const QString &text);

extern const Provider<std::shared_ptr<PhotoSource>> photoSourceProvider;
extern const Provider<std::shared_ptr<VideoSource>> videoSourceProvider;

}  // namespace tavro
