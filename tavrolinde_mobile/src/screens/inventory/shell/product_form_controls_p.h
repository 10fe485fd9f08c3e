// The widgets behind product_form_controls.h (LabelledField, PremiumFormBody, PremiumFieldPair,
// PremiumDetailsDisclosure, ProductAddBarcodeField, ProductAddDeviceCategoryField, ProductAddInlineError), for
// this folder's files and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/shell/product_form_controls.h"
#include "tavrolinde_shared/src/widgets/premium_auth_field.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

namespace tavro {

class PickField;

class LabelledField final : public QWidget {
 public:
  // `filter`: what the field keeps, installed once (none: everything). `edit` null: the field makes its own.
  explicit LabelledField(LabelledFieldProps props, std::optional<TextInputFilterRule> filter = std::nullopt,
                         QLineEdit *edit = nullptr, QWidget *parent = nullptr);

  void setProps(LabelledFieldProps props);
  const LabelledFieldProps &props() const { return props_; }
  QLineEdit *edit() const { return edit_; }
  QLabel *label() const { return label_; }

 private:
  void apply();

  LabelledFieldProps props_;
  QLabel *label_;
  QLineEdit *edit_;
};

// A scrolling column inset by `padding`, centred and at most `maxWidth` wide, over a bar in the surface
// colour with a top border that holds the save bar, centred at the same width.
class PremiumFormBody final : public QWidget {
 public:
  PremiumFormBody(QWidget *body, QWidget *saveBar, QWidget *parent = nullptr, int padding = 16, int maxWidth = 760);

  QWidget *body() const { return body_; }
  QWidget *saveBar() const { return saveBar_; }
  QScrollArea *scrollArea() const { return scroll_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QWidget *body_;
  QWidget *saveBar_;
  QScrollArea *scroll_;
  QWidget *bar_;
};

// Two fields side by side in equal widths (8 apart, tops aligned) from a width of 600; stacked below it,
// 12 apart, each the full width.
class PremiumFieldPair final : public QWidget {
 public:
  static constexpr int kSideBySideWidth = 600;

  PremiumFieldPair(QWidget *first, QWidget *second, QWidget *parent = nullptr);

  bool isSideBySide() const;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void arrange(int width);

  QBoxLayout *layout_;
};

// "View details" / "Hide details" over a region that opens and closes; the children stay (hidden while
// closed) so their text fields keep what was typed.
class PremiumDetailsDisclosure final : public QWidget {
 public:
  explicit PremiumDetailsDisclosure(QList<QWidget *> children, bool initiallyExpanded = false, QWidget *parent = nullptr);

  bool isExpanded() const { return expanded_; }
  void setExpanded(bool expanded);
  QPushButton *toggle() const { return toggle_; }
  QWidget *region() const { return region_; }

 private:
  void apply(bool animate);
  // The chevron at `openness` (0 closed, 1 open).
  void showOpenness(qreal openness);

  bool expanded_;
  QPushButton *toggle_;
  QWidget *region_;
  QVariantAnimation *animation_;
  int regionHeight_ = 0;
};

// The barcode: letters, digits and hyphens, at most 32 (a paste keeps what fits); Enter moves on.
class ProductAddBarcodeField final : public QWidget {
 public:
  ProductAddBarcodeField(bool bn, std::function<void(const QString &)> onChanged, QLineEdit *edit = nullptr,
                         QWidget *parent = nullptr);

  void setBengali(bool bn);
  QLineEdit *edit() const { return field_->edit(); }

 private:
  LabelledField *field_;
};

class ProductAddDeviceCategoryField final : public QWidget {
 public:
  explicit ProductAddDeviceCategoryField(ProductAddDeviceCategoryProps props, QWidget *parent = nullptr);

  void setProps(ProductAddDeviceCategoryProps props);
  PickField *pickField() const { return pick_; }

  // What a tap does: opens the picker and hands a chosen text to the owner. Completes when it closes.
  QCoro::Task<void> openPicker();

 private:
  void apply();

  ProductAddDeviceCategoryProps props_;
  PickField *pick_;
};

// The form's first failing rule or failed save, in a rounded danger-toned box keyed
// "product-add-inline-error". Each new message is announced to assistive technology.
class ProductAddInlineError final : public QFrame {
  Q_OBJECT

 public:
  explicit ProductAddInlineError(const QString &message = {}, QWidget *parent = nullptr);

  void setMessage(const QString &message);
  QString message() const;

 signals:
  // A new message was put up and announced to assistive technology.
  void announced(const QString &message);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QLabel *label_;
};

}  // namespace tavro
