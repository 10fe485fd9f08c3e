// The pairing token typed by hand: upper-cased as it is typed (cursor and selection kept), a clear button
// while it holds text, and a line under it saying whether the text has the token's form yet.
#pragma once

#include "tavrolinde_mobile/src/screens/device/pairing/device_kinds.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace tavro {

class PairingTokenField final : public QWidget {
 public:
  PairingTokenField(bool bengali, std::function<void()> onChanged, std::function<void()> onSubmitted,
                    QWidget *parent = nullptr);

  QLineEdit *input() const { return input_; }
  QToolButton *clearButton() const { return clear_; }
  QLabel *statusLine() const { return status_; }
  TokenFormatStatus status() const { return tokenFormatStatusOf(text()); }
  QString text() const;
  void setText(const QString &text);
  void setFieldEnabled(bool enabled);

 private:
  void retell();
  void refresh();

  bool bengali_;
  std::function<void()> onChanged_;
  QLabel *caption_;
  QLineEdit *input_;
  QToolButton *clear_;
  QLabel *statusIcon_;
  QLabel *status_;
  bool enabled_ = true;
};

}  // namespace tavro
