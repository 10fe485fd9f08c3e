// "Talk to a human": the card under the support tools of the More hub that opens the support contact
// sheet.
#pragma once

#include <QWidget>

class QLabel;

namespace tavro {

class SupportContactTile final : public QWidget {
 public:
  explicit SupportContactTile(QWidget *parent = nullptr);

  static QString titleText(bool bengali);
  static QString lineText(bool bengali);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void retranslate();
  void openSheet();
  QLabel *title_;
  QLabel *line_;
};

}  // namespace tavro
