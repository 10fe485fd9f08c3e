// The label panel both tabs read: the templates loaded and the one in force, the layout an override makes,
// the preview and the print button, the errors; and the label rules they use. It calls nothing of the
// tabs, so the print tab and the templates tab each depend on it and not on each other.
#include "tavrolinde_mobile/src/screens/labels/labels_screen.h"
#include "tavrolinde_mobile/src/screens/labels/labels_screen_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/hardware/printer/label_doc.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/labels/label_designer_p.h"
#include "tavrolinde_mobile/src/screens/labels/label_preview_p.h"
#include "tavrolinde_mobile/src/screens/labels/label_template_editor_screen.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/help_action.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QFrame>
#include <QStyle>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <exception>

namespace tavro {

// Motors leaves the switch for the final return, which also gives the function a result after the
// switch for a value outside the listed cases.
QStringList labelPreferredCatalogSources(BusinessVertical vertical) {
  switch (vertical) {
    case BusinessVertical::virarozi: return {QStringLiteral("drug")};
    case BusinessVertical::supermarket: return {QStringLiteral("supershop")};
    case BusinessVertical::gadget: return {QStringLiteral("gadget"), QStringLiteral("mobile"), QStringLiteral("laptop")};
    case BusinessVertical::motors: break;
  }
  return {QStringLiteral("motors")};
}

// Source order outranks the default flag. For a gadget shop with a plain "gadget" template and a
// default "mobile" one, the "gadget" pass finds its template first and returns it, so the "mobile"
// default is never reached. An empty list gives no id.
std::optional<QString> pickDefaultLabelTemplateId(const QList<LabelTemplate> &templates, BusinessVertical vertical) {
  if (templates.isEmpty()) return std::nullopt;
  // Returns the first match flagged as default, or else the first match in list order. One pass
  // does both, since the earliest match is remembered while the search for a default goes on.
  const auto firstOf = [&templates](const std::function<bool(const LabelTemplate &)> &match) -> std::optional<QString> {
    std::optional<QString> first;
    for (const LabelTemplate &label : templates) {
      if (!match(label)) continue;
      if (label.isDefault) return label.id;
      if (!first) first = label.id;
    }
    return first;
  };
  for (const QString &source : labelPreferredCatalogSources(vertical)) {
    if (auto id = firstOf([&source](const LabelTemplate &label) { return label.catalogSource == source; })) return id;
  }
  // Reached only when no preferred source has a template. Templates without a source come before
  // those tied to another vertical's source.
  if (auto id = firstOf([](const LabelTemplate &label) { return !label.catalogSource.has_value(); })) return id;
  // Accepts every template, so a list that isn't empty always yields an id.
  return firstOf([](const LabelTemplate &) { return true; });
}

// Works on whole minor units, so no floating point rounding enters a price. The digits are neither
// grouped nor turned into Bengali ones; the language changes only the symbol and the space after
// it.
QString labelTaka(qint64 minor, bool bn) {
  const qint64 whole = minor / 100;
  // The remainder of a negative amount is negative in C++, so its sign is dropped here and carried
  // by the whole part: -12345 gives -123 and 45, printed as -123.45.
  const qint64 cents = std::llabs(minor % 100);
  QString number = QString::number(whole);
  // Integer division turns -50 into 0 and loses the sign, so it is put back by hand and the result
  // reads -0.50.
  if (minor < 0 && whole == 0) number = QStringLiteral("-0");
  // Cents are padded to two digits: 680005 becomes 6800.05, not 6800.5. Whole amounts get no
  // decimals at all.
  if (cents != 0) number += QLatin1Char('.') + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
  if (bn) return sessionCurrencySymbol(true) + number;
  return sessionCurrencySymbol(false) + QLatin1Char(' ') + number;
}

QString labelRowDisplayName(const LabelProductRow &row, bool bn) {
  if (bn && row.nameBn && !row.nameBn->isEmpty()) return *row.nameBn;
  return row.name;
}

// The codes come from the caller, because the preview passes placeholders for them. Store, batch,
// expiry and the other fields not set here keep their defaults.
LabelData labelRowData(const LabelProductRow &row, const QString &barcode, const QString &labelCode, const QString &text, bool bn) {
  LabelData data;
  data.barcode = barcode;
  data.labelCode = labelCode;
  // Text made only of spaces counts as blank, so the label falls back to the product's name
  // instead of printing an empty line.
  const QString typed = trimText(text);
  data.name = typed.isEmpty() ? labelRowDisplayName(row, bn) : typed;
  data.nameBn = row.nameBn;
  // A serialized product takes its lowest unit price when the row has one; without it, and for any
  // other inventory mode, the row's own price is used.
  const qint64 price = row.inventoryMode == QStringLiteral("serialized") && row.unitPriceMinMinor ? *row.unitPriceMinMinor : row.pricePaisa;
  // A price of zero or less is left unset, so the label carries no zero amount. The MRP below
  // follows the same rule.
  if (price > 0) data.price = labelTaka(price, bn);
  if (row.mrpPaisa > 0) data.mrp = labelTaka(row.mrpPaisa, bn);
  data.sku = row.sku;
  data.variant = row.variantLabel;
  data.generic = row.genericName;
  data.strength = row.strength;
  return data;
}

// Every vertical shares the codes, price, SKU and store name; the switch adds the name and the
// fields its own labels can show. The price goes through labelTaka, so 680000 is drawn as 6800
// with the symbol of the chosen language.
LabelData labelPreviewSample(BusinessVertical vertical, bool bn) {
  LabelData data;
  data.barcode = QStringLiteral("P000042");
  data.labelCode = QStringLiteral("pos1|p|PREVIEW");
  data.price = labelTaka(680000, bn);
  data.sku = QStringLiteral("SKU-DEMO");
  const auto tr = [bn](const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); };
  data.store = tr("My Shop", "আমার দোকান");
  switch (vertical) {
    case BusinessVertical::virarozi:
      data.name = tr("Sample product", "নমুনা পণ্য");
      data.mrp = QStringLiteral("6,800");
      data.batch = QStringLiteral("B-2027");
      data.expiry = QStringLiteral("06/2027");
      data.generic = QStringLiteral("Paracetamol");
      data.strength = QStringLiteral("500mg");
      break;
    case BusinessVertical::supermarket:
      data.name = tr("Sample product", "নমুনা পণ্য");
      data.plu = QStringLiteral("PLU 20");
      break;
    case BusinessVertical::gadget:
      data.name = tr("Sample device", "নমুনা ডিভাইস");
      data.variant = tr("128GB / Black", "১২৮GB / কালো");
      data.imei = QStringLiteral("3520 9900 1761");
      data.condition = tr("Grade A", "গ্রেড A");
      data.warranty = tr("1 yr", "১ বছর");
      break;
    case BusinessVertical::motors:
      data.name = tr("Sample part", "নমুনা যন্ত্রাংশ");
      break;
  }
  return data;
}

// The caption beside the MRP field. "MRP" itself is the same in both languages; only the "Price"
// wording is translated.
QString LabelsScreen::mrpCaption() const {
  return container_.read(isNonViraroziProvider) ? trEnBn(bn_, QStringLiteral("Price"), QStringLiteral("মূল্য")) : QStringLiteral("MRP");
}

QSet<QString> LabelsScreen::allowedFields() const { return allowedFieldsForVertical(businessVerticalWireName(vertical_)); }

// Looks the id up on each call instead of caching the template, so a reloaded list is reflected at
// once. The result is a copy and stays valid when templates_ is replaced.
std::optional<LabelTemplate> LabelsScreen::selectedTemplate() const {
  if (!selectedId_) return std::nullopt;
  for (const LabelTemplate &label : templates_) {
    if (label.id == *selectedId_) return label;
  }
  return std::nullopt;
}

std::optional<LabelTemplate> LabelsScreen::effectiveTemplate() const {
  std::optional<LabelTemplate> label = selectedTemplate();
  if (label && override_) label->fields.layout = *override_;
  return label;
}

// Only the first ticked product is previewed. The label code is a fixed placeholder, and the SKU
// stands where the barcode goes, with P000000 when it is missing or empty, so the preview always
// has text to encode.
LabelData LabelsScreen::previewData() const {
  if (selection_.isEmpty()) return labelPreviewSample(vertical_, bn_);
  const LabelSelection &first = selection_.first();
  const QString sku = first.row.sku && !first.row.sku->isEmpty() ? *first.row.sku : QStringLiteral("P000000");
  return labelRowData(first.row, sku, QStringLiteral("pos1|p|PREVIEW"), first.name, bn_);
}

// Templates, picked id and error are set together, so the list never shows beside an error from
// the same load. The pick is made afresh each time: a reload after an edit moves the selection
// back to the vertical's default.
QCoro::Task<void> LabelsScreen::loadTemplates() {
  const QPointer<LabelsScreen> self(this);
  const auto answer = co_await fetchLabelTemplates(container_);
  // The screen may have been closed during the wait, so no member may be touched before this
  // check.
  if (!self) co_return;
  if (answer.isErr()) {
    // A failed read is an error with Retry, never "this shop has no templates".
    loadError_ = answer.error();
    templates_.clear();
    selectedId_.reset();
  } else {
    loadError_.reset();
    templates_ = answer.value();
    selectedId_ = pickDefaultLabelTemplateId(templates_, vertical_);
  }
  // Must be cleared before showBody(), which puts the loading view ahead of both other states.
  loading_ = false;
  showBody();
  renderTemplates();
}

// Loading wins over an error, and an error over the content. The error is worded here from the
// stored value, in the language of the moment.
void LabelsScreen::showBody() {
  if (loading_) {
    body_->setCurrentWidget(loadingView_);
  } else if (loadError_) {
    errorMessage_->setText(humanErrorText(ErrorValue(*loadError_), bn_));
    body_->setCurrentWidget(errorView_);
  } else {
    // The content page is found by position, so it has to stay the third page added to body_.
    body_->setCurrentIndex(2);
  }
}

// Refreshes everything that depends on the list: the picker, the cards, the panel and the print
// button. Callers that change templates_ or selectedId_ need only this one call.
void LabelsScreen::renderTemplates() {
  // Clearing and refilling the box would emit index changes that look like a choice by the user,
  // so its signals stay off until the right row is set again.
  templateBox_->blockSignals(true);
  templateBox_->clear();
  // Stays -1 when the picked id isn't in the list, which leaves the box with no current item.
  int current = -1;
  for (int index = 0; index < templates_.size(); ++index) {
    const LabelTemplate &label = templates_[index];
    templateBox_->addItem(label.name + QStringLiteral(" · ") + toBengaliDigits(QString::number(label.widthMm), bn_) +
                          QStringLiteral("×") + toBengaliDigits(QString::number(label.heightMm), bn_) + QStringLiteral("mm"));
    if (selectedId_ && label.id == *selectedId_) current = index;
  }
  templateBox_->setCurrentIndex(current);
  templateBox_->blockSignals(false);
  const bool any = !templates_.isEmpty();
  templateBox_->setVisible(any);
  if (auto *caption = findChild<QLabel *>(QStringLiteral("lblprint_template_caption"))) caption->setVisible(any);
  renderTemplateCards();
  renderPanel();
  renderPrintButton();
}

// Redraws the whole panel from the members and can be called after any change to them. Without a
// picked template it hides the panel and leaves the rest as it was.
void LabelsScreen::renderPanel() {
  const std::optional<LabelTemplate> label = selectedTemplate();
  panel_->setVisible(label.has_value());
  if (!label) return;
  if (adjusting_) {
    panelTitle_->setText(trEnBn(bn_, QStringLiteral("Adjust layout"), QStringLiteral("লেআউট সাজান")));
  } else {
    QString title = trEnBn(bn_, QStringLiteral("Preview"), QStringLiteral("প্রিভিউ"));
    if (override_) title += QLatin1Char(' ') + trEnBn(bn_, QStringLiteral("· customized"), QStringLiteral("· কাস্টমাইজড"));
    panelTitle_->setText(title);
  }
  panelSize_->setText(toBengaliDigits(QString::number(label->widthMm) + QStringLiteral(" × ") + QString::number(label->heightMm), bn_) +
                      QStringLiteral(" mm"));
  previewMode_->setVisible(!adjusting_);
  adjustMode_->setVisible(adjusting_);
  // The template is known to exist here, since the early return above covers the empty case and
  // effectiveTemplate() starts from the same lookup.
  preview_->setLabel(*effectiveTemplate());
  preview_->setData(previewData());
  // Label, data and scale are set before the scroll area is measured below, because its height is
  // taken from the preview's. At the starting zoom of 1.5 the scale is 5.67.
  preview_->setScale(zoom_ * 3.78);
  if (auto *scroll = findChild<QScrollArea *>(QStringLiteral("lblprint_preview_scroll"))) {
    // As high as the label, with room for the sideways scroll bar a wide label brings.
    scroll->setFixedHeight(preview_->height() + 8 + (preview_->width() > scroll->width() ? scroll->horizontalScrollBar()->sizeHint().height() : 0));
  }
  // Rounded rather than cut off: a zoom of 1.15 times 100 comes out just under 115 in floating
  // point and would otherwise read 114%.
  zoomValue_->setText(localizedInt(std::lround(zoom_ * 100), bn_) + QLatin1Char('%'));
  zoomSlider_->setToolTip(zoomValue_->text());
  adjust_->setText(override_ ? trEnBn(bn_, QStringLiteral("Edit layout"), QStringLiteral("লেআউট এডিট"))
                             : trEnBn(bn_, QStringLiteral("Adjust layout"), QStringLiteral("লেআউট সাজান")));
  reset_->setVisible(override_.has_value());
  saveAsTemplate_->setEnabled(!saving_);
  saveAsTemplate_->setText(saving_ ? trEnBn(bn_, QStringLiteral("Saving…"), QStringLiteral("সংরক্ষণ হচ্ছে…"))
                                   : trEnBn(bn_, QStringLiteral("Save as template"), QStringLiteral("টেমপ্লেট হিসেবে সেভ")));
  // While saving a small spinner stands where the icon was.
  saveAsTemplate_->setIcon(saving_ ? QIcon() : themedIcon(QStringLiteral("check2"), ColorToken::accent, saveAsTemplate_));
  if (auto *spinner = saveAsTemplate_->findChild<QWidget *>(QStringLiteral("lblprint_save_template_spinner"))) spinner->setVisible(saving_);
  if (adjusting_) {
    const QList<LabelElement> elements = override_.value_or(QList<LabelElement>());
    if (!designer_) {
      // The designer's callbacks check a QPointer, so a late call after the screen has gone does
      // nothing.
      const QPointer<LabelsScreen> self(this);
      designer_ = new LabelDesigner(
          label->widthMm, label->heightMm, elements,
          [self](const QList<LabelElement> &next) {
            if (self) self->setOverride(next);
          },
          bn_, allowedFields(), [self] {
            if (self) self->autoArrangeOverride();
          },
          adjustMode_);
      designer_->setObjectName(QStringLiteral("lblprint_designer"));
      designerHost_->addWidget(designer_);
    } else {
      designer_->setLabelSize(label->widthMm, label->heightMm);
      // An edit in the designer comes back here through setOverride(). Comparing first avoids
      // handing the designer the very list it already holds; only a change from elsewhere, such as
      // an automatic arrangement, replaces its elements.
      if (designer_->elements() != elements) designer_->setElements(elements);
    }
  }
}

void LabelsScreen::setOverride(std::optional<QList<LabelElement>> layout) {
  override_ = std::move(layout);
  renderPanel();
}

// The button counts labels and the heading counts products: two products with 3 and 2 copies give
// "Print 5 label(s)" under "Selected (2)".
void LabelsScreen::renderPrintButton() {
  int total = 0;
  for (const LabelSelection &entry : selection_) total += entry.copies;
  // Disabled while a print is being prepared, so a second press can't start another, and when
  // nothing is ticked.
  printButton_->setEnabled(!printing_ && !selection_.isEmpty());
  if (printing_) {
    printButton_->setText(trEnBn(bn_, QStringLiteral("Preparing…"), QStringLiteral("প্রস্তুত হচ্ছে…")));
  } else {
    printButton_->setText(bn_ ? localizedInt(total, true) + QStringLiteral("টি লেবেল প্রিন্ট")
                              : QStringLiteral("Print ") + QString::number(total) + QStringLiteral(" label(s)"));
  }
  selectedSection_->setVisible(!selection_.isEmpty());
  selectedHeading_->setText(trEnBn(bn_, QStringLiteral("Selected ("), QStringLiteral("নির্বাচিত (")) + localizedInt(selection_.size(), bn_) +
                            QLatin1Char(')'));
}

void LabelsScreen::setError(const QString &text) {
  error_ = text;
  errorLabel_->setText(text);
  errorLabel_->setVisible(!text.isEmpty());
}

}  // namespace tavro
