// The row of actions under the cart totals: the customer (attach one, or the attached one with the amount
// due and a remove button), in a pharmacy the prescription button, "Hold" (park the sale for the next
// customer) and "Abandon" (throw the sale away). Also the receipt note field the payment sheet places.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;
class QToolButton;

namespace tavro {

class ProviderContainer;

class PosCartFooter final : public QWidget {
 public:
  explicit PosCartFooter(ProviderContainer &container, QWidget *parent = nullptr);

  // Whether "Hold" and "Abandon" show their icons alone (their words their tips and names): the cart column of a
  // narrow two-pane till has no room for every word, and the customer's button keeps its own.
  bool actionsFolded() const;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void rebuild();
  void fold();

  ProviderContainer &container_;
  QWidget *customer_ = nullptr;
  QWidget *rx_ = nullptr;
  QToolButton *hold_ = nullptr;
  QToolButton *abandon_ = nullptr;
};

// The optional note printed on the customer's copy of the receipt: a button until it is opened (open at
// once when a note is already there), then the field with its counter of the 200 characters a receipt
// prints and "Remove note".
class SaleNoteField final : public QWidget {
 public:
  static constexpr int kMaxLength = 200;

  explicit SaleNoteField(const QString &text = {}, QWidget *parent = nullptr);

  QString text() const;
  bool isOpen() const;
  // "200 characters left", or the full-limit text at 200.
  static QString counterText(qsizetype length, bool bengali);

 private:
  void setOpen(bool open, bool focus);
  void refreshCounter();

  bool bn_;
  QPushButton *opener_;
  QWidget *body_;
  QLineEdit *field_;
  QLabel *counter_;
};

}  // namespace tavro
