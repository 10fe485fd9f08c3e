// The sell screen's shared wording and small helpers: the refusal messages every add path shows, the money
// and language conventions of the counter, the one way its views raise a notice, and the tappable card its
// rows and tiles are made of.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QFrame>
#include <QString>
#include <QtGlobal>

#include <functional>

class QLabel;
class QWidget;

namespace tavro {

struct Product;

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

// A transient notice over the sell screen; `key` (when given) becomes the notice's object name.
void showPosNotice(QWidget *context, const QString &message, const QString &key = {});

// A label for server or user text: plain text only, themed colour and the kit's font.
QLabel *posLabel(QWidget *parent, const QString &text, bool muted = false, bool small = false);

// Keeps the widget's text colour on `token`; calling it again switches the token (one theme watch per widget,
// unlike repeated bindTextColor calls).
void setTextTone(QWidget *widget, ColorToken token);

// A bordered, rounded surface that runs `onTap` on a left click released inside it. Disabled cards ignore
// clicks.
class PosTapCard : public QFrame {
 public:
  explicit PosTapCard(QWidget *parent = nullptr, ColorToken background = ColorToken::surface,
                      ColorToken border = ColorToken::border);
  void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }
  void setColors(ColorToken background, ColorToken border);

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  std::function<void()> onTap_;
  ColorToken background_;
  ColorToken border_;
};

}  // namespace tavro
