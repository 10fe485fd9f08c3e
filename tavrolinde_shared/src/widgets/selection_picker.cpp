/*
 * Lays out a picker sheet as one column: title, search field, scrolling option rows and a field
 * for the user's own text. Each change of the search text runs rebuildRows(), which filters the
 * options again and replaces the row widgets. A row click and submitCustom() both end in the
 * onChosen_ callback, and showSelectionPicker() wires that callback to close the route with the
 * chosen text. The sheet does not close itself or change its current value, so what happens after
 * a choice is up to the callback.
 */
#include "tavrolinde_shared/src/widgets/selection_picker.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/accessible_heading.h"
#include "tavrolinde_shared/src/widgets/plain_tool_tip.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {
namespace selection_picker_detail {

// One option: its label, bold with a check mark when it is the current value.
class OptionRow final : public QAbstractButton {
 public:
  // The selected state is fixed for the row's lifetime. It also sets the font weight, which
  // sizeHint() measures, so a changed selection needs a new row.
  OptionRow(const SelectionOption &option, bool selected, QWidget *parent)
      : QAbstractButton(parent), selected_(selected) {
    setObjectName(QStringLiteral("selection-picker-option-") + option.value);
    setText(option.label);
    setFont(kitFont(kitTextTheme().bodyLarge, selected ? 600 : 400));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    repaintOnThemeChange(this);
  }
  bool isSelectedRow() const { return selected_; }

  // The check mark adds 28 to the width: 20 for the icon and 8 for the gap. The height follows the
  // font but never drops below 48: a font height of 20 gives 36 and so 48, while 40 gives 56.
  QSize sizeHint() const override {
    const int textHeight = fontMetrics().height() + 2 * kPadding;
    return {fontMetrics().horizontalAdvance(text()) + 2 * kPadding + (selected_ ? kCheck + 8 : 0),
            std::max(kMinHeight, textHeight)};
  }

 protected:
  // QAbstractButton draws nothing of its own, so background, check mark and label are painted
  // here. The pressed colour wins over the one shared by hover and focus.
  void paintEvent(QPaintEvent *) override {
    const ViraroziColors &colors = ViraroziColors::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown() || hasFocus()) {
      QPainterPath shape;
      shape.addRoundedRect(QRectF(rect()), 8, 8);
      painter.fillPath(shape, colors.get(isDown() ? ColorToken::border : ColorToken::surfaceSunken));
    }
    // `right` moves left as space is used up. In a selected row 300 wide it goes from 292 to 272,
    // where the icon starts, then to 264, which leaves 256 for the text. An unselected row keeps
    // 284.
    int right = width() - kPadding;
    if (selected_) {
      right -= kCheck;
      painter.drawPixmap(QRect(right, (height() - kCheck) / 2, kCheck, kCheck),
                         themedPixmap(QStringLiteral("check-lg"), ColorToken::accent, kCheck, this));
      right -= 8;
    }
    painter.setPen(colors.get(ColorToken::fg));
    const QRect textBox(kPadding, 0, right - kPadding, height());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                     fitText(fontMetrics(), text(), textBox.width()));
  }

 private:
  static constexpr int kPadding = 8;
  static constexpr int kMinHeight = 48;
  static constexpr int kCheck = 20;
  bool selected_;
};

QLineEdit *denseField(const QString &name, const QString &placeholder, QWidget *parent) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setPlaceholderText(placeholder);
  // Dense: less inner space than the theme's regular inputs.
  field->setStyleSheet(QStringLiteral("QLineEdit { padding: 5px 9px; } QLineEdit:focus { padding: 4px 8px; }"));
  return field;
}

}  // namespace selection_picker_detail

// The value is not searched. A query of " Ap " becomes "ap" and keeps both "Apple" and "Grape".
QList<SelectionOption> filterSelectionOptions(const QList<SelectionOption> &options, const QString &query) {
  const QString needle = query.trimmed().toLower();
  if (needle.isEmpty()) return options;
  QList<SelectionOption> kept;
  for (const SelectionOption &option : options) {
    if (option.label.toLower().contains(needle)) kept << option;
  }
  return kept;
}

// The body reads setup_ rather than the parameter, which has been moved from by then.
SelectionPickerSheet::SelectionPickerSheet(Setup setup, OnChosen onChosen, DraggableSheetController *scroll,
                                           QWidget *parent)
    : QWidget(parent), setup_(std::move(setup)), onChosen_(std::move(onChosen)) {
  using namespace selection_picker_detail;
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(0);

  auto *title = new QLabel(setup_.title, this);
  title->setObjectName(QStringLiteral("selection-picker-title"));
  // Without this QLabel guesses the format, and a caller's title that looks like markup would be
  // rendered as rich text.
  title->setTextFormat(Qt::PlainText);
  title->setFont(kitFont(kitTextTheme().titleMedium, 600));
  markAccessibleHeading(title);
  bindTextColor(title, ColorToken::fg);
  column->addWidget(title);
  column->addSpacing(12);

  search_ = denseField(QStringLiteral("selection-picker-search"), setup_.searchHint, this);
  search_->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, search_), QLineEdit::LeadingPosition);
  // rebuildRows() needs rowsLayout_, which is created further down, so the search text must not be
  // set before that point.
  connect(search_, &QLineEdit::textChanged, this, [this] { rebuildRows(); });
  column->addWidget(search_);
  column->addSpacing(12);

  list_ = new QScrollArea(this);
  list_->setObjectName(QStringLiteral("selection-picker-list"));
  // The rows follow the viewport's width. With the horizontal scroll bar off, a long label is
  // shortened by the row's painting instead of being reached by scrolling.
  list_->setWidgetResizable(true);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  // The rows sit on the sheet's own surface.
  list_->setStyleSheet(QStringLiteral(
      "QScrollArea { background: transparent; border: none; } QScrollArea > QWidget > QWidget { background: transparent; }"));
  rows_ = new QWidget(list_);
  rows_->setAutoFillBackground(false);
  rowsLayout_ = new QVBoxLayout(rows_);
  rowsLayout_->setContentsMargins(0, 0, 0, 0);
  rowsLayout_->setSpacing(0);
  list_->setWidget(rows_);
  list_->viewport()->setAutoFillBackground(false);
  column->addWidget(list_, 1);
  // The dialog form passes no scroll link.
  if (scroll) scroll->attach(list_);

  column->addSpacing(8);
  auto *customRow = new QHBoxLayout;
  customRow->setSpacing(8);
  custom_ = denseField(QStringLiteral("selection-picker-custom"), setup_.customHint, this);
  // A current value that no option carries is the user's own text from before: offer it again.
  const bool matchesOption =
      setup_.currentValue &&
      std::any_of(setup_.options.begin(), setup_.options.end(),
                  [this](const SelectionOption &o) { return o.value == *setup_.currentValue; });
  if (setup_.currentValue && !matchesOption) custom_->setText(*setup_.currentValue);
  connect(custom_, &QLineEdit::returnPressed, this, [this] { submitCustom(); });
  customRow->addWidget(custom_, 1);
  submit_ = new QToolButton(this);
  submit_->setObjectName(QStringLiteral("selection-picker-custom-submit"));
  submit_->setProperty("variant", QStringLiteral("icon"));
  submit_->setIcon(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, submit_));
  submit_->setIconSize(QSize(20, 20));
  setPlainToolTip(submit_, setup_.customHint);
  connect(submit_, &QToolButton::clicked, this, [this] { submitCustom(); });
  customRow->addWidget(submit_);
  column->addLayout(customRow);

  // The first fill comes last because it uses the search field, the rows' layout and the current
  // value. It also creates the "no results" label.
  rebuildRows();
  // Its own words follow the language; the title and hints are the caller's, in the language it opened in.
  watchLocale(this, [this] {
    if (noResults_) noResults_->setText(trEnBn(this, QStringLiteral("No results"), QStringLiteral("কোনো ফলাফল নেই")));
  });
  if (setup_.autofocusSearch) {
    // Focus waits until control is back in the event loop. The field is the timer's context
    // object, so the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, search_, [field = search_] { field->setFocus(Qt::OtherFocusReason); });
  }
}

// isHidden() reports the label's own state. isVisible() would also be false while the sheet itself
// is not on screen yet.
bool SelectionPickerSheet::showsNoResults() const { return noResults_ && !noResults_->isHidden(); }

// Refreshes shown_ first, so shownOptions() and the rows come from the same filter result.
// Selection marks are worked out again for the new rows.
void SelectionPickerSheet::rebuildRows() {
  using namespace selection_picker_detail;
  shown_ = filterSelectionOptions(setup_.options, search_->text());
  // takeAt() hands over the layout item, and deleting that item does not delete its widget. Rows
  // go through deleteLater(), so one whose event is still being handled is not destroyed under it.
  // Until then an old row remains a child of rows_, outside the layout. The label is spared
  // because it is reused.
  while (QLayoutItem *item = rowsLayout_->takeAt(0)) {
    if (item->widget() && item->widget() != noResults_) item->widget()->deleteLater();
    delete item;
  }
  if (!noResults_) {
    noResults_ = new QLabel(rows_);
    noResults_->setObjectName(QStringLiteral("selection-picker-no-results"));
    noResults_->setFont(kitFont(kitTextTheme().bodyMedium));
    noResults_->setAlignment(Qt::AlignCenter);
    bindTextColor(noResults_, ColorToken::fgMuted);
  }
  noResults_->setText(trEnBn(this, QStringLiteral("No results"), QStringLiteral("কোনো ফলাফল নেই")));
  // The label stays a child of rows_ even when it is not in the layout, so it has to be hidden
  // explicitly while there are matches.
  noResults_->setVisible(shown_.isEmpty());
  // The 32 above and below are the list's spacing, not the label's margins: a style sheet sets a label's
  // margins again when it polishes it.
  if (shown_.isEmpty()) {
    rowsLayout_->addSpacing(32);
    rowsLayout_->addWidget(noResults_);
    rowsLayout_->addSpacing(32);
  }
  for (const SelectionOption &option : shown_) {
    auto *row = new OptionRow(option, setup_.currentValue && option.value == *setup_.currentValue, rows_);
    // The value is copied into the handler because `option` refers to an element of shown_, which
    // the next rebuild replaces.
    connect(row, &QAbstractButton::clicked, this, [this, value = option.value] { onChosen_(value); });
    rowsLayout_->addWidget(row);
  }
  // Takes up the spare height, so a short list stays at the top instead of spreading out.
  rowsLayout_->addStretch(1);
}

// Blank text is ignored and leaves the sheet as it is. The text is not checked against the
// options, so typing an option's value gives the same result as tapping it.
void SelectionPickerSheet::submitCustom() {
  const QString text = custom_->text().trimmed();
  if (text.isEmpty()) return;
  onChosen_(text);
}

QCoro::Task<std::optional<QString>> showSelectionPicker(QWidget *context, SelectionPickerSheet::Setup setup) {
  DraggableContentBuilder<QString> build = [setup = std::move(setup)](ModalRoute<QString> &route,
                                                                      DraggableSheetController *scroll) -> QWidget * {
    // The sheet gets its own copy of the setup, and the builder keeps the original. The callback
    // holds the route by reference, so the route must still exist whenever a choice is reported.
    return new SelectionPickerSheet(
        setup, [&route](const QString &value) { route.close(value); }, scroll, route.context());
  };
  return showAdaptiveDraggableSheet<QString>(context, std::move(build));
}

}  // namespace tavro
