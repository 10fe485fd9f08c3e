// The files of one supplier return (photos and PDF documents) at the foot of its detail: the list, a picked
// file uploaded, a file opened (saved where the user says) and one deleted after a question. Any number of
// files, in every status. Online only; without a connection the list says so and Add refuses.
#pragma once

#include "tavrolinde_mobile/src/state/purchasing_attachments.h"

#include <QSet>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QPushButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class ProviderContainer;

class SupplierReturnAttachmentsSection final : public QWidget {
  Q_OBJECT

 public:
  SupplierReturnAttachmentsSection(ProviderContainer &container, QString returnId, QWidget *parent = nullptr);

  const QString &returnId() const { return returnId_; }
  bool isUploading() const { return uploading_; }

  QCoro::Task<void> addAttachment();
  QCoro::Task<void> openAttachment(SupplierReturnAttachmentDto attachment);
  QCoro::Task<void> deleteAttachment(SupplierReturnAttachmentDto attachment);

 private:
  void rebuild();
  void refreshAdd();
  void setBusy(const QString &id, bool busy);
  void notify(const QString &message);

  ProviderContainer &container_;
  QString returnId_;
  bool bengali_;
  bool uploading_ = false;
  QSet<QString> busyIds_;
  QPushButton *add_ = nullptr;
  ButtonSpinner *addSpinner_ = nullptr;
  QWidget *list_ = nullptr;
  QVBoxLayout *listColumn_ = nullptr;
};

}  // namespace tavro
