/*
 * Builds the section that lists, adds, opens and deletes the files of one stock receipt, and takes
 * photos sent from a phone. A change in the provider leads to rebuild(), which lays the list
 * again, takes the count from it and lets refreshHeader() bring the title, the Add button and the
 * phone panel in line. Uploads, fetches and deletions are coroutines that check for a connection
 * before the request and look at a QPointer after it, since the section may be gone by then. The
 * uploading flag sits in shared memory for the same reason.
 */
#include "tavrolinde_mobile/src/screens/purchasing/grn_attachments_section_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/grn_actions.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/icu_format.h"
#include "tavrolinde_shared/src/utils/in_flight_guard.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace tavro {

namespace {

QString limitMessage(bool bn) {
  return trEnBn(bn, QStringLiteral("A receipt can have at most 5 attachments"), QStringLiteral("সর্বোচ্চ 5 টি সংযুক্তি যোগ করা যায়"));
}

QString offlineMessage(bool bn) {
  return trEnBn(bn, QStringLiteral("Offline — attachments need a connection"), QStringLiteral("অফলাইন — সংযুক্তির জন্য সংযোগ প্রয়োজন"));
}

QString grnAttachmentsIdleHint(bool bn) {
  return trEnBn(bn, QStringLiteral("Scan a QR with any phone — challan and receipt photos land here live."),
                QStringLiteral("যেকোনো ফোনে QR স্ক্যান করুন — চালান/রসিদের ছবি সরাসরি এখানে আসবে।"));
}

// A coroutine of its own, so that nothing of the panel's callback is needed once the upload is under way.
QCoro::Task<bool> handoffPhotoToSection(QPointer<GrnAttachmentsSection> section, ReceiptHandoffCapture capture) {
  // Both parameters are taken by value and so live in this coroutine's frame, where a lambda's
  // captures would end with the lambda. The pointer is null once the section is deleted, and the
  // panel then gets the same false as for a photo not taken.
  if (!section) co_return false;
  co_return co_await section->onHandoffPhoto(std::move(capture));
}

}  // namespace

GrnAttachmentsSection::GrnAttachmentsSection(ProviderContainer &container, QString grnId, QWidget *parent)
    : QWidget(parent), container_(container), grnId_(std::move(grnId)) {
  setObjectName(QStringLiteral("grn-attachments-section"));
  bengali_ = isBengaliContext(parent ? parent : this);
  // Made once from the container's clock and given to the panel below, so handoffDraftId() names
  // the panel's own draft.
  draftId_ = newReceiptHandoffDraftId(*container_.read(clockProvider));
  const bool bn = bengali_;
  const QPointer<GrnAttachmentsSection> self(this);
  const AttachmentSectionHead head =
      attachmentSectionHead(this, QStringLiteral("grn-attachments-title"), QStringLiteral("grn-add-attachment"));
  QVBoxLayout *column = head.column;
  title_ = head.title;
  add_ = head.add.button;
  addSpinner_ = head.add.spinner;
  connect(add_, &QPushButton::clicked, this, [self] {
    // count_ is read at the click, not when the button is connected, so the limit is judged by the
    // list laid last.
    if (self) fireAndForget(self->addAttachment(self->count_), QStringLiteral("grn-add-attachment"));
  });
  ReceiptPhoneHandoffPanel::Config handoff;
  handoff.draftId = draftId_;
  handoff.idleHint = grnAttachmentsIdleHint(bn);
  handoff.onCapture = [self](ReceiptHandoffCapture capture) { return handoffPhotoToSection(self, std::move(capture)); };
  handoff_ = new ReceiptPhoneHandoffPanel(container_, std::move(handoff), this);
  column->addWidget(handoff_);
  const AttachmentListBox box = addAttachmentListBox(column, this);
  list_ = box.list;
  listColumn_ = box.column;
  // The callback ignores the value it is given: rebuild() reads the provider itself, so a change
  // of data, of busy files or of language all take the same path.
  watch(this, container_, goodsReceiptAttachmentsProvider(grnId_), [self](const auto &) {
    if (self) self->rebuild();
  });
  rebuild();
  // A language switched while the section shows: its texts and tiles turn to it, an upload or a phone session
  // under way going on.
  watchLocale(this, [this] {
    // Set first, because the hint and rebuild() both read it. rebuild() does not reach the panel's
    // hint, hence the separate call.
    bengali_ = isBengaliContext(this);
    handoff_->setIdleHint(grnAttachmentsIdleHint(bengali_));
    rebuild();
  });
}

void GrnAttachmentsSection::notify(const QString &message) { showGrnSnack(this, message); }

// Draws from count_ and the uploading flag alone, so it has to run after either changes. With 5
// files the title ends in (5/5), Add is disabled and the phone panel hidden; with 4 and no upload,
// both can be used.
void GrnAttachmentsSection::refreshHeader() {
  const bool bn = bengali_;
  title_->setText(bn ? QStringLiteral("রসিদের ছবি ও নথি (%1/%2)").arg(count_).arg(kGrnAttachmentLimit)
                     : QStringLiteral("Receipt photos & documents (%1/%2)").arg(count_).arg(kGrnAttachmentLimit));
  const bool uploading = flags_->uploading;
  showAttachmentAdd({add_, addSpinner_}, uploading, bn);
  add_->setEnabled(!uploading && count_ < kGrnAttachmentLimit);
  const bool room = count_ < kGrnAttachmentLimit;
  handoff_->setVisible(room);
  // A full receipt takes no more photos: its session ends rather than polling on unseen.
  if (!room && handoff_->isActive()) fireAndForget(handoff_->stop(), QStringLiteral("grn-attachments-handoff-stop"));
}

void GrnAttachmentsSection::rebuild() {
  // The Retry callback holds this pointer and nothing of the section, so the container has to
  // outlive the rows.
  ProviderContainer *container = &container_;
  const AttachmentListParts parts{listColumn_, list_, QStringLiteral("grn-attachments"), QStringLiteral("grn-attachment-"), bengali_, locale(), busyIds_,
                                  [container] { bumpGoodsReceiptAttachments(*container); },
                                  attachmentAction(this, &GrnAttachmentsSection::openAttachment, QStringLiteral("grn-attachment-open")),
                                  attachmentAction(this, &GrnAttachmentsSection::deleteAttachment, QStringLiteral("grn-attachment-delete"))};
  // Must come before refreshHeader(), which reads count_. While the list loads this is 0, so the
  // title shows (0/5) until the files arrive.
  count_ = layAttachmentList(parts, container_.read(goodsReceiptAttachmentsProvider(grnId_)));
  refreshHeader();
}

// Lays every tile again, since a tile takes its busy state from the set only when it is built.
void GrnAttachmentsSection::setBusy(const QString &id, bool busy) {
  markAttachmentBusy(busyIds_, id, busy);
  rebuild();
}

QCoro::Task<void> GrnAttachmentsSection::addAttachment(int count) {
  const bool bn = bengali_;
  if (!canAskGoodsReceiptAttachments(container_)) {
    notify(offlineMessage(bn));
    co_return;
  }
  if (count >= kGrnAttachmentLimit) {
    notify(limitMessage(bn));
    co_return;
  }
  // A file that is too large or a failed picker has been reported through the callback by now, so
  // an empty result just ends here.
  const std::optional<PickedFile> picked = pickPaperFile(container_, bn, [this](const QString &message) { notify(message); });
  if (!picked) co_return;
  // A copy of the shared pointer, declared before the guard and so destroyed after it: the guard
  // can still clear the flag when the section was deleted during the upload.
  const std::shared_ptr<Flags> flags = flags_;
  auto guard = InFlightGuard::tryAcquire(flags->uploading);
  if (!guard) co_return;
  refreshHeader();
  const QPointer<GrnAttachmentsSection> self(this);
  const std::optional<PurchasingResult<GoodsReceiptAttachmentDto>> result =
      co_await addGoodsReceiptAttachment(container_, grnId_, picked->bytes, picked->mimeType, picked->fileName);
  // Released before refreshHeader(), which would otherwise still read an upload under way and keep
  // Add disabled.
  guard.reset();
  if (!self) co_return;
  refreshHeader();
  // No result at all means that no answer came, which is told as being offline; a refusal brings
  // its own words.
  if (!result) {
    notify(offlineMessage(bn));
  } else if (result->isOk()) {
    notify(trEnBn(bn, QStringLiteral("Attachment added"), QStringLiteral("সংযুক্তি যোগ হয়েছে")));
  } else {
    notify(result->error().message());
  }
}

// The returned bool tells the hand-off whether the photo was stored: true only after a good
// answer, false for no connection, a full receipt, no answer, a refusal or a section that is gone.
QCoro::Task<bool> GrnAttachmentsSection::onHandoffPhoto(ReceiptHandoffCapture capture) {
  const bool bn = bengali_;
  if (!canAskGoodsReceiptAttachments(container_)) {
    notify(offlineMessage(bn));
    co_return false;
  }
  // Reads count_ itself rather than taking a parameter, because no click of this section starts
  // it.
  if (count_ >= kGrnAttachmentLimit) {
    notify(limitMessage(bn));
    co_return false;
  }
  // A phone photo does not wait for a picked file's upload: both may run at once.
  const std::shared_ptr<Flags> flags = flags_;
  flags->uploading = true;
  refreshHeader();
  const QPointer<GrnAttachmentsSection> self(this);
  std::optional<PurchasingResult<GoodsReceiptAttachmentDto>> result;
  // The flag was set by hand, without a guard, so a throw has to clear it by hand too, or Add
  // would stay disabled. The exception then goes on to the caller.
  try {
    result = co_await addGoodsReceiptAttachment(container_, grnId_, capture.bytes, capture.contentType, capture.fileName);
  } catch (...) {
    flags->uploading = false;
    throw;
  }
  flags->uploading = false;
  if (!self) co_return false;
  refreshHeader();
  if (!result) {
    notify(offlineMessage(bn));
    co_return false;
  }
  if (result->isErr()) {
    notify(result->error().message());
    co_return false;
  }
  notify(trEnBn(bn, QStringLiteral("Photo added from the phone"), QStringLiteral("ফোন থেকে ছবি যোগ হয়েছে")));
  co_return true;
}

QCoro::Task<void> GrnAttachmentsSection::openAttachment(GoodsReceiptAttachmentDto attachment) {
  const bool bn = bengali_;
  // A second press on a busy file does nothing, and opening and deleting the same file shut each
  // other out; other files can go on meanwhile.
  if (!canAskGoodsReceiptAttachments(container_) || busyIds_.contains(attachment.id)) co_return;
  setBusy(attachment.id, true);
  const QPointer<GrnAttachmentsSection> self(this);
  const std::optional<PurchasingResult<GoodsReceiptAttachmentFile>> fetched =
      co_await fetchGoodsReceiptAttachment(container_, grnId_, attachment.id, attachment.filename);
  if (!self) co_return;
  // Cleared before the result is looked at, so the tile gets its buttons back after a failure as
  // well.
  setBusy(attachment.id, false);
  if (!fetched) co_return;
  // Refers into `fetched`, which stays in the coroutine's frame while the file is shared below.
  const PurchasingResult<GoodsReceiptAttachmentFile> &result = *fetched;
  if (result.isErr()) {
    notify(result.error().message());
    co_return;
  }
  co_await shareAttachmentFile(container_, result.value().bytes, result.value().fileName, bn, [this](const QString &message) { notify(message); });
}

QCoro::Task<void> GrnAttachmentsSection::deleteAttachment(GoodsReceiptAttachmentDto attachment) {
  const bool bn = bengali_;
  const QPointer<GrnAttachmentsSection> self(this);
  const GrnQuestion question = attachmentDeleteQuestion(attachment.filename, QStringLiteral("grn-attachment-"), bn);
  const bool yes = co_await askGrnQuestion(this, question);
  if (!yes || !self) co_return;
  // Checked after the question rather than before it, since the connection and the file's busy
  // state can change while the question is open.
  if (!canAskGoodsReceiptAttachments(container_) || busyIds_.contains(attachment.id)) co_return;
  setBusy(attachment.id, true);
  const std::optional<PurchasingResult<std::monostate>> result = co_await deleteGoodsReceiptAttachment(container_, grnId_, attachment.id);
  if (!self) co_return;
  setBusy(attachment.id, false);
  tellAttachmentOutcome(result, trEnBn(bn, QStringLiteral("Attachment deleted"), QStringLiteral("সংযুক্তি মুছে ফেলা হয়েছে")),
                        [this](const QString &message) { notify(message); });
}

}  // namespace tavro
