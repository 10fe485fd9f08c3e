/*
 * Supplies the words and two small controls for a picked catalogue item in the product form. The
 * text functions keep no state: they turn a search hit, a count and the language flag into card
 * values, and a card with nothing to choose gets no variant line at all. The two widgets hold no
 * product data either; they pass the owner's presses to the callback given at construction. What a
 * press leads to is decided by the caller, who then sets the toggle or asks for new texts.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_pick_views_p.h"

#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// The colour in the style is left unset and the muted tone is passed separately. Wrapping is on
// because the hints are full sentences that can be wider than a phone screen.
QLabel *gadgetPickMutedLine(const QString &text, QWidget *parent) {
  QLabel *label = plainTextLabel(text, TextStyle{12, 400, QColor(), 1.4, appFontFamilies()}, ColorToken::fgMuted, parent);
  label->setWordWrap(true);
  return label;
}

// Takes the same language flag as the words beside it, so the number and its text do not end up in
// different scripts.
QString gadgetPickCount(int count, bool bengali) { return toBengaliDigits(QString::number(count), bengali); }

}  // namespace

// The title is the first that exists of the hit's name, its model number and the typed name. A hit
// with a name of spaces and the model number "A2" is titled "A2"; without a model number it gets
// the typed name.
CatalogCardTexts gadgetPickedTexts(const std::optional<GadgetCatalogSearchItem> &hit, const QString &nameText,
                                   bool mobile, bool bengali) {
  CatalogCardTexts texts;
  texts.tag = mobile ? trEnBn(bengali, QStringLiteral("Phone"), QStringLiteral("ফোন"))
                     : trEnBn(bengali, QStringLiteral("Gadget"), QStringLiteral("গ্যাজেট"));
  // Trimming is only for the test; the name is shown exactly as the hit has it.
  if (hit && !trimText(hit->name).isEmpty()) {
    texts.title = hit->name;
  } else if (hit && hit->modelNo) {
    texts.title = *hit->modelNo;
  } else {
    texts.title = nameText;
  }
  if (hit && hit->brandName) texts.subtitle = *hit->brandName;
  return texts;
}

// Unlike the gadget version there is no typed name to fall back on: without a hit only the tag is
// filled in.
CatalogCardTexts laptopPickedTexts(const std::optional<LaptopCatalogSearchItem> &hit, bool bengali) {
  CatalogCardTexts texts;
  texts.tag = trEnBn(bengali, QStringLiteral("Laptop"), QStringLiteral("ল্যাপটপ"));
  if (hit) {
    texts.title = hit->name;
    if (hit->brandName) texts.subtitle = *hit->brandName;
  }
  return texts;
}

// One variant or none leaves nothing to choose, so there is no line, whatever the selection count
// says. With 4 variants and none selected it reads "4 variants available" with "Choose"; with 2
// selected it reads "2 variants selected" with "Edit".
std::optional<CatalogCardVariantLine> gadgetVariantLine(int variantCount, int selectionCount, bool bengali) {
  if (variantCount <= 1) return std::nullopt;
  CatalogCardVariantLine line;
  line.buttonKey = QStringLiteral("product-add-gadget-choose-variants");
  if (selectionCount > 0) {
    // The literals start with a space because the number is joined directly in front of them.
    line.text = gadgetPickCount(selectionCount, bengali) +
                trEnBn(bengali, QStringLiteral(" variants selected"), QStringLiteral(" টি ভ্যারিয়েন্ট নির্বাচিত"));
    line.buttonLabel = trEnBn(bengali, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা"));
  } else {
    line.text = gadgetPickCount(variantCount, bengali) +
                trEnBn(bengali, QStringLiteral(" variants available"), QStringLiteral(" টি ভ্যারিয়েন্ট আছে"));
    line.buttonLabel = trEnBn(bengali, QStringLiteral("Choose"), QStringLiteral("বেছে নিন"));
  }
  return line;
}

// Follows the same rule as the gadget line, with its own button key and words: 3 configurations
// and no selection give the count of 3 and "Choose configuration", while a selection of 1 gives "1
// configurations selected" and "Edit".
std::optional<CatalogCardVariantLine> laptopVariantLine(int configurationCount, int selectionCount, bool bengali) {
  if (configurationCount <= 1) return std::nullopt;
  CatalogCardVariantLine line;
  line.buttonKey = QStringLiteral("product-add-laptop-choose-variants");
  if (selectionCount > 0) {
    line.text = gadgetPickCount(selectionCount, bengali) +
                trEnBn(bengali, QStringLiteral(" configurations selected"), QStringLiteral(" টি কনফিগারেশন নির্বাচিত"));
    line.buttonLabel = trEnBn(bengali, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা"));
  } else {
    line.text = gadgetPickCount(configurationCount, bengali) +
                trEnBn(bengali, QStringLiteral(" configurations — choose specific SKUs"),
                       QStringLiteral(" টি কনফিগারেশন আছে — নির্দিষ্ট SKU বেছে নিন"));
    line.buttonLabel = trEnBn(bengali, QStringLiteral("Choose configuration"), QStringLiteral("কনফিগারেশন বেছে নিন"));
  }
  return line;
}

SerializedToggle::SerializedToggle(bool bn, std::function<void(bool)> onChanged, QWidget *parent) : QWidget(parent) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  toggle_ = new QCheckBox(trEnBn(bn, QStringLiteral("Track each unit by IMEI/serial"),
                                 QStringLiteral("প্রতি-ইউনিট IMEI/সিরিয়াল ট্র্যাকিং")),
                          this);
  toggle_->setObjectName(QStringLiteral("product-add-serialized"));
  // Listens to clicked, which the owner's own press emits and setChecked does not, so
  // setSerialized can be called from the handler's own update without looping.
  connect(toggle_, &QCheckBox::clicked, this, [onChanged = std::move(onChanged)](bool on) {
    if (onChanged) onChanged(on);
  });
  column->addWidget(toggle_);
  column->addWidget(gadgetPickMutedLine(
      trEnBn(bn, QStringLiteral("Each device (phone/laptop) is stocked and sold by its own serial, not in batches."),
             QStringLiteral("ফোন/ল্যাপটপের মতো প্রতিটি ডিভাইস আলাদা সিরিয়ালে স্টক ও বিক্রি হবে (ব্যাচ নয়)।")),
      this));
}

// Changes the box without running the callback; a caller that sets it must already have the value
// in its own state.
void SerializedToggle::setSerialized(bool on) { toggle_->setChecked(on); }

DefineVariantsCta::DefineVariantsCta(bool bn, std::function<void()> onPressed, QWidget *parent) : QWidget(parent) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto *button = new QPushButton(trEnBn(bn, QStringLiteral("Add as variants"), QStringLiteral("ভ্যারিয়েন্ট হিসেবে যোগ করুন")), this);
  button->setObjectName(QStringLiteral("product-add-define-variants"));
  button->setProperty("variant", QStringLiteral("outlined"));
  button->setMinimumHeight(48);
  // A themed icon is a picture in fixed colours, so it is made again for each new theme. This is
  // the only place the icon is set.
  ViraroziColors::watch(button, [button](const ViraroziColors &) {
    button->setIcon(themedIcon(QStringLiteral("layers"), ColorToken::accent, button));
  });
  // An empty callback is allowed; the press then does nothing.
  connect(button, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] {
    if (onPressed) onPressed();
  });
  column->addWidget(button);
  column->addWidget(gadgetPickMutedLine(
      trEnBn(bn, QStringLiteral("Selling this in multiple colours or storage sizes? Add it as variants."),
             QStringLiteral("একাধিক রঙ বা স্টোরেজে বিক্রি করছেন? ভ্যারিয়েন্ট হিসেবে যোগ করুন।")),
      this));
}

}  // namespace tavro
