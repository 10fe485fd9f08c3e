// The foot and head of the counter's entry sheets: a Cancel and a confirming button side by side, of equal
// width and 48 pixels high, whose confirming button shows a small ring in place of its label while busy; and
// the sheet's plain-text lines.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QHBoxLayout>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace tavro {

class ButtonSpinner;
struct TextStyle;

class EntrySheetActions final : public QHBoxLayout {
 public:
  EntrySheetActions(QWidget *owner, const QString &cancelText, const QString &cancelKey, const QString &confirmText,
                    const QString &confirmKey);

  QPushButton *cancel() const { return cancel_; }
  QPushButton *confirm() const { return confirm_; }
  // Busy: both disabled and the ring shown; otherwise Cancel enabled and the confirming button as `canConfirm`.
  void setState(bool busy, bool canConfirm);

 private:
  QPushButton *cancel_;
  QPushButton *confirm_;
  QString confirmText_;
  ButtonSpinner *spinner_;
};

// A word-wrapped plain-text line of a sheet, keyed `key`, at `weight` when one is given.
QLabel *entrySheetLine(QWidget *parent, const QString &text, const TextStyle &style, ColorToken tone,
                       const QString &key = {}, int weight = 0);

}  // namespace tavro
