// The widget classes of send_supplier_doc_actions.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/send_supplier_doc_actions.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

namespace tavro {

class ProviderContainer;

class SendSupplierDocActions final : public QWidget {
  Q_OBJECT

 public:
  SendSupplierDocActions(ProviderContainer &container, const ProviderFamily<std::shared_ptr<SupplierDocShare>, QString> &share,
                         QString documentId, SupplierDocCopy copy, QString keyPrefix, std::optional<QString> phone,
                         std::optional<QString> email, QStringList extraLines = {}, QWidget *parent = nullptr);

  bool isBusy() const { return busy_; }
  // These four return void, so a caller cannot await a send or learn its outcome from the call;
  // isBusy() is the only state the class shows outside.
  void copyLink();
  void sendWhatsApp();
  void sendSms();
  void sendEmail();

 private:
  void tell();
  void refresh();
  // The action is a pointer to a member coroutine without arguments: runCopy, runWhatsApp, runSms
  // and runEmail fit it, while runSend, which needs a channel, does not.
  void guarded(QCoro::Task<void> (SendSupplierDocActions::*action)());
  QCoro::Task<void> runCopy();
  QCoro::Task<void> runWhatsApp();
  QCoro::Task<void> runSms();
  QCoro::Task<void> runEmail();
  // The channel is taken by value so that the coroutine owns its copy across a suspension, when
  // the caller's string may be gone.
  QCoro::Task<void> runSend(QString channel);
  std::shared_ptr<SupplierDocShare> share() const;

  // Held by reference, as is shareFamily_ below: both must outlive this widget, so neither may be
  // a temporary.
  ProviderContainer &container_;
  const ProviderFamily<std::shared_ptr<SupplierDocShare>, QString> &shareFamily_;
  QString documentId_;
  SupplierDocCopy copy_;
  QString keyPrefix_;
  std::optional<QString> phone_;
  std::optional<QString> email_;
  QStringList extraLines_;
  bool bn_ = false;
  bool busy_ = false;
  QWidget *content_ = nullptr;
  QLabel *caption_ = nullptr;
  QPushButton *whatsApp_ = nullptr;
  QPushButton *sms_ = nullptr;
  QPushButton *mail_ = nullptr;
  QPushButton *copyButton_ = nullptr;
  QLabel *noPhone_ = nullptr;
  QLabel *noEmail_ = nullptr;
  QLabel *quota_ = nullptr;
};

}  // namespace tavro
