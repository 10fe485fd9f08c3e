/*
 * Converts label templates, their field settings and their layout elements from JSON, and writes
 * the settings and elements back. Reading runs from the outside in: the template reads its own
 * keys, hands its "fields" object to LabelFieldsConfig, which in turn hands each layout item to
 * LabelElement. Missing values fall back to defaults on the way, while a missing template id or a
 * container of the wrong type throws and abandons the whole template. The writers leave out
 * optional parts that the readers would restore as defaults.
 */
#include "tavrolinde_mobile/src/labels/label_template.h"

#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace {

// A number, or a text holding a decimal number; anything else the default.
double lenientLabelNumber(const Json *value, double fallback) {
  if (!value) return fallback;
  if (const std::optional<double> number = readReal(*value)) return *number;
  if (const std::optional<QString> text = readString(*value)) {
    const QString trimmed = trimText(*text);
    if (isDecimalNumberText(trimmed)) return trimmed.toDouble();
  }
  return fallback;
}

// The text form of any JSON value: a string as it is, anything else its JSON text.
QString labelJsonTextForm(const Json &value) {
  if (const std::optional<QString> text = readString(value)) return *text;
  return dumpJson(value);
}

const Json *presentField(const Json &object, std::string_view key) {
  const Json *field = findField(object, key);
  // Folds a null value into a missing one, so callers test a single pointer. It points into the
  // object and is valid only as long as that lives.
  return field && !field->is_null() ? field : nullptr;
}

}  // namespace

QString labelMediaWireName(LabelMedia media) {
  return media == LabelMedia::sheet ? QStringLiteral("sheet") : QStringLiteral("roll");
}

QString labelSymbologyWireName(LabelSymbology symbology) {
  switch (symbology) {
    // Leaves the switch for the shared return below, which also covers a value outside the
    // enumerators.
    case LabelSymbology::code128: break;
    case LabelSymbology::ean13: return QStringLiteral("ean13");
    case LabelSymbology::qr: return QStringLiteral("qr");
    case LabelSymbology::datamatrix: return QStringLiteral("datamatrix");
  }
  return QStringLiteral("code128");
}

QString labelSymbologyDisplayName(LabelSymbology symbology) {
  switch (symbology) {
    case LabelSymbology::code128: break;
    case LabelSymbology::ean13: return QStringLiteral("EAN-13");
    case LabelSymbology::qr: return QStringLiteral("QR");
    case LabelSymbology::datamatrix: return QStringLiteral("DataMatrix");
  }
  return QStringLiteral("Code-128");
}

LabelElement LabelElement::fromJson(const Json &object) {
  LabelElement element;
  if (const Json *el = presentField(object, "el")) element.el = labelJsonTextForm(*el);
  element.x = lenientLabelNumber(findField(object, "x"), 0);
  element.y = lenientLabelNumber(findField(object, "y"), 0);
  element.w = lenientLabelNumber(findField(object, "w"), 100);
  element.h = lenientLabelNumber(findField(object, "h"), 10);
  // A missing or null size stays unset, leaving the choice to the renderer; a size that is present
  // but unreadable becomes 9.
  if (const Json *font = presentField(object, "fontPt")) element.fontPt = lenientLabelNumber(font, 9);
  element.align = wireText(object, "align");
  // Comparing the optional with true makes an absent flag read as false.
  element.bold = readBool(object, "bold") == true;
  return element;
}

Json LabelElement::toJson() const {
  Json object = Json::object();
  object["el"] = utf8FromQString(el);
  object["x"] = x;
  object["y"] = y;
  object["w"] = w;
  object["h"] = h;
  if (fontPt) object["fontPt"] = *fontPt;
  if (align) object["align"] = utf8FromQString(*align);
  if (bold) object["bold"] = true;
  return object;
}

LabelElement LabelElement::copyWith(std::optional<double> newX, std::optional<double> newY, std::optional<double> newW,
                                    std::optional<double> newH, std::optional<double> newFontPt,
                                    std::optional<QString> newAlign, std::optional<bool> newBold) const {
  // Starting from a full copy carries over "el" and every value that was not given.
  LabelElement copy = *this;
  if (newX) copy.x = *newX;
  if (newY) copy.y = *newY;
  if (newW) copy.w = *newW;
  if (newH) copy.h = *newH;
  if (newFontPt) copy.fontPt = newFontPt;
  if (newAlign) copy.align = std::move(newAlign);
  if (newBold) copy.bold = *newBold;
  return copy;
}

LabelFieldsConfig LabelFieldsConfig::fromJson(const Json &object) {
  LabelFieldsConfig config;
  if (const Json *fields = presentField(object, "fields")) {
    if (!fields->is_array()) throw WireFieldTypeError("\"fields\" is not a list");
    // Keys are taken in whatever JSON type they come: the number 7 becomes "7", and a null entry
    // becomes the text "null".
    for (const Json &key : *fields) config.fields.append(labelJsonTextForm(key));
  }
  if (const Json *layout = presentField(object, "layout")) {
    if (!layout->is_array()) throw WireFieldTypeError("\"layout\" is not a list");
    for (const Json &item : *layout) {
      // An item that is not an object is dropped and the rest keep their order, whereas a "layout"
      // that is not a list at all has already thrown.
      if (item.is_object()) config.layout.append(LabelElement::fromJson(item));
    }
  }
  config.showPriceLarge = readBool(object, "show_price_large") == true;
  return config;
}

Json LabelFieldsConfig::toJson() const {
  Json object = Json::object();
  Json keys = Json::array();
  for (const QString &key : fields) keys.push_back(utf8FromQString(key));
  object["fields"] = std::move(keys);
  object["show_price_large"] = showPriceLarge;
  // An empty layout means the flow layout is in use; leaving the key out reads back as the same
  // empty list.
  if (!layout.isEmpty()) {
    Json elements = Json::array();
    for (const LabelElement &element : layout) elements.push_back(element.toJson());
    object["layout"] = std::move(elements);
  }
  return object;
}

LabelTemplate LabelTemplate::fromJson(const Json &object) {
  LabelTemplate label;
  const std::optional<QString> id = wireText(object, "id");
  // The id is the one key without a default, so its absence ends the reading before anything else
  // is looked at.
  if (!id) throw WireFieldTypeError("label template \"id\" is not a text");
  label.id = *id;
  label.name = wireText(object, "name").value_or(QString());
  label.media = readString(object, "media_kind") == QStringLiteral("sheet") ? LabelMedia::sheet : LabelMedia::roll;
  // The fallbacks for width, height and gap repeat the member defaults in the header, so the two
  // places must be changed together. Columns and rows have no fallback and stay unset.
  label.widthMm = wireWholeNumber(object, "width_mm").value_or(50);
  label.heightMm = wireWholeNumber(object, "height_mm").value_or(30);
  label.sheetCols = wireWholeNumber(object, "sheet_cols");
  label.sheetRows = wireWholeNumber(object, "sheet_rows");
  label.gapMm = wireWholeNumber(object, "gap_mm").value_or(2);
  const QString symbology = wireText(object, "symbology").value_or(QString());
  // A symbology that is missing or not recognised becomes code128, just as any other media kind
  // than "sheet" becomes a roll.
  label.symbology = symbology == QLatin1String("ean13")        ? LabelSymbology::ean13
                    : symbology == QLatin1String("qr")         ? LabelSymbology::qr
                    : symbology == QLatin1String("datamatrix") ? LabelSymbology::datamatrix
                                                               : LabelSymbology::code128;
  if (const Json *fields = presentField(object, "fields")) {
    // This "fields" is an object that holds a list also named "fields"; without it the settings
    // keep their defaults.
    if (!fields->is_object()) throw WireFieldTypeError("label template \"fields\" is not an object");
    label.fields = LabelFieldsConfig::fromJson(*fields);
  }
  label.catalogSource = wireText(object, "catalog_source");
  label.isDefault = readBool(object, "is_default") == true;
  label.isSystem = readBool(object, "is_system") == true;
  return label;
}

}  // namespace tavro
