// The widgets behind pack_price_fields.h (PackField, OnePriceField), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/shell/pack_price_fields.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_price_seed.h"
#include "tavrolinde_shared/src/utils/pack_entry.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {

class FilterChip;
class LineCappedLabel;

class PackField final : public QWidget {
 public:
  // `edit` null: the field makes its own text field.
  explicit PackField(PackFieldProps props, QLineEdit *edit = nullptr, QWidget *parent = nullptr);

  void setProps(PackFieldProps props);
  const PackFieldProps &props() const { return props_; }
  QLineEdit *edit() const { return edit_; }

  // The echo shown now (empty when none) and whether it is in the warning tone.
  QString echoText() const;
  bool echoIsWarning() const { return warning_; }
  // The quick chip shown in the selected colour, or none.
  std::optional<QString> selectedQuickChip() const;

 private:
  void refresh();

  PackFieldProps props_;
  QLabel *label_;
  QLineEdit *edit_;
  LineCappedLabel *echo_;
  QWidget *quick_;
  QLabel *quickLead_;
  QWidget *chipRow_;
  QList<FilterChip *> chips_;
  bool warning_ = false;
};

class OnePriceField final : public QWidget {
 public:
  explicit OnePriceField(OnePriceFieldProps props, QLineEdit *edit = nullptr, QWidget *parent = nullptr);

  void setProps(OnePriceFieldProps props);
  const OnePriceFieldProps &props() const { return props_; }
  QLineEdit *edit() const { return edit_; }

  QString labelText() const;
  QString echoText() const;
  // The reference button, hidden without a reference.
  QPushButton *referenceButton() const { return reference_; }

 private:
  void refresh();

  OnePriceFieldProps props_;
  QLabel *label_;
  QLineEdit *edit_;
  LineCappedLabel *echo_;
  QPushButton *reference_;
  QLabel *note_;
};

}  // namespace tavro
