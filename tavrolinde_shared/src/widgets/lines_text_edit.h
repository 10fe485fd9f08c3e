// A multi-line text field that is `minLines` to `maxLines` lines high: it stands at its smallest height while
// empty and as long as the text fits there (so the first keystroke never moves it), grows a line at a time
// as the text wraps or breaks, and only past `maxLines` scrolls, the only time its scroll bar shows.
#pragma once

#include <QPlainTextEdit>

namespace tavro {

class LinesTextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  // `minHeight`: a floor in pixels for a field that stands beside a control of that height.
  LinesTextEdit(int minLines, int maxLines, QWidget *parent = nullptr, int minHeight = 0);

  int minLines() const { return minLines_; }
  int maxLines() const { return maxLines_; }
  // At most `length` characters (UTF-16 units, a surrogate pair never split); text past it is cut as it
  // arrives, typed or pasted. 0: no cap.
  void setMaxLength(int length);
  int maxLength() const { return maxLength_; }
  // The lines the text takes at the field's width (at least one).
  int contentLines() const;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void fit();
  void cap();
  // The height of one line in either script of the program (a Bengali line stands taller than a Latin one).
  int lineHeight() const;

  int minLines_;
  int maxLines_;
  int minHeight_;
  int maxLength_ = 0;
  bool fitting_ = false;
};

}  // namespace tavro
