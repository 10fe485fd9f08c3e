/*
 * Implements the shared building blocks of the product forms: a labelled text field, the scrolling
 * body with its fixed save bar, a pair of fields that turns with the width, a folding details
 * region, the barcode and device category fields, and the error box. The field wrappers follow one
 * pattern: `setProps` or `setBengali` stores new values, and one `apply` writes them all to the
 * existing child widgets, which are never replaced. Handlers run through a local copy, since the
 * owner may answer with new props while the handler is still running.
 */
#include "tavrolinde_mobile/src/screens/inventory/shell/product_form_controls.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/product_form_controls_p.h"

#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/motion.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAccessible>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVariantAnimation>

namespace tavro {

// Comes back without text. The owner sets it, as `LabelledField::apply` does, and the label wraps
// when the text is longer than the field.
QLabel *productFormFieldLabel(QWidget *parent) {
  QLabel *label = plainTextLabel(QString(), TextStyle{12, 600, QColor(), 1.4, appFontFamilies()}, ColorToken::fgMuted, parent);
  label->setWordWrap(true);
  // The field below carries the same text as its accessible name.
  label->setAccessibleName(QString());
  label->setAccessibleDescription(QString());
  return label;
}

namespace product_form_controls_detail {

// `child` as wide as there is room for, at most `maxWidth`, centred.
QWidget *centred(QWidget *child, int maxWidth, QWidget *parent) {
  auto *holder = new QWidget(parent);
  auto *row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  child->setMaximumWidth(maxWidth);
  // The child takes nearly all the width; only what its maximum leaves over goes to the two sides.
  row->addStretch(1);
  // With 1000 pixels of room and a maximum of 600, the child gets 600 and each side 200. With 501
  // pixels the child gets about 500 and the sides share the rest.
  row->addWidget(child, 1000);
  row->addStretch(1);
  return holder;
}

}  // namespace product_form_controls_detail

// --- Labelled field ------------------------------------------------------------------------------------------

LabelledField::LabelledField(LabelledFieldProps props, std::optional<TextInputFilterRule> filter, QLineEdit *edit,
                             QWidget *parent)
    : QWidget(parent), props_(std::move(props)) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  label_ = productFormFieldLabel(this);
  // A field passed in is used as it is, with its text, and becomes a child of this widget, which
  // then deletes it.
  edit_ = edit ? edit : new QLineEdit(this);
  edit_->setParent(this);
  edit_->setFont(TextStyle{14, 400, QColor(), 1.4, appFontFamilies()}.font());
  // Installed once, at construction. `setProps` has no way to change the filter.
  if (filter) installTextInputFilter(edit_, std::move(*filter));
  layout->addWidget(label_);
  layout->addWidget(edit_);
  // `textEdited` reports the user's edits only, so an owner that calls `setText` on the field does
  // not get its own change back.
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString &text) {
    // The copy matters: a handler may call `setProps`, which overwrites `props_.onChanged`. Called
    // in place, the function object would be destroyed while it runs.
    if (const auto handler = props_.onChanged) handler(text);
  });
  connect(edit_, &QLineEdit::returnPressed, this, [this] {
    // Without `next`, Return does nothing here and the focus stays in the field.
    if (!props_.next) return;
    // The same move as the Tab key, through the window's focus chain.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(edit_, &tab);
  });
  apply();
}

void LabelledField::setProps(LabelledFieldProps props) {
  props_ = std::move(props);
  apply();
}

// Writes every prop each time but leaves the text alone, so an update in the middle of typing
// keeps the cursor and the content.
void LabelledField::apply() {
  label_->setText(props_.label);
  edit_->setObjectName(props_.key);
  edit_->setAccessibleName(props_.label);
  edit_->setPlaceholderText(props_.hint.value_or(QString()));
  // The hint only asks an on-screen keyboard for digits. It does not hold back other characters
  // from a hardware keyboard; that takes the filter given to the constructor.
  edit_->setInputMethodHints(props_.keyboardType == KeyboardType::number ? Qt::ImhDigitsOnly : Qt::ImhNone);
  edit_->setEnabled(props_.enabled);
}

// --- Form body -----------------------------------------------------------------------------------------------

PremiumFormBody::PremiumFormBody(QWidget *body, QWidget *saveBar, QWidget *parent, int padding, int maxWidth)
    : QWidget(parent), body_(body), saveBar_(saveBar) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("premium-form-scroll"));
  // The content follows the viewport's width. With the horizontal bar off, the body has to be able
  // to shrink to that width, or its right edge is cut.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *content = new QWidget;
  content->setObjectName(QStringLiteral("premium-form-content"));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(padding, padding, padding, padding);
  column->addWidget(product_form_controls_detail::centred(body_, maxWidth, content));
  // Takes the height left over, so a short form stays at the top instead of being spread over the
  // screen.
  column->addStretch(1);
  scroll_->setWidget(content);
  scroll_->viewport()->setAutoFillBackground(false);
  // `setWidget` switches on the content's automatic background, and this rule keeps it
  // see-through. Selecting by object name keeps the rule away from the form's own widgets.
  content->setStyleSheet(QStringLiteral("QWidget#premium-form-content { background: transparent; }"));
  // The stretch gives spare height to the scroll area, so the save bar keeps its own height at the
  // bottom and does not scroll away.
  layout->addWidget(scroll_, 1);

  bar_ = new QWidget(this);
  bar_->setObjectName(QStringLiteral("premium-form-save-area"));
  auto *barLayout = new QVBoxLayout(bar_);
  // The save bar draws its own top border, in line with the area's.
  barLayout->setContentsMargins(padding, 0, padding, 0);
  barLayout->addWidget(product_form_controls_detail::centred(saveBar_, maxWidth, bar_));
  layout->addWidget(bar_);
}

// Paints the strip behind `bar_`, which has no background of its own. The strip spans the full
// width, while the save bar inside it stops at `maxWidth`; the top pixel row is the border.
void PremiumFormBody::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  const QRect bar = bar_->geometry();
  painter.fillRect(bar, colors.get(ColorToken::surface));
  painter.fillRect(QRect(bar.left(), bar.top(), bar.width(), 1), colors.get(ColorToken::border));
}

// --- Field pair ----------------------------------------------------------------------------------------------

PremiumFieldPair::PremiumFieldPair(QWidget *first, QWidget *second, QWidget *parent) : QWidget(parent) {
  layout_ = new QBoxLayout(QBoxLayout::TopToBottom, this);
  layout_->setContentsMargins(0, 0, 0, 0);
  first->setParent(this);
  second->setParent(this);
  layout_->addWidget(first, 1, Qt::AlignTop);
  layout_->addWidget(second, 1, Qt::AlignTop);
  // The width before the first show is provisional; `resizeEvent` arranges again with the real
  // one.
  arrange(width());
}

bool PremiumFieldPair::isSideBySide() const { return layout_->direction() == QBoxLayout::LeftToRight; }

void PremiumFieldPair::resizeEvent(QResizeEvent *event) {
  arrange(event->size().width());
  QWidget::resizeEvent(event);
}

void PremiumFieldPair::arrange(int width) {
  const bool side = width >= kSideBySideWidth;
  // Returns early while the width stays on the same side of the limit, so a resize does not
  // disturb the layout each time. The spacing is tested too because a new layout is already
  // stacked: by direction alone the first stacked call would end here before setting its 12
  // pixels.
  if (side == isSideBySide() && layout_->spacing() == (side ? 8 : 12)) return;
  layout_->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  layout_->setSpacing(side ? 8 : 12);
  // Stacked fields take the full width; side by side they keep their tops aligned.
  for (int i = 0; i < layout_->count(); ++i) {
    if (QWidget *w = layout_->itemAt(i)->widget()) layout_->setAlignment(w, side ? Qt::AlignTop : Qt::Alignment());
  }
}

// --- Details disclosure --------------------------------------------------------------------------------------

PremiumDetailsDisclosure::PremiumDetailsDisclosure(QList<QWidget *> children, bool initiallyExpanded, QWidget *parent)
    : QWidget(parent), expanded_(initiallyExpanded) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  toggle_ = new QPushButton(this);
  toggle_->setObjectName(QStringLiteral("premium-details-toggle"));
  toggle_->setProperty("variant", QStringLiteral("text"));
  toggle_->setFlat(true);
  toggle_->setMinimumHeight(48);
  toggle_->setIconSize(QSize(18, 18));
  toggle_->setCursor(Qt::PointingHandCursor);
  layout->addWidget(toggle_, 0, Qt::AlignLeft);

  region_ = new QWidget(this);
  auto *column = new QVBoxLayout(region_);
  column->setContentsMargins(0, 4, 0, 0);
  column->setSpacing(12);
  for (QWidget *child : children) column->addWidget(child);
  layout->addWidget(region_);

  animation_ = new QVariantAnimation(this);
  // The animated value is the openness from 0 to 1. It turns the chevron and caps the region's
  // height: at 0.25 a region of 200 pixels may be 50 high.
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    showOpenness(value.toReal());
    region_->setMaximumHeight(int(value.toReal() * regionHeight_));
  });
  // Lifts the cap, so an open region can grow with its content later, and hides a closed one,
  // which also takes its fields out of the focus chain.
  connect(animation_, &QVariantAnimation::finished, this, [this] {
    region_->setMaximumHeight(QWIDGETSIZE_MAX);
    region_->setVisible(expanded_);
  });
  connect(toggle_, &QPushButton::clicked, this, [this] { setExpanded(!expanded_); });
  watchLocale(this, [this] { apply(false); });
  // The chevron is a drawn picture in the theme's colour and has to be made again. Like a language
  // change, this jumps to the final state if the region is still moving.
  ViraroziColors::watch(this, [this](const ViraroziColors &) { apply(false); });
  apply(false);
}

void PremiumDetailsDisclosure::setExpanded(bool expanded) {
  if (expanded == expanded_) return;
  expanded_ = expanded;
  apply(true);
}

void PremiumDetailsDisclosure::apply(bool animate) {
  toggle_->setText(expanded_ ? trEnBn(this, QStringLiteral("Hide details"), QStringLiteral("বিস্তারিত লুকান"))
                             : trEnBn(this, QStringLiteral("View details"), QStringLiteral("বিস্তারিত দেখুন")));
  const qreal target = expanded_ ? 1 : 0;
  const int duration = Motion::resolveMs(120);
  // Goes straight to the final state when motion is off or the widget is not on screen. `stop`
  // does not emit `finished`, so the cap and the visibility are set here by hand.
  if (!animate || duration == 0 || !isVisible()) {
    animation_->stop();
    showOpenness(target);
    region_->setMaximumHeight(QWIDGETSIZE_MAX);
    region_->setVisible(expanded_);
    return;
  }
  // Measured at each toggle, as the fields inside may have changed since the last one. The size
  // hint comes from the region's layout and is not reduced by the height cap.
  regionHeight_ = region_->sizeHint().height();
  // A toggle in mid-move starts from where the region is: closing stopped at 0.4 opens from 0.4,
  // not from 0. This has to be read before `stop` below, after which the state is no longer
  // `Running`.
  const qreal from = animation_->state() == QAbstractAnimation::Running ? animation_->currentValue().toReal() : 1 - target;
  region_->setVisible(true);
  animation_->stop();
  animation_->setDuration(duration);
  animation_->setEasingCurve(QEasingCurve::OutCubic);
  animation_->setStartValue(from);
  animation_->setEndValue(target);
  animation_->start();
}

void PremiumDetailsDisclosure::showOpenness(qreal openness) {
  // The chevron turns half a turn as the region opens.
  const int side = toggle_->iconSize().width();
  const qreal ratio = devicePixelRatioF();
  QPixmap chevron = themedIcon(QStringLiteral("chevron-down"), ColorToken::accent, this).pixmap(QSize(side, side), ratio);
  QPixmap turned(chevron.size());
  // The picture holds device pixels, 36 by 36 for an 18 pixel icon at ratio 2. With the same ratio
  // on the copy, the painter works in logical units and the centre is 9, 9.
  turned.setDevicePixelRatio(chevron.devicePixelRatio());
  turned.fill(Qt::transparent);
  QPainter painter(&turned);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QPointF centre(side / 2.0, side / 2.0);
  // Moves the origin to the centre, turns, and moves it back; otherwise the chevron would swing
  // around its top left corner. An openness of 0.5 gives 90 degrees.
  painter.translate(centre);
  painter.rotate(180 * openness);
  painter.translate(-centre);
  painter.drawPixmap(0, 0, chevron);
  // Painting has to end before the icon takes the pixmap.
  painter.end();
  toggle_->setIcon(QIcon(turned));
}

// --- Barcode field -------------------------------------------------------------------------------------------

ProductAddBarcodeField::ProductAddBarcodeField(bool bn, std::function<void(const QString &)> onChanged, QLineEdit *edit,
                                               QWidget *parent)
    : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  LabelledFieldProps props;
  props.key = QStringLiteral("product-add-barcode");
  props.onChanged = std::move(onChanged);
  props.next = true;
  field_ = new LabelledField(props, barcodeInputRule(), edit, this);
  layout->addWidget(field_);
  // Supplies the label and the hint, which are still empty in the props above.
  setBengali(bn);
}

void ProductAddBarcodeField::setBengali(bool bn) {
  // Starts from the field's current props, so the key, the handler and `next` survive and only the
  // two texts change.
  LabelledFieldProps props = field_->props();
  props.label = trEnBn(bn, QStringLiteral("Barcode"), QStringLiteral("বারকোড"));
  props.hint = trEnBn(bn, QStringLiteral("e.g. 8941100351932"), QStringLiteral("যেমন 8941100351932"));
  field_->setProps(props);
}

// --- Device category field -----------------------------------------------------------------------------------

ProductAddDeviceCategoryField::ProductAddDeviceCategoryField(ProductAddDeviceCategoryProps props, QWidget *parent)
    : QWidget(parent), props_(std::move(props)) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pick_ = new PickField({}, this);
  pick_->setObjectName(QStringLiteral("product-add-device-category"));
  layout->addWidget(pick_);
  apply();
}

void ProductAddDeviceCategoryField::setProps(ProductAddDeviceCategoryProps props) {
  props_ = std::move(props);
  apply();
}

void ProductAddDeviceCategoryField::apply() {
  PickFieldProps pick;
  pick.label = trEnBn(props_.bn, QStringLiteral("Device category (optional)"), QStringLiteral("ডিভাইস ক্যাটাগরি (ঐচ্ছিক)"));
  pick.value = props_.text;
  pick.placeholder = trEnBn(props_.bn, QStringLiteral("Choose a category"), QStringLiteral("ক্যাটাগরি নির্বাচন করুন"));
  pick.icon = QStringLiteral("tag");
  pick.onTap = [this] { fireAndForget(openPicker(), QStringLiteral("device category picker")); };
  // The clear action exists only while there is something to clear; a text of blanks counts as
  // none. Clearing reports an empty string through the same handler as a choice.
  if (!trimText(props_.text).isEmpty()) {
    pick.onClear = [this] {
      if (const auto handler = props_.onChosen) handler(QString());
    };
  }
  pick_->setProps(pick);
  pick_->setAccessibleName(pick.label);
}

// Waits for the picker without blocking the form, so the field can get new props or be deleted
// before the answer comes.
QCoro::Task<void> ProductAddDeviceCategoryField::openPicker() {
  if (!props_.picker) co_return;
  QPointer<ProductAddDeviceCategoryField> self(this);
  // The copy lives in the coroutine, so the picker's function object stays valid even if
  // `setProps` replaces the one in `props_` during the wait.
  const DeviceCategoryPicker picker = props_.picker;
  const std::optional<QString> chosen = co_await picker(this, props_.text, props_.knownCategories);
  // `self` is tested before any member is touched, as the field may be gone by now. No answer
  // leaves the value as it is, unlike an empty string, which is passed on. The handler is read
  // after the wait, so it is the current one.
  if (!self || !chosen) co_return;
  if (const auto handler = props_.onChosen) handler(*chosen);
}

// --- Inline error --------------------------------------------------------------------------------------------

ProductAddInlineError::ProductAddInlineError(const QString &message, QWidget *parent) : QFrame(parent) {
  setObjectName(QStringLiteral("product-add-inline-error"));
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 10);
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("product-add-inline-error-text"));
  // Shows the message literally, so characters such as < in it are not taken for markup.
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(true);
  label_->setFont(TextStyle{14, 600, QColor(), 1.4, appFontFamilies()}.font());
  label_->setText(message);
  layout->addWidget(label_, 1);
  bindTextColor(label_, ColorToken::dangerStrong);
  repaintOnThemeChange(this);
  setAccessibleName(message);
}

QString ProductAddInlineError::message() const { return label_->text(); }

void ProductAddInlineError::setMessage(const QString &message) {
  // A repeated message is not announced again. The constructor does not announce its first message
  // either.
  if (message == label_->text()) return;
  // The text and the accessible name change before the alert goes out, so a screen reader that
  // reacts by reading the box finds the new message.
  label_->setText(message);
  setAccessibleName(message);
  // Qt has no live region: a new message is announced as an alert of the box.
  QAccessibleEvent alert(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
  emit announced(message);
}

// Reads the colour at each painting, which is why the constructor asks for a repaint when the
// theme changes. The label is a child and draws itself on top.
void ProductAddInlineError::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath box;
  box.addRoundedRect(QRectF(rect()), 10, 10);
  painter.fillPath(box, ViraroziColors::of(this).get(ColorToken::dangerSubtle));
}

}  // namespace tavro
