// The widgets behind customer_directory_widgets.h (CustomerKpiStat, CustomerCard), for this folder's files and
// the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/customers/customer_directory_widgets.h"
#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace tavro {

class Skeleton;

// One key figure: an icon in a tinted square, the value (or a placeholder block while loading) and the
// label; read aloud as "label, value"; a button when it has a tap action.
class CustomerKpiStat final : public TonePanel {
  Q_OBJECT

 public:
  CustomerKpiStat(const QString &key, const QString &label, const QString &icon, std::optional<ColorToken> tone,
                  std::function<void()> onTap, QWidget *parent = nullptr);
  void setValue(const QString &value, bool loading);
  QString value() const;
  // The caption under the value, for a language switched while the figure shows.
  void setLabel(const QString &label);

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  QString label_;
  QLabel *value_ = nullptr;
  QLabel *caption_ = nullptr;
  Skeleton *placeholder_ = nullptr;
  bool loading_ = true;
  std::function<void()> onTap_;
};

// One customer: avatar, display name over phone, the on-account limit on the right. A click opens the
// customer; a long press (held half a second, or the context menu) opens the quick profile.
class CustomerCard final : public TonePanel {
  Q_OBJECT

 public:
  CustomerCard(const Customer &customer, std::function<void()> onOpen, std::function<void()> onLongPress,
               QWidget *parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;

 private:
  static constexpr quint64 kLongPressMs = 500;
  quint64 pressedAt_ = 0;
  std::function<void()> onOpen_;
  std::function<void()> onLongPress_;
};

}  // namespace tavro
