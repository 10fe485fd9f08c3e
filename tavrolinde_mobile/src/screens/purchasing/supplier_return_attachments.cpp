#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_attachments.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/screens/purchasing/attachment_tile.h"
#include "tavrolinde_mobile/src/state/grn_actions.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/in_flight_guard.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace tavro {

SupplierReturnAttachmentsSection::SupplierReturnAttachmentsSection(ProviderContainer &container, QString returnId, QWidget *parent)
    : QWidget(parent), container_(container), returnId_(std::move(returnId)) {
  setObjectName(QStringLiteral("return-attachments-section"));
  bengali_ = isBengaliContext(parent ? parent : this);
  const QPointer<SupplierReturnAttachmentsSection> self(this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  auto *header = new QHBoxLayout;
  QLabel *title = entryText(QString(), kitTextTheme().titleSmall, ColorToken::fg, QStringLiteral("return-attachments-title"), this);
  const auto titled = [title](bool bn) { title->setText(trEnBn(bn, QStringLiteral("Attachments"), QStringLiteral("সংযুক্তি"))); };
  titled(bengali_);
  title->setFont(kitFont(kitTextTheme().titleSmall, QFont::Bold));
  header->addWidget(title, 1);
  add_ = new QPushButton(this);
  add_->setObjectName(QStringLiteral("return-add-attachment"));
  add_->setProperty("variant", QStringLiteral("outlined"));
  addSpinner_ = new ButtonSpinner(16, ColorToken::accent, add_);
  addSpinner_->move(10, 10);
  addSpinner_->hide();
  connect(add_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->addAttachment(), QStringLiteral("return-add-attachment"));
  });
  header->addWidget(add_);
  column->addLayout(header);
  list_ = new QWidget(this);
  listColumn_ = new QVBoxLayout(list_);
  listColumn_->setContentsMargins(0, 0, 0, 0);
  listColumn_->setSpacing(8);
  column->addWidget(list_);
  watch(this, container_, supplierReturnAttachmentsProvider(returnId_), [self](const auto &) {
    if (self) self->rebuild();
  });
  rebuild();
  // A language switched while the files show: the title, Add and the list are told again in it, an upload or
  // an opening in progress going on, nothing asked of the server again.
  watchLocale(this, [this, titled] {
    const bool now = isBengaliContext(this);
    if (now == bengali_) return;
    bengali_ = now;
    titled(now);
    rebuild();
  });
}

void SupplierReturnAttachmentsSection::notify(const QString &message) { showGrnSnack(this, message); }

void SupplierReturnAttachmentsSection::refreshAdd() {
  const bool bn = bengali_;
  add_->setText(uploading_ ? trEnBn(bn, QStringLiteral("Uploading…"), QStringLiteral("আপলোড হচ্ছে…"))
                           : trEnBn(bn, QStringLiteral("Add"), QStringLiteral("সংযুক্ত করুন")));
  add_->setIcon(uploading_ ? QIcon() : themedIcon(QStringLiteral("upload"), ColorToken::accent, add_));
  addSpinner_->setVisible(uploading_);
  add_->setEnabled(!uploading_);
}

void SupplierReturnAttachmentsSection::rebuild() {
  const bool bn = bengali_;
  while (QLayoutItem *item = listColumn_->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  const auto value = container_.read(supplierReturnAttachmentsProvider(returnId_));
  ProviderContainer *container = &container_;
  const auto retry = [container] { bumpSupplierReturnAttachments(*container); };
  if (value.isLoading() || (!value.hasValue() && !value.hasError())) {
    auto *spinner = new ButtonSpinner(24, ColorToken::accent, list_);
    spinner->setObjectName(QStringLiteral("attachments-loading"));
    listColumn_->addWidget(spinner, 0, Qt::AlignHCenter);
  } else if (value.hasError() || !value.hasValue()) {
    listColumn_->addWidget(attachmentErrorBox(trEnBn(bn, QStringLiteral("Could not load attachments"), QStringLiteral("সংযুক্তি লোড করা যায়নি")),
                                              QStringLiteral("attachments"), bn, retry, list_));
  } else if (value.value().isErr()) {
    listColumn_->addWidget(attachmentErrorBox(value.value().error().message(), QStringLiteral("attachments"), bn, retry, list_));
  } else {
    const QList<SupplierReturnAttachmentDto> &items = value.value().value();
    if (items.isEmpty()) listColumn_->addWidget(attachmentEmptyBox(QStringLiteral("attachments-empty"), bn, list_));
    const QPointer<SupplierReturnAttachmentsSection> self(this);
    for (const SupplierReturnAttachmentDto &attachment : items) {
      AttachmentTileInput input;
      input.id = attachment.id;
      input.filename = attachment.filename;
      input.image = attachment.isImage();
      input.sizeBytes = attachment.sizeBytes;
      input.createdAt = attachment.createdAt;
      input.keyPrefix = QStringLiteral("attachment-");
      input.busy = busyIds_.contains(attachment.id);
      input.onOpen = [self, attachment] {
        if (self) fireAndForget(self->openAttachment(attachment), QStringLiteral("return-attachment-open"));
      };
      input.onDelete = [self, attachment] {
        if (self) fireAndForget(self->deleteAttachment(attachment), QStringLiteral("return-attachment-delete"));
      };
      listColumn_->addWidget(attachmentTile(input, bn, locale(), list_));
    }
  }
  for (int i = 0; i < listColumn_->count(); ++i) {
    if (QWidget *widget = listColumn_->itemAt(i)->widget()) widget->show();
  }
  refreshAdd();
}

void SupplierReturnAttachmentsSection::setBusy(const QString &id, bool busy) {
  if (busy) {
    busyIds_.insert(id);
  } else {
    busyIds_.remove(id);
  }
  rebuild();
}

QCoro::Task<void> SupplierReturnAttachmentsSection::addAttachment() {
  const bool bn = bengali_;
  if (!canAskSupplierReturnAttachments(container_)) {
    notify(trEnBn(bn, QStringLiteral("Offline — attachments need a connection"), QStringLiteral("অফলাইন — সংযুক্তির জন্য সংযোগ প্রয়োজন")));
    co_return;
  }
  if (uploading_) co_return;
  std::optional<PickedFile> picked;
  try {
    const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
    picked = pickAttachmentFile(*dialogs);
  } catch (const PickedFileTooLarge &) {
    notify(trEnBn(bn, QStringLiteral("File must be 8 MB or smaller"), QStringLiteral("ফাইল ৮ এমবি-র বেশি হতে পারবে না")));
    co_return;
  } catch (const std::exception &failure) {
    notify(trEnBn(bn, QStringLiteral("Could not pick a file: "), QStringLiteral("ফাইল নেওয়া যায়নি: ")) + QString::fromUtf8(failure.what()));
    co_return;
  }
  if (!picked) co_return;
  const QPointer<SupplierReturnAttachmentsSection> self(this);
  uploading_ = true;
  refreshAdd();
  std::optional<SupplierReturnsResult<SupplierReturnAttachmentDto>> result;
  try {
    result = co_await addSupplierReturnAttachment(container_, returnId_, picked->bytes, picked->fileName, picked->mimeType);
  } catch (...) {
    if (self) {
      uploading_ = false;
      refreshAdd();
    }
    throw;
  }
  if (!self) co_return;
  uploading_ = false;
  refreshAdd();
  if (result && result->isOk()) {
    notify(trEnBn(bn, QStringLiteral("Attachment added"), QStringLiteral("সংযুক্তি যোগ হয়েছে")));
  } else if (result) {
    notify(result->error().message());
  }
}

QCoro::Task<void> SupplierReturnAttachmentsSection::openAttachment(SupplierReturnAttachmentDto attachment) {
  const bool bn = bengali_;
  if (!canAskSupplierReturnAttachments(container_) || busyIds_.contains(attachment.id)) co_return;
  setBusy(attachment.id, true);
  const QPointer<SupplierReturnAttachmentsSection> self(this);
  const std::optional<SupplierReturnsResult<SupplierReturnAttachmentFile>> fetched =
      co_await fetchSupplierReturnAttachment(container_, returnId_, attachment.id, attachment.filename);
  if (!self) co_return;
  setBusy(attachment.id, false);
  if (!fetched) co_return;
  const SupplierReturnsResult<SupplierReturnAttachmentFile> &result = *fetched;
  if (result.isErr()) {
    notify(result.error().message());
    co_return;
  }
  if (result.value().bytes.isEmpty()) {
    notify(trEnBn(bn, QStringLiteral("File was empty"), QStringLiteral("ফাইল খালি")));
    co_return;
  }
  const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
  co_await shareDataFile(*dialogs, result.value().bytes, result.value().fileName);
}

QCoro::Task<void> SupplierReturnAttachmentsSection::deleteAttachment(SupplierReturnAttachmentDto attachment) {
  const bool bn = bengali_;
  const QPointer<SupplierReturnAttachmentsSection> self(this);
  const bool yes = co_await askGrnQuestion(this, attachmentDeleteQuestion(attachment.filename, QStringLiteral("attachment-"), bn));
  if (!yes || !self) co_return;
  if (!canAskSupplierReturnAttachments(container_) || busyIds_.contains(attachment.id)) co_return;
  setBusy(attachment.id, true);
  const std::optional<SupplierReturnsResult<std::monostate>> result =
      co_await deleteSupplierReturnAttachment(container_, returnId_, attachment.id);
  if (!self) co_return;
  setBusy(attachment.id, false);
  if (result && result->isOk()) {
    notify(trEnBn(bn, QStringLiteral("Attachment deleted"), QStringLiteral("সংযুক্তি মুছে ফেলা হয়েছে")));
  } else if (result) {
    notify(result->error().message());
  }
}

}  // namespace tavro
