// The nine fields both supplier forms show (name, contact, phone, e-mail, address, payment terms, credit
// limit, opening balance, notes), the conversions from their texts to what a save records, and the name a
// supplier goes by in headings.
#pragma once

#include "tavrolinde_mobile/src/state/purchasing_actions.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tavro {

// The trimmed name; a blank name gives "Unnamed supplier #" and the id without "-", cut to its last five
// characters.
QString supplierDisplayName(const QString &id, const QString &name, bool bengali);

// The edit screen's credit limit: commas and white space dropped, blank is 0, a value not above 0 is 0,
// any other read exactly from its digits with more than two decimals rounded half away from zero. A text
// that is no number, or one above 10¹² paisa, gives none: it must never replace a stored limit.
std::optional<qint64> supplierEditCreditLimitPaisa(const QString &text);

// Paisa as taka with exactly two decimals: 150000 → "1500.00", -2500 → "-25.00".
QString supplierTakaText(qint64 minor);

class SupplierFormFields final : public QWidget {
  Q_OBJECT

 public:
  explicit SupplierFormFields(QWidget *parent = nullptr);

  QLineEdit *nameField() const { return name_; }
  QLineEdit *contactField() const { return contact_; }
  QLineEdit *phoneField() const { return phone_; }
  QLineEdit *emailField() const { return email_; }
  QPlainTextEdit *addressField() const { return address_; }
  QLineEdit *termsField() const { return terms_; }
  QLineEdit *creditField() const { return credit_; }
  QLineEdit *openingField() const { return opening_; }
  QPlainTextEdit *notesField() const { return notes_; }

  // Every field but the money amounts: trimmed, blanks as none, the terms 0 when they are no number.
  SupplierFormInput textInput() const;
  void fill(const SupplierDto &supplier);

 signals:
  // The name, phone, terms, credit limit or opening balance changed.
  void changed();

 private:
  void refresh();

  QLineEdit *name_ = nullptr;
  QLineEdit *contact_ = nullptr;
  QLineEdit *phone_ = nullptr;
  QLineEdit *email_ = nullptr;
  QPlainTextEdit *address_ = nullptr;
  QLineEdit *terms_ = nullptr;
  QLineEdit *credit_ = nullptr;
  QLineEdit *opening_ = nullptr;
  QPlainTextEdit *notes_ = nullptr;
  QLabel *nameError_ = nullptr;
  QLabel *saveHint_ = nullptr;
  bool nameTouched_ = false;
};

}  // namespace tavro
