/*
 * Holds the fixed tables of label fields and groups, looks up a label's text by key, and builds a
 * first free layout from a list of keys. The field keys tie these together: the same spelling is
 * used in the catalogue, in LabelData::field, in the sets per vertical and in the sample texts, so
 * a new or renamed key has to be carried through each place that needs it. The tables and the
 * sample data are built on first use and then shared by reference. Lookups are exact and
 * case-sensitive.
 */
#include "tavrolinde_mobile/src/labels/label_fields.h"

#include <algorithm>

namespace tavro {

std::optional<QString> LabelData::field(const QString &key) const {
  // Pairs each key with a pointer to the member that holds its text, so one loop serves all the
  // optional fields. A key in the table whose member is unset gives the same empty answer as an
  // unknown key; callers cannot tell the two apart.
  const struct {
    const char *key;
    const std::optional<QString> LabelData::*text;
  } texts[] = {{"name_bn", &LabelData::nameBn},       {"sku", &LabelData::sku},
               {"variant", &LabelData::variant},      {"batch", &LabelData::batch},
               {"expiry", &LabelData::expiry},        {"store", &LabelData::store},
               {"generic", &LabelData::generic},      {"strength", &LabelData::strength},
               {"imei", &LabelData::imei},            {"condition", &LabelData::condition},
               {"warranty", &LabelData::warranty},    {"plu", &LabelData::plu}};
  // The name is a plain string and not an optional one, so it does not fit the table's member type
  // and is answered here, even when it is empty.
  if (key == QLatin1String("name")) return name;
  for (const auto &entry : texts) {
    if (key == QLatin1String(entry.key)) return this->*entry.text;
  }
  return std::nullopt;
}

const QList<LabelFieldMeta> &labelFieldCatalogue() {
  using G = LabelFieldGroup;
  // The list order is what callers see when they walk the catalogue. The keys also feed
  // allowedFieldsForVertical, so an entry added here becomes allowed at once for a vertical
  // without a set of its own, but not for the three that are named there.
  static const QList<LabelFieldMeta> catalogue = {
      {QStringLiteral("name"), QStringLiteral("Name"), QStringLiteral("নাম"), G::always},
      {QStringLiteral("price"), QStringLiteral("Price"), QStringLiteral("মূল্য"), G::always},
      {QStringLiteral("mrp"), QStringLiteral("MRP"), QStringLiteral("MRP"), G::always},
      {QStringLiteral("code"), QStringLiteral("Barcode / QR"), QStringLiteral("বারকোড / QR"), G::always},
      {QStringLiteral("sku"), QStringLiteral("SKU"), QStringLiteral("SKU"), G::always},
      {QStringLiteral("variant"), QStringLiteral("Variant"), QStringLiteral("ভ্যারিয়েন্ট"), G::always},
      {QStringLiteral("generic"), QStringLiteral("Generic"), QStringLiteral("জেনেরিক"), G::always},
      {QStringLiteral("strength"), QStringLiteral("Strength"), QStringLiteral("শক্তি"), G::always},
      {QStringLiteral("name_bn"), QStringLiteral("Name (bn)"), QStringLiteral("নাম (বাংলা)"), G::always},
      {QStringLiteral("store"), QStringLiteral("Shop name"), QStringLiteral("দোকানের নাম"), G::always},
      {QStringLiteral("imei"), QStringLiteral("IMEI"), QStringLiteral("IMEI"), G::serialized},
      {QStringLiteral("condition"), QStringLiteral("Condition"), QStringLiteral("কন্ডিশন"), G::serialized},
      {QStringLiteral("warranty"), QStringLiteral("Warranty"), QStringLiteral("ওয়ারেন্টি"), G::serialized},
      {QStringLiteral("batch"), QStringLiteral("Batch"), QStringLiteral("ব্যাচ"), G::batch},
      {QStringLiteral("expiry"), QStringLiteral("Expiry"), QStringLiteral("মেয়াদ"), G::batch},
      {QStringLiteral("plu"), QStringLiteral("PLU"), QStringLiteral("PLU"), G::grocery},
  };
  return catalogue;
}

const QList<LabelFieldGroupInfo> &labelFieldGroups() {
  using G = LabelFieldGroup;
  static const QList<LabelFieldGroupInfo> groups = {
      {G::always, QStringLiteral("Always available"), QStringLiteral("সবসময় পাওয়া যায়"),
       QStringLiteral("Fills on any product label."), QStringLiteral("যেকোনো পণ্য লেবেলে বসে।")},
      {G::serialized, QStringLiteral("Serialized units"), QStringLiteral("সিরিয়ালাইজড ইউনিট"),
       QStringLiteral("Only on per-unit labels (receive / trade-in); blank on a product label."),
       QStringLiteral("শুধু ইউনিট লেবেলে বসে; সাধারণ পণ্য লেবেলে খালি।")},
      {G::batch, QStringLiteral("Batches"), QStringLiteral("ব্যাচ"),
       QStringLiteral("Only on batch/expiry labels from a received lot."),
       QStringLiteral("শুধু রিসিভ করা লটের ব্যাচ/মেয়াদ লেবেলে।")},
      {G::grocery, QStringLiteral("Grocery"), QStringLiteral("গ্রোসারি"), QStringLiteral("Only on grocery scale labels."),
       QStringLiteral("শুধু গ্রোসারি স্কেল লেবেলে।")},
  };
  return groups;
}

const LabelData &labelSampleData() {
  // The lambda runs once, on the first call. labelCode stays unset, and the MRP is a bare number
  // because labelSampleText supplies the captioned form itself.
  static const LabelData sample = [] {
    LabelData data;
    data.barcode = QStringLiteral("P000042");
    data.name = QStringLiteral("Sample Product");
    data.nameBn = QStringLiteral("পণ্যের নাম");
    data.price = QStringLiteral("Tk 6,800");
    data.mrp = QStringLiteral("6,800");
    data.sku = QStringLiteral("SKU-DEMO");
    data.variant = QStringLiteral("Blue / 256GB");
    data.batch = QStringLiteral("B-2027");
    data.expiry = QStringLiteral("06/2027");
    data.store = QStringLiteral("My Shop");
    data.generic = QStringLiteral("Paracetamol");
    data.strength = QStringLiteral("500mg");
    data.imei = QStringLiteral("3520 9900 1761");
    data.condition = QStringLiteral("Grade A");
    data.warranty = QStringLiteral("1 yr");
    data.plu = QStringLiteral("PLU 20");
    return data;
  }();
  return sample;
}

QString labelFieldName(const QString &key, bool bengali) {
  for (const LabelFieldMeta &meta : labelFieldCatalogue()) {
    if (meta.key == key) return bengali ? meta.nameBn : meta.nameEn;
  }
  // An unknown key is shown as itself, so a template holding a key from elsewhere still gets a
  // readable name.
  return key;
}

QSet<QString> allowedFieldsForVertical(const QString &vertical) {
  QSet<QString> allowed = {QStringLiteral("name"),  QStringLiteral("name_bn"), QStringLiteral("code"),
                           QStringLiteral("barcode"), QStringLiteral("price"), QStringLiteral("mrp"),
                           QStringLiteral("sku"),   QStringLiteral("variant"), QStringLiteral("store")};
  if (vertical == QLatin1String("virarozi")) {
    allowed.unite({QStringLiteral("generic"), QStringLiteral("strength"), QStringLiteral("batch"), QStringLiteral("expiry")});
  } else if (vertical == QLatin1String("supermarket")) {
    allowed.unite({QStringLiteral("plu"), QStringLiteral("batch"), QStringLiteral("expiry")});
  } else if (vertical == QLatin1String("gadget")) {
    allowed.unite({QStringLiteral("imei"), QStringLiteral("condition"), QStringLiteral("warranty")});
  } else {
    // The common set is dropped, not extended, and replaced by the catalogue's keys. "barcode" is
    // not in the catalogue, so it is absent from this set although the three named verticals have
    // it.
    allowed.clear();
    for (const LabelFieldMeta &meta : labelFieldCatalogue()) allowed.insert(meta.key);
  }
  return allowed;
}

QString labelSampleText(const QString &key) {
  // These four keys are answered first because LabelData::field has no text for them. Other known
  // keys take the sample data, so "batch" gives "B-2027", and an unknown key comes back unchanged.
  if (key == QLatin1String("code")) return QStringLiteral("▦ Barcode / QR");
  if (key == QLatin1String("mrp")) return QStringLiteral("MRP 6,800");
  if (key == QLatin1String("price")) return QStringLiteral("Tk 6,800");
  if (key == QLatin1String("barcode")) return QStringLiteral("P000042");
  return labelSampleData().field(key).value_or(key);
}

QList<LabelElement> autoArrangeLayout(const QStringList &fields, const QSet<QString> &allowed) {
  QStringList rows;
  for (const QString &key : fields) {
    if (allowed.contains(key) && key != QLatin1String("barcode")) rows.append(key);
  }
  // Shares 48 percent of the label's height among the rows; counting at least one row avoids a
  // division by zero when no key is left. Four rows give a step of 12 and a height of 11, so they
  // start at 3, 15, 27 and 39 and the last ends at 50, just above the code box at 52.
  const double step = 48.0 / double(std::max<qsizetype>(rows.size(), 1));
  // One percent is left as a gap between rows until the minimum height of 8 takes over. With six
  // rows the step is 8, so the height is lifted from 7 to 8 and the boxes touch.
  const double rowHeight = std::max(step - 1.0, 8.0);
  QList<LabelElement> layout;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    LabelElement element;
    element.el = rows[i];
    element.x = 4;
    element.y = 3 + double(i) * step;
    element.w = 92;
    element.h = rowHeight;
    element.fontPt = rows[i] == QLatin1String("name") ? 10 : 8;
    element.align = QStringLiteral("center");
    layout.append(std::move(element));
  }
  // The code box is added even when there are no rows, so the result is never empty and always
  // counts as a free layout. It spans 52 to 96 percent of the height, and without a font size or
  // alignment it takes the renderer's defaults.
  LabelElement code;
  code.el = QStringLiteral("code");
  code.x = 8;
  code.y = 52;
  code.w = 84;
  code.h = 44;
  layout.append(std::move(code));
  return layout;
}

}  // namespace tavro
