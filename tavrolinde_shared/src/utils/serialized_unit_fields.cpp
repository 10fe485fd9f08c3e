/*
 * Works out which detail fields a serialized unit offers, starting from its free-text category,
 * and reads or merges the values behind them. The category is normalized and matched against
 * ordered patterns to find a device family, whose key lists are then joined with the field
 * definitions in the registry. Values come from columns or from one JSON object of attributes; an
 * optional field that has a value is forced visible, and an attribute that no field of the family
 * stores gets a text field made up for it. The registry, family lists and patterns are built on
 * first use and stay constant afterwards.
 */
#include "tavrolinde_shared/src/utils/serialized_unit_fields.h"

#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>

#include <algorithm>

namespace tavro {

namespace unit_fields_detail {

QString unitText(const char *utf8) { return QString::fromUtf8(utf8); }

std::optional<QString> unitOptText(const char *utf8) {
  if (!utf8) return std::nullopt;
  return QString::fromUtf8(utf8);
}

// A field stored as an attribute under its own key, trimmed, with no source, axis, suffix or range.
UnitFieldDef attrField(const char *key, const char *labelEn, const char *labelBn, UnitFieldInputKind input,
                       int maxLength) {
  UnitFieldDef def;
  def.key = unitText(key);
  def.labelEn = unitText(labelEn);
  def.labelBn = unitText(labelBn);
  def.inputKind = input;
  def.persist = UnitFieldPersist{false, def.key, std::nullopt};
  def.maxLength = maxLength;
  return def;
}

// Starts from attrField and swaps only the storage, so the field's key is also the column name
// that columnText looks up.
UnitFieldDef columnField(const char *key, const char *labelEn, const char *labelBn, UnitFieldInputKind input,
                         int maxLength) {
  UnitFieldDef def = attrField(key, labelEn, labelBn, input, maxLength);
  def.persist = UnitFieldPersist{true, def.key, std::nullopt};
  return def;
}

// The colour, storage, RAM and region fields share a shape: a label key, a suggestion source and an axis.
void makeAxisField(UnitFieldDef &def, const char *labelKey, const char *axis, bool intake) {
  def.labelKey = unitText(labelKey);
  def.optionSource = UnitFieldOptionSource{unitText(axis), std::nullopt};
  // RAM passes false here and so keeps its default intake key, although it has an axis like the
  // other three.
  if (intake) def.intakeKey = unitText(axis);
  def.variantAxis = unitText(axis);
  def.normalizer = unitText(axis);
}

void setHint(UnitFieldDef &def, const char *en, const char *bn) {
  def.hintEn = unitText(en);
  def.hintBn = unitText(bn);
}

void setSuffix(UnitFieldDef &def, const char *en, const char *bn) {
  def.suffixEn = unitText(en);
  def.suffixBn = unitText(bn);
}

void setRange(UnitFieldDef &def, qint64 min, qint64 max) {
  def.min = min;
  def.max = max;
}

// Definitions are found by key, and findUnitFieldDef stops at the first match, so a second
// definition under the same key would never be returned by it. The order of fields within a family
// comes from familyFieldEntries, not from this list.
QList<UnitFieldDef> buildUnitFieldRegistry() {
  using K = UnitFieldInputKind;
  QList<UnitFieldDef> all;

  UnitFieldDef notes = columnField("cosmetic_notes", "Note about this unit", "এই ইউনিট সম্পর্কে নোট", K::text, 2000);
  setHint(notes, "anything about this particular box", "এই নির্দিষ্ট বক্স সম্পর্কে যা কিছু");
  all.append(notes);

  UnitFieldDef color = columnField("color", "Colour", "রঙ", K::datalist, 64);
  makeAxisField(color, "serializedIntakeColorLabel", "color", true);
  all.append(color);

  UnitFieldDef storage = columnField("storage", "Storage", "স্টোরেজ", K::datalist, 64);
  makeAxisField(storage, "serializedIntakeStorageLabel", "storage", true);
  all.append(storage);

  UnitFieldDef ram = attrField("ram", "RAM", "র্যাম", K::datalist, 64);
  makeAxisField(ram, "serializedIntakeRamLabel", "ram", false);
  all.append(ram);

  UnitFieldDef region = attrField("region", "Region / market", "রিজিয়ন / মার্কেট", K::select, 64);
  // Region is stored as an attribute, but unitFieldValue turns to this column when the attribute
  // is missing or blank.
  region.persist.fallbackColumn = unitText("region");
  makeAxisField(region, "serializedIntakeRegionLabel", "region", true);
  setHint(region, "e.g. USA · A2651", "যেমন USA · A2651");
  all.append(region);

  UnitFieldDef type = attrField("type", "Variant / type", "ভ্যারিয়েন্ট / ধরন", K::text, 64);
  // Type has an axis but no label key or suggestion source, which is why makeAxisField is not used
  // for it.
  type.variantAxis = unitText("type");
  setHint(type, "e.g. ANC · Wi-Fi only", "যেমন ANC · শুধু ওয়াই-ফাই");
  all.append(type);

  UnitFieldDef battery = columnField("battery_health_pct", "Battery health", "ব্যাটারি হেলথ", K::number, 3);
  setSuffix(battery, "%", "%");
  // Length limit and range belong together: 3 characters are just enough for 100, as 4 are for
  // 3650 and 7 for 2000000 further down. A wider range may need a longer limit too.
  setRange(battery, 0, 100);
  battery.writeSupport = UnitFieldWriteSupport{true, false};
  all.append(battery);

  UnitFieldDef life = attrField("life_remaining_pct", "Life remaining", "অবশিষ্ট আয়ু", K::number, 3);
  setSuffix(life, "%", "%");
  setRange(life, 0, 100);
  all.append(life);

  UnitFieldDef sticker = attrField("sticker_no", "Distributor sticker no.", "ডিস্ট্রিবিউটর স্টিকার নম্বর", K::text, 128);
  setHint(sticker, "when it differs from the serial", "সিরিয়াল থেকে আলাদা হলে");
  all.append(sticker);

  UnitFieldDef cables = attrField("cable_set", "In the box", "বক্সে যা আছে", K::text, 200);
  setHint(cables, "e.g. full cable set · no I/O shield", "যেমন পূর্ণ ক্যাবল সেট · আই/ও শিল্ড নেই");
  all.append(cables);

  all.append(attrField("gpon_serial", "GPON serial / MAC", "GPON সিরিয়াল / MAC", K::text, 128));

  UnitFieldDef batteryWarranty = attrField("battery_warranty_days", "Battery warranty", "ব্যাটারি ওয়ারেন্টি", K::number, 4);
  setSuffix(batteryWarranty, "days", "দিন");
  setRange(batteryWarranty, 0, 3650);
  all.append(batteryWarranty);

  UnitFieldDef lock = attrField("carrier_lock", "Operator lock", "অপারেটর লক", K::text, 64);
  setHint(lock, "e.g. unlocked · locked to one operator", "যেমন আনলকড · এক অপারেটরে লকড");
  all.append(lock);

  UnitFieldDef shutter = attrField("shutter_count", "Shutter count", "শাটার কাউন্ট", K::number, 7);
  setRange(shutter, 0, 2000000);
  all.append(shutter);

  UnitFieldDef lens = attrField("kit_lens", "Lens fitted", "লেন্স লাগানো", K::text, 96);
  setHint(lens, "e.g. body only · with 18-55", "যেমন শুধু বডি · 18-55 সহ");
  all.append(lens);

  UnitFieldDef caseSize = attrField("case_size_mm", "Case size", "কেস সাইজ", K::text, 16);
  setSuffix(caseSize, "mm", "মিমি");
  setHint(caseSize, "e.g. 41 · 45", "যেমন 41 · 45");
  all.append(caseSize);

  all.append(attrField("strap", "Band fitted", "যে ব্যান্ড লাগানো", K::text, 64));

  UnitFieldDef connectivity = attrField("connectivity", "Connectivity", "কানেক্টিভিটি", K::datalist, 64);
  // The axis fields name an axis as their source; this one leaves that part empty and carries its
  // own fixed list instead.
  connectivity.optionSource = UnitFieldOptionSource{
      std::nullopt,
      QList<UnitFieldOption>{
          {unitText("Wi-Fi"), unitText("Wi-Fi only"), unitText("শুধু ওয়াই-ফাই")},
          {unitText("Cellular"), unitText("Cellular / SIM"), unitText("সেলুলার / সিম")},
          {unitText("GPS"), unitText("GPS"), unitText("জিপিএস")},
          {unitText("Bluetooth"), unitText("Bluetooth"), unitText("ব্লুটুথ")},
          {unitText("Wired"), unitText("Wired"), unitText("তারযুক্ত")},
      }};
  all.append(connectivity);

  return all;
}

// Keys in `core` are visible from the start, while those in `more` wait until they are shown or
// the unit has a value for them. Both lists refer to registry keys; fieldsForFamily drops a key
// the registry does not know.
struct DeviceFamilySpec {
  QString family;
  QList<QString> core;
  QList<QString> more;
};

QList<QString> unitKeyList(std::initializer_list<const char *> keys) {
  QList<QString> out;
  for (const char *key : keys) out.append(unitText(key));
  return out;
}

// The generic entry has to stay last, because familySpecOrGeneric takes the last entry for a name
// it does not find. A family named in familyRules also needs an entry here, or its categories end
// up with the generic fields.
const QList<DeviceFamilySpec> &deviceFamilySpecs() {
  static const QList<DeviceFamilySpec> specs = {
      {unitText("phone"), unitKeyList({"color", "storage", "ram", "region"}), unitKeyList({"battery_health_pct"})},
      {unitText("tablet"), unitKeyList({"color", "storage", "ram", "region"}),
       unitKeyList({"connectivity", "battery_health_pct"})},
      {unitText("laptop"), unitKeyList({"color", "storage", "ram", "region"}), unitKeyList({"battery_health_pct"})},
      {unitText("desktop"), {}, {}},
      {unitText("pc_component"), {}, unitKeyList({"sticker_no", "life_remaining_pct", "cable_set"})},
      {unitText("networking"), {}, unitKeyList({"sticker_no"})},
      {unitText("onu"), unitKeyList({"gpon_serial"}), unitKeyList({"sticker_no"})},
      {unitText("mifi"), unitKeyList({"carrier_lock"}), unitKeyList({"sticker_no"})},
      {unitText("camera"), {}, unitKeyList({"sticker_no"})},
      {unitText("camera_pro"), unitKeyList({"shutter_count", "kit_lens"}), unitKeyList({"sticker_no"})},
      {unitText("display"), {}, {}},
      {unitText("printer"), {}, {}},
      {unitText("scanner"), {}, {}},
      {unitText("power"), unitKeyList({"battery_warranty_days"}), unitKeyList({"sticker_no"})},
      {unitText("audio"), unitKeyList({"color"}), unitKeyList({"connectivity"})},
      {unitText("watch"), unitKeyList({"color", "case_size_mm"}), unitKeyList({"strap", "connectivity"})},
      {unitText("generic"), {}, {}},
  };
  return specs;
}

// The reference points into a static list that is never changed, so callers may hold on to it.
const DeviceFamilySpec &familySpecOrGeneric(QStringView family) {
  const QList<DeviceFamilySpec> &specs = deviceFamilySpecs();
  for (const DeviceFamilySpec &spec : specs) {
    if (spec.family == family) return spec;
  }
  return specs.last();  // generic
}

// The patterns are lower case and set no case option; they match because the category is
// lower-cased before it reaches them.
struct FamilyRule {
  QString family;
  QRegularExpression pattern;
};

// Tried in order on the normalized category; the accessory rule comes first so that a phone case is not a
// phone. The category has only a–z, 0–9 and single spaces by then.
const QList<FamilyRule> &familyRules() {
  static const QList<FamilyRule> rules = [] {
    // The first match decides, so narrower families stand before the broader ones whose words they
    // contain: "headphone" must reach audio before phone, "pocket router" mifi before networking,
    // and "tablet pc" tablet before desktop. Short words are fenced with \b, which keeps "ram"
    // from being found inside "frame".
    const std::pair<const char *, const char *> table[] = {
        {"generic",
         R"(sticker|screen\s*protector|tempered\s*glass|\bskin\b|pouch|\bcase\b|\bcover\b|\bcable\b|\bpad\b|\bstand\b|holder|mount|cleaner|enclosure|caddy|\bbag\b|\bink\b|toner|cartridge|\bpaper\s*roll\b)"},
        {"audio",
         R"(head\s*phone|ear\s*phone|ear\s*bud|micro\s*phone|neck\s*band|neackband|speaker|sound\s*bar|amplifier|\btws\b|air\s*pod)"},
        {"pc_component",
         R"(\bram\b|memory\s*module|\bssd\b|\bnvme\b|\bhdd\b|hard\s*disk|mother\s*board|main\s*board|\bcpu\b|processor|\bgpu\b|graphics\s*card|\bvga\b|power\s*supply|\bpsu\b|\bpci\b|casing|heat\s*sink|thermal\s*paste|cooler)"},
        {"power", R"(\bups\b|power\s*bank|powerbank|\bips\b|inverter|charger|adapter|\bcell\b|battery)"},
        {"onu", R"(\bonu\b|\bont\b|\bgpon\b)"},
        {"mifi", R"(\bmifi\b|\bmi\s*fi\b|(?:pocket|poket)\s*router|portable\s*router|\b4g\s*router\b)"},
        {"networking",
         R"(router|extender|repeater|access\s*point|\bmodem\b|network\s*switch|wi\s*-?\s*fi|wifi|receiver|\bnic\b|\blan\b)"},
        {"camera_pro", R"(\bdslr\b|mirrorless|\bslr\b)"},
        {"camera",
         R"(camera|webcam|dash\s*cam|dashcam|\bcam\b|\bcctv\b|surveillance|\bnvr\b|\bdvr\b|\blens\b|\bptz\b)"},
        {"printer", R"(printer|\bmfp\b|copier|plotter|print\s*head)"},
        {"scanner", R"(barcode|\bscanner\b|\bqr\b)"},
        {"display", R"(monitor|\bdisplay\b|\bscreen\b|projector|\btv\b|led\s*panel)"},
        {"watch", R"(smart\s*watch|smartwatch|wrist\s*band|fitness\s*band|wearable)"},
        {"tablet", R"(tablet|\bipad\b|tab\s*pc)"},
        {"laptop", R"(laptop|notebook|macbook|ultrabook|chromebook)"},
        {"desktop", R"(desktop|\bpc\b|all\s*-?\s*in\s*-?\s*one|\baio\b|workstation)"},
        {"phone", R"(phone|mobile|handset)"},
    };
    QList<FamilyRule> out;
    for (const auto &[family, pattern] : table) {
      out.append(FamilyRule{unitText(family), QRegularExpression(unitText(pattern))});
    }
    return out;
  }();
  return rules;
}

// Lower case; every run of characters other than a–z and 0–9 becomes one space; trimmed.
QString normalizeCategoryForFamily(const QString &category) {
  const QString lower = category.toLower();
  QString out;
  out.reserve(lower.size());
  bool pendingSpace = false;
  for (QChar c : lower) {
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')) {
      // The space is held back until another kept character follows, so leading and trailing runs
      // leave nothing behind: " Wi-Fi / Router " becomes "wi fi router".
      if (pendingSpace && !out.isEmpty()) out.append(u' ');
      pendingSpace = false;
      out.append(c);
    } else {
      pendingSpace = true;
    }
  }
  return out;
}

bool isBlankUnitText(QStringView text) { return trimText(text).isEmpty(); }

// The text form of a column value; a null or missing value has none.
QString columnText(const UnitFieldValues &values, const QString &column) {
  const auto it = values.columns.constFind(column);
  if (it == values.columns.constEnd() || !it->isValid() || it->isNull()) return QString();
  return trimText(it->toString());
}

// Expects a string, boolean or number; parseUnitAttrs drops everything else before calling. A JSON
// 41 and a JSON "41" both give the text 41. Strings keep their outer spaces, since trimming is
// left to the code that reads the map.
QString attrValueText(const Json &value) {
  if (value.is_string()) return qStringFromUtf8(value.get_ref<const std::string &>());
  if (value.is_boolean()) return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
  return QString::fromStdString(value.dump());  // a number: digits, sign, point and exponent only
}

}  // namespace unit_fields_detail

// Returns a marked copy and leaves this field untouched. The tier does not change either: the
// field remains an optional one that visibleUnitFields now lets through.
SerializedUnitField SerializedUnitField::forcedVisible() const {
  SerializedUnitField copy = *this;
  copy.shown = true;
  return copy;
}

// findUnitFieldDef hands out pointers into this list, so it must not be modified once built.
const QList<UnitFieldDef> &unitFieldRegistry() {
  static const QList<UnitFieldDef> registry = unit_fields_detail::buildUnitFieldRegistry();
  return registry;
}

// Null for an unknown key; otherwise the pointer refers to the static registry and must not be
// deleted.
const UnitFieldDef *findUnitFieldDef(QStringView key) {
  for (const UnitFieldDef &def : unitFieldRegistry()) {
    if (def.key == key) return &def;
  }
  return nullptr;
}

// Derived from the family specs, so a family added there appears here as well, in the same order
// and with generic last.
const QList<QString> &deviceFamilies() {
  static const QList<QString> families = [] {
    QList<QString> out;
    for (const auto &spec : unit_fields_detail::deviceFamilySpecs()) out.append(spec.family);
    return out;
  }();
  return families;
}

// A laptop battery shows how the rule order works: "Laptop Battery" is normalized to "laptop
// battery", the power rule finds "battery", and the later laptop rule is never tried.
QString matchDeviceFamily(const std::optional<QString> &category) {
  const QString normalized = category ? unit_fields_detail::normalizeCategoryForFamily(*category) : QString();
  // A category written wholly in another script, such as Bengali, has no a–z or digit left after
  // normalizing and is treated like a missing one.
  if (!normalized.isEmpty()) {
    for (const auto &rule : unit_fields_detail::familyRules()) {
      if (rule.pattern.match(normalized).hasMatch()) return rule.family;
    }
  }
  return QStringLiteral("generic");
}

// Builds the list in order of importance, and the first entry for a key wins, so a key keeps the
// tier it was first given. For "watch" this gives color, case_size_mm and cosmetic_notes as core,
// then strap, connectivity, storage, ram, region and type as more; the color of the closing list
// is skipped because it is already core.
QList<UnitFieldEntry> familyFieldEntries(QStringView family) {
  const auto &spec = unit_fields_detail::familySpecOrGeneric(family);
  QList<UnitFieldEntry> entries;
  auto add = [&entries](const QString &key, const QString &tier) {
    for (const UnitFieldEntry &entry : entries) {
      if (entry.key == key) return;
    }
    entries.append(UnitFieldEntry{key, tier});
  };
  for (const QString &key : spec.core) add(key, kUnitFieldTierCore);
  // The note is core for every family, so even generic, whose own lists are empty, has one field
  // visible from the start.
  add(QStringLiteral("cosmetic_notes"), kUnitFieldTierCore);
  for (const QString &key : spec.more) add(key, kUnitFieldTierMore);
  // These common keys come last so that the family's own choice of tier and position has already
  // been made.
  for (const char *key : {"color", "storage", "ram", "region", "type"}) add(QString::fromLatin1(key), kUnitFieldTierMore);
  return entries;
}

QList<SerializedUnitField> fieldsForFamily(QStringView family) {
  QList<SerializedUnitField> fields;
  for (const UnitFieldEntry &entry : familyFieldEntries(family)) {
    const UnitFieldDef *def = findUnitFieldDef(entry.key);
    // An entry without a definition is left out rather than reported. Fields start as not shown;
    // fieldsForUnit raises the flag where a unit has a value.
    if (def) fields.append(SerializedUnitField{*def, entry.tier, false});
  }
  return fields;
}

QList<SerializedUnitField> serializedUnitFields(const std::optional<QString> &category) {
  return fieldsForFamily(matchDeviceFamily(category));
}

QList<SerializedUnitField> visibleUnitFields(const QList<SerializedUnitField> &fields) {
  QList<SerializedUnitField> out;
  for (const SerializedUnitField &field : fields) {
    if (field.tier == kUnitFieldTierCore || field.shown) out.append(field);
  }
  return out;
}

// Text that is absent, blank, unparseable or not a JSON object gives an empty map, so callers
// cannot tell damaged text from a unit without attributes.
QMap<QString, QString> parseUnitAttrs(const std::optional<QString> &attrsJson) {
  QMap<QString, QString> out;
  if (!attrsJson || unit_fields_detail::isBlankUnitText(*attrsJson)) return out;
  const std::optional<Json> parsed = parseJson(*attrsJson);
  if (!parsed || !parsed->is_object()) return out;
  for (const auto &[key, value] : parsed->items()) {
    // A null or nested value has no single line of text to show, and attrValueText is not written
    // for one.
    if (value.is_null() || value.is_array() || value.is_object() || value.is_binary() || value.is_discarded()) continue;
    out.insert(qStringFromUtf8(key), unit_fields_detail::attrValueText(value));
  }
  return out;
}

// An empty result means the field has no value. Each attribute field parses the JSON text anew, so
// a loop over many fields repeats that work.
QString unitFieldValue(const UnitFieldDef &def, const UnitFieldValues &values) {
  if (def.persist.isColumn) return unit_fields_detail::columnText(values, def.persist.key);
  const QMap<QString, QString> attrs = parseUnitAttrs(values.attrsJson);
  const auto it = attrs.constFind(def.persist.key);
  if (it != attrs.constEnd()) {
    const QString trimmed = trimText(*it);
    // A blank attribute does not hide the fallback: a region attribute of spaces with "USA" in the
    // column gives "USA".
    if (!trimmed.isEmpty()) return trimmed;
  }
  if (!def.persist.fallbackColumn) return QString();
  return unit_fields_detail::columnText(values, *def.persist.fallbackColumn);
}

// Extends the family's list for one particular unit, so that what is already stored on it is not
// hidden by the choice of family.
QList<SerializedUnitField> fieldsForUnit(const std::optional<QString> &category, const UnitFieldValues &values) {
  QList<SerializedUnitField> fields = serializedUnitFields(category);
  for (SerializedUnitField &field : fields) {
    // Without this a stored value would stay out of sight: a phone with 87 in battery_health_pct
    // has that field only as an optional one, which visibleUnitFields would leave out.
    if (field.tier == kUnitFieldTierMore && !unitFieldValue(field.def, values).isEmpty()) {
      field = field.forcedVisible();
    }
  }
  // Attribute keys the family's own fields store; a column-stored field's key does not count, so an
  // attribute that happens to share a column's name still shows.
  QList<QString> storedKeys;
  for (const SerializedUnitField &field : fields) {
    if (!field.def.persist.isColumn) storedKeys.append(field.def.persist.key);
  }
  const QMap<QString, QString> attrs = parseUnitAttrs(values.attrsJson);  // sorted by key
  for (auto it = attrs.constBegin(); it != attrs.constEnd(); ++it) {
    // For a phone with the attributes ram and warranty_card, ram is already covered by its own
    // field, while warranty_card gets an extra field labelled "Warranty Card". Blank attributes
    // add nothing.
    if (storedKeys.contains(it.key()) || unit_fields_detail::isBlankUnitText(it.value())) continue;
    fields.append(synthesizeUnitField(it.key()));
  }
  return fields;
}

// Makes a plain text field for an attribute known only by its key. The field is marked shown from
// the start, because its optional tier alone would keep it out of visibleUnitFields.
SerializedUnitField synthesizeUnitField(const QString &attrKey) {
  UnitFieldDef def;
  def.key = attrKey;
  def.labelEn = humanizeAttrKey(attrKey);
  // There is no translation for an arbitrary key, so both languages show the same label.
  def.labelBn = def.labelEn;
  def.inputKind = UnitFieldInputKind::text;
  def.persist = UnitFieldPersist{false, attrKey, std::nullopt};
  def.normalizer = QStringLiteral("trim");
  def.writeSupport = UnitFieldWriteSupport{true, true};
  def.maxLength = 200;
  return SerializedUnitField{def, kUnitFieldTierMore, true};
}

// Turns a key into a label: "battery__health-pct" becomes "Battery Health Pct". Capitals inside a
// word survive, so "wan_MAC" gives "Wan MAC".
QString humanizeAttrKey(QStringView key) {
  QString spaced;
  spaced.reserve(key.size());
  bool inSeparatorRun = false;
  for (QChar c : key) {
    if (c == u'_' || c == u'-') {
      if (!inSeparatorRun) spaced.append(u' ');
      inSeparatorRun = true;
    } else {
      spaced.append(c);
      inSeparatorRun = false;
    }
  }
  // Words are the runs between white space; each keeps its rest unchanged.
  QStringList words;
  QString word;
  auto flush = [&words, &word] {
    if (!word.isEmpty()) words.append(word);
    word.clear();
  };
  const QString trimmed = trimText(spaced);
  for (qsizetype i = 0; i < trimmed.size(); ++i) {
    const QChar c = trimmed.at(i);
    // White space is tested on whole code points, so a surrogate pair is joined first. A lone
    // surrogate is tested as it stands.
    const bool pairStart = c.isHighSurrogate() && i + 1 < trimmed.size() && trimmed.at(i + 1).isLowSurrogate();
    const char32_t codePoint = pairStart ? QChar::surrogateToUcs4(c, trimmed.at(i + 1)) : char32_t(c.unicode());
    if (isUnicodeWhiteSpace(codePoint)) {
      flush();
    } else {
      // Only one UTF-16 unit is added per pass; the low half of a pair follows on the next pass,
      // which keeps the pair together.
      word.append(c);
    }
  }
  flush();
  for (QString &w : words) {
    // The first character may be a surrogate pair (a letter outside the BMP).
    const qsizetype firstLength = (w.size() >= 2 && w.at(0).isHighSurrogate() && w.at(1).isLowSurrogate()) ? 2 : 1;
    // Upper-casing can lengthen the text (ß becomes SS), so the word is put together again instead
    // of having its first character replaced.
    w = w.left(firstLength).toUpper() + w.mid(firstLength);
  }
  return words.join(u' ');
}

// Builds the attribute text from the given entries alone. Attributes already stored on the unit
// are not consulted, so a caller that wants to keep them has to pass them in.
UnitAttrsMerge mergeUnitAttrs(const QList<std::pair<QString, std::optional<QString>>> &typed) {
  QMap<QString, QString> kept;  // ascending key order, by UTF-16 code units
  for (const auto &[key, value] : typed) {
    const QString trimmed = value ? trimText(*value) : QString();
    if (trimmed.isEmpty()) {
      // Later entries override earlier ones, and a blank one clears: ram "8GB" followed by ram " "
      // leaves no ram at all.
      kept.remove(key);
    } else {
      kept.insert(key, trimmed);
    }
  }
  // Nothing left to store is a success without text, not an empty JSON object.
  if (kept.isEmpty()) return UnitAttrsMerge{true, std::nullopt};
  Json object = Json::object();
  for (auto it = kept.constBegin(); it != kept.constEnd(); ++it) {
    // Numbers are stored as strings too: a typed 24 is written as "24", which attrValueText reads
    // back as the same text.
    object[utf8FromQString(it.key())] = utf8FromQString(it.value());
  }
  const QString text = dumpJson(object);
  // The limit applies to the finished JSON in UTF-16 units, with keys, quotes and escapes counted.
  // Exactly 4000 passes; anything longer is refused whole, since a shortened text would no longer
  // parse.
  if (text.size() > 4000) return UnitAttrsMerge{false, std::nullopt};
  return UnitAttrsMerge{true, text};
}

}  // namespace tavro
