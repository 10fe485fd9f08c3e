// The pieces of the variant definition sheet: its painted tick, option cards and combination rows, and the
// texts and shapes they are drawn from. Used by the sheet alone.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_define_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_sheet_widgets_p.h"
#include "tavrolinde_mobile/src/util/taka_amount.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/plain_tool_tip.h"
#include "tavrolinde_shared/src/widgets/responsive.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <vector>

namespace tavro {

namespace gadget_define_view {

// Declared ahead because rowShape takes a view by reference, for which an incomplete type is
// enough; the members are defined further down, before ComboRow reads them.
struct ComboRowView;

// The label is set to plain text, so an option value typed as "<b>" shows as those characters
// instead of being read as markup. It wraps by default; ComboRow turns that off for its own lines.
QLabel *defineText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                   std::optional<int> weight = std::nullopt);
// A tinted box of one text, hidden until it has one.
QLabel *defineToneBox(const QString &key, ColorToken tone, ColorToken background, ColorToken border, QWidget *parent);
// No text hides the label and leaves its old text in place. A text equal to the shown one is not
// set again, so repeated renders cost no new layout. A present but empty string still shows the
// label.
void setShownText(QLabel *label, const std::optional<QString> &text);
// What decides a row's height: which of its parts show, and whether their texts need more than Latin
// letters (a Bengali line may stand taller). Rows of one shape are equally tall at one width.
quint32 rowShape(const ComboRowView &view);
// Taka has no return of its own in the switch: it breaks out to the final "BDT", which also covers
// a value outside the listed cases.
QString currencyCode();
// The amount with two decimals, as typed into a price field: 125000 paisa is "1250.00".
QString takaText(qint64 minor);

// The tick of a row, painted: a themed check box measures its indicator from the style sheet on every
// layout pass, which hundreds of rows feel.
class DefineTickBox final : public QAbstractButton {
 public:
  // Being checkable, the button flips its own state on a click before the clicked signal goes out.
  // The colours are read while painting, so a theme change needs nothing more than a repaint.
  explicit DefineTickBox(QWidget *parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    repaintOnThemeChange(this);
  }
  // The paint code uses fixed coordinates made for this 24 by 24 area, so a change here must go
  // with new numbers in paintEvent.
  QSize sizeHint() const override { return {24, 24}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent *) override {
    const ViraroziColors &colors = ViraroziColors::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The square runs from 3 to 21, leaving 3 pixels on each side of the 24. The 14 pixel tick
    // runs from 5 to 19, so both are centred on 12.
    const QRectF box(3, 3, 18, 18);
    const bool on = isChecked();
    painter.setPen(QPen(colors.get(on && isEnabled() ? ColorToken::accent : ColorToken::borderStrong), 1.5));
    painter.setBrush(on && isEnabled() ? colors.get(ColorToken::accent) : QColor(Qt::transparent));
    painter.drawRoundedRect(box, 4, 4);
    if (on) painter.drawPixmap(QRect(5, 5, 14, 14), themedPixmap(QStringLiteral("check-lg"), ColorToken::accentFg, 14, this));
    if (hasFocus()) {
      painter.setPen(QPen(colors.get(ColorToken::focusRing), 1));
      // The brush may still hold the accent fill from the box; without clearing it, the focus ring
      // would be filled too and cover the tick.
      painter.setBrush(Qt::NoBrush);
      // The half pixel inset keeps the 1 pixel line, which is centred on its path, inside the
      // widget instead of being cut at the edge.
      painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
  }
};

// One option: its name, the remove button and the chip entry of its values.
class OptionCard final : public TonePanel {
 public:
  // The index must be one of the options the sheet holds now, since the name is read from there.
  // Neither the sheet nor the index is kept, and the name field and remove button are left
  // unconnected: the creator wires them through the accessors. Value changes alone are reported
  // through the callback. The object names keep the index given here, so they do not follow when
  // options shift.
  OptionCard(GadgetDefineSheet *sheet, int index, bool bn, std::function<void()> onValuesChanged, QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::border, 10, parent) {
    setObjectName(QStringLiteral("gadget-define-option-") + QString::number(index));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    auto *nameBox = new QVBoxLayout;
    nameBox->setSpacing(2);
    nameBox->addWidget(defineText(trEnBn(bn, QStringLiteral("Option name"), QStringLiteral("অপশনের নাম")), kitTextTheme().labelSmall,
                                  ColorToken::fgMuted, this));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("gadget-define-option-name-") + QString::number(index));
    name_->setPlaceholderText(trEnBn(bn, QStringLiteral("e.g. Type"), QStringLiteral("যেমন Type")));
    name_->setProperty("dense", true);
    // Filled before anyone outside can connect to the field, so this first text is not reported as
    // an owner's edit.
    name_->setText(sheet->state().options().at(index).label);
    nameBox->addWidget(name_);
    top->addLayout(nameBox, 1);
    remove_ = new QToolButton(this);
    remove_->setObjectName(QStringLiteral("gadget-define-option-remove-") + QString::number(index));
    remove_->setAutoRaise(true);
    remove_->setIcon(themedIcon(QStringLiteral("trash"), ColorToken::fgMuted, this));
    remove_->setIconSize(QSize(18, 18));
    setPlainToolTip(remove_, trEnBn(bn, QStringLiteral("Remove option"), QStringLiteral("অপশন সরান")));
    top->addWidget(remove_, 0, Qt::AlignBottom);
    column->addLayout(top);
    values_ = new AxisChipInput(bn, QStringLiteral("gadget-define-option-values-") + QString::number(index), {},
                                std::move(onValuesChanged), this);
    column->addWidget(values_);
  }

  QLineEdit *name() const { return name_; }
  QToolButton *remove() const { return remove_; }
  AxisChipInput *values() const { return values_; }

 private:
  QLineEdit *name_;
  QToolButton *remove_;
  AxisChipInput *values_;
};

// What one combination row shows now.
struct ComboRowView {
  QString label;
  // Wins over the selection below: a created row shows an empty, disabled tick box whatever that
  // says.
  bool created = false;
  bool selected = true;
  bool current = false;
  // Turning this off hides the price and barcode fields but does not delete them.
  bool editable = true;
  // Counts only together with editable; on a locked row the list price stays hidden.
  bool showListPrice = false;
  QString priceText;
  QString listPriceText;
  QString barcodeText;
  std::optional<QString> status;
  // Read only while a status is present.
  ColorToken statusTone = ColorToken::fgMuted;
  std::optional<QString> error;
};

// The row calls these without testing them, so the ones its controls can reach must be set: the
// tick handler for a row with a tick box, the current-product handler for a convert row, and the
// text handlers once it is editable.
struct ComboRowActions {
  std::function<void(bool)> onTicked;
  std::function<void()> onMarkCurrent;
  std::function<void(const QString &)> onPrice;
  std::function<void(const QString &)> onListPrice;
  std::function<void(const QString &)> onBarcode;
};

// One combination. Kept to a few widgets, made only when needed (the fields once the row is editable, the
// status, error and badge once they have something to say): a sheet may hold hundreds of rows.
class ComboRow final : public TonePanel {
 public:
  // Kept by the row because the fields they caption may be made long after the constructor has
  // run.
  struct Labels {
    QString selling;
    QString list;
  };

  // Builds just the leading control and an empty title; the contents arrive with the first show().
  // Convert mode gives a radio-like button and the normal mode a tick box, and the pointer of the
  // other one stays null, which show() relies on.
  ComboRow(const QString &key, bool bn, bool convert, Labels labels, ComboRowActions actions, QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::borderSubtle, 10, parent), key_(key), bn_(bn), labels_(std::move(labels)),
        actions_(std::move(actions)) {
    setObjectName(QStringLiteral("gadget-define-row-") + key);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 12, 10);
    row->setSpacing(8);
    if (convert) {
      radio_ = new QToolButton(this);
      radio_->setObjectName(QStringLiteral("gadget-define-current-") + key);
      radio_->setAutoRaise(true);
      radio_->setIconSize(QSize(20, 20));
      radio_->setCursor(Qt::PointingHandCursor);
      setPlainToolTip(radio_, trEnBn(bn, QStringLiteral("This is the existing product"), QStringLiteral("এটিই বর্তমান পণ্য")));
      // The press does not change the icon itself. The new mark appears when the owner calls
      // show() again with the changed view.
      connect(radio_, &QToolButton::clicked, this, [this] { actions_.onMarkCurrent(); });
      row->addWidget(radio_, 0, Qt::AlignTop);
    } else {
      tick_ = new DefineTickBox(this);
      tick_->setObjectName(QStringLiteral("gadget-define-select-") + key);
      // Connected to clicked and not to toggled: show() sets the tick from code, which emits
      // toggled but not clicked, so a render is not reported back as an owner's choice.
      connect(tick_, &QAbstractButton::clicked, this, [this](bool on) { actions_.onTicked(on); });
      row->addWidget(tick_, 0, Qt::AlignTop);
    }
    column_ = new QVBoxLayout;
    column_->setSpacing(6);
    titleLine_ = new QHBoxLayout;
    titleLine_->setSpacing(8);
    // Row texts are short and kept to one line: wrapped labels would make every layout pass over hundreds
    // of rows lay their text out again.
    title_ = oneLine(QString(), kitTextTheme().titleSmall, ColorToken::fg, QFont::DemiBold);
    title_->setObjectName(QStringLiteral("gadget-define-row-title"));
    titleLine_->addWidget(title_, 1);
    column_->addLayout(titleLine_);
    row->addLayout(column_, 1);
  }

  // Brings the row to the given view and can be called again with any later one. Parts are made
  // the first time they are needed and afterwards only hidden or shown: a row that was editable
  // and then gets created keeps its three fields, hidden. This name hides the widget's own show()
  // without arguments, so use setVisible on a ComboRow.
  void show(const ComboRowView &view) {
    if (title_->text() != view.label) title_->setText(view.label);
    if (tick_) {
      tick_->setChecked(view.selected && !view.created);
      tick_->setEnabled(!view.created);
    }
    // The remembered value is empty at first, so the first call always sets an icon; later calls
    // build a new one only when the mark really changes.
    if (radio_ && (!radioShown_ || *radioShown_ != view.current)) {
      radioShown_ = view.current;
      radio_->setIcon(themedIcon(view.current ? QStringLiteral("check-circle-fill") : QStringLiteral("circle"),
                                 view.current ? ColorToken::accent : ColorToken::borderStrong, this));
    }
    if (view.current && !badge_) {
      badge_ = oneLine(trEnBn(bn_, QStringLiteral("THIS PRODUCT"), QStringLiteral("এই পণ্য")), kitTextTheme().labelSmall,
                       ColorToken::accentStrong, QFont::DemiBold);
      badge_->setObjectName(QStringLiteral("gadget-define-this-product-badge"));
      bindStyleSheet(badge_, [](const ViraroziColors &colors) {
        return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; padding: 2px 6px; }")
            .arg(cssColor(colors, ColorToken::accentStrong), cssColor(colors, ColorToken::accentSubtle));
      });
      titleLine_->addWidget(badge_, 0, Qt::AlignVCenter);
    }
    if (badge_) badge_->setVisible(view.current);
    if (view.status && !status_) {
      status_ = oneLine(QString(), kitTextTheme().bodySmall, view.statusTone);
      // Position 1 is right below the title line, and fields that already exist move down by one.
      column_->insertWidget(1, status_);
    }
    if (status_) {
      // An empty remembered tone differs from every tone, so the first status binds its colour
      // here as well. While there is no status the last tone is kept, and it is compared again
      // when one returns.
      if (view.status && statusTone_ != view.statusTone) bindLabelColor(status_, view.statusTone);
      if (view.status) statusTone_ = view.statusTone;
      setShownText(status_, view.status);
    }
    if (view.editable && !selling_) makeFields();
    if (selling_) {
      // Synced even while the fields are hidden, so they hold the current texts when the row
      // becomes editable again.
      selling_->syncText(view.priceText);
      list_->syncText(view.listPriceText);
      barcode_->syncText(view.barcodeText);
      selling_->setVisible(view.editable);
      list_->setVisible(view.editable && view.showListPrice);
      barcode_->setVisible(view.editable);
    }
    if (view.error && !error_) {
      error_ = oneLine(QString(), kitTextTheme().bodySmall, ColorToken::danger);
      error_->setObjectName(QStringLiteral("gadget-define-error-") + key_);
      // Added at the end, while the status and the fields are inserted by position near the top,
      // so the error stays the last line whichever part is made first.
      column_->addWidget(error_);
    }
    if (error_) setShownText(error_, view.error);
  }

 private:
  QLabel *oneLine(const QString &text, const TextStyle &style, ColorToken tone, std::optional<int> weight = std::nullopt) {
    QLabel *label = defineText(text, style, tone, this, weight);
    label->setWordWrap(false);
    return label;
  }

  // Runs once per row, from the first show() with an editable view. The handlers capture the row,
  // which is sound because the fields are its children and go away with it.
  void makeFields() {
    selling_ = new VariantTextField({QStringLiteral("gadget-define-selling-") + key_, labels_.selling, QString(), true,
                                     [this](const QString &text) { actions_.onPrice(text); }},
                                    this);
    list_ = new VariantTextField({QStringLiteral("gadget-define-listprice-") + key_, labels_.list, QString(), true,
                                  [this](const QString &text) { actions_.onListPrice(text); }},
                                 this);
    auto *prices = new QHBoxLayout;
    prices->setSpacing(8);
    prices->addWidget(selling_, 1);
    prices->addWidget(list_, 1);
    // The title is at 0. With a status at 1 the prices go to 2 and the barcode to 3; without one
    // they go to 1 and 2. An error line already there is pushed below them.
    const int at = status_ ? 2 : 1;
    column_->insertLayout(at, prices);
    barcode_ = new VariantTextField({QStringLiteral("gadget-define-barcode-") + key_,
                                     trEnBn(bn_, QStringLiteral("Barcode (optional)"), QStringLiteral("বারকোড (ঐচ্ছিক)")), QString(),
                                     false, [this](const QString &text) { actions_.onBarcode(text); }},
                                    this);
    column_->insertWidget(at + 1, barcode_);
  }

  QString key_;
  bool bn_;
  Labels labels_;
  ComboRowActions actions_;
  DefineTickBox *tick_ = nullptr;
  QToolButton *radio_ = nullptr;
  // Empty until the first show(), which is what forces the first icon.
  std::optional<bool> radioShown_;
  QVBoxLayout *column_;
  QHBoxLayout *titleLine_;
  QLabel *title_;
  QLabel *badge_ = nullptr;
  QLabel *status_ = nullptr;
  std::optional<ColorToken> statusTone_;
  VariantTextField *selling_ = nullptr;
  VariantTextField *list_ = nullptr;
  VariantTextField *barcode_ = nullptr;
  QLabel *error_ = nullptr;
};

}  // namespace gadget_define_view

}  // namespace tavro
