// The shared dialog that asks the signed-in user for their own manager PIN (and often a reason) before a
// sensitive action is sent. It only collects: the opener hashes the PIN with the user's id and sends it.
//
// An approval of what someone asked for (a cash drop, a drawer drift) is another person's: with the asker's
// id in `requesterId` the dialog asks which manager approves, and refuses the asker as their own approver;
// the opener then hashes the PIN with the approver's id.
//
// A user the server says has no PIN yet either sets one here (owner or admin: set-up mode) or is told to
// ask an owner (everyone else), so an action is never tried with a PIN that cannot exist.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {

class AppLocalizations;
class ButtonSpinner;
class ProviderContainer;

struct ManagerPinResult {
  QString pin;     // trimmed digits
  QString reason;  // trimmed; empty when nothing was typed
  QString approverId = {};  // the manager who approves; only when the dialog asked for one
  bool operator==(const ManagerPinResult &) const = default;
};

// A manager who may approve what another user asked for.
struct ManagerPinApprover {
  QString id;
  QString name;
  QString role;
  bool operator==(const ManagerPinApprover &) const = default;
};

// A text in both languages, for a dialog that follows a language switched while it is open.
struct ManagerPinWords {
  QString en;
  QString bn;
  bool operator==(const ManagerPinWords &) const = default;
};

struct ManagerPinOptions {
  std::optional<QString> hint;
  std::optional<QString> actionLabel;  // none: "Confirm"
  bool reasonRequired = false;
  bool destructive = false;
  std::optional<QString> icon;  // a bundled icon name
  bool autofocusPin = false;
  std::optional<int> reasonMaxLength;
  std::optional<QString> pinFieldKey;
  std::optional<QString> reasonFieldKey;
  std::optional<QString> submitKey;
  // The user who asked for the action, when another user must approve it.
  std::optional<QString> requesterId;
  // Who may approve; `showManagerPinDialog` fills it from the shop's managers when `requesterId` is set.
  QList<ManagerPinApprover> approvers;
  // The title, hint and action label in both languages: when given they stand for the one-language texts and
  // follow a switch of the language while the dialog is open (the dialog's own texts always do).
  std::optional<ManagerPinWords> titleWords;
  std::optional<ManagerPinWords> hintWords;
  std::optional<ManagerPinWords> actionWords;
};

// Answers nothing on success, or the message to show.
using ManagerPinSetter = std::function<QCoro::Task<std::optional<QString>>(QString pin)>;

// One digit repeated, or an ascending or descending run (no wrap between 9 and 0).
bool isWeakManagerPin(const QString &pin);

// The message for the reason code of a refused PIN.
QString managerPinReasonMessage(const AppLocalizations &texts, const std::optional<QString> &code);

class ManagerPinDialogContent final : public QWidget {
 public:
  // `onSetPin` only in set-up mode.
  ManagerPinDialogContent(QString title, ManagerPinOptions options, bool setupMode, ManagerPinSetter onSetPin,
                          std::function<void(std::optional<ManagerPinResult>)> onClose, QWidget *parent = nullptr);

  QLineEdit *pinField() const { return pin_; }
  QLineEdit *confirmField() const { return confirm_; }
  QLineEdit *reasonField() const { return reason_; }
  QComboBox *approverField() const { return approver_; }
  QPushButton *submitButton() const { return submit_; }
  QPushButton *cancelButton() const { return cancel_; }
  QLabel *errorLabel() const { return error_; }
  bool isBusy() const { return busy_; }

 private:
  bool canSubmit() const;
  void refresh();
  // Puts every fixed text in the language now in force.
  void retell();
  void submit();
  QCoro::Task<void> runSetPin(ManagerPinResult result);
  void showError(const QString &text);
  // One of the dialog's own refusals, told again in the other language after a switch.
  void showOwnError(const QString &en, const QString &bn);

  ManagerPinOptions options_;
  bool setupMode_;
  bool bengali_;
  QLabel *heading_ = nullptr;
  QLabel *hint_ = nullptr;
  QLabel *setupNote_ = nullptr;
  QLabel *approverCaption_ = nullptr;
  QLabel *pinCaption_ = nullptr;
  QLabel *confirmCaption_ = nullptr;
  QLabel *reasonCaption_ = nullptr;
  std::optional<ManagerPinWords> ownError_;
  ManagerPinSetter onSetPin_;
  std::function<void(std::optional<ManagerPinResult>)> onClose_;
  QLineEdit *pin_ = nullptr;
  QLineEdit *confirm_ = nullptr;
  QLineEdit *reason_ = nullptr;
  QComboBox *approver_ = nullptr;
  QLabel *counter_ = nullptr;
  QLabel *error_ = nullptr;
  QPushButton *submit_ = nullptr;
  QPushButton *cancel_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
  QString submitLabel_;
  bool busy_ = false;
};

// The no-PIN notice's content; `onClose` on its one button.
class ManagerPinNeededNotice final : public QWidget {
 public:
  ManagerPinNeededNotice(std::function<void()> onClose, QWidget *parent = nullptr);
};

// Opens the dialog on the window of `context` and answers the PIN and reason, or nothing (cancelled,
// dismissed, or the no-PIN notice shown). `container` may be null: the dialog then asks in verify mode.
QCoro::Task<std::optional<ManagerPinResult>> showManagerPinDialog(QWidget *context, ProviderContainer *container,
                                                                  QString title, ManagerPinOptions options = {});

}  // namespace tavro
