// One vehicle of the stock list: a car or motorbike glyph, the title (the catalogue name, else the VIN or
// chassis number, else "Unknown vehicle"), a line of year, VIN, mileage and days in stock, the status,
// listing and featured badges, and the asking price. The whole card opens the unit; the listing badge is a
// button of its own for users who may change stock.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>

class QLabel;

namespace tavro {

// The product's name when known, else the VIN or chassis number as stored (an empty one stays empty), else
// "Unknown vehicle".
QString vehicleUnitTitle(const VehicleUnitRow &unit, const QHash<QString, QString> &productNames, bool bn);
// Year, VIN, "<mileage> km" and "<days>d in stock" ("<days> দিন মজুদে"), the empty ones left out, joined by " · ".
QString vehicleUnitSubtitle(const VehicleUnitRow &unit, const QDateTime &now, bool bn);
// The asking price in taka: "Tk 1,250,000" or "৳১২,৫০,০০০"-style for Bengali.
QString vehicleUnitPrice(qint64 paisa, bool bn);
// The colour of a unit status badge.
ColorToken vehicleUnitStatusTone(const QString &status);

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
