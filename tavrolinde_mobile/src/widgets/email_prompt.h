// Asks for a customer's e-mail address before something is sent by e-mail: one field, Cancel, and Send,
// which is enabled only while the trimmed text is a well-formed address.
#pragma once

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace tavro {

// Blank is not valid here (although the optional-e-mail rule accepts it); otherwise the optional-e-mail rule
// decides.
bool isSendableEmail(const QString &text);

// The dialog's content; `onClose` gets the trimmed address (Send) or none (Cancel).
class EmailPromptContent final : public QWidget {
 public:
  EmailPromptContent(const std::optional<QString> &initial, std::function<void(std::optional<QString>)> onClose,
                     QWidget *parent = nullptr);

  QLineEdit *field() const { return field_; }
  QPushButton *sendButton() const { return send_; }
  QPushButton *cancelButton() const { return cancel_; }
  bool isValid() const { return valid_; }

 private:
  void recompute();

  QLineEdit *field_;
  QPushButton *send_;
  QPushButton *cancel_;
  bool valid_ = false;
};

// Shows the dialog and completes, when it closes, with the trimmed address or nothing (Cancel, or dismissed).
QCoro::Task<std::optional<QString>> promptForEmail(QWidget *context, std::optional<QString> initial = std::nullopt);

}  // namespace tavro
