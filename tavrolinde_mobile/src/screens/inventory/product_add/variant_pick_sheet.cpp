/*
 * Builds the body of a variant sheet and keeps it in step with one VariantPickRows, which the
 * sheet owns and its row views edit by reference. The controls that change the pick follow one
 * loop: the handler changes rows_, then refresh() reads the state back into the counts, buttons,
 * warning, row views and footer. The handlers listen to signals that setChecked() and setText() do
 * not raise, so writing state back does not restart the loop. A submit goes from the footer
 * through canSubmit() to choices() and on to the caller's onSubmit.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_pick_sheet_p.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_result_parts_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_sheet_widgets_p.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace tavro {

namespace variant_pick_detail {

QLabel *pickSheetLabel(const QString &text, int size, int weight, ColorToken tone, QWidget *parent) {
  QLabel *label = plainTextLabel(text, TextStyle{qreal(size), weight, QColor(), 1.4, appFontFamilies()}, tone, parent);
  label->setWordWrap(true);
  return label;
}

// The variant's colour as a small bordered circle.
class VariantSwatchDot final : public QWidget {
 public:
  VariantSwatchDot(QColor color, QWidget *parent) : QWidget(parent), color_(color) { setFixedSize(14, 14); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ViraroziColors::of(this).get(ColorToken::border), 1));
    painter.setBrush(color_);
    // The half-pixel inset puts the 1 px pen on pixel centres, so the circle's border stays inside
    // the 14 by 14 widget instead of being cut at its edge.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }

 private:
  QColor color_;
};

// The tappable head of a row: a tap anywhere on it flips the row.
class VariantPickToggleLine final : public QAbstractButton {
 public:
  explicit VariantPickToggleLine(QWidget *parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(44);
  }
  // The size comes from the layout set on this button, so that layout has to be installed before
  // any size is asked for. 44 is the least height: a layout wanting 30 gives 44, one wanting 60
  // gives 60.
  QSize sizeHint() const override { return layout()->sizeHint().expandedTo(QSize(0, 44)); }
  QSize minimumSizeHint() const override { return layout()->minimumSize().expandedTo(QSize(0, 44)); }
  bool hasHeightForWidth() const override { return layout()->hasHeightForWidth(); }
  int heightForWidth(int width) const override { return std::max(44, layout()->totalHeightForWidth(width)); }

 protected:
  // QAbstractButton leaves paintEvent pure virtual; the empty body lets the row's own box and the
  // child widgets show.
  void paintEvent(QPaintEvent *) override {}
};

// One variant's row: the toggle line, the fields shown only while it is ticked, and its error. It
// keeps no pick state of its own; edits go into the shared rows_ through edit(), and what it
// displays comes back through sync().
class VariantPickRowView final : public QFrame {
 public:
  VariantPickRowView(const VariantPickSheetSetup &setup, const VariantPickRowSetup &rowSetup, VariantPickRows &rows,
                     std::function<void()> changed, QWidget *parent)
      : QFrame(parent), id_(rowSetup.id), rows_(rows), changed_(std::move(changed)) {
    const QString &prefix = setup.keyPrefix;
    setObjectName(prefix + QStringLiteral("-row-") + id_);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 4, 12, 10);
    column->setSpacing(8);

    auto *line = new VariantPickToggleLine(this);
    line->setObjectName(prefix + QStringLiteral("-toggle-") + id_);
    auto *lineRow = new QHBoxLayout(line);
    lineRow->setContentsMargins(0, 4, 0, 4);
    lineRow->setSpacing(10);
    check_ = new QCheckBox(line);
    check_->setObjectName(prefix + QStringLiteral("-check-") + id_);
    // clicked, unlike toggled, is not raised by setChecked(), so sync() can set the box without
    // entering this handler.
    connect(check_, &QCheckBox::clicked, this, [this](bool on) { setChecked(on); });
    lineRow->addWidget(check_, 0, Qt::AlignVCenter);
    if (rowSetup.swatch) {
      auto *dot = new VariantSwatchDot(*rowSetup.swatch, line);
      dot->setObjectName(prefix + QStringLiteral("-swatch-") + id_);
      dot->setAttribute(Qt::WA_TransparentForMouseEvents);
      lineRow->addWidget(dot, 0, Qt::AlignVCenter);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    for (QLabel *label : {pickSheetLabel(rowSetup.label, 14, 600, ColorToken::fg, line),
                          pickSheetLabel(rowSetup.detail, 12, 400, ColorToken::fgMuted, line)}) {
      // The labels let the press fall through to the line, so a tap on the text flips the row; the
      // check box takes its own taps and sends them to the same setChecked().
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      texts->addWidget(label);
    }
    lineRow->addLayout(texts, 1);
    // The line is not checkable itself, so the new value is the opposite of the stored one; the
    // refresh that follows moves the check box.
    connect(line, &QAbstractButton::clicked, this, [this] { setChecked(!rows_.row(id_).checked); });
    column->addWidget(line);

    fields_ = new QWidget(this);
    auto *fieldsColumn = new QVBoxLayout(fields_);
    fieldsColumn->setContentsMargins(0, 0, 0, 0);
    fieldsColumn->setSpacing(8);
    auto *prices = new QHBoxLayout;
    prices->setSpacing(8);
    // This reference serves only the construction below. The handlers look the row up by id again
    // through edit(), since a reference into a QHash does not survive the hash growing.
    const VariantPickRow &row = rows_.row(id_);
    selling_ = new VariantTextField({prefix + QStringLiteral("-selling-") + id_, setup.sellingLabel, row.priceText, true,
                                     [this](const QString &text) { edit([&](VariantPickRow &r) { r.priceText = text; }); }},
                                    fields_);
    prices->addWidget(selling_, 1);
    list_ = new VariantTextField({prefix + QLatin1Char('-') + setup.listWord + QLatin1Char('-') + id_, setup.listLabel,
                                  row.listPriceText, true,
                                  [this](const QString &text) { edit([&](VariantPickRow &r) { r.listPriceText = text; }); }},
                                 fields_);
    prices->addWidget(list_, 1);
    fieldsColumn->addLayout(prices);
    barcode_ = new VariantTextField({prefix + QStringLiteral("-barcode-") + id_,
                                     trEnBn(setup.bengali, QStringLiteral("Barcode (optional)"), QStringLiteral("বারকোড (ঐচ্ছিক)")),
                                     row.barcodeText, false,
                                     [this](const QString &text) { edit([&](VariantPickRow &r) { r.barcodeText = text; }); }},
                                    fields_);
    fieldsColumn->addWidget(barcode_);
    listed_ = new QCheckBox(trEnBn(setup.bengali, QStringLiteral("Show on website"), QStringLiteral("ওয়েবসাইটে দেখান")), fields_);
    listed_->setObjectName(prefix + QStringLiteral("-listed-") + id_);
    connect(listed_, &QCheckBox::clicked, this, [this](bool on) { edit([&](VariantPickRow &r) { r.listed = on; }); });
    fieldsColumn->addWidget(listed_);
    column->addWidget(fields_);

    error_ = pickSheetLabel(QString(), 12, 500, ColorToken::dangerStrong, this);
    error_->setObjectName(prefix + QStringLiteral("-error-") + id_);
    column->addWidget(error_);
    repaintOnThemeChange(this);
  }

  // Brings the widgets in line with the row's state; typed text is replaced only where it differs.
  void sync(bool showListPrice, bool bengali) {
    const VariantPickRow &row = rows_.row(id_);
    check_->setChecked(row.checked);
    // Unticking hides the fields without clearing them, so the typed texts are back when the row
    // is ticked again.
    fields_->setVisible(row.checked);
    // rowError() and choices() follow the same switch: list price text left in a hidden field is
    // neither checked nor sent.
    list_->setVisible(showListPrice);
    selling_->syncText(row.priceText);
    list_->syncText(row.listPriceText);
    barcode_->syncText(row.barcodeText);
    listed_->setChecked(row.listed);
    const std::optional<QString> error = rows_.rowError(id_, bengali);
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    const ViraroziColors &colors = ViraroziColors::of(this);
    painter.fillPath(box, colors.get(ColorToken::surface));
    painter.setPen(QPen(colors.get(ColorToken::border), 1));
    painter.drawPath(box);
  }

 private:
  void setChecked(bool on) {
    edit([&](VariantPickRow &r) { r.checked = on; });
  }
  template <class F>
  void edit(F change) {
    // The state must change before changed_ runs, because that call is the sheet's refresh(),
    // which counts and checks the rows and syncs this view as well.
    change(rows_.row(id_));
    if (changed_) changed_();
  }

  QString id_;
  // The sheet's own member, not a copy: an edit made here is what checkedCount() and choices()
  // see.
  VariantPickRows &rows_;
  std::function<void()> changed_;
  QCheckBox *check_;
  QWidget *fields_;
  VariantTextField *selling_;
  VariantTextField *list_;
  VariantTextField *barcode_;
  QCheckBox *listed_;
  QLabel *error_;
};

}  // namespace variant_pick_detail

using variant_pick_detail::pickSheetLabel;

// Takes the rows by value and moves them into rows_ before any row view is made, as the views keep
// a reference to that member. onClose is handed to both the header's close button and the footer,
// where it acts as the cancel.
VariantPickSheet::VariantPickSheet(VariantPickSheetSetup setup, VariantPickRows rows, std::function<void()> onClose,
                                   std::function<void(QList<VariantPickChoice>)> onSubmit, QWidget *parent)
    : QWidget(parent), setup_(std::move(setup)), rows_(std::move(rows)), onSubmit_(std::move(onSubmit)) {
  const bool bn = setup_.bengali;
  const QString &prefix = setup_.keyPrefix;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(new VariantSheetHeader(setup_.closeKey, setup_.title, setup_.subtitle, onClose, this));
  auto *topRule = new QFrame(this);
  topRule->setFrameShape(QFrame::HLine);
  outer->addWidget(topRule);

  list_ = new QScrollArea(this);
  list_->setObjectName(prefix + QStringLiteral("-list"));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setWidgetResizable(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->viewport()->setAutoFillBackground(false);
  auto *content = new QWidget;
  content->setObjectName(prefix + QStringLiteral("-content"));
  // The rule is bound to this widget's object name; a bare QWidget selector would reach the
  // descendants and clear their backgrounds too.
  content->setStyleSheet(QStringLiteral("QWidget#%1 { background: transparent; }").arg(content->objectName()));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(16, 12, 16, 16);
  column->setSpacing(12);
  column->addWidget(pickSheetLabel(setup_.intro, 13, 400, ColorToken::fgMuted, content));

  // Without bulk controls these five pointers stay null, and refresh() tests bulkCount_ alone to
  // tell, so they have to be made together.
  if (setup_.bulkControls) {
    auto *bulk = new QWidget(content);
    auto *bulkColumn = new QVBoxLayout(bulk);
    bulkColumn->setContentsMargins(0, 0, 0, 0);
    bulkColumn->setSpacing(8);
    auto *countRow = new QHBoxLayout;
    bulkCount_ = pickSheetLabel(QString(), 12, 500, ColorToken::fgMuted, bulk);
    bulkCount_->setObjectName(prefix + QStringLiteral("-selected-count"));
    countRow->addWidget(bulkCount_, 1);
    // Called only while the constructor runs, which is what allows the capture by reference; the
    // handlers passed in capture this alone.
    const auto textButton = [&](const QString &label, const QString &key, std::function<void()> onTap) {
      auto *button = new QPushButton(label, bulk);
      button->setObjectName(key);
      button->setProperty("variant", QStringLiteral("text"));
      button->setFlat(true);
      connect(button, &QPushButton::clicked, this, std::move(onTap));
      countRow->addWidget(button);
      return button;
    };
    selectAll_ = textButton(trEnBn(bn, QStringLiteral("Select all"), QStringLiteral("সব নির্বাচন")),
                            prefix + QStringLiteral("-select-all"), [this] {
                              rows_.setAllChecked(true);
                              refresh();
                            });
    selectNone_ = textButton(trEnBn(bn, QStringLiteral("Select none"), QStringLiteral("কিছুই না")),
                             prefix + QStringLiteral("-select-none"), [this] {
                               rows_.setAllChecked(false);
                               refresh();
                             });
    bulkColumn->addLayout(countRow);
    auto *priceRow = new QHBoxLayout;
    priceRow->setSpacing(8);
    // Typing here changes no row: refresh() only re-evaluates the Apply button. The price reaches
    // the rows when Apply is pressed.
    bulkPrice_ = new VariantTextField({prefix + QStringLiteral("-bulk-price"), setup_.bulkLabel, QString(), true,
                                       [this](const QString &) { refresh(); }},
                                      bulk);
    priceRow->addWidget(bulkPrice_, 1);
    applyPrice_ = new QPushButton(trEnBn(bn, QStringLiteral("Apply"), QStringLiteral("প্রয়োগ করুন")), bulk);
    applyPrice_->setObjectName(prefix + QStringLiteral("-apply-price"));
    applyPrice_->setProperty("variant", QStringLiteral("outlined"));
    connect(applyPrice_, &QPushButton::clicked, this, [this] {
      // Copies the text into the ticked rows, and refresh() then shows it in their fields. The
      // text is not parsed here; a bad price shows up as each ticked row's own error.
      rows_.applyBulkPrice(bulkPrice_->text());
      refresh();
    });
    priceRow->addWidget(applyPrice_, 0, Qt::AlignBottom);
    bulkColumn->addLayout(priceRow);
    column->addWidget(bulk);
  }

  showListPrice_ = new QCheckBox(trEnBn(bn, QStringLiteral("Add a discount (list) price"),
                                        QStringLiteral("ডিসকাউন্ট (তালিকা) মূল্য যোগ করুন")),
                                 content);
  showListPrice_->setObjectName(prefix + QStringLiteral("-show-list-price"));
  connect(showListPrice_, &QCheckBox::clicked, this, [this](bool on) {
    rows_.showListPrice = on;
    refresh();
  });
  column->addWidget(showListPrice_);

  // The caller's wording decides which box is made. warningText_ is set only in this branch, and
  // refresh() relies on that to know the type behind warning_.
  if (setup_.warningText) {
    auto *box = new catalog_search_views_detail::CatalogTintedBox(ColorToken::infoSubtle, ColorToken::info, content);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(catalog_search_views_detail::searchIconLabel(QStringLiteral("info-circle"), ColorToken::infoStrong, 20, box),
                   0, Qt::AlignTop);
    warningText_ = pickSheetLabel(QString(), 13, 500, ColorToken::infoStrong, box);
    warningText_->setObjectName(prefix + QStringLiteral("-high-variant-warning"));
    row->addWidget(warningText_, 1);
    warning_ = box;
  } else {
    warning_ = new VariantHighVariantWarning(bn, 0, content);
  }
  column->addWidget(warning_);

  const auto changed = [this] { refresh(); };
  for (const VariantPickRowSetup &row : setup_.rows) {
    auto *view = new variant_pick_detail::VariantPickRowView(setup_, row, rows_, changed, content);
    rowViews_.insert(row.id, view);
    column->addWidget(view);
  }
  column->addStretch(1);
  list_->setWidget(content);
  outer->addWidget(list_, 1);

  auto *bottomRule = new QFrame(this);
  bottomRule->setFrameShape(QFrame::HLine);
  outer->addWidget(bottomRule);
  footer_ = new VariantSheetFooter(bn, onClose, this);
  outer->addWidget(footer_);
  // Has to come last, because refresh() writes to footer_, the warning and the list price switch
  // without testing them. This first pass also fills the labels created empty above.
  refresh();
}

VariantPickSheet::~VariantPickSheet() = default;

// Swaps the scroll area's modest hint for the full height of its content. With a base of 500, a
// list hint of 200 and content wanting 1200, the sheet asks for 500 - 200 + 1200 = 1500.
QSize VariantPickSheet::sizeHint() const {
  const QSize base = QWidget::sizeHint();
  const int listWants = list_->widget() ? list_->widget()->sizeHint().height() : 0;
  return {base.width(), base.height() - list_->sizeHint().height() + listWants};
}

void VariantPickSheet::refresh() {
  const bool bn = setup_.bengali;
  const int checked = rows_.checkedCount();
  const int total = int(rows_.ids().size());
  const auto count = [bn](int n) { return toBengaliDigits(QString::number(n), bn); };
  if (bulkCount_) {
    bulkCount_->setText(bn ? count(total) + QStringLiteral("টির মধ্যে ") + count(checked) + QStringLiteral(" টি নির্বাচিত")
                           : QString::number(checked) + QStringLiteral(" of ") + QString::number(total) +
                                 QStringLiteral(" selected"));
    selectAll_->setEnabled(checked < total);
    selectNone_->setEnabled(checked > 0);
    applyPrice_->setEnabled(!trimText(bulkPrice_->text()).isEmpty() && checked > 0);
  }
  showListPrice_->setChecked(rows_.showListPrice);
  // 11 ticked rows hide the warning, 12 show it.
  warning_->setVisible(checked >= 12);
  if (warningText_) {
    warningText_->setText(setup_.warningText(checked));
  } else {
    // The cast holds because the constructor makes a VariantHighVariantWarning whenever it leaves
    // warningText_ null.
    static_cast<VariantHighVariantWarning *>(warning_)->setCount(checked);
  }
  for (auto it = rowViews_.begin(); it != rowViews_.end(); ++it) it.value()->sync(rows_.showListPrice, bn);

  VariantSheetFooterProps props;
  props.canSubmit = rows_.canSubmit(bn);
  // Checked again at the tap, and the rows are read then, so the answer is the state at that
  // moment and not at the last refresh().
  props.onSubmit = [this] {
    if (!rows_.canSubmit(setup_.bengali) || !onSubmit_) return;
    onSubmit_(rows_.choices());
  };
  props.summary = count(checked) + trEnBn(bn, QStringLiteral(" selected"), QStringLiteral(" টি নির্বাচিত"));
  props.submitKey = setup_.submitKey;
  props.submitLabel = setup_.submitLabel ? setup_.submitLabel(checked) : QString();
  footer_->setProps(std::move(props));
  if (setup_.cancelKey) footer_->cancelButton()->setObjectName(*setup_.cancelKey);
}

}  // namespace tavro
