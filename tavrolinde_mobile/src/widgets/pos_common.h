// The sell screen's shared wording and small helpers: the refusal messages every add path shows, the money
// and language conventions of the counter, the one way its views raise a notice.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>
#include <QtGlobal>

class QLabel;
class QLayout;
class QScrollArea;
class QToolButton;
class QWidget;

namespace tavro {

struct Product;
struct TextStyle;

namespace pos_texts {

QString draftProduct(bool bengali);
QString packPriceSuspect(bool bengali);
QString noSellableBatch(const QString &name, bool bengali);
QString noDevicesInStock(const QString &name, bool bengali);
QString packShortfall(bool bengali);
// The batch a label named is recalled: the line takes the default batch instead.
QString recalledBatchReplaced(const QString &name, bool bengali);
QString cameraUnsupported(bool bengali);
QString cameraDenied(bool bengali);
QString cameraBlocked(bool bengali);
QString outOfStock(bool bengali);

}  // namespace pos_texts

// Money as the counter shows it: "bn_BD" or "en_BD" with the currency symbol; `twoDecimals` false shows the
// paisa only when the amount has some.
QString posMoney(qint64 minor, bool bengali, bool twoDecimals = true);

// A label for server or user text: plain text only, themed colour and the kit's font.
QLabel *posLabel(QWidget *parent, const QString &text, bool muted = false, bool small = false);

// Empties a layout that is filled again: its widgets (also those of nested layouts) are hidden and deleted
// later, the nested layouts at once.
void clearPosLayout(QLayout *layout);

// The same in a style of the kit's text scale, at `weight`, in `tone`.
QLabel *posStyledLabel(QWidget *parent, const QString &text, const TextStyle &style, ColorToken tone, int weight = 400);

// A vertical scroll area whose frame, viewport and body show the surface behind them.
QScrollArea *posScrollArea(QWidget *parent);

// A flat tool button on `background` with the text in the foreground colour (accent-subtle while checked);
// `outlined` adds the border colour around it.
void stylePosToolButton(QToolButton *button, ColorToken background, bool outlined = false);

// Keeps the widget's text colour on `token`; calling it again switches the token.
void setTextTone(QWidget *widget, ColorToken token);

}  // namespace tavro
