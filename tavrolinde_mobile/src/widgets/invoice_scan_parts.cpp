/*
 * Holds the confirmation row and the helpers the review controls use to size buttons and empty
 * their columns. The row sends both a click on its box and a tap elsewhere on it through report(),
 * and takes its shown value only from setState().
 */
#include "tavrolinde_mobile/src/widgets/invoice_scan_parts.h"

#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>

namespace tavro {

ScanAckRow::ScanAckRow(const QString &key, const QString &label, std::function<void(bool)> onChanged, QWidget *parent)
    : QFrame(parent), onChanged_(std::move(onChanged)) {
  setObjectName(key);
  setMinimumHeight(48);
  setCursor(Qt::PointingHandCursor);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  box_ = new QCheckBox(this);
  box_->setObjectName(key + QStringLiteral("-box"));
  row->addWidget(box_, 0, Qt::AlignVCenter);
  label_ = entryText(label, kitTextTheme().bodyMedium, ColorToken::fg, key + QStringLiteral("-label"), this);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(label_, 1);
  // Uses clicked, which setChecked() does not emit, so setting the box from code cannot come back
  // as a report.
  connect(box_, &QCheckBox::clicked, this, [this](bool value) { report(value); });
}

void ScanAckRow::setState(bool checked, bool enabled) {
  checked_ = checked;
  enabled_ = enabled;
  box_->setChecked(checked);
  box_->setEnabled(enabled);
  label_->setEnabled(enabled);
}

void ScanAckRow::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) report(!checked_);
  QFrame::mouseReleaseEvent(event);
}

void ScanAckRow::report(bool value) {
  // The box shows the host's value, not its own: the host answers with setState.
  box_->setChecked(checked_);
  // Called after the box is put back, since the host may call setState() from inside it and that
  // value must stand. With a host value of false, a tap reports true and the box stays unticked
  // until the host agrees.
  if (enabled_ && onChanged_) onChanged_(value);
}

void setScanButtonVariant(QPushButton *button, const QString &variant) {
  button->setProperty(kVariantProperty, variant);
  if (variant == QLatin1String("outlined")) {
    setEntryButtonHeight(button, 48);
  } else {
    button->setStyleSheet(QStringLiteral("QPushButton { min-height: 48px; max-height: 48px; }"));
  }
}

void retireScanWidget(QWidget *widget) {
  // Kept in the tree (its texts still find their theme) until it goes.
  widget->hide();
  widget->setObjectName(QString());
  for (QObject *child : widget->findChildren<QObject *>()) child->setObjectName(QString());
  widget->deleteLater();
}

void clearScanLayout(QLayout *layout) {
  while (QLayoutItem *item = layout->takeAt(0)) {
    if (QWidget *widget = item->widget()) retireScanWidget(widget);
    if (QLayout *child = item->layout()) clearScanLayout(child);
    // Deleting a widget's item leaves the widget alone; for a nested layout the item is the layout
    // itself, emptied just before.
    delete item;
  }
}

}  // namespace tavro
