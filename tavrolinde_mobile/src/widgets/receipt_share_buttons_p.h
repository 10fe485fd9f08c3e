// The two receipt buttons of receipt_share_buttons.h, for this folder's files and the tests; the sale's
// other pages place them through the plain header's makers.
#pragma once

#include "tavrolinde_mobile/src/widgets/receipt_share_buttons.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;

namespace tavro {

class ProviderContainer;

class EmailReceiptButton final : public QWidget {
 public:
  EmailReceiptButton(ProviderContainer &container, TextResolver serverId, std::optional<QString> suggestedEmail,
                     bool compact, QWidget *parent = nullptr);

 private:
  void refresh();
  QCoro::Task<void> onPressed();

  ProviderContainer &container_;
  TextResolver serverId_;
  std::optional<QString> suggestedEmail_;
  bool bn_ = false;
  QPushButton *button_;
  QLabel *quota_;
};

class WhatsAppReceiptButton final : public QWidget {
  Q_OBJECT

 public:
  WhatsAppReceiptButton(ProviderContainer &container, WhatsAppReceiptInput input, bool compact,
                        QWidget *parent = nullptr);

  // The message for the chat, with the link when there is one.
  QString receiptText(const std::optional<QString> &link) const;

 private:
  QCoro::Task<void> onPressed();

  ProviderContainer &container_;
  WhatsAppReceiptInput input_;
  bool bn_ = false;
};

}  // namespace tavro
