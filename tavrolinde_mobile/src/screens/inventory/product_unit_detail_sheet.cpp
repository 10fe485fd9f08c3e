/*
 * Shows one stocked device: its sale or its place, identifiers, condition, warranty and origin,
 * with actions to remove it from stock or delete it. The constructor draws from the unit and
 * product and starts load, which fetches a JSON dossier and draws again. rebuild makes the whole
 * body anew from unit_, product_, dossier_ and the flags loading_, removing_ and purging_, so a
 * change of state is shown by setting a field and calling it. Both actions run through attest,
 * which asks for a PIN, sends the request and on success closes the sheet before it tells the
 * caller.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_unit_detail_sheet_p.h"

#include "tavrolinde_mobile/src/screens/inventory/edit_unit_sheet.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/online_stock_writes.h"
#include "tavrolinde_mobile/src/state/products_online.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/unit_labels.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/serialized_unit_fields.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QFrame>
#include <cmath>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

using DossierRows = QList<std::pair<QString, QString>>;

// Follows the keys down through nested objects and gives null as soon as a step is missing or is
// not an object: for "sale", "customer" with a null customer the result is null. The other readers
// accept that null, so lookups can be chained without checks. The pointer leads into the dossier
// passed in and is valid only while that dossier is unchanged.
const Json *dossierObject(const std::optional<Json> &dossier, std::initializer_list<const char *> path) {
  if (!dossier || !dossier->is_object()) return nullptr;
  const Json *at = &*dossier;
  for (const char *key : path) {
    const auto found = at->find(key);
    if (found == at->end() || !found->is_object()) return nullptr;
    at = &*found;
  }
  return at;
}

// Gives only text with something in it: a missing key, a number, a null and a string of blanks all
// come back as nullopt, so callers need a single fallback.
std::optional<QString> dossierText(const Json *object, const char *key) {
  if (!object) return std::nullopt;
  const auto found = object->find(key);
  if (found == object->end() || !found->is_string()) return std::nullopt;
  const QString text = QString::fromStdString(found->get<std::string>()).trimmed();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// An integer as an integer, a number with its fraction dropped, or a text of digits.
std::optional<qint64> dossierInt(const Json *object, const char *key) {
  if (!object) return std::nullopt;
  const auto found = object->find(key);
  // From here 42 gives 42, 12.9 gives 12, -12.9 gives -12 and " 42 " gives 42, while "12.5", true
  // and null give nullopt.
  if (found == object->end()) return std::nullopt;
  if (found->is_number_integer()) return found->get<qint64>();
  if (found->is_number_float()) {
    const double value = found->get<double>();
    // Converting a double that does not fit into qint64 is undefined in C++. The bound of 9.0e18
    // stays under the type's maximum of about 9.22e18, and the first test keeps out NaN and the
    // infinities.
    if (!std::isfinite(value) || std::fabs(value) > 9.0e18) return std::nullopt;
    return qint64(value);
  }
  if (found->is_string()) {
    bool ok = false;
    const qint64 value = QString::fromStdString(found->get<std::string>()).trimmed().toLongLong(&ok);
    if (ok) return value;
  }
  return std::nullopt;
}

// Only a JSON true counts; 1, "true" and a missing key are all false, so a permission or verdict
// that cannot be read is taken as not given.
bool dossierFlag(const Json *object, const char *key) {
  if (!object) return false;
  const auto found = object->find(key);
  return found != object->end() && found->is_boolean() && found->get<bool>();
}

// Reads seconds since 1970 in UTC, so 86400 is the start of 2 January 1970. Zero and negative
// numbers count as no date rather than as a day in or before 1970.
std::optional<QDateTime> dossierEpoch(const Json *object, const char *key) {
  const std::optional<qint64> seconds = dossierInt(object, key);
  if (!seconds || *seconds <= 0) return std::nullopt;
  return QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC);
}

QLocale dossierLocale(bool bn) { return QLocale(bn ? QStringLiteral("bn") : QStringLiteral("en")); }

QString dossierDate(const QDateTime &at, bool bn) {
  DhakaDateOptions options;
  options.locale = dossierLocale(bn);
  return formatDhakaDate(at, options);
}

QString dossierMoney(std::optional<qint64> minor, bool bn) {
  // Only a missing amount becomes a dash; zero is a real amount and is formatted.
  if (!minor) return QStringLiteral("—");
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  return Money(*minor).format(options);
}

QLabel *dossierLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent, std::optional<int> weight = std::nullopt) {
  QLabel *label = plainTextLabel(text, style, tone, parent, weight);
  label->setWordWrap(true);
  return label;
}

// Turns an English label into the end of an object name: "Asking price" gives "asking-price" and
// "IMEI 2" gives "imei-2".
QString dossierKey(const QString &english) {
  QString key = english.toLower();
  key.replace(QLatin1Char(' '), QLatin1Char('-'));
  return key;
}

// A titled block of rows; each value is named "unit-detail-value-" and its English label.
QWidget *dossierSection(const QString &key, const QString &icon, const QString &title, const QList<std::tuple<QString, QString, QString>> &rows,
                        const std::optional<QString> &note, ColorToken noteTone, QWidget *parent) {
  auto *box = new TonePanel(ColorToken::surface, ColorToken::border, 10, parent);
  box->setObjectName(QStringLiteral("unit-detail-section-") + key);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(14, 10, 14, 12);
  column->setSpacing(6);
  auto *head = new QHBoxLayout;
  auto *glyph = new QLabel(box);
  glyph->setPixmap(themedIcon(icon, ColorToken::fgMuted, box).pixmap(16, 16));
  head->addWidget(glyph);
  head->addWidget(dossierLabel(title, kitTextTheme().titleSmall, ColorToken::fg, box, QFont::DemiBold), 1);
  column->addLayout(head);
  auto *grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(4);
  int line = 0;
  // Each tuple holds the English label, the label to show and the value. The English one serves
  // only the object name, so a value can be found under the same name in either language.
  for (const auto &[english, label, value] : rows) {
    grid->addWidget(dossierLabel(label, kitTextTheme().bodySmall, ColorToken::fgMuted, box), line, 0, Qt::AlignTop);
    QLabel *shown = dossierLabel(value, kitTextTheme().bodyMedium, ColorToken::fg, box);
    shown->setObjectName(QStringLiteral("unit-detail-value-") + dossierKey(english));
    grid->addWidget(shown, line, 1);
    ++line;
  }
  // The value column takes the spare width, which leaves long values the most room before they
  // wrap.
  grid->setColumnStretch(1, 1);
  column->addLayout(grid);
  if (note) {
    QLabel *shown = dossierLabel(*note, kitTextTheme().bodySmall, noteTone, box, QFont::DemiBold);
    shown->setObjectName(QStringLiteral("unit-detail-note-") + key);
    column->addWidget(shown);
  }
  return box;
}

}  // namespace

// Gathers the unit's own columns and its attribute JSON into one set of values, lets fieldsForUnit
// choose the fields for this product name, and returns label and value pairs in that order.
// Columns the unit lacks are not inserted at all, so they stay different from columns with an
// empty value.
QList<std::pair<QString, QString>> unitDetailFacts(const ProductUnit &unit, bool bn, const QString &productName) {
  UnitFieldValues values;
  values.attrsJson = unit.attrsJson;
  if (unit.color) values.columns.insert(QStringLiteral("color"), *unit.color);
  if (unit.storage) values.columns.insert(QStringLiteral("storage"), *unit.storage);
  if (unit.batteryHealthPct) values.columns.insert(QStringLiteral("battery_health_pct"), *unit.batteryHealthPct);
  if (unit.cosmeticNotes) values.columns.insert(QStringLiteral("cosmetic_notes"), *unit.cosmeticNotes);
  QList<std::pair<QString, QString>> facts;
  for (const SerializedUnitField &field : fieldsForUnit(productName, values)) {
    const QString &key = field.def.key;
    // These three keys never become facts, whatever the unit holds for them.
    if (key == QLatin1String("color") || key == QLatin1String("storage") || key == QLatin1String("region")) continue;
    QString value = unitFieldValue(field.def, values);
    // Tested before the suffix is added; otherwise an empty field would show up as a lone unit
    // such as "%".
    if (value.isEmpty()) continue;
    const std::optional<QString> &suffix = bn ? field.def.suffixBn : field.def.suffixEn;
    // A value "87" with the suffix "%" becomes "87 %".
    if (suffix && !suffix->isEmpty()) value += QChar(u' ') + *suffix;
    facts.append({bn ? field.def.labelBn : field.def.labelEn, value});
  }
  return facts;
}

// Words the warranty from the most certain knowledge to the least: a dated state from the dossier,
// then a period that has yet to start, then the bare number of days. It also works without a
// dossier, using the unit's own warrantyDays and soldAt.
QString unitWarrantyText(const ProductUnit &unit, const std::optional<Json> &dossier, bool bn) {
  const Json *warranty = dossierObject(dossier, {"warranty"});
  std::optional<qint64> days = dossierInt(warranty, "days");
  // The unit's figure is used only when the dossier gives none. A dossier that says 0 wins over a
  // unit that says 365, and the next line then reports no warranty.
  if (!days) days = unit.warrantyDays;
  if (!days || *days < 1) return trEnBn(bn, QStringLiteral("No warranty recorded"), QStringLiteral("ওয়ারেন্টি নেই"));
  const std::optional<QString> state = dossierText(warranty, "state");
  const std::optional<QDateTime> expires = dossierEpoch(warranty, "expires_at");
  // The state alone is not enough, as the sentence needs a date. With 365 days, "active" but no
  // usable expires_at, the text falls through to "365-day warranty" for a sold unit and to
  // "365-day warranty — starts when sold" for an unsold one.
  if (state == QLatin1String("active") && expires) {
    return bn ? dossierDate(*expires, true) + QStringLiteral(" পর্যন্ত ওয়ারেন্টি") : QStringLiteral("Under warranty until ") + dossierDate(*expires, false);
  }
  if (state == QLatin1String("expired") && expires) {
    return bn ? dossierDate(*expires, true) + QStringLiteral(" তারিখে শেষ") : QStringLiteral("Expired ") + dossierDate(*expires, false);
  }
  if (!unit.soldAt) {
    return bn ? localizedInt(*days, true) + QStringLiteral(" দিনের ওয়ারেন্টি — বিক্রির পর শুরু")
              : QString::number(*days) + QStringLiteral("-day warranty — starts when sold");
  }
  return bn ? localizedInt(*days, true) + QStringLiteral(" দিনের ওয়ারেন্টি") : QString::number(*days) + QStringLiteral("-day warranty");
}

ProductUnitDetailSheet::ProductUnitDetailSheet(ProviderContainer &container, ProductUnit unit, Product product,
                                               UnitsChangedCallback onChanged, std::function<void()> close, QWidget *parent)
    : QWidget(parent), container_(container), unit_(std::move(unit)), product_(std::move(product)), onChanged_(std::move(onChanged)),
      close_(std::move(close)) {
  setObjectName(QStringLiteral("unit-detail-sheet"));
  bn_ = isBengaliContext(parent);
  // Has to exist before rebuild, which adds the body through layout().
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // The first drawing does not wait for the dossier, so the facts the unit carries are on screen
  // while load is still running.
  rebuild();
  fireAndForget(load(), QStringLiteral("inventory.unit_dossier"));
}

QCoro::Task<void> ProductUnitDetailSheet::load() {
  // The sheet can be closed while the read is under way. Nothing of this object may be touched
  // after the wait until the pointer has been tested.
  QPointer<ProductUnitDetailSheet> self(this);
  std::optional<Json> dossier = co_await readUnitDossier(container_, unit_.id);
  if (!self) co_return;
  // An answer that is not an object is treated like no answer, so rebuild has only two cases to
  // tell apart once loading is over.
  if (dossier && !dossier->is_object()) dossier.reset();
  dossier_ = std::move(dossier);
  loading_ = false;
  rebuild();
}

void ProductUnitDetailSheet::rebuild() {
  if (body_) {
    // hide takes the old body off the screen at once, while deleteLater keeps its widgets alive
    // until control is back in the event loop. A rebuild reached from a signal of one of those
    // widgets therefore does not delete the sender under its own call.
    body_->hide();
    body_->deleteLater();
  }
  body_ = new QWidget(this);
  layout()->addWidget(body_);
  const bool bn = bn_;
  auto *column = new QVBoxLayout(body_);
  column->setContentsMargins(20, 14, 20, 14);
  column->setSpacing(10);

  auto *header = new QHBoxLayout;
  auto *titles = new QVBoxLayout;
  auto *titleLine = new QHBoxLayout;
  QLabel *identifier = dossierLabel(unitIdentifierText(unit_, bn), kitTextTheme().titleLarge, ColorToken::fg, body_, QFont::Bold);
  identifier->setObjectName(QStringLiteral("unit-detail-identifier"));
  titleLine->addWidget(identifier);
  const UnitStatusMeta meta = unitStatusMeta(unit_, bn);
  auto *badge = new TokenPill(body_);
  badge->setObjectName(QStringLiteral("unit-detail-status"));
  badge->setLook({QString(), meta.tone, ColorToken::surfaceSunken});
  badge->setText(meta.label);
  titleLine->addWidget(badge, 0, Qt::AlignVCenter);
  titleLine->addStretch(1);
  titles->addLayout(titleLine);
  titles->addWidget(dossierLabel(product_.name, kitTextTheme().bodySmall, ColorToken::fgMuted, body_));
  header->addLayout(titles, 1);
  auto *closeButton = new QToolButton(body_);
  closeButton->setObjectName(QStringLiteral("unit-detail-close"));
  closeButton->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fg, body_));
  closeButton->setToolTip(trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ করুন")));
  closeButton->setAutoRaise(true);
  connect(closeButton, &QToolButton::clicked, this, [this] { close_(); });
  header->addWidget(closeButton, 0, Qt::AlignTop);
  column->addLayout(header);
  auto *rule = new QFrame(body_);
  rule->setFrameShape(QFrame::HLine);
  column->addWidget(rule);

  auto *scroll = new QScrollArea(body_);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The sheet's own surface shows through, in the dark theme too.
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  scroll->viewport()->setAutoFillBackground(false);
  auto *list = new QWidget(scroll);
  auto *rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(10);
  scroll->setWidget(list);
  // After setWidget, which turns the filling on: filled, the list showed a light ground between the sections
  // of a dark sheet.
  list->setAutoFillBackground(false);
  // Only the sections scroll. The header above and the action buttons added to the column below
  // stay in view, and the scroll area takes the height they leave.
  column->addWidget(scroll, 1);

  const bool manage = container_.read(canProvider(QStringLiteral("inventory.manage")));
  // Costs need both the dossier's consent and the user's own permission. Without a dossier, while
  // it loads or when it could not be read, neither the margin nor the purchase cost is shown.
  const bool costsVisible = dossier_ && dossierFlag(&*dossier_, "can_view_cost") && container_.read(canProvider(QStringLiteral("reports.view")));
  const auto row = [](const QString &en, const QString &bnLabel, bool bengali, const QString &value) {
    return std::tuple<QString, QString, QString>(en, bengali ? bnLabel : en, value);
  };
  // A sale in the dossier decides between "Sold to" and "Where it is". Until a dossier with a sale
  // is there, the second block is drawn.
  if (const Json *sale = dossierObject(dossier_, {"sale"})) {
    const Json *customer = dossierObject(dossier_, {"sale", "customer"});
    const Json *cashier = dossierObject(dossier_, {"sale", "cashier"});
    QList<std::tuple<QString, QString, QString>> soldRows;
    // A sale without a customer object and a customer without a name both read as a walk-in,
    // because the text reader accepts the null object. The phone row below is left out altogether
    // when there is no number.
    soldRows.append(row(QStringLiteral("Customer"), QStringLiteral("ক্রেতা"), bn,
                        dossierText(customer, "name").value_or(trEnBn(bn, QStringLiteral("Walk-in (no customer recorded)"), QStringLiteral("ওয়াক-ইন (ক্রেতা নথিভুক্ত নয়)")))));
    if (const std::optional<QString> phone = dossierText(customer, "phone")) soldRows.append(row(QStringLiteral("Phone"), QStringLiteral("ফোন"), bn, *phone));
    const std::optional<QDateTime> soldAt = dossierEpoch(sale, "sold_at");
    soldRows.append(row(QStringLiteral("When"), QStringLiteral("কখন"), bn, soldAt ? formatDhakaDateTime(*soldAt, dossierLocale(bn)) : QStringLiteral("—")));
    soldRows.append(row(QStringLiteral("Sold by"), QStringLiteral("যিনি বিক্রি করেছেন"), bn, dossierText(cashier, "name").value_or(QStringLiteral("—"))));
    soldRows.append(row(QStringLiteral("Invoice"), QStringLiteral("চালান"), bn, dossierText(sale, "sale_no").value_or(QStringLiteral("—"))));
    soldRows.append(row(QStringLiteral("Branch"), QStringLiteral("শাখা"), bn, dossierText(sale, "branch_name").value_or(QStringLiteral("—"))));
    soldRows.append(row(QStringLiteral("Price"), QStringLiteral("মূল্য"), bn, dossierMoney(dossierInt(sale, "line_total_minor"), bn)));
    std::optional<QString> note;
    const std::optional<QString> status = dossierText(sale, "status");
    // A sale with any other status, or with none, keeps the section without a note.
    if (status == QLatin1String("refunded")) note = trEnBn(bn, QStringLiteral("This sale was refunded."), QStringLiteral("এই বিক্রয়টি ফেরত দেওয়া হয়েছে।"));
    if (status == QLatin1String("voided")) note = trEnBn(bn, QStringLiteral("This sale was voided."), QStringLiteral("এই বিক্রয়টি বাতিল করা হয়েছে।"));
    rows->addWidget(dossierSection(QStringLiteral("sold-to"), QStringLiteral("person"), trEnBn(bn, QStringLiteral("Sold to"), QStringLiteral("যাকে বিক্রি")),
                                   soldRows, note, ColorToken::warning, list));
  } else {
    QList<std::tuple<QString, QString, QString>> whereRows;
    QString branch = dossierText(dossierObject(dossier_, {"location"}), "branch_name").value_or(QString());
    // While loading, the branch is merely not known yet and shows as "…"; the main branch is
    // assumed only once the read has ended without a branch name.
    if (branch.isEmpty()) branch = loading_ ? QStringLiteral("…") : trEnBn(bn, QStringLiteral("Main branch"), QStringLiteral("প্রধান শাখা"));
    whereRows.append(row(QStringLiteral("Branch"), QStringLiteral("শাখা"), bn, branch));
    whereRows.append(row(QStringLiteral("Asking price"), QStringLiteral("চাহিদা মূল্য"), bn, dossierMoney(unit_.sellingPriceMinor, bn)));
    if (costsVisible) {
      if (const std::optional<QString> margin = unitMarginText(unit_, bn)) whereRows.append(row(QStringLiteral("Margin"), QStringLiteral("মুনাফা"), bn, *margin));
    }
    whereRows.append(row(QStringLiteral("Received"), QStringLiteral("গৃহীত"), bn, unit_.receivedAt ? dossierDate(*unit_.receivedAt, bn) : QStringLiteral("—")));
    std::optional<QString> note;
    // The draft note goes before the reservation note, so a draft that is also held shows only the
    // first. The draft flag comes from the unit and needs no dossier.
    if (unit_.isDraft) {
      note = trEnBn(bn, QStringLiteral("Held back as a draft — not listed for sale yet."), QStringLiteral("ড্রাফট হিসেবে আটকে রাখা — এখনও বিক্রির জন্য তালিকাভুক্ত নয়।"));
    } else if (dossierFlag(dossierObject(dossier_, {"hold"}), "held")) {
      note = trEnBn(bn, QStringLiteral("Reserved by an online order."), QStringLiteral("একটি অনলাইন অর্ডারের জন্য সংরক্ষিত।"));
    }
    QWidget *where = dossierSection(QStringLiteral("where-it-is"), QStringLiteral("geo-alt"), trEnBn(bn, QStringLiteral("Where it is"), QStringLiteral("কোথায় আছে")),
                                    whereRows, note, ColorToken::warning, list);
    // The label exists only if the margin row was added above, so the search can come back empty.
    // Its colour is bound afterwards because dossierSection gives every value the same tone.
    if (QLabel *margin = where->findChild<QLabel *>(QStringLiteral("unit-detail-value-margin"))) {
      bindTextColor(margin, unitIsLosingMoney(unit_) ? ColorToken::danger : ColorToken::success);
    }
    rows->addWidget(where);
  }

  QList<std::tuple<QString, QString, QString>> device;
  // Identifiers that are missing or blank after trimming get no row, unlike the variant and
  // condition below, which always have one and show a dash.
  if (const QString imei = unit_.imei.value_or(QString()).trimmed(); !imei.isEmpty()) device.append(row(QStringLiteral("IMEI"), QStringLiteral("IMEI"), bn, imei));
  if (const QString imei2 = unit_.imei2.value_or(QString()).trimmed(); !imei2.isEmpty()) {
    device.append(row(QStringLiteral("IMEI 2"), QStringLiteral("আইএমইআই ২"), bn, imei2));
  }
  if (const QString serial = unit_.serialNo.value_or(QString()).trimmed(); !serial.isEmpty()) {
    device.append(row(QStringLiteral("Serial"), QStringLiteral("সিরিয়াল"), bn, serial));
  }
  device.append(row(QStringLiteral("Variant"), QStringLiteral("ভ্যারিয়েন্ট"), bn, unitVariantText(unit_).value_or(QStringLiteral("—"))));
  device.append(row(QStringLiteral("Condition"), QStringLiteral("অবস্থা"), bn, unitConditionLabel(unit_.conditionGrade, bn).value_or(QStringLiteral("—"))));
  // Facts carry only the label in the shown language, so it stands in for the English one too, and
  // the object names of these values follow the language.
  for (const auto &[label, value] : unitDetailFacts(unit_, bn, product_.name)) device.append({label, label, value});
  rows->addWidget(dossierSection(QStringLiteral("device"), QStringLiteral("phone"), trEnBn(bn, QStringLiteral("Device"), QStringLiteral("ডিভাইস")), device,
                                 std::nullopt, ColorToken::fg, list));
  rows->addWidget(dossierSection(QStringLiteral("warranty"), QStringLiteral("shield-check"), trEnBn(bn, QStringLiteral("Warranty"), QStringLiteral("ওয়ারেন্টি")),
                                 {row(QStringLiteral("Status"), QStringLiteral("অবস্থা"), bn, unitWarrantyText(unit_, dossier_, bn))}, std::nullopt, ColorToken::fg, list));

  const Json *provenance = dossierObject(dossier_, {"provenance"});
  // A known source code wins. With no dossier or an unknown code the unit's isUsed flag decides,
  // so a used device reads "Used / trade-in" even offline.
  const std::optional<QString> sourceCode = dossierText(provenance, "source");
  QString source;
  if (sourceCode == QLatin1String("buyback")) source = trEnBn(bn, QStringLiteral("Bought from a customer"), QStringLiteral("ক্রেতার কাছ থেকে কেনা"));
  else if (sourceCode == QLatin1String("grn")) source = trEnBn(bn, QStringLiteral("Supplier receipt"), QStringLiteral("সরবরাহকারী রসিদ"));
  else if (sourceCode == QLatin1String("direct")) source = trEnBn(bn, QStringLiteral("Received directly"), QStringLiteral("সরাসরি গৃহীত"));
  else if (unit_.isUsed) source = trEnBn(bn, QStringLiteral("Used / trade-in"), QStringLiteral("ব্যবহৃত / ট্রেড-ইন"));
  else source = trEnBn(bn, QStringLiteral("New stock"), QStringLiteral("নতুন স্টক"));
  // The source row is always present, which keeps the section from being empty; supplier, receipt
  // and seller follow only when the dossier names them.
  QList<std::tuple<QString, QString, QString>> origin{row(QStringLiteral("Source"), QStringLiteral("উৎস"), bn, source)};
  if (const auto supplier = dossierText(provenance, "supplier_name")) origin.append(row(QStringLiteral("Supplier"), QStringLiteral("সরবরাহকারী"), bn, *supplier));
  if (const auto receipt = dossierText(provenance, "receipt_no")) origin.append(row(QStringLiteral("Receipt"), QStringLiteral("রসিদ"), bn, *receipt));
  if (const auto seller = dossierText(dossierObject(dossier_, {"provenance", "buyback"}), "seller_name")) {
    origin.append(row(QStringLiteral("Seller"), QStringLiteral("বিক্রেতা"), bn, *seller));
  }
  if (costsVisible) origin.append(row(QStringLiteral("Purchase cost"), QStringLiteral("ক্রয়মূল্য"), bn, unitCostText(unit_, bn)));
  rows->addWidget(dossierSection(QStringLiteral("origin"), QStringLiteral("box-seam"), trEnBn(bn, QStringLiteral("Where it came from"), QStringLiteral("কোথা থেকে এসেছে")),
                                 origin, std::nullopt, ColorToken::fg, list));

  // Three states end here: still loading, finished without a dossier, and finished with one, which
  // needs no line.
  if (loading_) {
    QLabel *loadingLine = dossierLabel(trEnBn(bn, QStringLiteral("Loading history…"), QStringLiteral("ইতিহাস লোড হচ্ছে…")), kitTextTheme().bodySmall,
                                       ColorToken::fgMuted, list);
    loadingLine->setObjectName(QStringLiteral("unit-detail-loading"));
    rows->addWidget(loadingLine);
  } else if (!dossier_) {
    QLabel *offline = dossierLabel(trEnBn(bn, QStringLiteral("Sale and history details need a connection."),
                                          QStringLiteral("বিক্রয় ও ইতিহাসের তথ্য দেখতে ইন্টারনেট সংযোগ প্রয়োজন।")),
                                   kitTextTheme().bodySmall, ColorToken::fgMuted, list);
    offline->setObjectName(QStringLiteral("unit-detail-offline-note"));
    rows->addWidget(offline);
  }
  rows->addStretch(1);

  // The status comes from the unit and the permission from the container, so this button can be
  // there before the dossier arrives. Deleting needs the dossier's verdict and so appears only
  // after a successful read.
  if (unit_.status == QLatin1String("in_stock") && manage) {
    const QIcon bin = themedIcon(QStringLiteral("trash"), ColorToken::danger, body_);
    auto *remove = new QPushButton(bin, trEnBn(bn, QStringLiteral("Remove from stock"), QStringLiteral("স্টক থেকে সরান")), body_);
    remove->setObjectName(QStringLiteral("unit-detail-remove"));
    remove->setProperty("variant", QStringLiteral("outlined"));
    bindButtonTextColor(remove, ColorToken::danger);
    // attest raises the flag and calls rebuild, and the new button is then made disabled; this is
    // what stops a second press while the request runs.
    remove->setEnabled(!removing_);
    // While the removal runs a small ring stands where the bin was, the words kept.
    if (removing_) ButtonSpinner::showInIconPlace(remove, new ButtonSpinner(16, ColorToken::danger, remove), true, bin);
    // The method is called through this because the local button has the same name and would hide
    // it.
    connect(remove, &QPushButton::clicked, this, [this] { fireAndForget(this->remove(), QStringLiteral("inventory.unit_remove")); });
    column->addWidget(remove);
  }
  // Everything about deleting depends on this verdict object. When it is missing, the pointer is
  // null and both tests below fail, so neither the button nor the note is drawn.
  const Json *purgeVerdict = dossierObject(dossier_, {"purge"});
  if (dossierFlag(purgeVerdict, "allowed") && manage) {
    auto *purgeButton = new QPushButton(themedIcon(QStringLiteral("trash"), ColorToken::danger, body_),
                                        trEnBn(bn, QStringLiteral("Delete permanently (wrong entry)"), QStringLiteral("স্থায়ীভাবে মুছুন (ভুল এন্ট্রি)")), body_);
    purgeButton->setObjectName(QStringLiteral("unit-detail-purge"));
    purgeButton->setProperty("variant", QStringLiteral("text"));
    bindButtonTextColor(purgeButton, ColorToken::danger);
    purgeButton->setEnabled(!purging_);
    connect(purgeButton, &QPushButton::clicked, this, [this] { fireAndForget(purge(), QStringLiteral("inventory.unit_purge")); });
    column->addWidget(purgeButton);
  }
  // This note explains a refusal and is not tied to the inventory permission, so users without the
  // button can see it too. The detail text is set into the middle of the sentence in English and
  // at its start in Bengali.
  if (dossierText(purgeVerdict, "blocker") == QLatin1String("unit_from_goods_receipt")) {
    const QString detail = dossierText(purgeVerdict, "detail").value_or(QString());
    auto *note = new TonePanel(ColorToken::infoSubtle, std::nullopt, 8, body_);
    auto *noteLine = new QVBoxLayout(note);
    noteLine->setContentsMargins(12, 8, 12, 8);
    QLabel *text = dossierLabel(bn ? detail + QStringLiteral(" গুডস রিসিটে আসা ডিভাইস এখান থেকে মুছে ফেলা যাবে না — এটি একটি সরবরাহকারী বিল। ক্রয়ের দিক থেকে সংশোধন করুন।")
                                   : QStringLiteral("Received on goods receipt ") + detail +
                                         QStringLiteral(" — a supplier bill, so it can't be deleted here. Correct it on the purchasing side."),
                                kitTextTheme().bodySmall, ColorToken::fg, note);
    text->setObjectName(QStringLiteral("unit-detail-purge-blocked"));
    noteLine->addWidget(text);
    column->addWidget(note);
  }
}

void ProductUnitDetailSheet::say(const QString &text) {
  showAppSnackBarOn(this, text);
}

QCoro::Task<void> ProductUnitDetailSheet::remove() { return attest(false); }
QCoro::Task<void> ProductUnitDetailSheet::purge() { return attest(true); }

// The shared course of both actions: check the user, ask for the PIN, check the connection, raise
// the flag, send, lower the flag, then report. purging selects the wording, the flag and the
// request. Each way out before the flag is raised leaves the sheet as it was.
QCoro::Task<void> ProductUnitDetailSheet::attest(bool purging) {
  // One test covers both flags, so a removal and a deletion of the same device cannot be in flight
  // together.
  if (removing_ || purging_) co_return;
  QPointer<ProductUnitDetailSheet> self(this);
  const bool bn = bn_;
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!user || user->id.isEmpty()) {
    say(trEnBn(bn, QStringLiteral("Sign in to remove a device"), QStringLiteral("ডিভাইস সরাতে সাইন-ইন করুন")));
    co_return;
  }
  const ManagerPinOptions options =
      unitRemovalPinOptions(purging, purging ? QStringLiteral("unit-detail-purge-") : QStringLiteral("unit-detail-remove-"), bn);
  const QString title = purging ? trEnBn(bn, QStringLiteral("Delete permanently?"), QStringLiteral("স্থায়ীভাবে মুছবেন?"))
                                : trEnBn(bn, QStringLiteral("Remove this device?"), QStringLiteral("এই ডিভাইসটি সরাবেন?"));
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(this, &container_, title, options);
  // The sheet may have gone while the dialog was open, and no result means there is no PIN to
  // send. Both end quietly, without a message.
  if (!self || !pin) co_return;
  const QString offline =
      trEnBn(bn, QStringLiteral("You need a connection to edit a device"), QStringLiteral("ডিভাইস সম্পাদনা করতে ইন্টারনেট সংযোগ প্রয়োজন"));
  // Asked after the dialog, so the answer fits the moment of sending, and before the flag is
  // raised, so there is nothing to undo or redraw.
  if (!canAskProducts(container_)) {
    say(offline);
    co_return;
  }
  (purging ? purging_ : removing_) = true;
  // Draws the button disabled before the wait begins.
  rebuild();
  std::optional<ProductsResult<QString>> sent;
  if (purging) {
    // The two requests order their arguments differently: this one takes the user id, the PIN and
    // the reason, the removal takes the hash made from user id and PIN, then the user id and the
    // reason. Mind this when changing either.
    sent = co_await purgeProductUnit(container_, unit_.id, user->id, pin->pin, pin->reason);
  } else {
    sent = co_await removeUnitFromStock(container_, unit_.id, pinAttestationHash(user->id, pin->pin), user->id, pin->reason);
  }
  // Tested before the flag is written, since the flag belongs to the sheet. If the sheet was
  // closed during the request, neither a message nor the caller's callback follows.
  if (!self) co_return;
  (purging ? purging_ : removing_) = false;
  // No result at all is reported as a missing connection, in the same words as the check before
  // sending; an error result is handled separately below.
  if (!sent) {
    rebuild();
    say(offline);
    co_return;
  }
  const ProductsResult<QString> &answer = *sent;
  // The flag is already down here, so rebuild brings the button back enabled and the user can try
  // again. For a deletion the error's own message is shown only for server and validation errors
  // with a text that differs from the code; a message equal to its code, or an error of another
  // kind, gets the general sentence.
  if (answer.isErr()) {
    rebuild();
    if (!purging) {
      // Worded as the edit sheet words a removal: a lost connection is not a wrong PIN.
      say(unitEditFailureText(answer.error(), true, bn));
    } else if (const QString said = answer.error().message().trimmed();
               (answer.error().kind() == ProductsErrorKind::server || answer.error().kind() == ProductsErrorKind::validation) &&
               !said.isEmpty() && said != answer.error().code()) {
      // The server's own words for its refusal; a bare code is no message.
      say(said);
    } else {
      say(trEnBn(bn, QStringLiteral("Could not delete the device"), QStringLiteral("মুছে ফেলা যায়নি")));
    }
    co_return;
  }
  // Copied out of the sheet, like the window and the message, because close_ may destroy this
  // object. After that call only these locals are used, and no member may be read.
  const UnitsChangedCallback onChanged = onChanged_;
  QPointer<QWidget> window(this->window());
  const QString message = purging ? trEnBn(bn, QStringLiteral("Device deleted"), QStringLiteral("ডিভাইস মুছে ফেলা হয়েছে"))
                                  : trEnBn(bn, QStringLiteral("Device removed from stock"), QStringLiteral("ডিভাইস স্টক থেকে সরানো হয়েছে"));
  close_();
  // The caller's update is awaited first, so the message appears when it has finished. The window
  // is tested again because it can close during that wait.
  if (onChanged) co_await onChanged();
  if (window) showAppSnackBarOn(window, message);
}

QCoro::Task<void> showProductUnitDetailSheet(QWidget *context, ProviderContainer &container, UnitsChangedCallback onChanged,
                                             Product product, ProductUnit unit) {
  AdaptiveDraggableSheetOptions options;
  // The opening size has to lie between the two limits: 0.5, 0.85 and 0.95.
  options.initialChildSize = 0.85;
  options.minChildSize = 0.5;
  options.maxChildSize = 0.95;
  ProviderContainer *owner = &container;
  // A named builder: g++ 12 mishandles a lambda made inside a co_await expression.
  DraggableContentBuilder<bool> build = [owner, onChanged = std::move(onChanged), product = std::move(product),
                                         unit = std::move(unit)](ModalRoute<bool> &route, DraggableSheetController *) -> QWidget * {
    // Unit and product are copied from the captures, not moved, so the builder keeps its own and
    // could run again. The container is held by pointer and the route by reference, so both have
    // to outlive the sheet; the close button and a successful action end the sheet through
    // route.dismiss.
    return new ProductUnitDetailSheet(*owner, unit, product, onChanged, [&route] { route.dismiss(); }, route.context());
  };
  co_await showAdaptiveDraggableSheet<bool>(context, std::move(build), options);
}

}  // namespace tavro
