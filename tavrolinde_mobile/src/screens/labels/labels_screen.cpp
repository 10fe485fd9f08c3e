/*
 * Shows the page where staff pick a label template, search products, set a text and a number of
 * copies for each, and print. Typing goes through a 250 ms timer to runSearch(), whose rows become
 * tick boxes; toggle() moves a product in or out of selection_, which print() later reads. Widgets
 * of results and chosen products are found again by object names made of a prefix and the product
 * id, so those names are part of the logic. runSearch() and print() hold a QPointer to the page
 * and test it after waiting, before they touch members.
 */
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

namespace labels_screen_detail {

// Small body text for captions and notes. The colour is muted unless a token is passed, as the
// error line does with danger.
QLabel *mutedLabel(const QString &text, QWidget *parent, ColorToken token = ColorToken::fgMuted) {
  return plainTextLabel(text, kitTextTheme().bodySmall, token, parent);
}

// Clears a flag when the run ends, whichever way, while the screen still stands.
struct LabelsFlagReset {
  // The flag is a member of the screen, so it is gone once the screen is. The pointer is tested
  // first, and neither the flag nor the callback is touched when it has become null.
  QPointer<LabelsScreen> screen;
  bool *flag;
  std::function<void()> after;
  ~LabelsFlagReset() {
    if (!screen) return;
    *flag = false;
    // Runs after the flag is cleared, so a redraw made here already sees the run as ended.
    if (after) after();
  }
};

// A result row's tick box: a press anywhere on the row ticks it, as staff expect of a list row; a long name
// is cut with an ellipsis to the row's width.
class LabelRowCheck final : public QCheckBox {
 public:
  // The full name is kept in name_, because the box's own text is replaced by a cut one on resize.
  // The ignored width policy and the minimum of 1 keep a long name from widening the column, and
  // keep setText() in resizeEvent() from asking for a new width.
  LabelRowCheck(QString name, QWidget *parent) : QCheckBox(parent), name_(std::move(name)) {
    setToolTip(name_);
    setText(name_);
    setMinimumWidth(1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }

 protected:
  // The button class asks this whether a press counts. The stock check box accepts the indicator
  // and its text, which would leave the empty end of a row dead.
  bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
  void resizeEvent(QResizeEvent *event) override {
    QCheckBox::resizeEvent(event);
    // Cuts from name_, not from the current text, so a row that grows wider gets its letters back.
    // 32 pixels are left for the indicator: a row of 200 elides to 168, and one of 40 to the floor
    // of 20 rather than 8.
    setText(fontMetrics().elidedText(name_, Qt::ElideRight, std::max(20, width() - 32)));
  }

 private:
  QString name_;
};

}  // namespace labels_screen_detail

using namespace labels_screen_detail;

// Turns typed text into a count from 1 to 500. "12" gives 12, "0" and "-3" give 1, "900" gives
// 500. Empty text, letters and numbers too large for 64 bits do not parse and give 1. The clamp
// comes before the cast, so the value fits an int.
int labelCopiesFromText(const QString &text) {
  bool ok = false;
  const qint64 value = trimText(text).toLongLong(&ok);
  if (!ok) return 1;
  return int(std::clamp<qint64>(value, 1, 500));
}

LabelsScreen::LabelsScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("labels-screen"));
  // The language is read from the parent where there is one, since this widget is still being
  // built; retranslate() later reads it from the page itself.
  bn_ = isBengaliContext(parent ? parent : this);
  vertical_ = container_.read(businessTypeProvider);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  pages_ = new QStackedWidget(this);
  outer->addWidget(pages_);
  auto *main = new QWidget(pages_);
  pages_->addWidget(main);
  auto *column = new QVBoxLayout(main);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *back = new QToolButton(main);
  back->setObjectName(QStringLiteral("labels-back"));
  back->setProperty("variant", QStringLiteral("icon"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  // Texts given to words_ carry both languages and are switched together by words_.apply() in
  // retranslate(). A text set in any other way needs its own step there.
  words_.add(back, QStringLiteral("Back"), QStringLiteral("ফিরে যান"), PageWords::Part::toolTip);
  connect(back, &QToolButton::clicked, this, [this] {
    if (!router_) return;
    // A page opened directly has nothing beneath it to pop, so the button then goes to
    // "/home/more". Without a router the button does nothing.
    if (router_->canPop()) router_->pop();
    else router_->go(QStringLiteral("/home/more"));
  });
  auto *header = new BusinessPageHeader(QString(), QString(), {new HelpAction(QStringLiteral("labels"), main)}, back, main);
  words_.add(header->titleLabel(), QStringLiteral("Barcode labels"), QStringLiteral("বারকোড লেবেল"));
  column->addWidget(header);

  // Holds three pages, for loading, failure and content; showBody() is called after a change of
  // state.
  body_ = new QStackedWidget(main);
  column->addWidget(body_, 1);
  loadingView_ = new QWidget(body_);
  loadingView_->setObjectName(QStringLiteral("labels-loading"));
  auto *loadingColumn = new QVBoxLayout(loadingView_);
  auto *spinner = new QProgressBar(loadingView_);
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setFixedSize(160, 4);
  loadingColumn->addStretch(1);
  loadingColumn->addWidget(spinner, 0, Qt::AlignCenter);
  loadingColumn->addStretch(1);
  body_->addWidget(loadingView_);

  errorView_ = new QWidget(body_);
  errorView_->setObjectName(QStringLiteral("labels-error"));
  auto *errorColumn = new QVBoxLayout(errorView_);
  // Needs errorView_ to exist already, as the failed state is made as its child.
  failed_ = buildFailedState();
  errorMessage_ = mutedLabel(QString(), errorView_);
  errorMessage_->setObjectName(QStringLiteral("labels-error-text"));
  errorMessage_->setAlignment(Qt::AlignCenter);
  errorMessage_->setWordWrap(true);
  errorColumn->addStretch(1);
  errorColumn->addWidget(failed_);
  errorColumn->addWidget(errorMessage_);
  errorColumn->addStretch(1);
  body_->addWidget(errorView_);

  auto *content = new QWidget(body_);
  content->setObjectName(QStringLiteral("labels-content"));
  auto *contentColumn = new QVBoxLayout(content);
  contentColumn->setContentsMargins(16, 10, 16, 0);
  contentColumn->setSpacing(8);
  auto *tabRow = new QHBoxLayout;
  tabRow->setSpacing(0);
  const std::pair<const char *, std::pair<const char *, const char *>> tabs[] = {{"labels-tab-print", {"Print", "প্রিন্ট"}},
                                                                                 {"labels-tab-templates", {"Templates", "টেমপ্লেট"}}};
  // The index is captured by value and is also the page's position in tabPages_: 0 for printing, 1
  // for templates. The object names are the ones setTab() looks for.
  for (int index = 0; index < 2; ++index) {
    auto *tab = words_.add(new QPushButton(content), QString::fromUtf8(tabs[index].second.first), QString::fromUtf8(tabs[index].second.second));
    tab->setObjectName(QString::fromLatin1(tabs[index].first));
    tab->setCheckable(true);
    tab->setProperty("variant", QStringLiteral("outlined"));
    tab->setMinimumWidth(130);
    connect(tab, &QPushButton::clicked, this, [this, index] { setTab(index); });
    tabRow->addWidget(tab);
  }
  tabRow->addStretch(1);
  contentColumn->addLayout(tabRow);
  tabPages_ = new QStackedWidget(content);
  contentColumn->addWidget(tabPages_, 1);
  // Wraps a new page in a scroll area, adds it to tabPages_ and returns the inner page to be
  // filled. The order of the calls fixes the tab numbers, so the print tab has to come first.
  const auto scrolled = [this](const char *key) {
    auto *scroll = new QScrollArea(tabPages_);
    scroll->setObjectName(QString::fromLatin1(key));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    auto *page = new QWidget(scroll);
    scroll->setWidget(page);
    // After setWidget, which turns the fill on: filled, the page would paint the toolkit's light grey under a
    // dark theme's texts.
    page->setAutoFillBackground(false);
    tabPages_->addWidget(scroll);
    return page;
  };
  buildPrintTab(scrolled("labels-print-tab"));
  buildTemplatesTab(scrolled("labels-templates-tab"));
  body_->addWidget(content);

  // The callback reads pendingQuery_ when the timer fires, not when it was started, so the search
  // uses the latest text. The factory can be null, and then no timer is made.
  if (TimerFactory *timers = container_.read(timerFactoryProvider)) {
    debounce_ = timers->createTimer(TimerKind::SingleShot, [this] { fireAndForget(runSearch(pendingQuery_), QStringLiteral("labels.search")); });
  }
  // Comes after both tabs are in place, as it switches tabPages_ and finds the two buttons by
  // name.
  setTab(0);
  showBody();
  const QPointer<LabelsScreen> self(this);
  // Put off to the event loop, so the request starts once the constructor has returned. With the
  // page as context and the pointer tested, nothing runs if the page is closed before that.
  QTimer::singleShot(0, this, [self] {
    if (self) fireAndForget(self->loadTemplates(), QStringLiteral("labels.load"));
  });
  // A language switched while the page is open: its words, results, chosen products and preview turn to it,
  // with the search, the label texts and copies as typed and the place scrolled to, nothing asked again.
  watchLocale(this, [this] { retranslate(); });
}

// Its texts are fixed when it is made, in the language of that moment, so retranslate() builds a
// new one and swaps it in.
QWidget *LabelsScreen::buildFailedState() {
  auto *failed = new EmptyState({QStringLiteral("exclamation-triangle"),
                                 trEnBn(bn_, QStringLiteral("Could not load the label templates"), QStringLiteral("লেবেল টেমপ্লেট লোড করা যায়নি")),
                                 std::nullopt, trEnBn(bn_, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")),
                                 [this] {
                                   // Set before showBody(), so the body is drawn for the new
                                   // attempt before the request starts.
                                   loading_ = true;
                                   showBody();
                                   fireAndForget(loadTemplates(), QStringLiteral("labels.retry"));
                                 },
                                 EmptyTone::danger},
                                errorView_);
  if (failed->actionButton()) failed->actionButton()->setObjectName(QStringLiteral("labels-retry"));
  return failed;
}

// Turns the page to the new language in place. Texts in words_ are switched by one call; parts
// that took their text when built (failed state, results, chosen products, designer) are made
// again, and what the user had typed, focused or selected is carried over by hand.
void LabelsScreen::retranslate() {
  bn_ = isBengaliContext(this);
  auto *printTab = findChild<QScrollArea *>(QStringLiteral("labels-print-tab"));
  // Taken before anything is rebuilt, because replacing blocks can change the page's height and
  // move the view; the last line puts it back.
  const int place = scrollPlaceOf(printTab);
  words_.apply(bn_);
  QWidget *failed = buildFailedState();
  // replaceWidget() returns the old layout item, which the caller then owns, hence the delete. The
  // old widget is not freed with it and needs its own deleteLater().
  delete errorView_->layout()->replaceWidget(failed_, failed);
  failed_->deleteLater();
  failed_ = failed;
  showBody();
  preview_->setMrpCaption(mrpCaption());
  renderResults();
  // The chosen products' blocks are made again with their label texts and copies; the one typed in keeps
  // the focus.
  const QString focused = focusWidget() && selectedSection_->isAncestorOf(focusWidget()) ? focusWidget()->objectName() : QString();
  for (const LabelSelection &entry : std::as_const(selection_)) {
    if (auto *block = selectedSection_->findChild<QWidget *>(QStringLiteral("lblsel_") + entry.productId)) {
      // This also points copiesFields_ at the new copies field, so the plus and minus buttons
      // reach the visible one.
      QWidget *made = buildSelectionBlock(entry);
      for (const QString &key : {QStringLiteral("lblname_"), QStringLiteral("lblcopies_")}) {
        auto *typed = block->findChild<QLineEdit *>(key + entry.productId);
        auto *field = made->findChild<QLineEdit *>(key + entry.productId);
        if (!typed || !field) continue;
        // setText() does not emit textEdited, so setName() and setCopiesFromText() do not run.
        // They need not, as selection_ already holds what these texts stand for. The text is
        // copied from the old field to keep it exactly as typed, even when it is empty or half
        // written.
        field->setText(typed->text());
        field->setCursorPosition(typed->cursorPosition());
        if (typed->objectName() == focused) field->setFocus();
      }
      delete selectedLayout_->replaceWidget(block, made);
      block->hide();
      // The old block stays a child of selectedSection_ until the event loop deletes it. Without a
      // name it can no longer be found in place of the new one.
      block->setObjectName(QString());
      block->deleteLater();
    }
  }
  // The designer is made again in the new language with the element that was selected still selected.
  std::optional<int> selected;
  if (designer_) {
    // Read before the designer goes, as the selection is kept in it. designer_ is set to null
    // before renderTemplates(), so nothing there can reach the widget waiting for deletion.
    selected = designer_->selected();
    designer_->hide();
    designer_->deleteLater();
    designer_ = nullptr;
  }
  renderTemplates();
  // Tested again, because there need not be a designer after the redraw.
  if (designer_ && selected) designer_->select(selected);
  restoreScrollPlace(printTab, place);
}

LabelsScreen::~LabelsScreen() {
  // The timer's callback holds a bare pointer to the page, so it must not fire once the page is
  // being destroyed.
  if (debounce_) debounce_->stop();
}

void LabelsScreen::buildPrintTab(QWidget *page) {
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(0, 4, 0, 16);
  column->setSpacing(10);
  column->addWidget(new LabelPrinterHelp(bn_, page));
  templateBox_ = new QComboBox(page);
  templateBox_->setObjectName(QStringLiteral("lblprint_template"));
  words_.add(templateBox_, QStringLiteral("Label template"), QStringLiteral("লেবেল টেমপ্লেট"), PageWords::Part::accessibleName);
  words_.add(templateBox_, QStringLiteral("Label template"), QStringLiteral("লেবেল টেমপ্লেট"), PageWords::Part::toolTip);
  templateBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // As wide as its longest name where there is room; in a narrow window it takes the column and elides, rather
  // than push the whole tab sideways.
  templateBox_->setMinimumWidth(1);
  // activated comes from the user's choice and not from code that fills the box or sets its index,
  // so a redraw cannot count as a new choice and drop the adjustments. The index is used directly
  // in templates_, so the box must list them in the same order.
  connect(templateBox_, &QComboBox::activated, this, [this](int index) {
    if (index >= 0 && index < templates_.size()) selectTemplate(templates_[index].id);
  });
  auto *templateCaption = words_.add(mutedLabel(QString(), page), QStringLiteral("Label template"), QStringLiteral("লেবেল টেমপ্লেট"));
  templateCaption->setObjectName(QStringLiteral("lblprint_template_caption"));
  column->addWidget(templateCaption);
  column->addWidget(templateBox_, 0, Qt::AlignLeft);
  panel_ = buildPreviewPanel(page);
  column->addWidget(panel_);

  search_ = new QLineEdit(page);
  search_->setObjectName(QStringLiteral("lblprint_search"));
  words_.add(search_, QStringLiteral("Search products by name / SKU…"), QStringLiteral("নাম / SKU দিয়ে খুঁজুন…"), PageWords::Part::placeholder);
  search_->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, search_), QLineEdit::LeadingPosition);
  search_->setClearButtonEnabled(true);
  // textChanged, unlike textEdited, also covers text set by code, so the pending query follows the
  // field however it is changed.
  connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) { onQueryChanged(text); });
  column->addWidget(search_);
  searchBar_ = new QProgressBar(page);
  searchBar_->setObjectName(QStringLiteral("lblprint_searching"));
  searchBar_->setRange(0, 0);
  searchBar_->setTextVisible(false);
  searchBar_->setFixedHeight(3);
  searchBar_->setVisible(false);
  column->addWidget(searchBar_);
  results_ = new QWidget(page);
  results_->setObjectName(QStringLiteral("lblprint_results"));
  resultsLayout_ = new QVBoxLayout(results_);
  resultsLayout_->setContentsMargins(0, 0, 0, 0);
  resultsLayout_->setSpacing(2);
  column->addWidget(results_);

  // Parent of the blocks of chosen products, which are looked up in it by name. It starts hidden,
  // as nothing is chosen yet.
  selectedSection_ = new QWidget(page);
  selectedSection_->setObjectName(QStringLiteral("lblprint_selected"));
  auto *selected = new QVBoxLayout(selectedSection_);
  selected->setContentsMargins(0, 4, 0, 0);
  selected->setSpacing(8);
  auto *divider = new QFrame(selectedSection_);
  divider->setFrameShape(QFrame::HLine);
  selected->addWidget(divider);
  selectedHeading_ = new QLabel(selectedSection_);
  selectedHeading_->setObjectName(QStringLiteral("lblprint_selected_heading"));
  selectedHeading_->setFont(kitFont(kitTextTheme().titleSmall));
  bindTextColor(selectedHeading_, ColorToken::fg);
  selected->addWidget(selectedHeading_);
  selectedLayout_ = new QVBoxLayout;
  selectedLayout_->setSpacing(10);
  selected->addLayout(selectedLayout_);
  selectedSection_->setVisible(false);
  column->addWidget(selectedSection_);

  errorLabel_ = mutedLabel(QString(), page, ColorToken::danger);
  errorLabel_->setObjectName(QStringLiteral("lblprint_error"));
  errorLabel_->setWordWrap(true);
  errorLabel_->setVisible(false);
  column->addWidget(errorLabel_);
  // Made without a text. renderPrintButton() runs at the end of this method, once the button
  // exists, and again when the selection, the copies or printing_ change.
  printButton_ = new QPushButton(themedIcon(QStringLiteral("printer"), ColorToken::accentFg, page), QString(), page);
  printButton_->setObjectName(QStringLiteral("lblprint_print"));
  printButton_->setProperty("variant", QStringLiteral("primary"));
  printButton_->setMinimumHeight(40);
  connect(printButton_, &QPushButton::clicked, this, [this] { fireAndForget(print(), QStringLiteral("labels.print")); });
  column->addWidget(printButton_);
  auto *note = words_.add(mutedLabel(QString(), page, ColorToken::fgSubtle), QStringLiteral("Products without a barcode get one automatically."),
                          QStringLiteral("বারকোডবিহীন পণ্যে স্বয়ংক্রিয়ভাবে বারকোড যোগ হবে।"));
  note->setObjectName(QStringLiteral("lblprint_note"));
  note->setWordWrap(true);
  column->addWidget(note);
  column->addStretch(1);
  renderPrintButton();
}

// Builds both faces of the panel: the preview with its zoom, and the adjust mode with room for the
// designer. The handlers change zoom_, adjusting_ or the override and then have the panel brought
// up to date, so they set no label or size themselves.
QWidget *LabelsScreen::buildPreviewPanel(QWidget *parent) {
  auto *panel = new QWidget(parent);
  panel->setObjectName(QStringLiteral("lblprint_panel"));
  // Lets a plain widget paint the background and border given by its style sheet.
  panel->setAttribute(Qt::WA_StyledBackground);
  panel->setProperty("labelPanel", true);
  bindStyleSheet(panel, [](const ViraroziColors &colors) {
    // The selector asks for the property, so the frame goes to the panel alone. A bare QWidget
    // rule would also draw a border round the labels and buttons inside it.
    return QStringLiteral("QWidget[labelPanel=\"true\"] { background: %1; border: 1px solid %2; border-radius: 12px; }")
        .arg(cssColor(colors, ColorToken::surfaceSunken), cssColor(colors, ColorToken::border));
  });
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(12, 10, 12, 12);
  column->setSpacing(8);
  auto *header = new QHBoxLayout;
  panelTitle_ = new QLabel(panel);
  panelTitle_->setObjectName(QStringLiteral("lblprint_panel_title"));
  panelTitle_->setFont(kitFont(kitTextTheme().titleSmall));
  bindTextColor(panelTitle_, ColorToken::fg);
  panelSize_ = mutedLabel(QString(), panel);
  panelSize_->setObjectName(QStringLiteral("lblprint_panel_size"));
  header->addWidget(panelTitle_, 1);
  header->addWidget(panelSize_);
  column->addLayout(header);

  previewMode_ = new QWidget(panel);
  auto *preview = new QVBoxLayout(previewMode_);
  preview->setContentsMargins(0, 0, 0, 0);
  preview->setSpacing(8);
  auto *previewScroll = new QScrollArea(previewMode_);
  previewScroll->setObjectName(QStringLiteral("lblprint_preview_scroll"));
  previewScroll->setFrameShape(QFrame::NoFrame);
  previewScroll->setWidgetResizable(true);
  // The holder can be wider than the panel at a high zoom, so sideways scrolling stays; a vertical
  // bar would only take room from the label.
  previewScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  previewScroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  auto *previewHolder = new QWidget(previewScroll);
  auto *holderRow = new QHBoxLayout(previewHolder);
  holderRow->setContentsMargins(0, 4, 0, 4);
  LabelTemplate none;
  // Starts with an empty template and no data, as the templates are loaded later. The scale
  // follows the zoom: 3.78 at a zoom_ of 1.0 and 5.67 at 1.5.
  preview_ = new LabelPreview(none, LabelData{}, zoom_ * 3.78, mrpCaption(), previewHolder);
  preview_->setObjectName(QStringLiteral("lblprint_preview"));
  holderRow->addStretch(1);
  holderRow->addWidget(preview_);
  holderRow->addStretch(1);
  previewScroll->setWidget(previewHolder);
  preview->addWidget(previewScroll);
  auto *zoomRow = new QHBoxLayout;
  auto *zoomCaption = words_.add(mutedLabel(QString(), previewMode_), QStringLiteral("Zoom"), QStringLiteral("জুম"));
  zoomSlider_ = new QSlider(Qt::Horizontal, previewMode_);
  zoomSlider_->setObjectName(QStringLiteral("lblprint_zoom"));
  // The slider works in whole tenths, so 5 to 30 stands for a zoom of 0.5 to 3.0.
  zoomSlider_->setRange(5, 30);
  zoomSlider_->setSingleStep(1);
  zoomSlider_->setPageStep(1);
  // Rounded, as a plain cast would drop a step if the product fell just below a whole number. The
  // range and value are set before the signal is connected; otherwise renderPanel() could run
  // while half of the panel is still missing.
  zoomSlider_->setValue(int(std::lround(zoom_ * 10)));
  zoomValue_ = mutedLabel(QString(), previewMode_, ColorToken::fg);
  zoomValue_->setObjectName(QStringLiteral("lblprint_zoom_value"));
  zoomValue_->setMinimumWidth(44);
  connect(zoomSlider_, &QSlider::valueChanged, this, [this](int value) {
    zoom_ = value / 10.0;
    renderPanel();
  });
  zoomRow->addWidget(zoomCaption);
  zoomRow->addWidget(zoomSlider_, 1);
  zoomRow->addWidget(zoomValue_);
  preview->addLayout(zoomRow);
  auto *actual = words_.add(mutedLabel(QString(), previewMode_, ColorToken::fgSubtle), QStringLiteral("Actual size at 100%"),
                            QStringLiteral("১০০%-এ প্রকৃত আকার"));
  preview->addWidget(actual);
  auto *buttons = new QHBoxLayout;
  adjust_ = new QPushButton(themedIcon(QStringLiteral("grid"), ColorToken::accent, previewMode_), QString(), previewMode_);
  adjust_->setObjectName(QStringLiteral("lblprint_adjust"));
  adjust_->setProperty("variant", QStringLiteral("outlined"));
  connect(adjust_, &QPushButton::clicked, this, [this] { startCustomizing(); });
  reset_ = words_.add(new QPushButton(previewMode_), QStringLiteral("Reset"), QStringLiteral("রিসেট"));
  reset_->setObjectName(QStringLiteral("lblprint_reset"));
  reset_->setProperty("variant", QStringLiteral("text"));
  connect(reset_, &QPushButton::clicked, this, [this] { setOverride(std::nullopt); });
  buttons->addWidget(adjust_);
  buttons->addWidget(reset_);
  buttons->addStretch(1);
  preview->addLayout(buttons);
  column->addWidget(previewMode_);

  adjustMode_ = new QWidget(panel);
  auto *adjust = new QVBoxLayout(adjustMode_);
  adjust->setContentsMargins(0, 0, 0, 0);
  adjust->setSpacing(10);
  // Left empty here. The adjust mode keeps this place above its buttons for the designer, which is
  // not made with the panel.
  designerHost_ = new QVBoxLayout;
  adjust->addLayout(designerHost_);
  auto *adjustButtons = new QHBoxLayout;
  auto *done = words_.add(new QPushButton(adjustMode_), QStringLiteral("Done"), QStringLiteral("সম্পন্ন"));
  done->setObjectName(QStringLiteral("lblprint_done"));
  done->setProperty("variant", QStringLiteral("primary"));
  // Leaves the adjust mode but keeps the override, so the adjusted layout stays in use for this
  // print; Discard below drops it.
  connect(done, &QPushButton::clicked, this, [this] {
    adjusting_ = false;
    renderPanel();
  });
  saveAsTemplate_ = new QPushButton(adjustMode_);
  saveAsTemplate_->setObjectName(QStringLiteral("lblprint_save_template"));
  saveAsTemplate_->setProperty("variant", QStringLiteral("outlined"));
  // Placed by hand inside the button rather than in a layout, so showing it does not shift
  // anything. It stays hidden until it is needed.
  auto *savingSpinner = new ButtonSpinner(14, ColorToken::accent, saveAsTemplate_);
  savingSpinner->setObjectName(QStringLiteral("lblprint_save_template_spinner"));
  savingSpinner->move(12, 12);
  savingSpinner->hide();
  connect(saveAsTemplate_, &QPushButton::clicked, this, [this] { fireAndForget(saveOverrideAsTemplate(), QStringLiteral("labels.save_override")); });
  auto *discard = words_.add(new QPushButton(adjustMode_), QStringLiteral("Discard"), QStringLiteral("বাতিল"));
  discard->setObjectName(QStringLiteral("lblprint_discard"));
  discard->setProperty("variant", QStringLiteral("text"));
  connect(discard, &QPushButton::clicked, this, [this] {
    // Cleared before setOverride(), so whatever that call redraws already sees the adjust mode as
    // ended.
    adjusting_ = false;
    setOverride(std::nullopt);
  });
  adjustButtons->addWidget(done);
  adjustButtons->addWidget(saveAsTemplate_);
  adjustButtons->addWidget(discard);
  adjustButtons->addStretch(1);
  adjust->addLayout(adjustButtons);
  column->addWidget(adjustMode_);
  return panel;
}

void LabelsScreen::setTab(int tab) {
  tab_ = tab;
  tabPages_->setCurrentIndex(tab);
  for (int index = 0; index < 2; ++index) {
    if (auto *button = findChild<QPushButton *>(index == 0 ? QStringLiteral("labels-tab-print") : QStringLiteral("labels-tab-templates"))) {
      // A checkable button flips itself when pressed, so pressing the current tab would uncheck
      // it. Setting both buttons here keeps exactly the current one checked.
      button->setChecked(index == tab);
      button->setProperty("variant", index == tab ? QStringLiteral("primary") : QStringLiteral("outlined"));
      // Changing a property does not make Qt evaluate the style sheet again; taking the style off
      // and putting it back does.
      button->style()->unpolish(button);
      button->style()->polish(button);
    }
  }
}

// An override belongs to the template it was made from, so it is dropped along with the adjust
// mode. Both are cleared before the single redraw. Picking the same template again drops them too.
void LabelsScreen::selectTemplate(const QString &id) {
  selectedId_ = id;
  override_.reset();
  adjusting_ = false;
  renderTemplates();
}

void LabelsScreen::onQueryChanged(const QString &text) {
  pendingQuery_ = text;
  // Waits for a pause in the typing. When there is no timer the text is just remembered.
  if (debounce_) debounce_->start(std::chrono::milliseconds(250));
}

// The text is taken by value, so it lives in the coroutine while pendingQuery_ goes on changing.
QCoro::Task<void> LabelsScreen::runSearch(QString text) {
  // Numbers the searches so that a late answer cannot replace a newer one. If search 3 is still
  // waiting when search 4 starts, searchSeq_ is 4; search 3 then wakes, finds 3 != 4 and leaves,
  // with the bar still showing for search 4.
  const int sequence = ++searchSeq_;
  searching_ = true;
  searchBar_->setVisible(true);
  const QPointer<LabelsScreen> self(this);
  QList<LabelProductRow> rows = co_await searchLabelProducts(container_, text);
  // The page is tested first, since searchSeq_ is its member and cannot be read once it is gone.
  if (!self || sequence != searchSeq_) co_return;
  rows_ = std::move(rows);
  searching_ = false;
  searchBar_->setVisible(false);
  renderResults();
}

void LabelsScreen::renderResults() {
  // takeAt() hands the item over, so it is deleted here. Its widget still belongs to results_ and
  // is hidden at once, then freed from the event loop.
  while (QLayoutItem *item = resultsLayout_->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  for (const LabelProductRow &row : rows_) {
    auto *line = new QWidget(results_);
    auto *column = new QVBoxLayout(line);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);
    auto *box = new LabelRowCheck(labelRowDisplayName(row, bn_), line);
    box->setObjectName(QStringLiteral("lblrow_") + row.id);
    // Taken from selection_, not from the old boxes, so a product chosen in an earlier search
    // appears ticked when it is found again.
    box->setChecked(std::any_of(selection_.begin(), selection_.end(), [&row](const LabelSelection &entry) { return entry.productId == row.id; }));
    // clicked comes from a press and not from setChecked(), so toggle() can set the box without
    // being called again. The row is captured by value because rows_ is replaced by the next
    // search.
    connect(box, &QCheckBox::clicked, this, [this, row] { toggle(row); });
    column->addWidget(box);
    QStringList parts;
    // The second line joins variant and SKU where they are present, and is left out when both are
    // missing or empty.
    if (row.variantLabel && !row.variantLabel->isEmpty()) parts.append(*row.variantLabel);
    if (row.sku && !row.sku->isEmpty()) parts.append(*row.sku);
    if (!parts.isEmpty()) {
      auto *sub = mutedLabel(parts.join(QStringLiteral(" · ")), line);
      sub->setContentsMargins(26, 0, 0, 0);
      column->addWidget(sub);
    }
    resultsLayout_->addWidget(line);
  }
}

// Adds the product if it is not chosen and removes it if it is, so selection_ holds a product at
// most once. Called both by the result's tick box and by the remove button of the chosen block.
void LabelsScreen::toggle(const LabelProductRow &row) {
  const auto found = std::find_if(selection_.begin(), selection_.end(), [&row](const LabelSelection &entry) { return entry.productId == row.id; });
  if (found != selection_.end()) {
    selection_.erase(found);
    removeSelectionBlock(row.id);
  } else {
    // A new entry starts with one copy and the display name as its label text. The whole row is
    // kept, so the product can still be shown and printed after the search has moved on.
    LabelSelection entry{row.id, 1, labelRowDisplayName(row, bn_), row};
    selection_.append(entry);
    selectedLayout_->addWidget(buildSelectionBlock(entry));
  }
  if (auto *box = results_->findChild<QCheckBox *>(QStringLiteral("lblrow_") + row.id)) {
    // A pressed tick box has already changed itself, but the remove button leaves it as it was.
    // Setting it from selection_ is right for both. There is no box when the product is not among
    // the current results.
    box->setChecked(std::any_of(selection_.begin(), selection_.end(), [&row](const LabelSelection &e) { return e.productId == row.id; }));
  }
  renderPrintButton();
  renderPanel();
}

// Builds the widgets for one chosen product, but does not put them in a layout; toggle() appends
// the block and retranslate() puts it in place of the old one.
QWidget *LabelsScreen::buildSelectionBlock(const LabelSelection &entry) {
  const QString id = entry.productId;
  auto *block = new QWidget(selectedSection_);
  block->setObjectName(QStringLiteral("lblsel_") + id);
  auto *column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto *top = new QHBoxLayout;
  auto *name = mutedLabel(labelRowDisplayName(entry.row, bn_), block);
  name->setMinimumWidth(1);
  top->addWidget(name, 1);
  auto *remove = new QToolButton(block);
  remove->setObjectName(QStringLiteral("lblremove_") + id);
  remove->setProperty("variant", QStringLiteral("icon"));
  remove->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, remove));
  remove->setToolTip(trEnBn(bn_, QStringLiteral("Remove"), QStringLiteral("সরান")));
  const LabelProductRow row = entry.row;
  // Works on its own copy of the row, kept with the connection. toggle() gets a reference to that
  // copy and still uses it after removing the block, which is one reason why the block must not be
  // deleted on the spot.
  connect(remove, &QToolButton::clicked, this, [this, row] { toggle(row); });
  top->addWidget(remove);
  column->addLayout(top);
  auto *fields = new QHBoxLayout;
  fields->setSpacing(6);
  auto *text = new QLineEdit(entry.name, block);
  text->setObjectName(QStringLiteral("lblname_") + id);
  text->setPlaceholderText(trEnBn(bn_, QStringLiteral("e.g. Napa 500mg"), QStringLiteral("যেমন নাপা ৫০০মি.গ্রা.")));
  text->setAccessibleName(trEnBn(bn_, QStringLiteral("Label text"), QStringLiteral("লেবেল টেক্সট")));
  text->setToolTip(text->accessibleName());
  // textEdited reports the user's typing and not setText(), so filling the field from code does
  // not write back into selection_.
  connect(text, &QLineEdit::textEdited, this, [this, id](const QString &value) { setName(id, value); });
  fields->addWidget(text, 1);
  auto *minus = new QPushButton(QStringLiteral("−"), block);
  minus->setObjectName(QStringLiteral("lblminus_") + id);
  minus->setProperty("variant", QStringLiteral("outlined"));
  minus->setFixedWidth(36);
  // Starts at 1 whatever the entry holds, which fits a new product. A caller that rebuilds a block
  // for an existing entry has to copy the count over, as retranslate() does.
  auto *copies = new QLineEdit(QStringLiteral("1"), block);
  copies->setObjectName(QStringLiteral("lblcopies_") + id);
  copies->setAlignment(Qt::AlignCenter);
  copies->setFixedWidth(60);
  copies->setInputMethodHints(Qt::ImhDigitsOnly);
  auto *plus = new QPushButton(QStringLiteral("+"), block);
  plus->setObjectName(QStringLiteral("lblplus_") + id);
  plus->setProperty("variant", QStringLiteral("outlined"));
  plus->setFixedWidth(36);
  // Replaces an earlier field under the same id, so setCopies() writes to the newest block.
  copiesFields_.insert(id, copies);
  // Looks the count up at each press, since it may have been typed over since the block was built.
  // Falls back to 1 if the product is no longer chosen.
  const auto current = [this, id]() -> int {
    for (const LabelSelection &e : selection_) {
      if (e.productId == id) return e.copies;
    }
    return 1;
  };
  connect(minus, &QPushButton::clicked, this, [this, id, current] { setCopies(id, current() - 1); });
  connect(plus, &QPushButton::clicked, this, [this, id, current] { setCopies(id, current() + 1); });
  connect(copies, &QLineEdit::textEdited, this, [this, id](const QString &value) { setCopiesFromText(id, value); });
  fields->addWidget(minus);
  fields->addWidget(copies);
  fields->addWidget(plus);
  column->addLayout(fields);
  return block;
}

// The block is hidden and freed later, because the button that was pressed sits inside it and its
// signal is still running. Its name is cleared at once, so ticking the same product again cannot
// find the old block. The field leaves copiesFields_ first, so nothing can reach it afterwards.
void LabelsScreen::removeSelectionBlock(const QString &id) {
  copiesFields_.remove(id);
  if (auto *block = selectedSection_->findChild<QWidget *>(QStringLiteral("lblsel_") + id)) {
    block->hide();
    block->setObjectName(QString());
    block->deleteLater();
  }
}

// Stores the text as typed, empty text included. Nothing is redrawn; print() reads it from the
// entry.
void LabelsScreen::setName(const QString &id, const QString &text) {
  for (LabelSelection &entry : selection_) {
    if (entry.productId == id) entry.name = text;
  }
}

void LabelsScreen::setCopies(const QString &id, int copies) {
  for (LabelSelection &entry : selection_) {
    if (entry.productId != id) continue;
    // At 1 the minus button asks for 0 and stays at 1; at 500 the plus button asks for 501 and
    // stays at 500.
    entry.copies = std::clamp(copies, 1, 500);
    QLineEdit *field = copiesFields_.value(id);
    // Compares the text rather than the count. An emptied field counts as 1, so pressing minus
    // leaves the count alone but still writes "1" back. An equal text is left untouched, which
    // keeps the cursor where it is.
    if (field && field->text() != QString::number(entry.copies)) field->setText(QString::number(entry.copies));
    renderPrintButton();
  }
}

// Updates the count and leaves the field alone, so the user can clear it and type on. While it is
// empty the entry counts as one copy.
void LabelsScreen::setCopiesFromText(const QString &id, const QString &text) {
  for (LabelSelection &entry : selection_) {
    if (entry.productId != id) continue;
    entry.copies = labelCopiesFromText(text);
    renderPrintButton();
  }
}

// Checks that there is a template and a product, has barcodes assigned to the chosen products,
// builds one item per product and sends them to the printer. Messages go to the error line, and
// the button is released by the reset object whichever way the run ends.
QCoro::Task<void> LabelsScreen::print() {
  const std::optional<LabelTemplate> label = effectiveTemplate();
  if (!label) {
    setError(trEnBn(bn_, QStringLiteral("Choose a template."), QStringLiteral("একটি টেমপ্লেট বেছে নিন।")));
    co_return;
  }
  if (selection_.isEmpty()) {
    setError(trEnBn(bn_, QStringLiteral("Select a product."), QStringLiteral("একটি পণ্য নির্বাচন করুন।")));
    co_return;
  }
  // Nothing is awaited between this test and setting the flag, so two presses on the UI thread
  // cannot both get through.
  if (printing_) co_return;
  setError(QString());
  printing_ = true;
  renderPrintButton();
  const QPointer<LabelsScreen> self(this);
  // Lives in the coroutine's frame, so it also runs on an early co_return and on an exception. The
  // callback uses the bare page pointer, which the reset's own test covers.
  LabelsFlagReset reset{self, &printing_, [this] { renderPrintButton(); }};
  // Copied because the user can still change the selection while the codes are fetched; the ids
  // that were asked for and the items that get printed then stay the same set.
  const QList<LabelSelection> entries = selection_;
  const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
  // Kept for the whole run, so a language switched during a wait does not mix two languages in its
  // labels and messages.
  const bool bengali = bn_;
  try {
    QStringList ids;
    for (const LabelSelection &entry : entries) ids.append(entry.productId);
    const auto assigned = co_await assignLabelBarcodes(container_, ids);
    // The page may have been closed during the wait. From here down to the next wait its members
    // and "this" may be used.
    if (!self) co_return;
    if (assigned.isErr()) {
      setError(humanErrorText(ErrorValue(assigned.error()), bengali));
      co_return;
    }
    QList<LabelPrintItem> items;
    for (const LabelSelection &entry : entries) {
      const auto found = assigned.value().constFind(entry.productId);
      // Matched by product id, so the order of the answer does not matter. A product without a
      // code is skipped: with three chosen and two answered, two are printed.
      if (found == assigned.value().constEnd()) continue;
      // The codes come from the answer rather than from the row, which was read before any were
      // assigned. The label text is the one typed by the user.
      items.append(LabelPrintItem{labelRowData(entry.row, found->barcode, found->labelCode, entry.name, bengali), entry.copies});
    }
    if (items.isEmpty()) {
      setError(trEnBn(bengali, QStringLiteral("Nothing to print."), QStringLiteral("প্রিন্ট করার কিছু নেই।")));
      co_return;
    }
    int generated = 0;
    // Counts the codes made in this run; products that already had one do not count, and with none
    // made no message is shown.
    for (const AssignedCode &code : assigned.value()) generated += code.generated ? 1 : 0;
    if (generated > 0) {
      showAppSnackBarOn(this, bengali ? localizedInt(generated, true) + QStringLiteral("টি নতুন বারকোড তৈরি হয়েছে।")
                                      : QStringLiteral("Generated ") + QString::number(generated) + QStringLiteral(" new barcode(s)."));
    }
    // The dialogs, template and items are held by this coroutine, so they last through the
    // printing even if the page is closed meanwhile.
    co_await printLabels(*dialogs, *label, items);
  } catch (const std::exception &failure) {
    // The failure may arrive after the page has gone, and then there is no error line to write to.
    if (self) setError(humanErrorText(ErrorValue(QString::fromUtf8(failure.what())), bengali));
  }
}

}  // namespace tavro
