/*
 * Builds the widgets and text lines that a unit page stacks in its column, from a VehicleUnitRow
 * or a booking setup passed in. Nothing here keeps state or reads the store, so a change shows
 * once the caller builds the section again. vehicleSpecRows turns stored codes into label and
 * value pairs, and vehicleSpecGrid lays those out as a table. The buttons of the booking block
 * hand their clicks to the callbacks in the setup, so booking and selling stay with the caller.
 */
#include "tavrolinde_mobile/src/screens/vehicles/unit_detail_sections.h"

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_unit_card_p.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace vehicle_unit_sections_detail {

// Serves as both the column's minimum and the labels' fixed width in vehicleSpecGrid, so that
// values start at the same x on all rows, however short the label.
constexpr int kSpecLabelWidth = 150;

// The variant is read as Latin-1 and kept as a dynamic property, so pass plain ASCII names such as
// "filled" or "outlined".
QPushButton *blockButton(const QString &text, const QString &key, const char *variant, std::function<void()> onClick, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setProperty("variant", QString::fromLatin1(variant));
  button->setMinimumHeight(40);
  button->setCursor(Qt::PointingHandCursor);
  // The button is also the connection's context, so the callback moved in here lives no longer
  // than the button.
  QObject::connect(button, &QPushButton::clicked, button, [onClick = std::move(onClick)] {
    // The setup's callbacks start out empty, and calling an empty std::function throws; a button
    // without one does nothing.
    if (onClick) onClick();
  });
  return button;
}

}  // namespace vehicle_unit_sections_detail

using namespace vehicle_unit_sections_detail;

QList<std::pair<QString, QString>> vehicleSpecRows(const VehicleUnitRow &unit, bool bn) {
  QList<std::pair<QString, QString>> rows;
  // Captions are UTF-8 because of the Bengali text; reading them as Latin-1 would garble it.
  const auto add = [&rows, bn](const char *en, const char *bengali, const QString &value) {
    rows.append({trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bengali)), value});
  };
  add("Class", "ধরন",
      unit.vehicleClass == QLatin1String("motorbike") ? trEnBn(bn, QStringLiteral("Motorbike"), QStringLiteral("মোটরসাইকেল"))
                                                      : trEnBn(bn, QStringLiteral("Car"), QStringLiteral("গাড়ি")));
  if (unit.yearMfg) add("Year (mfg)", "তৈরির বছর", QString::number(*unit.yearMfg));
  add("Condition", "কন্ডিশন", vehicleConditionGradeLabel(unit.conditionGrade, bn));
  add("Mileage", "মাইলেজ", QString::number(unit.mileageKm) + QStringLiteral(" km"));
  // Starts from the fallback and lets a known code replace it, so "brand_new" and any unlisted
  // code read as "Brand new". Fuel, accident and EMI below work the same way: a new code needs its
  // own line here and an entry in the edit sheet's list.
  QString registration = trEnBn(bn, QStringLiteral("Brand new"), QStringLiteral("নতুন"));
  if (unit.regStatus == QLatin1String("registered")) registration = trEnBn(bn, QStringLiteral("Registered"), QStringLiteral("রেজিস্ট্রিকৃত"));
  if (unit.regStatus == QLatin1String("recon_unregistered")) {
    registration = trEnBn(bn, QStringLiteral("Recon, unregistered"), QStringLiteral("রি-কন্ডিশন (অ-রেজিস্ট্রিকৃত)"));
  }
  add("Registration", "রেজিস্ট্রেশন", registration);
  if (unit.color && !unit.color->isEmpty()) add("Colour", "রং", *unit.color);
  QString fuel = trEnBn(bn, QStringLiteral("None"), QStringLiteral("কোনোটি নয়"));
  if (unit.fuelConversion == QLatin1String("cng")) fuel = QStringLiteral("CNG");
  if (unit.fuelConversion == QLatin1String("lpg")) fuel = QStringLiteral("LPG");
  add("Fuel conversion", "ফুয়েল কনভার্সন", fuel);
  QString accident = trEnBn(bn, QStringLiteral("None declared"), QStringLiteral("দুর্ঘটনা নেই"));
  if (unit.accidentDeclaration == QLatin1String("minor_repair")) accident = trEnBn(bn, QStringLiteral("Minor repair"), QStringLiteral("ছোট মেরামত"));
  if (unit.accidentDeclaration == QLatin1String("repaired")) accident = trEnBn(bn, QStringLiteral("Repaired"), QStringLiteral("মেরামতকৃত"));
  add("Accident", "দুর্ঘটনা", accident);
  QString emi = trEnBn(bn, QStringLiteral("Inherit default"), QStringLiteral("ডিফল্ট অনুসরণ করুন"));
  if (unit.emiOverride == QLatin1String("on")) emi = trEnBn(bn, QStringLiteral("Forced ON"), QStringLiteral("চালু (জোরপূর্বক)"));
  if (unit.emiOverride == QLatin1String("off")) emi = trEnBn(bn, QStringLiteral("Forced OFF"), QStringLiteral("বন্ধ (জোরপূর্বক)"));
  add("EMI", "EMI", emi);
  add("Negotiable", "দর কষাকষিযোগ্য", unit.negotiable ? trEnBn(bn, QStringLiteral("Yes"), QStringLiteral("হ্যাঁ")) : trEnBn(bn, QStringLiteral("No"), QStringLiteral("না")));
  return rows;
}

QString vehiclePhotoCountLine(qsizetype stored, qsizetype queued, bool bn) {
  // Counts in the language's own digits, as the page's amounts are.
  if (queued > 0) {
    // Digits are converted after both counts are filled in, so that they change together: 3 stored
    // and 2 queued give "3 photo(s) · 2 queued", or "৩টি ছবি · ২টি সারিতে" in Bengali.
    return toBengaliDigits(trEnBn(bn, QStringLiteral("%1 photo(s) · %2 queued"), QStringLiteral("%1টি ছবি · %2টি সারিতে")).arg(stored).arg(queued), bn);
  }
  return toBengaliDigits(trEnBn(bn, QStringLiteral("%1 photo(s)"), QStringLiteral("%1টি ছবি")).arg(stored), bn);
}

QLabel *vehicleDetailSectionTitle(const QString &text, QWidget *parent) {
  QLabel *title = entryText(text, kitTextTheme().titleSmall, ColorToken::fg, QStringLiteral("vehicle-unit-detail-section"), parent);
  title->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  // The 16 px at the sides matches the status line, the grid and the booking block, which keeps
  // their left edges in one line.
  title->setContentsMargins(16, 12, 16, 4);
  return title;
}

QWidget *vehicleDetailDivider(QWidget *parent) {
  auto *line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  // With the frame's own border off, the background of the 1 px high widget is the visible line.
  // The colour comes from the palette handed to the binding, not from a fixed value.
  bindStyleSheet(line, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame { border: none; background: %1; }").arg(cssColor(colors, ColorToken::border));
  });
  return line;
}

QWidget *vehicleDetailStatusLine(const VehicleUnitRow &unit, bool bn, QWidget *parent) {
  auto *line = new QWidget(parent);
  auto *row = new QHBoxLayout(line);
  row->setContentsMargins(16, 12, 16, 4);
  row->setSpacing(12);
  auto *badge = new VehicleBadge(vehicleUnitStatusLabel(unit.status, bn), vehicleUnitStatusTone(unit.status), false, line);
  badge->setObjectName(QStringLiteral("vehicle-unit-detail-status"));
  row->addWidget(badge, 0, Qt::AlignVCenter);
  QLabel *price = listRowText(vehicleUnitPrice(unit.pricePaisa, bn), kitTextTheme().headlineSmall, ColorToken::fg,
                              QStringLiteral("vehicle-unit-detail-price"), line);
  price->setFont(kitFont(kitTextTheme().headlineSmall, QFont::Bold));
  // Keeps a long amount on one line; the stretch added after it takes the spare width, so badge
  // and price stay together at the left.
  price->setWordWrap(false);
  row->addWidget(price, 0, Qt::AlignVCenter);
  row->addStretch(1);
  return line;
}

QWidget *vehicleSpecGrid(const VehicleUnitRow &unit, bool bn, QWidget *parent) {
  auto *grid = new QWidget(parent);
  grid->setObjectName(QStringLiteral("vehicle-unit-spec-grid"));
  auto *layout = new QGridLayout(grid);
  layout->setContentsMargins(16, 4, 16, 16);
  layout->setHorizontalSpacing(16);
  layout->setVerticalSpacing(6);
  layout->setColumnMinimumWidth(0, kSpecLabelWidth);
  layout->setColumnStretch(1, 1);
  // Counts the rows really returned, so a unit without a year or colour leaves no gap in the grid.
  int at = 0;
  for (const auto &[label, value] : vehicleSpecRows(unit, bn)) {
    QLabel *name = listRowText(label, kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("vehicle-unit-spec-label"), grid);
    name->setFixedWidth(kSpecLabelWidth);
    // Label and value are both held to the top, so a value that runs over several lines still
    // starts level with its label.
    layout->addWidget(name, at, 0, Qt::AlignTop);
    layout->addWidget(listRowText(value, kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("vehicle-unit-spec-value"), grid), at, 1,
                      Qt::AlignTop);
    ++at;
  }
  return grid;
}

// Picks one of three contents. An open booking comes first whatever unitStatus says; then the two
// buttons, which need both an "available" unit and canManage; otherwise the plain line. An
// available unit seen without canManage therefore shows "No active booking." too.
QWidget *vehicleBookingBlock(const VehicleBookingBlockSetup &setup, QWidget *parent) {
  const bool bn = setup.bn;
  auto *block = new QWidget(parent);
  block->setObjectName(QStringLiteral("vehicle-unit-detail-booking"));
  auto *column = new QVBoxLayout(block);
  column->setContentsMargins(16, 0, 16, 8);
  column->setSpacing(6);
  if (setup.booking) {
    column->addWidget(listRowText(setup.booking->buyerName + QStringLiteral(" · ") + setup.booking->buyerPhone, kitTextTheme().bodyMedium,
                                  ColorToken::fg, QStringLiteral("vehicle-unit-detail-booking-buyer"), block));
    column->addWidget(listRowText(trEnBn(bn, QStringLiteral("Agreed: %1"), QStringLiteral("সম্মত মূল্য: %1")).arg(vehicleUnitPrice(setup.booking->agreedPricePaisa, bn)),
                                  kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("vehicle-unit-detail-booking-agreed"), block));
    // Buyer and agreed price show to anyone who gets this block; completing the sale needs
    // canManage.
    if (setup.canManage) {
      auto *row = new QHBoxLayout;
      row->addWidget(blockButton(trEnBn(bn, QStringLiteral("Complete sale"), QStringLiteral("বিক্রি সম্পন্ন করুন")),
                                 QStringLiteral("vehicle-unit-detail-complete-booking"), "filled", setup.onComplete, block));
      row->addStretch(1);
      column->addLayout(row);
    }
  } else if (setup.unitStatus == QLatin1String("available") && setup.canManage) {
    // Made without a parent: column->addLayout below takes ownership of the layout, while the
    // buttons already belong to the block. Equal stretch gives each button half the width.
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(blockButton(trEnBn(bn, QStringLiteral("Book this unit"), QStringLiteral("এই ইউনিট বুক করুন")),
                               QStringLiteral("vehicle-unit-detail-book-this"), "outlined", setup.onBook, block), 1);
    row->addWidget(blockButton(trEnBn(bn, QStringLiteral("Sell this unit"), QStringLiteral("এই ইউনিট বিক্রি করুন")),
                               QStringLiteral("vehicle-unit-detail-sell-this"), "filled", setup.onSell, block), 1);
    column->addLayout(row);
  } else {
    column->addWidget(listRowText(trEnBn(bn, QStringLiteral("No active booking."), QStringLiteral("কোনো সক্রিয় বুকিং নেই।")), kitTextTheme().bodyMedium,
                                  ColorToken::fgMuted, QStringLiteral("vehicle-unit-detail-no-booking"), block));
  }
  return block;
}

}  // namespace tavro
