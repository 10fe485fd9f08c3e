// What the file sections of stock receipts and supplier returns share: the size text, one file's tile with
// its open and delete buttons (a spinner in their place while the file is busy), the empty and failed
// boxes, the list laid from its provider's value, the Add button, the file picked and the file opened, and
// the delete question. Each section passes its own key prefix.
#pragma once

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/paper_attachment.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tavro {

class ButtonSpinner;
class ProviderContainer;

// "1,023 B", "1.0 KB", "1.5 MB" (Bengali digits in Bengali).
QString grnAttachmentSize(qint64 bytes, bool bengali);

struct AttachmentTileInput {
  QString id;
  QString filename;
  bool image = false;
  qint64 sizeBytes = 0;
  qint64 createdAt = 0;  // epoch seconds
  // "grn-attachment-": the tile is "<prefix><id>", its buttons "<prefix>open-<id>" and "<prefix>delete-<id>".
  QString keyPrefix;
  bool busy = false;
  std::function<void()> onOpen;
  std::function<void()> onDelete;
};

QWidget *attachmentTile(const AttachmentTileInput &input, bool bengali, const QLocale &locale, QWidget *parent);
// "No attachments yet", keyed `key`.
QWidget *attachmentEmptyBox(const QString &key, bool bengali, QWidget *parent);
// The message with a Retry button: "<sectionKey>-error", "<sectionKey>-error-text", "<sectionKey>-retry".
QWidget *attachmentErrorBox(const QString &message, const QString &sectionKey, bool bengali, std::function<void()> onRetry,
                            QWidget *parent);
// "Delete attachment?" about the named file; its buttons "<prefix>delete-cancel" and "<prefix>delete-confirm".
GrnQuestion attachmentDeleteQuestion(const QString &filename, const QString &keyPrefix, bool bengali);

// Where and how a section lays its list of files.
struct AttachmentListParts {
  QVBoxLayout *column = nullptr;  // the list's column, in `list`
  QWidget *list = nullptr;
  QString sectionKey;             // "grn-attachments": "<key>-loading", "<key>-empty", the error box's keys
  QString tileKeyPrefix;          // "grn-attachment-": each tile's keys
  bool bengali = false;
  QLocale locale;
  QSet<QString> busy;             // the files being opened or deleted
  std::function<void()> retry;
  std::function<void(const PaperAttachmentDto &)> open;
  std::function<void(const PaperAttachmentDto &)> remove;
};

// A tile's button: the section's coroutine for the file, started under `what` while the section lives.
template <class Section>
std::function<void(const PaperAttachmentDto &)> attachmentAction(Section *section, QCoro::Task<void> (Section::*run)(PaperAttachmentDto),
                                                                 QString what) {
  return [self = QPointer<Section>(section), run, what](const PaperAttachmentDto &attachment) {
    if (self) fireAndForget((self.data()->*run)(attachment), what);
  };
}

// Removes the rows laid before (hidden at once, deleted once the event loop runs again).
void clearAttachmentRows(QVBoxLayout *column);
// The spinner while the list loads; the failure (`message`, or "Could not load attachments") with its Retry;
// or the files, "No attachments yet" when there are none. The rows show at once, not on the next turn of the
// event loop.
void layAttachmentsLoading(const AttachmentListParts &parts);
void layAttachmentsFailed(const AttachmentListParts &parts, const std::optional<QString> &message);
void layAttachmentTiles(const AttachmentListParts &parts, const QList<PaperAttachmentDto> &items);

// The list as its provider's value has it; gives the number of files shown (0 unless loaded).
template <class Error>
int layAttachmentList(const AttachmentListParts &parts, const AsyncValue<Result<QList<PaperAttachmentDto>, Error>> &value) {
  clearAttachmentRows(parts.column);
  if (value.isLoading() || (!value.hasValue() && !value.hasError())) {
    layAttachmentsLoading(parts);
  } else if (value.hasError() || !value.hasValue()) {
    layAttachmentsFailed(parts, std::nullopt);
  } else if (value.value().isErr()) {
    layAttachmentsFailed(parts, value.value().error().message());
  } else {
    layAttachmentTiles(parts, value.value().value());
    return int(value.value().value().size());
  }
  return 0;
}

// A section's outlined Add button, the spinner it shows while a file uploads in its corner.
struct AttachmentAddButton {
  QPushButton *button = nullptr;
  ButtonSpinner *spinner = nullptr;
};
AttachmentAddButton attachmentAddButton(const QString &objectName, QWidget *parent);
// "Uploading…" with the spinner, or "Add" with its icon (whether it can be pressed is the section's).
void showAttachmentAdd(const AttachmentAddButton &add, bool uploading, bool bengali);

// The file the user picks for a paper: none when they cancel, or when it is too large or the picker failed,
// which `notify` says.
std::optional<PickedFile> pickPaperFile(ProviderContainer &container, bool bengali,
                                        const std::function<void(const QString &)> &notify);

// A section's column on `section` (10 apart), opened by a row of its bold title (its text is the section's)
// and its Add button.
struct AttachmentSectionHead {
  QVBoxLayout *column = nullptr;
  QLabel *title = nullptr;
  AttachmentAddButton add;
};
AttachmentSectionHead attachmentSectionHead(QWidget *section, const QString &titleKey, const QString &addKey);
// The widget the files are laid in and its column (8 apart), placed next in the section's column.
struct AttachmentListBox {
  QWidget *list = nullptr;
  QVBoxLayout *column = nullptr;
};
AttachmentListBox addAttachmentListBox(QVBoxLayout *sectionColumn, QWidget *section);
// A file being opened or deleted, or done with.
void markAttachmentBusy(QSet<QString> &busy, const QString &id, bool busyNow);
// A fetched file saved or shared where the user says; "File was empty" when it has no bytes.
QCoro::Task<void> shareAttachmentFile(ProviderContainer &container, QByteArray bytes, QString fileName, bool bengali,
                                      std::function<void(const QString &)> notify);
// How an upload or a deletion went: `done` when it went through, the refusal's own words when refused, nothing
// when no answer came.
template <class Outcome>
void tellAttachmentOutcome(const std::optional<Outcome> &result, const QString &done, const std::function<void(const QString &)> &notify) {
  if (result && result->isOk()) {
    notify(done);
  } else if (result) {
    notify(result->error().message());
  }
}

}  // namespace tavro
