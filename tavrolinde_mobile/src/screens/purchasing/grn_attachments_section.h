// The photos and documents of one stock receipt, kept on the server (at most 5): the list, a file picked on
// the computer or a photo a phone sends through the hand-off panel uploaded, a file opened (saved where the
// user says), and one deleted after a question. Every operation is online; without a connection the list
// says so and the actions refuse with a message.
#pragma once

#include "tavrolinde_mobile/src/state/purchasing_attachments.h"
#include "tavrolinde_mobile/src/screens/purchasing/attachment_tile.h"
#include "tavrolinde_mobile/src/widgets/receipt_phone_handoff_panel.h"

#include <QSet>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class ProviderContainer;

inline constexpr int kGrnAttachmentLimit = 5;

class GrnAttachmentsSection final : public QWidget {
  Q_OBJECT

 public:
  GrnAttachmentsSection(ProviderContainer &container, QString grnId, QWidget *parent = nullptr);

  // Of the last list loaded; 0 while loading and after a failure.
  int count() const { return count_; }
  bool isUploading() const { return flags_->uploading; }
  const QString &handoffDraftId() const { return draftId_; }

  QCoro::Task<void> addAttachment(int count);
  QCoro::Task<bool> onHandoffPhoto(ReceiptHandoffCapture capture);
  QCoro::Task<void> openAttachment(GoodsReceiptAttachmentDto attachment);
  QCoro::Task<void> deleteAttachment(GoodsReceiptAttachmentDto attachment);

 private:
  struct Flags {
    bool uploading = false;
  };

  void rebuild();
  void refreshHeader();
  void notify(const QString &message);
  void setBusy(const QString &id, bool busy);

  ProviderContainer &container_;
  QString grnId_;
  bool bengali_;
  QString draftId_;
  std::shared_ptr<Flags> flags_ = std::make_shared<Flags>();
  QSet<QString> busyIds_;
  int count_ = 0;

  QLabel *title_ = nullptr;
  QPushButton *add_ = nullptr;
  ButtonSpinner *addSpinner_ = nullptr;
  ReceiptPhoneHandoffPanel *handoff_ = nullptr;
  QWidget *list_ = nullptr;
  QVBoxLayout *listColumn_ = nullptr;
};

}  // namespace tavro
