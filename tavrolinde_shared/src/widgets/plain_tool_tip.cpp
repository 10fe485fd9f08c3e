#include "tavrolinde_shared/src/widgets/plain_tool_tip.h"

#include <QTextDocument>
#include <QWidget>

namespace tavro {

QString plainToolTipText(const QString &text) {
  return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
}

void setPlainToolTip(QWidget *widget, const QString &text) { widget->setToolTip(plainToolTipText(text)); }

}  // namespace tavro
