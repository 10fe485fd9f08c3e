/*
 * Lets the user arrange the fields of a printed label on a scaled canvas, with chips to add fields
 * and a row of controls for the selected one. Positions and sizes are percentages of the label, so
 * the same list fits any canvas scale. An edit does not touch the designer's own list: it builds a
 * changed copy and hands it to the owner's callback, and the owner has to pass the new list back
 * through setElements before it shows. The selection is an index held by the designer and can
 * outlast its element, so its users check the range. Drags, font steps, alignment and bold all go
 * through updateElement.
 */
#include "tavrolinde_mobile/src/screens/labels/label_designer.h"
#include "tavrolinde_mobile/src/screens/labels/label_designer_p.h"

#include "tavrolinde_mobile/src/labels/label_fields.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavro {

// Pixels per millimetre for the canvas, held between 2 and 6. With 320 available, a 100 mm label
// gets 3.2, while a 50 mm label would get 6.4 and is held at 6. An unknown, non-finite or
// non-positive space counts as 320, and a label without a width gets 2, which also avoids dividing
// by zero.
qreal labelDesignerScale(std::optional<qreal> available, qint64 widthMm) {
  const qreal space = available && std::isfinite(*available) && *available > 0 ? *available : 320.0;
  if (widthMm <= 0) return 2;
  return std::clamp(space / qreal(widthMm), qreal(2), qreal(6));
}

// Returns a new list with the field appended, or nothing when the list is already full. A key that
// is already in the list is not refused, so a field can appear twice.
std::optional<QList<LabelElement>> labelDesignerAdd(const QList<LabelElement> &elements, const QString &key) {
  if (elements.size() >= kLabelDesignerMaxElements) return std::nullopt;
  // Staggers new fields down the label: the first lands at 6, the second at 24, the fifth at 78.
  // The sixth would be at 96 and is held at 80, as are those after it.
  const double y = std::clamp(double(elements.size()) * 18 + 6, 0.0, 80.0);
  LabelElement element;
  element.el = key;
  element.y = y;
  // The code gets a taller box and no font size or alignment, since the text controls are not
  // offered for it.
  if (key == QLatin1String("code")) {
    element.x = 10;
    element.w = 80;
    element.h = 30;
  } else {
    element.x = 6;
    element.w = 88;
    element.h = 16;
    element.fontPt = 9;
    element.align = QStringLiteral("center");
  }
  QList<LabelElement> next = elements;
  next.append(element);
  return next;
}

namespace {

// Clamped into [low, high]; when the bounds cross (a box already past the label) the old value stays, so a
// drag never moves such a box further out nor fails.
double designerKeepInside(double value, double low, double high, double old) {
  // std::clamp requires low <= high. A resize of a box at x = 97 gives the limits 5 and 3, so its
  // old width is returned.
  if (low > high) return old;
  return std::clamp(value, low, high);
}

}  // namespace

// Turns a pixel movement into percentage points of the canvas and keeps the whole box on the
// label. On a 400 px wide canvas a drag of 20 px is 5 points, so x goes from 6 to 11; with w = 88
// the furthest x is 12. A canvas without a size leaves the element unchanged.
LabelElement labelDesignerMove(const LabelElement &e, qreal dx, qreal dy, qreal W, qreal H) {
  if (W <= 0 || H <= 0) return e;
  return e.copyWith(designerKeepInside(e.x + dx / W * 100, 0, 100 - e.w, e.x), designerKeepInside(e.y + dy / H * 100, 0, 100 - e.h, e.y));
}

// The top-left corner stays put and width and height change. Neither goes below 5 percent, and the
// upper limit is what remains to the right of x and below y.
LabelElement labelDesignerResize(const LabelElement &e, qreal dx, qreal dy, qreal W, qreal H) {
  if (W <= 0 || H <= 0) return e;
  return e.copyWith(std::nullopt, std::nullopt, designerKeepInside(e.w + dx / W * 100, 5, 100 - e.x, e.w),
                    designerKeepInside(e.h + dy / H * 100, 5, 100 - e.y, e.h));
}

// An element without a size counts as 9, so one step down from unset gives 8. The result stays
// within 4 to 40.
double labelDesignerFontStep(const LabelElement &element, int delta) {
  return std::clamp(element.fontPt.value_or(9) + delta, 4.0, 40.0);
}

namespace label_designer_detail {

// One step of a drag with the left button: the pointer's movement since the last step, applied to the element
// by `step` (a move or a resize) on the canvas, handed to the designer.
void designerDragStep(LabelDesigner *designer, int index, QPointF &last, QMouseEvent *event, const QWidget *canvas,
                      LabelElement (*step)(const LabelElement &, qreal, qreal, qreal, qreal)) {
  event->accept();
  if (!(event->buttons() & Qt::LeftButton)) return;
  // Global coordinates are used because the box or handle itself moves during the drag, which
  // would shift positions measured inside it.
  const QPointF delta = event->globalPosition() - last;
  // Advances even when the step is clamped at an edge, so the box follows at once when the pointer
  // turns back.
  last = event->globalPosition();
  // The list may have become shorter since the press. Each step starts from the designer's current
  // element, so a drag builds up only if the owner returns every change through setElements.
  if (index < designer->elements().size()) {
    designer->updateElement(index, step(designer->elements()[index], delta.x(), delta.y(), canvas->width(), canvas->height()));
  }
}

// One element on the canvas: its sample text in its box; a press selects it, a drag moves it.
class ElementBox final : public QWidget {
 public:
  ElementBox(LabelDesigner *designer, QWidget *canvas) : QWidget(canvas), designer_(designer) {}

  // Takes over what to paint and which index to report; the geometry is set separately by the
  // canvas. A box is reused for whatever element now has its index, so the object name is set
  // again too.
  void present(int index, const LabelElement &element, bool selected, qreal scale) {
    index_ = index;
    element_ = element;
    selected_ = selected;
    scale_ = scale;
    setObjectName(QStringLiteral("lbldesign_el_") + QString::number(index));
    update();
  }
  int index() const { return index_; }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    const ViraroziColors &colors = ViraroziColors::of(this);
    QFont font = this->font();
    // The font follows the canvas scale: size 9 at scale 4 gives 12.6 pixels, which the next line
    // turns into 9.45 points at 96 dpi. The lower bounds there keep the point size above zero and
    // the divisor at least 1.
    const qreal pixels = element_.fontPt.value_or(9) * scale_ * 0.35;
    font.setPointSizeF(std::max<qreal>(0.5, pixels * 72.0 / std::max(1, logicalDpiY())));
    font.setWeight(element_.bold ? QFont::Bold : QFont::Normal);
    painter.setFont(font);
    QColor ink(Qt::black);
    if (element_.el == QLatin1String("code")) ink.setAlphaF(0.54);
    painter.setPen(ink);
    const QRect textRect = rect().adjusted(2, 0, -2, 0);
    // A missing or unknown alignment is drawn centred, which matches the default that
    // refreshProperties marks.
    const Qt::Alignment align = element_.align == QStringLiteral("left")    ? Qt::AlignLeft
                                : element_.align == QStringLiteral("right") ? Qt::AlignRight
                                                                            : Qt::AlignHCenter;
    painter.drawText(textRect, int(align) | int(Qt::AlignVCenter) | int(Qt::TextSingleLine),
                     painter.fontMetrics().elidedText(labelSampleText(element_.el), Qt::ElideRight, textRect.width()));
    if (selected_) {
      painter.setPen(QPen(colors.get(ColorToken::accent), 2));
      // Inset by half the pen's width so that the whole stroke falls inside the widget; the thin
      // outline below does the same with 0.25.
      painter.drawRect(QRectF(1, 1, width() - 2, height() - 2));
    } else {
      QColor line(Qt::black);
      line.setAlphaF(0.26);
      painter.setPen(QPen(line, 0.5));
      painter.drawRect(QRectF(0.25, 0.25, width() - 0.5, height() - 0.5));
    }
  }
  void mousePressEvent(QMouseEvent *event) override {
    // The drag measures from this point, so it is set on press. Accepting the event keeps it from
    // going on to the canvas, whose own press handler would clear the selection.
    last_ = event->globalPosition();
    designer_->select(index_);
    event->accept();
  }
  // The parent is the canvas, whose size is the base for the percentages.
  void mouseMoveEvent(QMouseEvent *event) override { designerDragStep(designer_, index_, last_, event, parentWidget(), labelDesignerMove); }

 private:
  LabelDesigner *designer_;
  int index_ = 0;
  LabelElement element_;
  bool selected_ = false;
  qreal scale_ = 4;
  QPointF last_;
};

// The round handle at a box's bottom-right corner; a drag resizes the box.
class ResizeHandle final : public QWidget {
 public:
  ResizeHandle(LabelDesigner *designer, QWidget *canvas) : QWidget(canvas), designer_(designer) {
    setFixedSize(14, 14);
    setCursor(Qt::SizeFDiagCursor);
  }
  void setIndex(int index) {
    index_ = index;
    setObjectName(QStringLiteral("lbldesign_handle_") + QString::number(index));
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ViraroziColors::of(this).get(ColorToken::accent));
    painter.drawEllipse(rect());
  }
  // Starts a resize without changing the selection; the drag acts on the handle's own index, which
  // need not be the selected one.
  void mousePressEvent(QMouseEvent *event) override {
    last_ = event->globalPosition();
    event->accept();
  }
  void mouseMoveEvent(QMouseEvent *event) override { designerDragStep(designer_, index_, last_, event, parentWidget(), labelDesignerResize); }

 private:
  LabelDesigner *designer_;
  int index_ = 0;
  QPointF last_;
};

// The white label surface. boxes_ and handles_ run in parallel: entry i of both belongs to element
// i, so they must grow and shrink together. The widgets are children of the canvas and go with it.
class DesignerCanvas final : public QWidget {
 public:
  explicit DesignerCanvas(LabelDesigner *designer, QWidget *parent) : QWidget(parent), designer_(designer) {
    setObjectName(QStringLiteral("lbldesign_canvas"));
    repaintOnThemeChange(this);
  }

  // Brings the canvas in line with the given list, size and selection. Existing boxes are kept and
  // refilled rather than rebuilt, because this also runs in the middle of a drag, and the widget
  // receiving the mouse moves has to survive it. Surplus pairs are deleted from the end. A
  // selected index beyond the list marks no box.
  void lay(qint64 widthMm, qint64 heightMm, qreal scale, const QList<LabelElement> &elements, std::optional<int> selected) {
    scale_ = scale;
    setFixedSize(int(std::lround(widthMm * scale)), int(std::lround(heightMm * scale)));
    while (boxes_.size() > size_t(elements.size())) {
      delete boxes_.back();
      delete handles_.back();
      boxes_.pop_back();
      handles_.pop_back();
    }
    while (boxes_.size() < size_t(elements.size())) {
      boxes_.push_back(new ElementBox(designer_, this));
      handles_.push_back(new ResizeHandle(designer_, this));
    }
    // Read after the new fixed size is set, so that the percentages apply to the current canvas.
    const qreal W = width();
    const qreal H = height();
    for (int i = 0; i < elements.size(); ++i) {
      const LabelElement &e = elements[i];
      // For a 40 mm label at scale 6 the canvas is 240 px wide, so x = 6 becomes 14 and w = 88
      // becomes 211. At least one pixel is kept so that a tiny element does not vanish.
      const QRect box(int(std::lround(e.x / 100 * W)), int(std::lround(e.y / 100 * H)), std::max(1, int(std::lround(e.w / 100 * W))),
                      std::max(1, int(std::lround(e.h / 100 * H))));
      boxes_[i]->setGeometry(box);
      boxes_[i]->present(i, e, selected == i, scale);
      boxes_[i]->setVisible(true);
      // Raising in list order puts later elements on top of earlier ones.
      boxes_[i]->raise();
      handles_[i]->setIndex(i);
      // QRect::right() is the last pixel inside, hence the + 1. The 14 px handle reaches 6 px past
      // the corner: a box from 14 with width 211 ends at 225, and its handle starts at 217.
      handles_[i]->move(box.right() + 1 + 6 - 14, box.bottom() + 1 + 6 - 14);
      handles_[i]->setVisible(true);
    }
    // Done after all boxes are raised, otherwise a later box could cover the handle of an earlier
    // one.
    for (ResizeHandle *handle : handles_) handle->raise();
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(ViraroziColors::of(this).get(ColorToken::borderSubtle), 1));
    painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
  }
  // Reached by a press outside the boxes and handles, and drops the selection.
  void mousePressEvent(QMouseEvent *event) override {
    designer_->select(std::nullopt);
    event->accept();
  }

 private:
  LabelDesigner *designer_;
  qreal scale_ = 4;
  std::vector<ElementBox *> boxes_;
  std::vector<ResizeHandle *> handles_;
};

}  // namespace label_designer_detail

using label_designer_detail::DesignerCanvas;

// Builds the controls once and from then on only updates them. The canvas and the property row
// must exist before the first setElements, which lays out the one and fills the other.
LabelDesigner::LabelDesigner(qint64 widthMm, qint64 heightMm, QList<LabelElement> elements, Changed onChanged, bool bn,
                             QSet<QString> allowed, std::function<void()> onAutoArrange, QWidget *parent)
    : QWidget(parent),
      widthMm_(widthMm),
      heightMm_(heightMm),
      elements_(std::move(elements)),
      onChanged_(std::move(onChanged)),
      bn_(bn),
      allowed_(std::move(allowed)),
      onAutoArrange_(std::move(onAutoArrange)) {
  setObjectName(QStringLiteral("label-designer"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  auto *arrange = new QPushButton(themedIcon(QStringLiteral("grid"), ColorToken::accent, this), QString(), this);
  told([arrange](bool bn) { arrange->setText(trEnBn(bn, QStringLiteral("Auto-arrange fields"), QStringLiteral("ফিল্ড অটো-সাজাও"))); });
  arrange->setObjectName(QStringLiteral("lbldesign_autoarrange"));
  arrange->setProperty("variant", QStringLiteral("outlined"));
  connect(arrange, &QPushButton::clicked, this, [this] {
    if (onAutoArrange_) onAutoArrange_();
  });
  auto *arrangeRow = new QHBoxLayout;
  arrangeRow->addWidget(arrange);
  arrangeRow->addStretch(1);
  column->addLayout(arrangeRow);
  auto *palette = new QWidget(this);
  palette->setObjectName(QStringLiteral("lbldesign_palette"));
  buildPalette(palette);
  column->addWidget(palette);
  canvas_ = new DesignerCanvas(this, this);
  column->addWidget(canvas_, 0, Qt::AlignLeft);

  properties_ = new QWidget(this);
  properties_->setObjectName(QStringLiteral("lbldesign_properties"));
  auto *row = new FlowLayout(8, 4, properties_);
  propertyTitle_ = new QLabel(properties_);
  propertyTitle_->setObjectName(QStringLiteral("lbldesign_prop_title"));
  propertyTitle_->setTextFormat(Qt::PlainText);
  propertyTitle_->setFont(kitFont(kitTextTheme().titleSmall));
  bindTextColor(propertyTitle_, ColorToken::fg);
  row->addWidget(propertyTitle_);
  // The text controls stand in three groups of the wrapping row (the size, the alignment, bold), so that a
  // panel narrower than all of them puts a group on the next line instead of cutting its buttons.
  const auto group = [this] {
    // The group's holder widget is also remembered in textGroups_, so that refreshProperties can
    // hide the text controls together.
    auto *holder = new QWidget(properties_);
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    textGroups_.push_back(holder);
    return line;
  };
  QHBoxLayout *controls = group();
  QHBoxLayout *alignControls = group();
  QHBoxLayout *boldControl = group();
  // Makes one compact control button. It starts under properties_, and adding it to a group's
  // layout moves it under that group's holder, so hiding the holder hides the button.
  const auto small = [this](const char *key, const QString &text, const QString &tipEn, const QString &tipBn) {
    auto *button = new QPushButton(text, properties_);
    button->setObjectName(QString::fromLatin1(key));
    button->setProperty("variant", QStringLiteral("outlined"));
    told([button, tipEn, tipBn](bool bn) { button->setToolTip(trEnBn(bn, tipEn, tipBn)); });
    button->setFixedHeight(30);
    button->setMinimumWidth(34);
    return button;
  };
  auto *down = small("lbldesign_font_down", QStringLiteral("A−"), QStringLiteral("Smaller"), QStringLiteral("ছোট"));
  fontSize_ = new QLabel(properties_);
  fontSize_->setObjectName(QStringLiteral("lbldesign_font_size"));
  fontSize_->setMinimumWidth(36);
  fontSize_->setAlignment(Qt::AlignCenter);
  bindTextColor(fontSize_, ColorToken::fg);
  auto *up = small("lbldesign_font_up", QStringLiteral("A+"), QStringLiteral("Larger"), QStringLiteral("বড়"));
  controls->addWidget(down);
  controls->addWidget(fontSize_);
  controls->addWidget(up);
  const std::pair<const char *, std::pair<const char *, const char *>> aligns[] = {
      {"left", {"Left", "বামে"}}, {"center", {"Centre", "মাঝে"}}, {"right", {"Right", "ডানে"}}};
  for (const auto &[value, names] : aligns) {
    const QString align = QString::fromLatin1(value);
    auto *button = small("", align == QLatin1String("left") ? QStringLiteral("⇤") : align == QLatin1String("right") ? QStringLiteral("⇥") : QStringLiteral("↔"),
                         QString::fromUtf8(names.first), QString::fromUtf8(names.second));
    // refreshProperties finds the active alignment by this name, so the prefix and the value must
    // stay the same in both places.
    button->setObjectName(QStringLiteral("lbldesign_align_") + align);
    button->setCheckable(true);
    alignControls->addWidget(button);
    alignButtons_.push_back(button);
    connect(button, &QPushButton::clicked, this, [this, align] {
      // The selected index may point past a list that has since become shorter.
      if (!selected_ || *selected_ >= elements_.size()) return;
      // Empty arguments leave a field as it is; the order is x, y, w, h, font size, alignment,
      // bold. The click also toggles the button's own mark, which refreshProperties sets from the
      // element again once the new list comes back.
      updateElement(*selected_, elements_[*selected_].copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, align));
    });
  }
  bold_ = small("lbldesign_bold", QStringLiteral("B"), QStringLiteral("Bold"), QStringLiteral("বোল্ড"));
  bold_->setCheckable(true);
  boldControl->addWidget(bold_);
  for (QWidget *holder : textGroups_) row->addWidget(holder);
  auto *remove = new QToolButton(properties_);
  remove->setIcon(themedIcon(QStringLiteral("trash"), ColorToken::danger, remove));
  remove->setObjectName(QStringLiteral("lbldesign_remove"));
  remove->setProperty("variant", QStringLiteral("icon"));
  told([remove](bool bn) { remove->setToolTip(trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান"))); });
  row->addWidget(remove);
  column->addWidget(properties_);
  for (const auto &[button, step] : {std::pair{down, -1}, std::pair{up, 1}}) {
    // A structured binding cannot be captured directly in C++17, so step is copied into the lambda
    // by name.
    connect(button, &QPushButton::clicked, this, [this, step = step] {
      if (!selected_ || *selected_ >= elements_.size()) return;
      const LabelElement &e = elements_[*selected_];
      updateElement(*selected_, e.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, labelDesignerFontStep(e, step)));
    });
  }
  connect(bold_, &QPushButton::clicked, this, [this] {
    if (selected_ && *selected_ < elements_.size())
      updateElement(*selected_, elements_[*selected_].copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                         std::nullopt, !elements_[*selected_].bold));
  });
  connect(remove, &QToolButton::clicked, this, [this] {
    if (selected_) removeElement(*selected_);
  });
  setElements(elements_);
  // A language switched while the designer shows: its buttons, tips, palette and the selected element's name
  // turn to it with the layout and the selection kept.
  watchLocale(this, [this] {
    // Set first, because refreshProperties reads bn_ for the element's name and the font size
    // digits.
    bn_ = isBengaliContext(this);
    for (const auto &put : std::as_const(tellers_)) put(bn_);
    refreshProperties();
  });
}

// Applies a language-dependent text now and keeps the function to run again at each language
// switch. The functions hold plain pointers to widgets, so those widgets must live as long as the
// designer.
void LabelDesigner::told(std::function<void(bool bengali)> put) {
  put(bn_);
  tellers_.append(std::move(put));
}

// Adds one block per field group, with its chips in catalogue order. A group without an allowed
// field is left out together with its title and hint.
void LabelDesigner::buildPalette(QWidget *host) {
  auto *column = new QVBoxLayout(host);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  for (const LabelFieldGroupInfo &group : labelFieldGroups()) {
    QStringList keys;
    for (const LabelFieldMeta &meta : labelFieldCatalogue()) {
      if (meta.group == group.group && allowed_.contains(meta.key)) keys.append(meta.key);
    }
    if (keys.isEmpty()) continue;
    auto *title = new QLabel(host);
    told([title, group](bool bn) { title->setText(trEnBn(bn, group.titleEn, group.titleBn)); });
    title->setObjectName(QStringLiteral("lbldesign_group_") + group.titleEn);
    title->setFont(kitFont(kitTextTheme().labelLarge));
    bindTextColor(title, ColorToken::fg);
    column->addWidget(title);
    if (group.group != LabelFieldGroup::always) {
      auto *hint = new QLabel(host);
      hint->setObjectName(QStringLiteral("lbldesign_hint_") + group.titleEn);
      QFont font = kitFont(kitTextTheme().bodySmall);
      font.setPointSizeF(11 * 0.75);
      hint->setFont(font);
      told([hint, group](bool bn) {
        hint->setText(trEnBn(bn, group.hintEn, group.hintBn));
        // Repeats the text as a tip, since the hint may be cut off in a narrow panel.
        hint->setToolTip(hint->text());
      });
      // A label without word wrap otherwise asks for the width of its full text and would keep the
      // panel from getting narrower.
      hint->setMinimumWidth(1);
      bindTextColor(hint, ColorToken::fgSubtle);
      column->addWidget(hint);
    }
    auto *chips = new QWidget(host);
    auto *flow = new FlowLayout(6, 6, chips);
    for (const QString &key : keys) {
      auto *chip = new QPushButton(themedIcon(key == QLatin1String("code") ? QStringLiteral("qr-code") : QStringLiteral("plus-lg"),
                                              ColorToken::accent, chips),
                                   QString(), chips);
      told([chip, key](bool bn) { chip->setText(labelFieldName(key, bn)); });
      chip->setObjectName(QStringLiteral("lbldesign_add_") + key);
      chip->setProperty("variant", QStringLiteral("outlined"));
      chip->setIconSize(QSize(14, 14));
      QFont font = chip->font();
      font.setPointSizeF(12 * 0.75);
      chip->setFont(font);
      connect(chip, &QPushButton::clicked, this, [this, key] { addField(key); });
      flow->addWidget(chip);
    }
    column->addWidget(chips);
  }
}

// Before the widget has a width, no space is passed on and the default in labelDesignerScale
// applies.
qreal LabelDesigner::canvasScale() const {
  const int space = contentsRect().width();
  return labelDesignerScale(space > 0 ? std::optional<qreal>(space) : std::nullopt, widthMm_);
}

// The way in for the owner's list, also used to redraw the present one. It does not call
// onChanged_, so the owner can call it from within that callback without a loop. The selection is
// kept by index, not by element.
void LabelDesigner::setElements(const QList<LabelElement> &elements) {
  elements_ = elements;
  canvas_->lay(widthMm_, heightMm_, canvasScale(), elements_, selected_);
  refreshProperties();
}

// The elements need no conversion, as their percentages simply apply to the new size.
void LabelDesigner::setLabelSize(qint64 widthMm, qint64 heightMm) {
  widthMm_ = widthMm;
  heightMm_ = heightMm;
  setElements(elements_);
}

// A new width can change the scale, so the canvas is laid out again; the elements' values stay the
// same.
void LabelDesigner::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  canvas_->lay(widthMm_, heightMm_, canvasScale(), elements_, selected_);
}

void LabelDesigner::addField(const QString &key) {
  std::optional<QList<LabelElement>> next = labelDesignerAdd(elements_, key);
  if (!next) return;
  // The index the new element will have. It is set before the callback so that a setElements call
  // made there already shows the field selected. When the list is full, the method has returned
  // above with the selection unchanged.
  selected_ = int(elements_.size());
  const QList<LabelElement> copy = *next;
  if (onChanged_) onChanged_(copy);
  refreshProperties();
}

// Offers the owner a copy with one element replaced; an index out of range is ignored. elements_
// stays as it was until setElements is called.
void LabelDesigner::updateElement(int index, const LabelElement &element) {
  if (index < 0 || index >= elements_.size()) return;
  QList<LabelElement> copy = elements_;
  copy[index] = element;
  if (onChanged_) onChanged_(copy);
}

void LabelDesigner::removeElement(int index) {
  if (index < 0 || index >= elements_.size()) return;
  QList<LabelElement> copy = elements_;
  copy.removeAt(index);
  // The elements behind the removed one move down by one, so a kept index could point at a
  // different field. Clearing it before the callback means a layout done there no longer marks
  // anything.
  selected_.reset();
  if (onChanged_) onChanged_(copy);
  // Lays out whatever list is held after the callback, so the cleared selection shows and the
  // property row hides even if the owner did not call setElements.
  setElements(elements_);
}

// Takes the index unchecked; nullopt clears the selection. The canvas is laid out again to move
// the highlight.
void LabelDesigner::select(std::optional<int> index) {
  selected_ = index;
  canvas_->lay(widthMm_, heightMm_, canvasScale(), elements_, selected_);
  refreshProperties();
}

// Fills the property row from the selected element, or hides it when the index is unset or out of
// range. For the code, just the name and the remove button remain.
void LabelDesigner::refreshProperties() {
  const bool shown = selected_ && *selected_ >= 0 && *selected_ < elements_.size();
  properties_->setVisible(shown);
  if (!shown) return;
  const LabelElement &e = elements_[*selected_];
  propertyTitle_->setText(labelFieldName(e.el, bn_));
  const bool text = e.el != QLatin1String("code");
  for (QWidget *holder : textGroups_) holder->setVisible(text);
  if (!text) return;
  // Shows a whole number although the stored size may have a fraction: 8.5 reads as 9, and the
  // next step still starts from 8.5.
  fontSize_->setText(localizedInt(std::lround(e.fontPt.value_or(9)), bn_) + QStringLiteral("pt"));
  const QString align = e.align.value_or(QStringLiteral("center"));
  for (QPushButton *button : alignButtons_) button->setChecked(button->objectName() == QStringLiteral("lbldesign_align_") + align);
  bold_->setChecked(e.bold);
}

}  // namespace tavro
