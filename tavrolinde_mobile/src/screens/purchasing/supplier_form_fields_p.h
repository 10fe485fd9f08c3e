// The widget classes of supplier_form_fields.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/supplier_form_fields.h"

#include <QSet>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tavro {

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
