// The small confirmations and controls the detail and form pages share (the product page's actions and cards,
// the staff, doctor, customer, role and branch forms): a titled question with a cancel and a confirm button,
// and a plain tappable area around a card's lines.
#pragma once

#include <QAbstractButton>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

struct DetailConfirmSetup {
  QString key;  // the dialog's object name
  QString title;
  QString text;
  QString cancelLabel;
  QString confirmLabel;
  QString confirmKey;
  bool destructive = false;
  // A filled confirm button (in danger colours when destructive) rather than a text one.
  bool filled = false;
};

// True for the confirm button, false for cancel, none when dismissed.
QCoro::Task<std::optional<bool>> askDetailConfirm(QWidget *context, DetailConfirmSetup setup);

// "This needs a connection — try again online.": what an online-only action says without a workspace
// client or a network.
QString detailNeedsConnectionText(bool bengali);

// A button that draws nothing of its own, so the lines laid out inside it show as they are; its children
// let the press through.
class DetailTapArea final : public QAbstractButton {
 public:
  explicit DetailTapArea(QWidget *parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void childEvent(QChildEvent *event) override;
};

}  // namespace tavro
