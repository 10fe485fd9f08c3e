/*
 * Shows the attachments of one supplier return and runs upload, open and delete as coroutines. The
 * list is drawn from supplierReturnAttachmentsProvider, which is watched, and rebuild() is the one
 * place that lays it out. Work on a file is marked in busyIds_ and an upload in uploading_, and a
 * change of either mark is followed by a redraw. After a server answer each coroutine tests a
 * QPointer to the section before it touches a member, because the page may have closed meanwhile.
 */
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_attachments_p.h"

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

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace tavro {

SupplierReturnAttachmentsSection::SupplierReturnAttachmentsSection(ProviderContainer &container, QString returnId, QWidget *parent)
    : QWidget(parent), container_(container), returnId_(std::move(returnId)) {
  setObjectName(QStringLiteral("return-attachments-section"));
  // bengali_ has no default value, so it must be set before titled() and rebuild() read it. With
  // no parent, the section's own context decides.
  bengali_ = isBengaliContext(parent ? parent : this);
  const QPointer<SupplierReturnAttachmentsSection> self(this);
  const AttachmentSectionHead head =
      attachmentSectionHead(this, QStringLiteral("return-attachments-title"), QStringLiteral("return-add-attachment"));
  QLabel *title = head.title;
  const auto titled = [title](bool bn) { title->setText(trEnBn(bn, QStringLiteral("Attachments"), QStringLiteral("সংযুক্তি"))); };
  titled(bengali_);
  add_ = head.add.button;
  addSpinner_ = head.add.spinner;
  connect(add_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->addAttachment(), QStringLiteral("return-add-attachment"));
  });
  const AttachmentListBox box = addAttachmentListBox(head.column, this);
  list_ = box.list;
  listColumn_ = box.column;
  watch(this, container_, supplierReturnAttachmentsProvider(returnId_), [self](const auto &) {
    if (self) self->rebuild();
  });
  // Draws the state the provider already holds, without waiting for a change to be reported.
  rebuild();
  // A language switched while the files show: the title, Add and the list are told again in it, an upload or
  // an opening in progress going on, nothing asked of the server again.
  watchLocale(this, [this, titled] {
    const bool now = isBengaliContext(this);
    // A locale change that leaves the flag as it was needs no new texts, so the list is not laid
    // out again.
    if (now == bengali_) return;
    bengali_ = now;
    titled(now);
    rebuild();
  });
}

void SupplierReturnAttachmentsSection::notify(const QString &message) { showGrnSnack(this, message); }

void SupplierReturnAttachmentsSection::refreshAdd() {
  const bool bn = bengali_;
  showAttachmentAdd({add_, addSpinner_}, uploading_, bn);
  add_->setEnabled(!uploading_);
}

void SupplierReturnAttachmentsSection::rebuild() {
  // The reload lambda below keeps the container's address and not the section, so it does not
  // depend on the section being alive.
  ProviderContainer *container = &container_;
  const AttachmentListParts parts{listColumn_, list_, QStringLiteral("attachments"), QStringLiteral("attachment-"), bengali_, locale(), busyIds_,
                                  [container] { bumpSupplierReturnAttachments(*container); },
                                  attachmentAction(this, &SupplierReturnAttachmentsSection::openAttachment, QStringLiteral("return-attachment-open")),
                                  attachmentAction(this, &SupplierReturnAttachmentsSection::deleteAttachment, QStringLiteral("return-attachment-delete"))};
  layAttachmentList(parts, container_.read(supplierReturnAttachmentsProvider(returnId_)));
  // Add is refreshed together with the list because a language switch reaches its label only
  // through rebuild().
  refreshAdd();
}

// The mark is per file: while A is being opened B can still be deleted, but a second action on A
// returns early.
void SupplierReturnAttachmentsSection::setBusy(const QString &id, bool busy) {
  markAttachmentBusy(busyIds_, id, busy);
  rebuild();
}

QCoro::Task<void> SupplierReturnAttachmentsSection::addAttachment() {
  // Read once at the start, so the messages of this upload stay in one language even if the user
  // switches while it runs.
  const bool bn = bengali_;
  if (!canAskSupplierReturnAttachments(container_)) {
    notify(trEnBn(bn, QStringLiteral("Offline — attachments need a connection"), QStringLiteral("অফলাইন — সংযুক্তির জন্য সংযোগ প্রয়োজন")));
    co_return;
  }
  if (uploading_) co_return;
  // The file is picked before uploading_ is set, so a cancelled pick returns with no flag to undo.
  const std::optional<PickedFile> picked = pickPaperFile(container_, bn, [this](const QString &message) { notify(message); });
  if (!picked) co_return;
  const QPointer<SupplierReturnAttachmentsSection> self(this);
  uploading_ = true;
  refreshAdd();
  std::optional<SupplierReturnsResult<SupplierReturnAttachmentDto>> result;
  try {
    result = co_await addSupplierReturnAttachment(container_, returnId_, picked->bytes, picked->fileName, picked->mimeType);
  } catch (...) {
    // A throw has to release the flag too, or Add would stay disabled for as long as this section
    // lives. The exception then goes on to the caller.
    if (self) {
      uploading_ = false;
      refreshAdd();
    }
    throw;
  }
  if (!self) co_return;
  uploading_ = false;
  refreshAdd();
  tellAttachmentOutcome(result, trEnBn(bn, QStringLiteral("Attachment added"), QStringLiteral("সংযুক্তি যোগ হয়েছে")),
                        [this](const QString &message) { notify(message); });
}

// The attachment is taken by value: setBusy() redraws the list at once, and the copy in the
// coroutine frame does not depend on the row that was clicked.
QCoro::Task<void> SupplierReturnAttachmentsSection::openAttachment(SupplierReturnAttachmentDto attachment) {
  const bool bn = bengali_;
  if (!canAskSupplierReturnAttachments(container_) || busyIds_.contains(attachment.id)) co_return;
  setBusy(attachment.id, true);
  const QPointer<SupplierReturnAttachmentsSection> self(this);
  const std::optional<SupplierReturnsResult<SupplierReturnAttachmentFile>> fetched =
      co_await fetchSupplierReturnAttachment(container_, returnId_, attachment.id, attachment.filename);
  if (!self) co_return;
  // The mark comes off before the answer is looked at, so an empty, a failed and a good answer all
  // leave the row free.
  setBusy(attachment.id, false);
  if (!fetched) co_return;
  const SupplierReturnsResult<SupplierReturnAttachmentFile> &result = *fetched;
  if (result.isErr()) {
    notify(result.error().message());
    co_return;
  }
  co_await shareAttachmentFile(container_, result.value().bytes, result.value().fileName, bn, [this](const QString &message) { notify(message); });
}

QCoro::Task<void> SupplierReturnAttachmentsSection::deleteAttachment(SupplierReturnAttachmentDto attachment) {
  const bool bn = bengali_;
  const QPointer<SupplierReturnAttachmentsSection> self(this);
  const bool yes = co_await askGrnQuestion(this, attachmentDeleteQuestion(attachment.filename, QStringLiteral("attachment-"), bn));
  if (!yes || !self) co_return;
  // Tested after the question and not before it, since the connection may drop, or an opening of
  // the same file begin, while the question is on screen.
  if (!canAskSupplierReturnAttachments(container_) || busyIds_.contains(attachment.id)) co_return;
  setBusy(attachment.id, true);
  const std::optional<SupplierReturnsResult<std::monostate>> result =
      co_await deleteSupplierReturnAttachment(container_, returnId_, attachment.id);
  if (!self) co_return;
  setBusy(attachment.id, false);
  tellAttachmentOutcome(result, trEnBn(bn, QStringLiteral("Attachment deleted"), QStringLiteral("সংযুক্তি মুছে ফেলা হয়েছে")),
                        [this](const QString &message) { notify(message); });
}

}  // namespace tavro
