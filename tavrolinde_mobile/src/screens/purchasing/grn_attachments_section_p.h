// The widget classes of grn_attachments_section.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/grn_attachments_section.h"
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

class GrnAttachmentsSection final : public QWidget {
  Q_OBJECT

 public:
  GrnAttachmentsSection(ProviderContainer &container, QString grnId, QWidget *parent = nullptr);

  // Of the last list loaded; 0 while loading and after a failure.
  int count() const { return count_; }
  bool isUploading() const { return flags_->uploading; }
  const QString &handoffDraftId() const { return draftId_; }

  // `count` is the number of files the receipt already has, as the caller knows it; at 5 or more
  // the call ends with a message and no picker.
  QCoro::Task<void> addAttachment(int count);
  QCoro::Task<bool> onHandoffPhoto(ReceiptHandoffCapture capture);
  QCoro::Task<void> openAttachment(GoodsReceiptAttachmentDto attachment);
  QCoro::Task<void> deleteAttachment(GoodsReceiptAttachmentDto attachment);

 private:
  // Held through a shared_ptr so that a running upload can keep its own reference and clear the
  // flag after the section is deleted.
  struct Flags {
    bool uploading = false;
  };

  void rebuild();
  void refreshHeader();
  void notify(const QString &message);
  void setBusy(const QString &id, bool busy);

  // A reference, so the container must outlive the section.
  ProviderContainer &container_;
  QString grnId_;
  bool bengali_;
  QString draftId_;
  std::shared_ptr<Flags> flags_ = std::make_shared<Flags>();
  // Ids of the files being opened or deleted; an id is in here for one operation at a time.
  QSet<QString> busyIds_;
  int count_ = 0;

  // Set in the constructor before the first rebuild(), which uses them without null checks.
  QLabel *title_ = nullptr;
  QPushButton *add_ = nullptr;
  ButtonSpinner *addSpinner_ = nullptr;
  ReceiptPhoneHandoffPanel *handoff_ = nullptr;
  QWidget *list_ = nullptr;
  QVBoxLayout *listColumn_ = nullptr;
};

}  // namespace tavro
