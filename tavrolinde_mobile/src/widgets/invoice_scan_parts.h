// Small pieces the invoice-scan review controls share: a confirmation row whose checkbox shows the host's
// value and reports the new one (a tap on the row reports the opposite), their buttons' height, and
// emptying a rebuilt column.
#pragma once

#include <QFrame>
#include <QString>
#include <QtGlobal>

#include <functional>

class QCheckBox;
class QLabel;
class QLayout;
class QPushButton;

namespace tavro {

class ScanAckRow final : public QFrame {
  Q_OBJECT

 public:
  ScanAckRow(const QString &key, const QString &label, std::function<void(bool)> onChanged, QWidget *parent = nullptr);

  // The host's value; reports are made only while enabled.
  void setState(bool checked, bool enabled);
  QCheckBox *checkBox() const { return box_; }

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  void report(bool value);

  std::function<void(bool)> onChanged_;
  QCheckBox *box_;
  QLabel *label_;
  bool checked_ = false;
  bool enabled_ = true;
};

// A button of the kit's `variant` ("outlined", "text") at least 48 high, exactly 48 with its outline.
void setScanButtonVariant(QPushButton *button, const QString &variant);

// Hides the widget, clears its names and its children's and deletes it later.
void retireScanWidget(QWidget *widget);
// Takes every item out of the layout; their widgets are hidden, lose their names (so lookups find only
// the live ones) and are deleted later, as the call may come from one of their own signals.
void clearScanLayout(QLayout *layout);

}  // namespace tavro
