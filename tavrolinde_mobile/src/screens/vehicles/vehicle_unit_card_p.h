// The widget classes of vehicle_unit_card.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_unit_card.h"
#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>

class QLabel;

namespace tavro {

// A small rounded badge: filled in its tone, or outlined. Inert unless made tappable.
class VehicleBadge final : public QAbstractButton {
  Q_OBJECT

 public:
  VehicleBadge(const QString &text, ColorToken tone, bool filled, QWidget *parent = nullptr);
  ColorToken tone() const { return tone_; }
  bool isFilled() const { return filled_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  ColorToken tone_;
  bool filled_;
};

class VehicleUnitCard final : public QAbstractButton {
  Q_OBJECT

 public:
  struct Setup {
    VehicleUnitRow unit;
    QString title;
    QDateTime now;
    bool bn = false;
    // Null: the listing badge is only shown.
    std::function<void()> onToggleListed;
  };

  explicit VehicleUnitCard(Setup setup, QWidget *parent = nullptr);
  const VehicleUnitRow &unit() const { return unit_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;

 private:
  VehicleUnitRow unit_;
};

// The height a card of a unit takes at a width, found without making the card: one hidden card, styled as the
// list's cards are, is given each unit's texts and badges in turn and its own layout is asked. A long list
// lays itself out from these heights and makes only the cards that come near its view.
class VehicleUnitCardMeasure final {
 public:
  // The hidden card is a child of `parent` (in the list, so that its style and fonts are the cards').
  explicit VehicleUnitCardMeasure(QWidget *parent);
  int heightFor(const VehicleUnitCard::Setup &setup, int width);

 private:
  // A badge's width by its text, asked of the hidden card's own badge.
  int badgeWidth(const QString &text);

  VehicleUnitCard *card_;
  QLabel *title_;
  QLabel *subtitle_;
  QLabel *price_;
  QAbstractButton *status_;
  QAbstractButton *listed_;
  QAbstractButton *featured_;
  // The card's boxes: the row (icon, lines, price), the lines (title, subtitle, badges) and the badges.
  QLayout *row_;
  QLayout *lines_;
  QLayout *badges_;
  // The widest the lines may want (a wrapping label asks for at most 80 average characters).
  int widestLines_ = 0;
  QHash<QString, int> badgeWidths_;
};

}  // namespace tavro
