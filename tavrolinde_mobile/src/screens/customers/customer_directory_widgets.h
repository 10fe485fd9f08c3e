// The pieces of the customer directory: a key figure, a customer's card, the quick profile sheet and the
// texts they share (money in the interface's locale, figures in its digits).
#pragma once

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

// The number in the interface's digits: Bengali digits in Bengali, other characters kept.
QString customersLocalizedInt(qint64 value, bool bn);
// Money in "bn_BD" or "en_BD" with the symbol; `twoDecimals` false shows decimals only when there are paisa.
QString customersMoney(qint64 minor, bool bn, bool twoDecimals = true);
// What the customer owes: the balance negated when below 0, else 0.
qint64 customerDueMinor(const Customer &customer);
// The avatar's letter: the first user-perceived character of the display name, upper-cased; "?" for none.
QString customerInitial(const Customer &customer, bool bn);

// One key figure: an icon in a tinted square, the value (or a placeholder block while loading) and the
// label; read aloud as "label, value"; a button when it has a tap action.
class CustomerKpiStat final : public TonePanel {
  Q_OBJECT

 public:
  CustomerKpiStat(const QString &key, const QString &label, const QString &icon, std::optional<ColorToken> tone,
                  std::function<void()> onTap, QWidget *parent = nullptr);
  void setValue(const QString &value, bool loading);
  QString value() const;

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  QString label_;
  QLabel *value_ = nullptr;
  Skeleton *placeholder_ = nullptr;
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

// The read-only quick profile: name, phone, status badge and close; balance owed (in the danger colour past
// a positive limit), limit, address and the date the customer joined. `onClose` on the close button.
QWidget *customerProfileSheet(const Customer &customer, std::function<void()> onClose, QWidget *parent);

}  // namespace tavro
