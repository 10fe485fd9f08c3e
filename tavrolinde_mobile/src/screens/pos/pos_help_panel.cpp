/*
 * Draws the help guides in a panel over the dimmed window, as a searchable list or as one open
 * article. Clicks and keys change a few fields (the query, the selection, the open guide, the
 * reading language), and rebuild then makes the whole body anew from them. The panel never closes
 * itself: it emits closeRequested, and the overlay that owns it hides, emits closed and deletes
 * itself, which resumes the coroutine in showPosHelp. Two languages are at work: ui() follows the
 * interface, while the guides follow the reading language chosen in the header.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_help_panel.h"
#include "tavrolinde_mobile/src/screens/pos/pos_help_panel_p.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QFontMetrics>
#include <QScrollArea>
#include <QApplication>
#include <QVBoxLayout>

#include <coroutine>
#include <memory>

namespace tavro {

namespace pos_help_panel_detail {

// Word wrap makes the label's height depend on its width, which is why RowButton has to pass
// height-for-width on to its layout.
QLabel *helpLabel(const QString &text, const TextStyle &style, ColorToken color, QWidget *parent,
                  std::optional<int> weight = std::nullopt) {
  QLabel *label = plainTextLabel(text, style, color, parent, weight);
  label->setWordWrap(true);
  return label;
}

QLabel *iconLabel(const QString &icon, ColorToken color, int size, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setFixedSize(size, size);
  label->setPixmap(themedPixmap(icon, color, size, parent));
  return label;
}

// Holds a styled label at its text's size plus the padding and border its style sheet draws: the layout
// may measure the label before its style sheet is applied, and the text would then be cut inside its frame.
void holdStyledLabelSize(QLabel *label, int padH, int padV, int border) {
  // Measured with the label's present font, so the font must be set before this is called.
  const QFontMetrics metrics(label->font());
  label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Padding and border count on both sides, plus two spare pixels of width. With padding 8 and 2
  // and a border of 1, a text 20 wide and 14 high gets 20 + 18 + 2 = 40 by 14 + 6 = 20.
  label->setMinimumSize(metrics.horizontalAdvance(label->text()) + 2 * (padH + border) + 2,
                        metrics.height() + 2 * (padV + border));
}

// A key as written ("F8", "Ctrl+H") in a small outlined chip.
QLabel *shortcutChip(const QString &text, QWidget *parent) {
  // The style sheet and the size calculation both use these three values; changing a number in
  // only one of them would cut the text or leave a gap.
  constexpr int kBorder = 1;
  constexpr int kPadV = 2;
  constexpr int kPadH = 8;
  auto *chip = new QLabel(text, parent);
  chip->setObjectName(QStringLiteral("pos-help-shortcut-chip"));
  chip->setTextFormat(Qt::PlainText);
  chip->setFont(kitFont(kitTextTheme().labelMedium, 600));
  bindStyleSheet(chip, [](const ViraroziColors &c) {
    // The first arg call fills %1 to %3 with the colours. Each later call fills the lowest number
    // still open, so border, vertical padding and horizontal padding must follow in this order.
    return QStringLiteral("QLabel { border: %4px solid %1; border-radius: 6px; padding: %5px %6px; color: %2;"
                          " background-color: %3; }")
        .arg(cssColor(c, ColorToken::borderStrong), cssColor(c, ColorToken::fg), cssColor(c, ColorToken::surfaceSunken))
        .arg(kBorder)
        .arg(kPadV)
        .arg(kPadH);
  });
  holdStyledLabelSize(chip, kPadH, kPadV, kBorder);
  return chip;
}

QPushButton *flatButton(const QString &text, const QString &icon, const char *name, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  if (!icon.isEmpty()) button->setIcon(themedIcon(icon, ColorToken::fg, button));
  return button;
}

// A button laid out as a row of its own children; the tile and the previous/next links.
class RowButton final : public QPushButton {
 public:
  // For content built from child widgets in a layout. QPushButton measures only its own text and
  // icon, so the size functions below ask the layout instead and fall back to the base class when
  // there is none.
  explicit RowButton(QWidget *parent) : QPushButton(parent) {
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  }
  QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QPushButton::sizeHint(); }
  QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QPushButton::minimumSizeHint(); }
  // Without this pair a parent layout would give the row one fixed height, and a title or summary
  // that wraps in a narrow panel would be cut off.
  bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
  // The total includes the layout's margins; -1 is Qt's answer for a widget whose height does not
  // depend on its width.
  int heightForWidth(int width) const override { return layout() ? layout()->totalHeightForWidth(width) : -1; }
};

// Serves the guide tiles and the previous/next links. The flag is captured by value because the
// style function is kept by the binding and can run after this call has returned.
void styleRow(QWidget *row, bool highlighted) {
  bindStyleSheet(row, [highlighted](const ViraroziColors &c) {
    return QStringLiteral("QPushButton { text-align: left; border: 1px solid %1; border-radius: 10px; background-color: %2; }"
                          " QPushButton:hover { border-color: %3; }")
        .arg(cssColor(c, highlighted ? ColorToken::accent : ColorToken::borderSubtle),
             cssColor(c, highlighted ? ColorToken::accentSubtle : ColorToken::surface), cssColor(c, ColorToken::accent));
  });
}

// A tip or a warning: the text in a tinted box after its icon.
QWidget *callout(const QString &text, bool warning, QWidget *parent) {
  auto *box = new QFrame(parent);
  box->setObjectName(warning ? QStringLiteral("pos-help-warning") : QStringLiteral("pos-help-tip"));
  const ColorToken background = warning ? ColorToken::warningSubtle : ColorToken::accentSubtle;
  const ColorToken foreground = warning ? ColorToken::warningStrong : ColorToken::accentStrong;
  // The name goes into the selector below, so the tint stays on the box: its labels are QFrames
  // too and would match a plain QFrame rule.
  const QString name = box->objectName();
  bindStyleSheet(box, [background, name](const ViraroziColors &c) {
    return QStringLiteral("QFrame#%1 { background-color: %2; border-radius: 10px; }").arg(name, cssColor(c, background));
  });
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  row->addWidget(iconLabel(warning ? QStringLiteral("exclamation-triangle") : QStringLiteral("lightbulb"), foreground, 18, box),
                 0, Qt::AlignTop);
  row->addWidget(helpLabel(text, kitTextTheme().bodyMedium, foreground, box), 1);
  return box;
}

// Draws both steps and bullets; they differ only in the marker, which is a number counted from 1
// or a dot.
QWidget *listBlock(const QList<Localized> &items, const QString &language, bool numbered, QWidget *parent) {
  auto *list = new QWidget(parent);
  auto *column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  for (qsizetype i = 0; i < items.size(); ++i) {
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *marker = new QLabel(numbered ? QString::number(i + 1) : QStringLiteral("\u2022"), list);
    marker->setAlignment(Qt::AlignCenter);
    marker->setFixedSize(22, 22);
    marker->setFont(kitFont(kitTextTheme().labelMedium, 600));
    if (numbered) {
      bindStyleSheet(marker, [](const ViraroziColors &c) {
        // A radius of 11 is half the marker's 22 pixels, so the number sits in a full circle.
        return QStringLiteral("QLabel { border-radius: 11px; background-color: %1; color: %2; }")
            .arg(cssColor(c, ColorToken::accentSubtle), cssColor(c, ColorToken::accentStrong));
      });
    } else {
      bindTextColor(marker, ColorToken::fgMuted);
    }
    row->addWidget(marker, 0, Qt::AlignTop);
    // Each item is called with the reading language and gives its text in that language.
    row->addWidget(helpLabel(items[i](language), kitTextTheme().bodyMedium, ColorToken::fg, list), 1);
    column->addLayout(row);
  }
  return list;
}

// Resumes the awaiting coroutine once the overlay has closed.
struct OverlayClosed {
  QPointer<PosHelpOverlay> overlay;
  // An overlay that is already gone or hidden will not emit closed again, so the coroutine goes
  // straight on instead of waiting for it.
  bool await_ready() const { return !overlay || overlay->isHidden(); }
  void await_suspend(std::coroutine_handle<> handle) {
    // Single-shot, because a coroutine handle must not be resumed a second time from the same
    // suspension.
    QObject::connect(overlay, &PosHelpOverlay::closed, overlay, [handle] { handle.resume(); }, Qt::SingleShotConnection);
  }
  void await_resume() const {}
};

}  // namespace pos_help_panel_detail

using namespace pos_help_panel_detail;

// Builds the fixed frame once: header, search row, back row and scroll area. What changes with the
// state is left to rebuild. The guide list comes from registry_, not from the moved-from
// parameter, and the reading language starts as the interface language of the parent.
PosHelpPanel::PosHelpPanel(PosHelpRegistry registry, BusinessVertical vertical, TimerFactory &timers, QWidget *parent)
    : QWidget(parent),
      registry_(std::move(registry)),
      verticalGuides_(registry_.guidesForVertical(vertical)),
      debouncer_(kSearchDelay, timers),
      contentLanguage_(isBengaliContext(parent) ? QStringLiteral("bn") : QStringLiteral("en")) {
  setObjectName(QStringLiteral("pos-help-panel"));
  setAccessibleName(ui("POS Help", "POS সহায়তা"));
  // A plain widget paints its style sheet's background only when asked to.
  setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(this, [](const ViraroziColors &c) {
    return QStringLiteral("QWidget#pos-help-panel { background-color: %1; }").arg(cssColor(c, ColorToken::surfaceElevated));
  });
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto *header = new QWidget(this);
  auto *headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(16, 12, 8, 12);
  headerRow->setSpacing(10);
  headerRow->addWidget(iconLabel(QStringLiteral("question-circle"), ColorToken::accent, 24, header));
  auto *titles = new QVBoxLayout;
  titles->setSpacing(0);
  titles->addWidget(helpLabel(ui("POS Help", "POS সহায়তা"), kitTextTheme().titleMedium, ColorToken::fg, header, 600));
  titles->addWidget(helpLabel(ui("Current screen: POS", "বর্তমান স্ক্রিন: POS"), kitTextTheme().bodySmall,
                              ColorToken::fgMuted, header));
  headerRow->addLayout(titles, 1);
  auto *toggle = new QWidget(header);
  toggle->setObjectName(QStringLiteral("pos-help-lang-toggle"));
  toggle->setAccessibleName(ui("Reading language", "পড়ার ভাষা"));
  auto *toggleRow = new QHBoxLayout(toggle);
  toggleRow->setContentsMargins(0, 0, 0, 0);
  toggleRow->setSpacing(0);
  langEn_ = flatButton(QStringLiteral("English"), QString(), "pos-help-lang-en", toggle);
  langBn_ = flatButton(QStringLiteral("বাংলা"), QString(), "pos-help-lang-bn", toggle);
  for (QPushButton *segment : {langEn_, langBn_}) {
    segment->setCheckable(true);
    // Undoes the flat look flatButton gave them, since these two show a border and a filled
    // background.
    segment->setFlat(false);
    bindStyleSheet(segment, [](const ViraroziColors &c) {
      return QStringLiteral("QPushButton { border: 1px solid %1; padding: 4px 10px; background-color: %2; color: %3; }"
                            " QPushButton:checked { background-color: %4; color: %5; }")
          .arg(cssColor(c, ColorToken::border), cssColor(c, ColorToken::surface), cssColor(c, ColorToken::fg),
               cssColor(c, ColorToken::accentSubtle), cssColor(c, ColorToken::accentStrong));
    });
    toggleRow->addWidget(segment);
  }
  // There is no button group. Clicking the segment already chosen would uncheck it, but
  // setContentLanguage ends in rebuild, which sets both checks again from contentLanguage_.
  connect(langEn_, &QPushButton::clicked, this, [this] { setContentLanguage(QStringLiteral("en")); });
  connect(langBn_, &QPushButton::clicked, this, [this] { setContentLanguage(QStringLiteral("bn")); });
  headerRow->addWidget(toggle);
  auto *close = flatButton(QString(), QStringLiteral("x-lg"), "pos-help-close", header);
  close->setToolTip(ui("Close", "বন্ধ করুন"));
  // Only a request: the overlay listens to it and does the closing.
  connect(close, &QPushButton::clicked, this, &PosHelpPanel::closeRequested);
  headerRow->addWidget(close);
  column->addWidget(header);

  auto *divider = new QFrame(this);
  divider->setFixedHeight(1);
  bindStyleSheet(divider, [](const ViraroziColors &c) {
    return QStringLiteral("QFrame { background-color: %1; }").arg(cssColor(c, ColorToken::border));
  });
  column->addWidget(divider);

  // Shares its place with the back row below; rebuild shows the search row for the list and the
  // back row for an open guide.
  searchRow_ = new QWidget(this);
  auto *searchLayout = new QHBoxLayout(searchRow_);
  searchLayout->setContentsMargins(16, 12, 16, 4);
  search_ = new QLineEdit(searchRow_);
  search_->setObjectName(QStringLiteral("pos-help-search"));
  search_->setPlaceholderText(ui("Search POS help…", "POS সহায়তা খুঁজুন…"));
  search_->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, search_), QLineEdit::LeadingPosition);
  search_->setMinimumHeight(40);
  connect(search_, &QLineEdit::textChanged, this, &PosHelpPanel::onSearchChanged);
  searchLayout->addWidget(search_, 1);
  clearButton_ = flatButton(QString(), QStringLiteral("x-circle"), "pos-help-clear", searchRow_);
  clearButton_->setToolTip(ui("Clear search", "সার্চ মুছুন"));
  clearButton_->hide();
  connect(clearButton_, &QPushButton::clicked, this, &PosHelpPanel::clearSearch);
  searchLayout->addWidget(clearButton_);
  column->addWidget(searchRow_);

  backRow_ = new QWidget(this);
  auto *backLayout = new QHBoxLayout(backRow_);
  backLayout->setContentsMargins(8, 8, 16, 0);
  auto *backButton = flatButton(ui("Back", "পেছনে"), QStringLiteral("arrow-left"), "pos-help-back", backRow_);
  connect(backButton, &QPushButton::clicked, this, &PosHelpPanel::back);
  backLayout->addWidget(backButton);
  backLayout->addStretch(1);
  backRow_->hide();
  column->addWidget(backRow_);

  body_ = new QScrollArea(this);
  body_->setObjectName(QStringLiteral("pos-help-body"));
  // The content takes the width of the viewport, so long texts wrap. With the horizontal bar
  // switched off, anything wider could not be reached.
  body_->setWidgetResizable(true);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The panel's surface shows through: a filled viewport would be the system's light base under the theme's
  // text colours, unreadable in dark mode.
  body_->viewport()->setAutoFillBackground(false);
  // The scroll area and its viewport each paint a background, so both are named; the second name
  // is the one Qt gives the viewport.
  body_->setStyleSheet(QStringLiteral("QScrollArea#pos-help-body, QWidget#qt_scrollarea_viewport { background: transparent; }"));
  column->addWidget(body_, 1);

  // The keys work wherever the focus is inside the panel, also in the search field.
  qApp->installEventFilter(this);

  // Has to come after the language buttons, both rows and the scroll area are made, since rebuild
  // touches all of them.
  rebuild();
  search_->setFocus();
}

// The texts are UTF-8 literals, hence fromUtf8. The language is looked up from this widget at each
// call, so whatever rebuild makes anew appears in the current one.
QString PosHelpPanel::ui(const char *en, const char *bn) const {
  return trEnBn(this, QString::fromUtf8(en), QString::fromUtf8(bn));
}

// Worked out at each call and not stored. A search looks only through the guides of this business
// type, so it cannot bring up a guide the plain list leaves out.
QList<PosHelpGuide> PosHelpPanel::currentResults() const {
  return searching() ? PosHelpRegistry::search(verticalGuides_, query_) : verticalGuides_;
}

// selection_ is an index into the current results, with -1 for none. The range check also covers
// an index left over from a longer list.
std::optional<QString> PosHelpPanel::selectedId() const {
  const QList<PosHelpGuide> results = currentResults();
  if (selection_ < 0 || selection_ >= results.size()) return std::nullopt;
  return results[selection_].id;
}

// Works at two speeds: the clear button follows each keystroke at once, while the search waits for
// the debouncer.
void PosHelpPanel::onSearchChanged(const QString &text) {
  clearButton_->setVisible(!text.isEmpty());
  // The call comes later from a timer, when the panel may be gone; the guarded pointer turns it
  // into nothing in that case.
  debouncer_.call([this, self = QPointer<PosHelpPanel>(this)] {
    if (!self) return;
    // Reads the field when the delay is over, so several quick keystrokes end in one search for
    // the last text.
    query_ = search_->text();
    // The old index would point at some other guide in the new results.
    selection_ = -1;
    rebuild();
  });
}

void PosHelpPanel::clearSearch() {
  // A search still waiting from the last keystroke would otherwise run after the clearing and
  // rebuild the body once more.
  debouncer_.cancel();
  {
    // Keeps clear() from calling onSearchChanged, which would start the debouncer again. That is
    // also why the clear button is hidden by hand below.
    const QSignalBlocker quiet(search_);
    search_->clear();
  }
  clearButton_->hide();
  query_.clear();
  selection_ = -1;
  rebuild();
  search_->setFocus();
}

void PosHelpPanel::openGuide(const QString &id) {
  openGuideId_ = id;
  // The highlight is dropped but query_ stays, so Back returns to the same search results with
  // nothing selected.
  selection_ = -1;
  rebuild();
  // The search field is hidden while a guide is open. The panel takes the focus itself, so the key
  // filter still sees Escape.
  setFocus();
}

void PosHelpPanel::back() {
  openGuideId_.reset();
  rebuild();
  search_->setFocus();
}

// Opens the selected guide, or the first result when none is selected, so typing a word and
// pressing Enter is enough. It does nothing in an open article or without results.
void PosHelpPanel::onEnter() {
  if (openGuideId_) return;
  const QList<PosHelpGuide> results = currentResults();
  if (results.isEmpty()) return;
  openGuide(selectedId().value_or(results.first().id));
}

void PosHelpPanel::moveSelection(int delta) {
  if (openGuideId_) return;
  const qsizetype count = currentResults().size();
  if (count == 0) return;
  // From no selection, either arrow key picks the first result. After that the index stops at both
  // ends without wrapping: with three results, Down on index 2 stays at 2 and Up on 0 stays at 0.
  selection_ = selection_ < 0 ? 0 : static_cast<int>(std::clamp<qsizetype>(selection_ + delta, 0, count - 1));
  rebuild();
}

// Undoes one thing per press, with text in the search field first. For a guide opened from a
// search it takes three presses: clear the search, go back to the list, close the panel.
void PosHelpPanel::onEscape() {
  if (!search_->text().isEmpty()) {
    clearSearch();
  } else if (!openGuideId_) {
    emit closeRequested();
  } else {
    back();
  }
}

// Changes only the language the guides are read in; the labels from ui() keep the interface
// language.
void PosHelpPanel::setContentLanguage(const QString &language) {
  contentLanguage_ = language;
  rebuild();
}

// Takes back the filter the constructor put on the application, which lives longer than the panel.
PosHelpPanel::~PosHelpPanel() { qApp->removeEventFilter(this); }

// Installed on the application, so it sees the events of every object in the program; the checks
// below narrow them to key presses meant for this panel.
bool PosHelpPanel::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto *target = qobject_cast<QWidget *>(watched);
  // Keys for widgets outside the panel, such as those of the screen behind, go on untouched, as do
  // events for objects that are not widgets.
  if (!target || (target != this && !isAncestorOf(target))) return QWidget::eventFilter(watched, event);
  const auto *key = static_cast<QKeyEvent *>(event);
  switch (key->key()) {
    case Qt::Key_Escape:
      onEscape();
      // True ends the event here. The four keys handled in this switch therefore never reach the
      // focused widget: the arrows do not get to the search field, and Enter does not press a
      // focused button.
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      onEnter();
      return true;
    case Qt::Key_Down:
      moveSelection(1);
      return true;
    case Qt::Key_Up:
      moveSelection(-1);
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

void PosHelpPanel::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  // Tests body_ because rebuild cannot run without the scroll area, and a change event may arrive
  // while the constructor is still at work.
  if (event->type() == QEvent::LocaleChange && body_) rebuild();
}

// The single place where the state becomes widgets; every method that changes the state ends up
// here. Nothing is updated in place: the content is built from scratch each time, even when only
// the highlight moves.
void PosHelpPanel::rebuild() {
  langEn_->setChecked(contentLanguage_ == QLatin1String("en"));
  langBn_->setChecked(contentLanguage_ == QLatin1String("bn"));
  const std::optional<PosHelpGuide> guide = openGuideId_ ? registry_.findGuide(*openGuideId_) : std::nullopt;
  searchRow_->setVisible(!openGuideId_);
  backRow_->setVisible(openGuideId_.has_value());
  // Made inside the panel, so that everything built on it takes the panel's colours from the start: built
  // apart and moved in, the article's links kept the colours they were made with.
  auto *content = new QWidget(body_);
  content->setObjectName(guide ? QStringLiteral("pos-help-article") : QStringLiteral("pos-help-home"));
  auto *layout = new QVBoxLayout(content);
  layout->setContentsMargins(16, 12, 16, 20);
  layout->setSpacing(10);
  if (guide) {
    buildArticle(layout, *guide);
  } else {
    buildHome(layout);
  }
  // Takes up the height left over, so a short list or article stays at the top instead of
  // spreading out.
  layout->addStretch(1);
  // The scroll area deletes its former content at this point, so no pointer to a tile or label in
  // it may be kept across a rebuild.
  body_->setWidget(content);  // a fresh widget starts at the top
  content->setAutoFillBackground(false);  // after setWidget, which turns it on
}

QWidget *PosHelpPanel::guideTile(const PosHelpGuide &guide, bool highlighted) {
  // Born inside the panel, so its texts take the panel's theme from the start (a parentless tile bound
  // them to the application's light colours).
  auto *tile = new RowButton(body_);
  tile->setObjectName(QStringLiteral("pos-help-tile-") + guide.id);
  tile->setAccessibleName(guide.title(contentLanguage_));
  tile->setCheckable(true);
  // Carries the highlight as the button's state; the visible difference comes from styleRow, whose
  // style sheet has no rule for checked.
  tile->setChecked(highlighted);
  styleRow(tile, highlighted);
  auto *row = new QHBoxLayout(tile);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(12);
  row->addWidget(iconLabel(posHelpIconFor(guide.icon), ColorToken::accent, 22, tile), 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto *titleRow = new QHBoxLayout;
  titleRow->setSpacing(8);
  QLabel *title = helpLabel(guide.title(contentLanguage_), kitTextTheme().titleSmall, ColorToken::fg, tile, 600);
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  titleRow->addWidget(title, 1);
  // Badge and shortcut are optional, and a guide without them simply gets a shorter tile.
  if (guide.badge) {
    auto *badge = new QLabel(posHelpBadgeLabel(*guide.badge)(contentLanguage_), tile);
    badge->setObjectName(QStringLiteral("pos-help-badge"));
    badge->setFont(kitFont(kitTextTheme().labelSmall, 600));
    constexpr int kBadgePadV = 1;
    constexpr int kBadgePadH = 8;
    bindStyleSheet(badge, [](const ViraroziColors &c) {
      return QStringLiteral("QLabel { border-radius: 8px; padding: %3px %4px; background-color: %1; color: %2; }")
          .arg(cssColor(c, ColorToken::successSubtle), cssColor(c, ColorToken::successStrong))
          .arg(kBadgePadV)
          .arg(kBadgePadH);
    });
    // Zero for the border, since the badge's style draws none; with this padding the label gets 18
    // pixels more than its text in width and 2 in height.
    holdStyledLabelSize(badge, kBadgePadH, kBadgePadV, 0);
    titleRow->addWidget(badge, 0, Qt::AlignTop);
  }
  texts->addLayout(titleRow);
  QLabel *summary = helpLabel(guide.summary(contentLanguage_), kitTextTheme().bodySmall, ColorToken::fgMuted, tile);
  texts->addWidget(summary);
  if (guide.shortcut) texts->addWidget(shortcutChip(*guide.shortcut, tile), 0, Qt::AlignLeft);
  row->addLayout(texts, 1);
  row->addWidget(iconLabel(QStringLiteral("chevron-right"), ColorToken::fgSubtle, 16, tile), 0, Qt::AlignVCenter);
  // Clicks on a text or icon then land on the button itself. This has to run after the last label
  // is added, because it reaches only those that exist by now.
  for (QLabel *label : tile->findChildren<QLabel *>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Copied because guide refers to a list that may end with the caller, while the click comes
  // later.
  const QString id = guide.id;
  connect(tile, &QPushButton::clicked, this, [this, id] { openGuide(id); });
  return tile;
}

// A search gives one flat list in the order of the results; without one, the guides stand under
// their category headings.
void PosHelpPanel::buildHome(QVBoxLayout *layout) {
  QWidget *host = layout->parentWidget();
  // Empty when nothing is selected, and an empty optional equals no id, so the comparisons below
  // then highlight no tile.
  const std::optional<QString> selected = selectedId();
  if (searching()) {
    const QList<PosHelpGuide> results = currentResults();
    if (results.isEmpty()) {
      auto *none = new QWidget(host);
      none->setObjectName(QStringLiteral("pos-help-no-results"));
      auto *column = new QVBoxLayout(none);
      column->setContentsMargins(8, 40, 8, 8);
      column->setSpacing(10);
      column->addWidget(iconLabel(QStringLiteral("search"), ColorToken::fgSubtle, 40, none), 0, Qt::AlignHCenter);
      QLabel *title = helpLabel(ui("No help topics found", "কোনো সহায়তা বিষয় পাওয়া যায়নি"), kitTextTheme().titleSmall,
                                ColorToken::fg, none, 600);
      title->setAlignment(Qt::AlignHCenter);
      column->addWidget(title);
      QLabel *hint = helpLabel(ui("Try another keyword, action or keyboard shortcut.",
                                  "অন্য একটি কীওয়ার্ড, কাজ বা কীবোর্ড শর্টকাট চেষ্টা করুন।"),
                               kitTextTheme().bodySmall, ColorToken::fgMuted, none);
      hint->setAlignment(Qt::AlignHCenter);
      column->addWidget(hint);
      auto *clear = new QPushButton(ui("Clear search", "সার্চ মুছুন"), none);
      clear->setObjectName(QStringLiteral("pos-help-clear-results"));
      clear->setAutoDefault(false);
      connect(clear, &QPushButton::clicked, this, &PosHelpPanel::clearSearch);
      column->addWidget(clear, 0, Qt::AlignHCenter);
      layout->addWidget(none);
      // The message replaces the list, with a button that leads back to all guides through
      // clearSearch.
      return;
    }
    for (const PosHelpGuide &guide : results) layout->addWidget(guideTile(guide, selected == guide.id));
    return;
  }
  for (const PosHelpCategoryGroup &group : PosHelpRegistry::groupByCategory(verticalGuides_)) {
    QLabel *heading = helpLabel(posHelpCategoryLabel(group.category)(contentLanguage_), kitTextTheme().labelLarge,
                                ColorToken::fgMuted, host, 600);
    heading->setObjectName(QStringLiteral("pos-help-group-") + group.category);
    layout->addSpacing(4);
    layout->addWidget(heading);
    for (const PosHelpGuide &guide : group.guides) layout->addWidget(guideTile(guide, selected == guide.id));
  }
}

// Puts the article together from top to bottom: the title with its summary, the key if there is
// one, the blocks in their given order, the related guides and the previous/next links.
void PosHelpPanel::buildArticle(QVBoxLayout *layout, const PosHelpGuide &guide) {
  QWidget *host = layout->parentWidget();
  const QString &lang = contentLanguage_;
  auto *top = new QHBoxLayout;
  top->setSpacing(12);
  top->addWidget(iconLabel(posHelpIconFor(guide.icon), ColorToken::accent, 28, host), 0, Qt::AlignTop);
  auto *heads = new QVBoxLayout;
  heads->setSpacing(2);
  QLabel *title = helpLabel(guide.title(lang), kitTextTheme().titleLarge, ColorToken::fg, host, 600);
  title->setObjectName(QStringLiteral("pos-help-article-title"));
  heads->addWidget(title);
  heads->addWidget(helpLabel(guide.summary(lang), kitTextTheme().bodyMedium, ColorToken::fgMuted, host));
  top->addLayout(heads, 1);
  layout->addLayout(top);
  if (guide.shortcut) layout->addWidget(shortcutChip(*guide.shortcut, host), 0, Qt::AlignLeft);
  // A block without the text its type calls for yields an empty label instead of reading an empty
  // optional.
  const auto textOf = [&](const std::optional<Localized> &text) { return text ? (*text)(lang) : QString(); };
  for (const HelpBlock &block : guide.blocks) {
    // There is no default case, so a block of a type added later would be left out of the article
    // without notice until it gets its own case.
    switch (block.type) {
      case HelpBlockType::intro:
      case HelpBlockType::paragraph:
        layout->addWidget(helpLabel(textOf(block.text), kitTextTheme().bodyMedium, ColorToken::fg, host));
        break;
      case HelpBlockType::section:
        // A section adds only its heading; the text under it comes from the blocks that follow.
        layout->addSpacing(6);
        layout->addWidget(helpLabel(textOf(block.heading), kitTextTheme().titleSmall, ColorToken::fg, host, 600));
        break;
      case HelpBlockType::steps:
      case HelpBlockType::bullets:
        layout->addWidget(listBlock(block.items, lang, block.type == HelpBlockType::steps, host));
        break;
      case HelpBlockType::tip:
      case HelpBlockType::warning:
        layout->addWidget(callout(textOf(block.text), block.type == HelpBlockType::warning, host));
        break;
      case HelpBlockType::shortcut: {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        // The key is optional here; without it the text takes the whole row.
        if (block.shortcut) row->addWidget(shortcutChip(*block.shortcut, host), 0, Qt::AlignTop);
        row->addWidget(helpLabel(textOf(block.text), kitTextTheme().bodyMedium, ColorToken::fg, host), 1);
        layout->addLayout(row);
        break;
      }
    }
  }
  // Keeps the order the guide gives and drops ids that are not among this business type's guides.
  // If it names A, X and B and X is not among them, the reader sees A and B; if none is left, the
  // heading goes too.
  QList<PosHelpGuide> related;
  for (const QString &id : guide.related) {
    for (const PosHelpGuide &candidate : verticalGuides_) {
      if (candidate.id == id) {
        related.append(candidate);
        break;
      }
    }
  }
  if (!related.isEmpty()) {
    layout->addSpacing(8);
    QLabel *heading = helpLabel(ui("Related", "সম্পর্কিত"), kitTextTheme().labelLarge, ColorToken::fgMuted, host, 600);
    heading->setObjectName(QStringLiteral("pos-help-related"));
    layout->addWidget(heading);
    for (const PosHelpGuide &other : related) layout->addWidget(guideTile(other, false));
  }
  // Stays -1 when the open guide is not among the guides of this business type; it then has no
  // neighbours.
  qsizetype at = -1;
  for (qsizetype i = 0; i < verticalGuides_.size(); ++i) {
    if (verticalGuides_[i].id == guide.id) at = i;
  }
  auto *prevNext = new QHBoxLayout;
  prevNext->setSpacing(10);
  const auto link = [&](qsizetype index, bool next) -> QWidget * {
    // An empty widget keeps the other link at half the width. For the first of five guides, index
    // -1 gives a blank on the left and index 1 the next link. The test of at is needed by itself:
    // with at = -1, the next index would be 0 and look valid.
    if (at < 0 || index < 0 || index >= verticalGuides_.size()) return new QWidget(host);
    const PosHelpGuide &target = verticalGuides_[index];
    auto *button = new RowButton(host);
    button->setObjectName(next ? QStringLiteral("pos-help-next") : QStringLiteral("pos-help-previous"));
    styleRow(button, false);
    // The arrow is a child beside the texts: a push button's own icon is painted under its children, over
    // the texts laid out across its whole width.
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    QLabel *arrow = iconLabel(next ? QStringLiteral("arrow-right") : QStringLiteral("arrow-left"), ColorToken::fg, 16, button);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    // The arrow stands at the outer edge, left of the texts for the previous guide and right of
    // them for the next; the texts are aligned to match.
    if (!next) row->addWidget(arrow, 0, Qt::AlignVCenter);
    row->addLayout(column, 1);
    if (next) row->addWidget(arrow, 0, Qt::AlignVCenter);
    auto *label = helpLabel(next ? ui("Next", "পরের") : ui("Previous", "আগের"), kitTextTheme().labelSmall, ColorToken::fgMuted, button);
    label->setAlignment(next ? Qt::AlignRight : Qt::AlignLeft);
    column->addWidget(label);
    QLabel *name = helpLabel(target.title(lang), kitTextTheme().bodyMedium, ColorToken::fg, button, 600);
    name->setAlignment(next ? Qt::AlignRight : Qt::AlignLeft);
    // Leaves room for two lines of the title plus two pixels: a line spacing of 18 gives at most
    // 38. A longer title is cut there, so both links stay low.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(name);
    for (QLabel *child : button->findChildren<QLabel *>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QString id = target.id;
    connect(button, &QPushButton::clicked, this, [this, id] { openGuide(id); });
    return button;
  };
  prevNext->addWidget(link(at - 1, false), 1);
  prevNext->addWidget(link(at + 1, true), 1);
  layout->addSpacing(8);
  layout->addLayout(prevNext);
}

// Lies as a child over the whole window and owns the panel. It filters the window's events to
// follow its size, and is placed before it is shown so that it first appears at the right size.
PosHelpOverlay::PosHelpOverlay(QWidget *window, PosHelpRegistry registry, BusinessVertical vertical, TimerFactory &timers)
    : QWidget(window) {
  setObjectName(QStringLiteral("pos-help-overlay"));
  setAccessibleName(trEnBn(window, QStringLiteral("Dismiss"), QStringLiteral("বন্ধ করুন")));
  panel_ = new PosHelpPanel(std::move(registry), vertical, timers, this);
  connect(panel_, &PosHelpPanel::closeRequested, this, &PosHelpOverlay::closePanel);
  window->installEventFilter(this);
  place();
  show();
  // Brings it in front of the window's other children, which it has to cover.
  raise();
  // The panel asked for the focus while it was being built, before anything was visible, so it is
  // asked for again now. The field is found by its object name, which must stay the same as in the
  // panel's constructor.
  panel_->findChild<QLineEdit *>(QStringLiteral("pos-help-search"))->setFocus();
}

QRect PosHelpOverlay::panelGeometry() const {
  const QWidget *window = parentWidget();
  const int w = window->width();
  const int h = window->height();
  if (w < kSheetBreakpoint) return QRect(0, 0, w, h);
  // Nine tenths of the window, kept between 460 and 560 pixels. For a window 1280 wide, 1152 is
  // cut to 560 and the panel starts at x = 720, against the right edge.
  const int sheet = std::clamp(static_cast<int>(w * 0.9), 460, 560);
  return QRect(w - sheet, 0, sheet, h);
}

// The overlay starts at the window's origin, so a rectangle worked out from the window's size fits
// the panel inside the overlay unchanged.
void PosHelpOverlay::place() {
  setGeometry(parentWidget()->rect());
  panel_->setGeometry(panelGeometry());
}

bool PosHelpOverlay::eventFilter(QObject *watched, QEvent *event) {
  // Only looks on: the event still goes through to the window, which has to handle its own resize.
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return QWidget::eventFilter(watched, event);
}

void PosHelpOverlay::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  // The colour is looked up at each painting, so it follows the theme in force.
  painter.fillRect(rect(), ViraroziColors::of(this).get(ColorToken::overlay));
}

void PosHelpOverlay::mousePressEvent(QMouseEvent *event) {
  // A press that the panel's own widgets leave unhandled also arrives here, so the position has to
  // be checked. When the panel fills a narrow window there is no outside to press.
  if (!panel_->geometry().contains(event->position().toPoint())) closePanel();
}

void PosHelpOverlay::closePanel() {
  // The overlay lives on until deleteLater takes effect, and a second request in that time must
  // not emit closed again.
  if (closed_) return;
  closed_ = true;
  hide();
  // Resumes the waiting coroutine right here, while the overlay still exists and is already
  // hidden.
  emit closed();
  // Not a plain delete, because this is often called from a signal of the panel, whose code is
  // still running further up the stack.
  deleteLater();
}

QCoro::Task<void> showPosHelp(QWidget *context, ProviderContainer &container) {
  const BusinessVertical vertical = container.read(businessTypeProvider);
  std::optional<PosHelpRegistry> registry;
  try {
    registry = PosHelpRegistry::load();
  } catch (const std::exception &error) {
    // Without guides there is nothing to show, so the failure is reported and no overlay is made.
    reportError(QString::fromUtf8(error.what()), QString(), QStringLiteral("pos help"));
    co_return;
  }
  // Nothing opens for a context that is null or no longer on screen.
  if (!context || !context->isVisible()) co_return;
  // The overlay goes on the top-level window, so it covers more than the screen that asked. The
  // timer factory is passed by reference and has to outlive the panel's debouncer.
  auto *overlay = new PosHelpOverlay(context->window(), std::move(*registry), vertical, *container.read(timerFactoryProvider));
  // A named local lives in the coroutine's frame and stays valid for the whole wait.
  pos_help_panel_detail::OverlayClosed closed{QPointer<PosHelpOverlay>(overlay)};
  co_await closed;
}

// The container is captured by reference for later clicks, so it must outlive the button.
PosHelpAction::PosHelpAction(ProviderContainer &container, QWidget *parent) : QToolButton(parent) {
  setObjectName(QStringLiteral("pos-help-action"));
  setIcon(themedIcon(QStringLiteral("question-circle"), ColorToken::fg, this));
  const auto tip = [this] { setToolTip(trEnBn(this, QStringLiteral("Help for this screen"), QStringLiteral("এই স্ক্রিনের সাহায্য"))); };
  tip();
  watchLocale(this, tip);  // said again in a language switched while the counter shows
  setAutoRaise(true);
  connect(this, &QToolButton::clicked, this, [this, &container] { fireAndForget(showPosHelp(this, container), QStringLiteral("pos help")); });
}

}  // namespace tavro
