// What the stock receipt detail and its sections share: a yes-or-no question in the app's dialog, money as
// the detail shows it, and the snack bar of a section's window.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

struct GrnQuestion {
  QString title;
  QString text;
  QString noLabel;
  QString yesLabel;
  QString noKey;
  QString yesKey;
  // The yes button in the danger colour (a destructive answer).
  bool yesDanger = false;
  // A bundled icon above the title, in the danger colour.
  std::optional<QString> icon;
};

// True only for the yes button; dismissing the dialog answers no.
QCoro::Task<bool> askGrnQuestion(QWidget *context, GrnQuestion question);

// "Tk 1,250.00": "en_BD" with the symbol and two decimals, in both languages.
QString grnDetailMoney(qint64 minor);

void showGrnSnack(QWidget *context, const QString &message);

}  // namespace tavro
