// The six fields of the customer forms (new and edit): name, phone, e-mail, address, on-account limit in
// taka and notes, each checked under its field once it has been touched. For this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/widgets/customer_form_fields.h"
#include "tavrolinde_mobile/src/state/customer_actions.h"

#include <QSet>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tavro {

class CustomerFormFields final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPhoneMax = 16;
  static constexpr int kAddressMax = 512;
  static constexpr int kNotesMax = 2000;

  explicit CustomerFormFields(QWidget *parent = nullptr);

  // Name, phone, e-mail and limit pass their checks.
  bool isValid() const;
  // What a save sends: trimmed texts, blanks as none, the phone in its normal form, the limit in paisa.
  CustomerInput input() const;
  // Fills the fields from a loaded customer: the limit as taka with two decimals; e-mail and notes empty.
  void fill(const Customer &customer);

  QLineEdit *nameField() const { return name_; }
  QLineEdit *phoneField() const { return phone_; }

 signals:
  // The name, phone, e-mail or limit changed: the save button follows.
  void changed();

 private:
  void refreshErrors();

  QLineEdit *name_ = nullptr;
  QLineEdit *phone_ = nullptr;
  QLineEdit *email_ = nullptr;
  QPlainTextEdit *address_ = nullptr;
  QLineEdit *limit_ = nullptr;
  QPlainTextEdit *notes_ = nullptr;
  QLabel *nameError_ = nullptr;
  QLabel *phoneError_ = nullptr;
  QLabel *emailError_ = nullptr;
  QLabel *addressError_ = nullptr;
  QLabel *limitError_ = nullptr;
  QLabel *notesError_ = nullptr;
  QSet<QObject *> touched_;
};

}  // namespace tavro
