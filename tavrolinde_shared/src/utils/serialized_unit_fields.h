// The fields a serialized unit form shows (one phone, laptop, router or camera with its own serial), which
// of them a device family asks for first, reading a unit's current values and building its attribute JSON.
//
// A unit row has a few fixed columns (colour, storage, battery health, cosmetic notes); everything else is
// kept as free attributes in the row's `attrs_json` text. The device family comes from the product's
// category text.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace tavro {

enum class UnitFieldInputKind {
  text,
  number,
  select,
  datalist,  // free text with suggestions
};

// Where a field is stored.
struct UnitFieldPersist {
  // True for a column of the unit row, false for a key of the attribute JSON.
  bool isColumn = false;
  // The column name or the attribute key.
  QString key;
  // For an attribute: the unit column read when the attribute is absent.
  std::optional<QString> fallbackColumn;

  bool operator==(const UnitFieldPersist &other) const = default;
};

// A fixed choice of a field.
struct UnitFieldOption {
  QString value;
  QString labelEn;
  QString labelBn;

  bool operator==(const UnitFieldOption &other) const = default;
};

// Where a field's choices come from: a named suggestion source ("color", "storage", "ram", "region") or a
// fixed list.
struct UnitFieldOptionSource {
  std::optional<QString> source;
  std::optional<QList<UnitFieldOption>> options;

  bool operator==(const UnitFieldOptionSource &other) const = default;
};

// The unit screens decide what the two flags mean; every field has (true, true) except battery health.
struct UnitFieldWriteSupport {
  bool first = true;
  bool second = true;

  bool operator==(const UnitFieldWriteSupport &other) const = default;
};

struct UnitFieldDef {
  QString key;
  QString labelEn;
  QString labelBn;
  // The key of the label in the generated text tables.
  std::optional<QString> labelKey;
  UnitFieldInputKind inputKind = UnitFieldInputKind::text;
  std::optional<UnitFieldOptionSource> optionSource;
  UnitFieldPersist persist;
  std::optional<QString> intakeKey;
  std::optional<QString> variantAxis;
  // "trim", or the name of an axis normalizer: "color", "storage", "ram", "region".
  QString normalizer = QStringLiteral("trim");
  UnitFieldWriteSupport writeSupport;
  std::optional<QString> hintEn;
  std::optional<QString> hintBn;
  std::optional<QString> suffixEn;
  std::optional<QString> suffixBn;
  std::optional<qint64> min;
  std::optional<qint64> max;
  int maxLength = 0;

  bool operator==(const UnitFieldDef &other) const = default;
};

inline const QString kUnitFieldTierCore = QStringLiteral("core");
inline const QString kUnitFieldTierMore = QStringLiteral("more");

// A field as one family's form lists it.
struct SerializedUnitField {
  UnitFieldDef def;
  // "core" or "more".
  QString tier;
  // Shown even though its tier is "more".
  bool shown = false;

  SerializedUnitField forcedVisible() const;

  bool operator==(const SerializedUnitField &other) const = default;
};

// One entry of a family's field list: a registry key and its tier.
struct UnitFieldEntry {
  QString key;
  QString tier;

  bool operator==(const UnitFieldEntry &other) const = default;
};

// A unit's stored values: the attribute JSON text and the row's columns by name. A column value is shown by
// its text form (QVariant::toString); a null or invalid value counts as no value.
struct UnitFieldValues {
  std::optional<QString> attrsJson;
  QHash<QString, QVariant> columns;
};

struct UnitAttrsMerge {
  bool ok = false;
  std::optional<QString> attrsJson;

  bool operator==(const UnitAttrsMerge &other) const = default;
};

// The 18 known fields, in registry order.
const QList<UnitFieldDef> &unitFieldRegistry();
// The registry field of that key, or null.
const UnitFieldDef *findUnitFieldDef(QStringView key);

// The 17 device families, in table order ("phone", "tablet", ..., "generic").
const QList<QString> &deviceFamilies();

// The family of a product category; an empty or unmatched category is "generic".
QString matchDeviceFamily(const std::optional<QString> &category);

// The family's field keys with their tiers (an unknown family is "generic"): its core keys, cosmetic_notes,
// its further keys, then colour, storage, RAM, region and type, each key once.
QList<UnitFieldEntry> familyFieldEntries(QStringView family);

// The registry field of every entry of the family, not yet shown.
QList<SerializedUnitField> fieldsForFamily(QStringView family);

// The fields of the category's family.
QList<SerializedUnitField> serializedUnitFields(const std::optional<QString> &category);

// The core fields and the shown ones, in order.
QList<SerializedUnitField> visibleUnitFields(const QList<SerializedUnitField> &fields);

// The attributes of a unit as texts: a text as it is, a number or boolean as its text form; nulls, lists
// and objects are left out. Anything but a JSON object gives an empty map.
QMap<QString, QString> parseUnitAttrs(const std::optional<QString> &attrsJson);

// The value a field currently has for a unit, trimmed; empty when it has none.
QString unitFieldValue(const UnitFieldDef &def, const UnitFieldValues &values);

// The family's fields for this unit, a further field that has a value shown, followed by one made-up field
// for each non-blank attribute that none of the family's fields stores, sorted by key.
QList<SerializedUnitField> fieldsForUnit(const std::optional<QString> &category, const UnitFieldValues &values);

// A shown "more" text field for an attribute the registry does not know.
SerializedUnitField synthesizeUnitField(const QString &attrKey);

// "battery_cycle-count" → "Battery Cycle Count".
QString humanizeAttrKey(QStringView key);

// The attribute JSON of the values typed in a form, in typing order: a blank value removes its key. The
// keys are written sorted; no keys gives ok and no JSON; a JSON text over 4000 UTF-16 units is refused.
UnitAttrsMerge mergeUnitAttrs(const QList<std::pair<QString, std::optional<QString>>> &typed);

}  // namespace tavro
