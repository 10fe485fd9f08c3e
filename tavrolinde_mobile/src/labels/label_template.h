// What a barcode label looks like: its medium (a roll of single labels or A4 sheets), its size and gap in
// millimetres, the barcode symbology, the fields it shows and, optionally, a free layout in which each
// element has a box placed in percent of the label. Templates are kept on the server, one list per
// workspace; these are the in-memory values and their JSON form. All values are immutable.
//
// Readers treat a missing or null key as its default; a present value of the wrong JSON type is a fault of
// the answer and throws WireFieldTypeError, which the labels client catches.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

enum class LabelMedia { roll, sheet };
// In this order; every renderer draws datamatrix as a QR code.
enum class LabelSymbology { code128, ean13, qr, datamatrix };

// "roll" or "sheet".
QString labelMediaWireName(LabelMedia media);
// "code128", "ean13", "qr", "datamatrix".
QString labelSymbologyWireName(LabelSymbology symbology);
// "Code-128", "EAN-13", "QR", "DataMatrix".
QString labelSymbologyDisplayName(LabelSymbology symbology);

// One element of a free layout: the field it shows ("code" for the barcode or QR, or a field key) and its
// box in percent of the label's width and height.
struct LabelElement {
  QString el;
  double x = 0;
  double y = 0;
  double w = 100;
  double h = 10;
  // None: the renderer's default size.
  std::optional<double> fontPt;
  // "left" or "right"; anything else centres.
  std::optional<QString> align;
  bool bold = false;

  // Numbers are read leniently (a number, or a text holding one); "align" must be a text.
  static LabelElement fromJson(const Json &object);
  // "el", "x", "y", "w", "h" always; "fontPt" and "align" when set; "bold" only when true.
  Json toJson() const;
  // Each given value replaces the old one; "el" never changes, and font size and alignment cannot be cleared.
  LabelElement copyWith(std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt,
                        std::optional<double> w = std::nullopt, std::optional<double> h = std::nullopt,
                        std::optional<double> fontPt = std::nullopt, std::optional<QString> align = std::nullopt,
                        std::optional<bool> bold = std::nullopt) const;
  bool operator==(const LabelElement &) const = default;
};

struct LabelFieldsConfig {
  // The field keys switched on for the flow layout (the renderers use an order of their own).
  QStringList fields;
  // The price line at 13 pt instead of 8 pt.
  bool showPriceLarge = false;
  // Non-empty: the free layout decides what is drawn, in list order (later over earlier).
  QList<LabelElement> layout;

  static LabelFieldsConfig fromJson(const Json &object);
  // "fields", "show_price_large" and, only for a non-empty layout, "layout".
  Json toJson() const;
  bool operator==(const LabelFieldsConfig &) const = default;
};

struct LabelTemplate {
  QString id;
  QString name;
  LabelMedia media = LabelMedia::roll;
  qint64 widthMm = 50;
  qint64 heightMm = 30;
  // Stored and sent back; the sheet PDF fits as many labels as the page holds.
  std::optional<qint64> sheetCols;
  std::optional<qint64> sheetRows;
  qint64 gapMm = 2;
  LabelSymbology symbology = LabelSymbology::code128;
  LabelFieldsConfig fields;
  // The catalogue a server-provided template was made for ("drug", "supershop", "gadget", ...).
  std::optional<QString> catalogSource;
  bool isDefault = false;
  // A built-in template: neither edited nor deleted.
  bool isSystem = false;

  // "id" must be a text; sizes are numbers truncated to whole millimetres.
  static LabelTemplate fromJson(const Json &object);
  bool operator==(const LabelTemplate &) const = default;
};

}  // namespace tavro
