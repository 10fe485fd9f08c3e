// The widgets behind variant_sheet_widgets.h (VariantSheetHeader, VariantSheetFooter, VariantHighVariantWarning,
// VariantTextField, AxisChipInput), for this folder's files and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_sheet_widgets.h"
#include <QFrame>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace tavro {

class ButtonSpinner;

// The sheet's title bar: an icon, the title, one muted line of subtitle cut with an ellipsis, and a close
// button carrying `closeKey` that runs `onClose`.
class VariantSheetHeader final : public QWidget {
 public:
  VariantSheetHeader(const QString &closeKey, const QString &title, const QString &subtitle, std::function<void()> onClose,
                     QWidget *parent = nullptr);
  void setSubtitle(const QString &subtitle);
  QString subtitle() const { return subtitle_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void fitSubtitle();

  QString subtitle_;
  QLabel *subtitleLabel_;
};

// The summary and block reason on the left, the cancel text button and the filled submit button on the
// right. The block reason carries the submit key followed by "-block-reason".
class VariantSheetFooter final : public QWidget {
 public:
  VariantSheetFooter(bool bengali, std::function<void()> dismiss, QWidget *parent = nullptr);
  void setProps(VariantSheetFooterProps props);
  const VariantSheetFooterProps &props() const { return props_; }

  QPushButton *submitButton() const { return submit_; }
  QPushButton *cancelButton() const { return cancel_; }
  ButtonSpinner *spinner() const { return spinner_; }

 private:
  bool bengali_;
  std::function<void()> dismiss_;
  VariantSheetFooterProps props_;
  QLabel *summary_;
  QLabel *blockReason_;
  QPushButton *cancel_;
  QPushButton *submit_;
  ButtonSpinner *spinner_;
};

// The warning before a submit makes `count` products at once (the sheets show it from 12). The count is
// written in ASCII digits in both languages.
class VariantHighVariantWarning final : public QFrame {
 public:
  VariantHighVariantWarning(bool bengali, int count, QWidget *parent = nullptr);
  void setCount(int count);
  QString text() const;

  static QString message(bool bengali, int count);

 private:
  bool bengali_;
  QLabel *text_;
};

// A dense one-line field with its label painted small above the text, inside the outline (one widget, so
// sheets with hundreds of rows stay quick to build); it carries `key`. Numeric fields take only 0-9 and
// ".". The field has no validator: callers validate.
class VariantTextField final : public QLineEdit {
 public:
  struct Setup {
    QString key;
    QString label;
    QString initialValue;
    bool numeric = false;
    std::function<void(const QString &)> onChanged;  // every edit by the user
  };
  explicit VariantTextField(Setup setup, QWidget *parent = nullptr);

  QLineEdit *edit() { return this; }
  QString label() const { return label_; }
  void setLabel(const QString &label);
  // Replaces the text only when it differs, keeping the cursor otherwise (a program change, no callback).
  void syncText(const QString &text);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString label_;
};

// Entry of an option's values as chips over a list its caller owns. The control appends to and removes
// from that list in place and then calls `onChange`; it never rebuilds its caller, which rebuilds (and
// hands the control its inputs again) in that callback.
class AxisChipInput final : public QWidget {
 public:
  struct Inputs {
    QString label;
    QStringList *values = nullptr;
    QStringList suggestions;
  };
  AxisChipInput(bool bengali, const QString &keyPrefix, Inputs inputs, std::function<void()> onChange,
                QWidget *parent = nullptr);

  // Reads the values and suggestions again and shows them.
  void setInputs(Inputs inputs);
  QLineEdit *field() const { return field_; }
  // Adds a typed or suggested text: trimmed; blank changes nothing; a value already listed (compared
  // lowercased) only clears the field; else it is appended, the field cleared and `onChange` called.
  void add(const QString &text);
  // Removes the value at `index` and calls `onChange`.
  void removeAt(int index);

  // The suggestions shown now: those not yet values (compared lowercased), in their order.
  QStringList shownSuggestions() const;

 private:
  void refresh();

  bool bengali_;
  QString keyPrefix_;
  Inputs inputs_;
  std::function<void()> onChange_;
  QLabel *label_;
  QWidget *chips_;
  QLineEdit *field_;
  QWidget *suggestionsRow_;
  QStringList shownValues_;
  QStringList shownSuggestions_;
};

}  // namespace tavro
