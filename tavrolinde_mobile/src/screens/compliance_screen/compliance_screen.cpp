/*
 * Builds the compliance screen: a header of actions, a tab bar, the inspector banner and a stack
 * with one page per tab. Five provider watches feed it; each hands its value to a tab, and the
 * copies kept here decide whether the NCD register can be printed and whether the mock pill shows.
 * Refreshing only invalidates and reads a provider, and the new value comes back through the same
 * watch. The selected index ties the tab bar, the page stack, the NCD actions and the F5 reload
 * together, so their order has to stay the same.
 */
#include "tavrolinde_mobile/src/screens/compliance_screen/compliance_screen.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/compliance/compliance_export.h"
#include "tavrolinde_mobile/src/screens/compliance/dispense_register_tabs.h"
#include "tavrolinde_mobile/src/screens/compliance/ncd_register_tab.h"
#include "tavrolinde_mobile/src/screens/compliance/summary_tab.h"
#include "tavrolinde_mobile/src/screens/help/help_action.h"
#include "tavrolinde_mobile/src/screens/shell/business_page_header.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/compliance_audit.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace compliance_screen_detail {

// The key becomes the object name, by which style sheets and widget lookups can find the button.
// The button has an icon and no text, so the tooltip also serves as its accessible name.
QToolButton *appBarAction(const QString &key, const QString &icon, const QString &tooltip, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setIcon(themedIcon(icon, ColorToken::fg, parent));
  button->setIconSize({20, 20});
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// Swallows a failure of the reload: the tab shows it.
template <class T>
QCoro::Task<void> reload(ProviderContainer &container, const FutureProvider<T> &provider) {
  // Both arguments are references held across the await, so the container and the provider must
  // outlive the load.
  try {
    // Invalidating comes before the read, so that the load awaited below is the new one and not
    // the one being dropped. The value read is not used here, as the tabs get theirs through the
    // watches.
    container.invalidate(provider);
    co_await readFuture(container, provider);
  } catch (...) {
  }
}

}  // namespace compliance_screen_detail

namespace csd = compliance_screen_detail;

// Checks the shape alone: after trimming, four to six characters, each an ASCII digit. "1234"
// passes, while "123", "1234567" and "12a4" fail, and so does "১২৩৪", because [0-9] leaves out
// Bengali digits. The pattern is anchored at both ends, so a digit somewhere inside other text is
// not enough.
bool isWellFormedExitPin(const QString &pin) {
  const QString trimmed = trimText(pin);
  static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+")));
  return trimmed.size() >= 4 && trimmed.size() <= 6 && digits.match(trimmed).hasMatch();
}

// Takes its language from the parent once, while it is built. The zero outer margins let the
// tinted band run to the widget's edges, and the padding sits inside the band instead.
InspectorBanner::InspectorBanner(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("compliance-inspector-banner"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *band = new TonePanel(ColorToken::infoSubtle, std::nullopt, 0, this);
  outer->addWidget(band);
  auto *row = new QHBoxLayout(band);
  row->setContentsMargins(16, 10, 16, 10);
  row->setSpacing(12);
  auto *shield = new QLabel(band);
  shield->setPixmap(themedIcon(QStringLiteral("shield-lock"), ColorToken::info, band).pixmap(22, 22));
  // Aligned to the top so that the icon stays beside the title when the line below it wraps.
  row->addWidget(shield, 0, Qt::AlignTop);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  auto *title = new QLabel(trEnBn(bn, QStringLiteral("Inspector mode"), QStringLiteral("পরিদর্শক মোড")), band);
  title->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  bindTextColor(title, ColorToken::infoStrong);
  lines->addWidget(title);
  auto *line = new QLabel(trEnBn(bn, QStringLiteral("Read-only regulator view. No actions available, full audit trail preserved."),
                                 QStringLiteral("রিড-অনলি নিয়ন্ত্রক ভিউ। কোনো কাজ করা যাবে না, সম্পূর্ণ অডিট ট্রেইল রক্ষিত।")),
                          band);
  line->setObjectName(QStringLiteral("compliance-inspector-banner-text"));
  line->setWordWrap(true);
  line->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(line, ColorToken::infoStrong);
  lines->addWidget(line);
  row->addLayout(lines, 1);
}

ComplianceScreen::ComplianceScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("compliance-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  const QPointer<ComplianceScreen> self(this);
  // Turns a member coroutine into a plain callback for buttons and tabs. The returned lambda holds
  // copies of the guarded pointer, the member pointer and the tag, so it can outlive this
  // constructor, and it does nothing once the screen is gone. The tag is kept as a bare pointer,
  // so pass string literals only.
  const auto run = [self](QCoro::Task<void> (ComplianceScreen::*operation)(), const char *tag) {
    return [self, operation, tag] {
      if (self) fireAndForget(((*self).*operation)(), QString::fromLatin1(tag));
    };
  };
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto *help = new HelpAction(QStringLiteral("compliance"), this);
  inspectorToggle_ = csd::appBarAction(QStringLiteral("compliance-inspector-toggle"), QStringLiteral("eye"),
                                       trEnBn(bn, QStringLiteral("Inspector mode"), QStringLiteral("পরিদর্শক মোড")), this);
  connect(inspectorToggle_, &QToolButton::clicked, this, run(&ComplianceScreen::toggleInspector, "compliance-inspector"));
  exportCsv_ = csd::appBarAction(QStringLiteral("ncd-export-csv"), QStringLiteral("download"),
                                 trEnBn(bn, QStringLiteral("Export CSV"), QStringLiteral("CSV রপ্তানি")), this);
  connect(exportCsv_, &QToolButton::clicked, this, run(&ComplianceScreen::exportNcdCsv, "ncd-export"));
  print_ = csd::appBarAction(QStringLiteral("ncd-print"), QStringLiteral("printer"),
                             trEnBn(bn, QStringLiteral("Print register"), QStringLiteral("নিবন্ধন প্রিন্ট")), this);
  connect(print_, &QToolButton::clicked, this, run(&ComplianceScreen::printNcdRegister, "ncd-print"));
  auto *audits = csd::appBarAction(QStringLiteral("compliance-audit-link"), QStringLiteral("clipboard"),
                                   QStringLiteral("View audit modules"), this);
  connect(audits, &QToolButton::clicked, this, [this] { push(QStringLiteral("/home/compliance/audit/mrp")); });
  auto *licenses = csd::appBarAction(QStringLiteral("compliance-licenses-link"), QStringLiteral("file-earmark-text"),
                                     trEnBn(bn, QStringLiteral("License documents"), QStringLiteral("লাইসেন্স ডকুমেন্ট")), this);
  connect(licenses, &QToolButton::clicked, this, [this] { push(QStringLiteral("/home/compliance/licenses")); });
  // Stays hidden until updateMock() finds a settled value marked as mock.
  mockPill_ = new StatusPill(ConnectionStatus::mock, this);
  mockPill_->setObjectName(QStringLiteral("compliance-mock-pill"));
  mockPill_->setVisible(false);
  outer->addWidget(new BusinessPageHeader(trEnBn(bn, QStringLiteral("Compliance"), QStringLiteral("কমপ্লায়েন্স")), QString(),
                                          {help, inspectorToggle_, exportCsv_, print_, audits, licenses, mockPill_}, nullptr, this));

  tabBar_ = new QTabBar(this);
  tabBar_->setObjectName(QStringLiteral("compliance-tabs"));
  tabBar_->setDrawBase(false);
  tabBar_->setExpanding(false);
  tabBar_->setFixedHeight(48);
  // The position in this list is the tab's index everywhere else: 0 summary, 1 NCD, 2 antibiotic,
  // 3 Rx. The labels, the pages added below, the test for tab 1 in updateActions() and the cases
  // of refreshTab() follow the same order, so a tab inserted or moved here has to be changed there
  // too.
  const QStringList keys{QStringLiteral("summary"), QStringLiteral("ncd"), QStringLiteral("antibiotic"), QStringLiteral("rx")};
  const QStringList labels{trEnBn(bn, QStringLiteral("Summary"), QStringLiteral("সারসংক্ষেপ")),
                           trEnBn(bn, QStringLiteral("NCD"), QStringLiteral("এনসিডি")),
                           trEnBn(bn, QStringLiteral("Antibiotic"), QStringLiteral("অ্যান্টিবায়োটিক")),
                           trEnBn(bn, QStringLiteral("Rx"), QStringLiteral("প্রেসক্রিপশন"))};
  for (int i = 0; i < labels.size(); ++i) {
    tabBar_->addTab(labels[i]);
    tabBar_->setTabData(i, keys[i]);
  }
  // Unselected tabs carry a transparent border of the same 3 pixels as the selected one's accent
  // border, so the text does not shift when the selection moves.
  bindStyleSheet(tabBar_, [](const ViraroziColors &colors) {
    return QStringLiteral("QTabBar { background: %3; } QTabBar::tab { padding: 8px 16px; color: %1; border: none;"
                          " border-bottom: 3px solid transparent; font-weight: 600; }"
                          " QTabBar::tab:selected { color: %2; border-bottom: 3px solid %2; }")
        .arg(cssColor(colors, ColorToken::fgMuted), cssColor(colors, ColorToken::accent), cssColor(colors, ColorToken::bg));
  });
  outer->addWidget(tabBar_);
  banner_ = new InspectorBanner(this);
  banner_->setVisible(false);
  outer->addWidget(banner_);

  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("compliance-pages"));
  // The three callbacks fill SummaryTab::Actions by position: refresh summary, refresh recalls,
  // open licences. They share one type, so swapping two of them would still compile.
  summaryTab_ = new SummaryTab(container_,
                               {run(&ComplianceScreen::refreshSummary, "compliance-refresh"),
                                run(&ComplianceScreen::refreshRecalls, "compliance-recalls"),
                                [this] { push(QStringLiteral("/home/compliance/licenses")); }},
                               pages_);
  ncdTab_ = new NcdRegisterTab(container_, run(&ComplianceScreen::refreshNcd, "compliance-refresh"), pages_);
  antibioticTab_ = new DispenseRegisterTab(DispenseRegisterKind::antibiotic,
                                           run(&ComplianceScreen::refreshAntibiotic, "compliance-refresh"), pages_);
  rxTab_ = new DispenseRegisterTab(DispenseRegisterKind::rx, run(&ComplianceScreen::refreshRx, "compliance-refresh"), pages_);
  // Added in tab order, because onTabChange() passes the tab's index straight to the stack.
  for (QWidget *tab : std::initializer_list<QWidget *>{summaryTab_, ncdTab_, antibioticTab_, rxTab_}) {
    // Each tab scrolls by itself: it takes the page's whole height.
    tab->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    pages_->addWidget(PageBody::content(tab, pages_));
  }
  outer->addWidget(pages_, 1);
  // Connected after the tabs and pages are in place. QTabBar emits currentChanged when its first
  // tab is added, and at that moment pages_ has not been built.
  connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) { onTabChange(index); });

  // All five load as the screen opens, whichever tab shows, and are dropped when it closes.
  watch(this, container_, complianceSummaryProvider, [this](const AsyncValue<ComplianceSummary> &value) {
    // The copy is stored before updateMock() runs, since that reads the stored members and not the
    // value passed in. The register watches below keep the same order.
    summary_ = value;
    summaryTab_->showSummary(value);
    updateMock();
  });
  // Recalls are passed on without a copy, so they have no say in the mock pill.
  watch(this, container_, recallsProvider, [this](const AsyncValue<RecallsSnapshot> &value) { summaryTab_->showRecalls(value); });
  watch(this, container_, ncdRegisterProvider, [this](const AsyncValue<NcdRegisterSnapshot> &value) {
    ncd_ = value;
    ncdTab_->showValue(value);
    updateMock();
    // Whether the register can be printed depends on the copy just stored, so the buttons are
    // worked out again with each NCD value.
    updateActions();
  });
  watch(this, container_, antibioticRegisterProvider, [this](const AsyncValue<AntibioticRegisterSnapshot> &value) {
    antibiotic_ = value;
    antibioticTab_->showValue(value);
    updateMock();
  });
  watch(this, container_, rxRegisterProvider, [this](const AsyncValue<RxRegisterSnapshot> &value) {
    rx_ = value;
    rxTab_->showValue(value);
    updateMock();
  });
  // Sets the opening state of the buttons and the banner, which otherwise would change only with a
  // tab, a mode or an NCD value.
  updateActions();
}

// Goes through the tab bar, so a change made in code runs onTabChange() just as a tap does.
// QTabBar ignores an index that has no tab.
void ComplianceScreen::selectTab(int index) { tabBar_->setCurrentIndex(index); }

void ComplianceScreen::onTabChange(int index) {
  // QTabBar reports -1 when it has no current tab, which must not reach the stack or become the
  // selected index.
  if (index < 0 || index == selectedTab_) return;
  selectedTab_ = index;
  pages_->setCurrentIndex(index);
  updateActions();
}

// Works out the buttons and the banner afresh from the selected tab, the inspector flag and the
// NCD value, so it can be called repeatedly and in any order after one of them changes.
void ComplianceScreen::updateActions() {
  const bool bn = isBengaliContext(this);
  // Export and print belong to the NCD tab outside inspector mode. With tab 1 selected they show,
  // and entering inspector mode hides them although the tab stays the same.
  const bool ncdActions = selectedTab_ == 1 && !inspector_;
  exportCsv_->setVisible(ncdActions);
  print_->setVisible(ncdActions);
  // A register not read yet must never print as an empty quarter.
  print_->setEnabled(ncdLoaded());
  banner_->setVisible(inspector_);
  const QString tooltip = inspector_ ? trEnBn(bn, QStringLiteral("Exit inspector mode"), QStringLiteral("পরিদর্শক মোড বন্ধ"))
                                     : trEnBn(bn, QStringLiteral("Inspector mode"), QStringLiteral("পরিদর্শক মোড"));
  inspectorToggle_->setToolTip(tooltip);
  inspectorToggle_->setAccessibleName(tooltip);
  inspectorToggle_->setIcon(inspector_ ? themedIcon(QStringLiteral("eye-slash"), ColorToken::info, this)
                                       : themedIcon(QStringLiteral("eye"), ColorToken::fg, this));
}

// One settled mock value among the summary and the three registers is enough to show the pill.
void ComplianceScreen::updateMock() {
  // The state tests come first, so value() is read only when there is one. A value that is loading
  // again does not count, so the pill can go out during a refresh and return with the answer.
  const auto sample = [](const auto &value) { return value.hasValue() && !value.hasError() && !value.isLoading() && value.value().isMock; };
  mockPill_->setVisible(sample(summary_) || sample(ncd_) || sample(antibiotic_) || sample(rx_));
}

// These five are not coroutines themselves. They return the task of reload(), which works with the
// container and the provider and does not touch the screen once it has started.
QCoro::Task<void> ComplianceScreen::refreshSummary() { return csd::reload(container_, complianceSummaryProvider); }
QCoro::Task<void> ComplianceScreen::refreshRecalls() { return csd::reload(container_, recallsProvider); }
QCoro::Task<void> ComplianceScreen::refreshNcd() { return csd::reload(container_, ncdRegisterProvider); }
QCoro::Task<void> ComplianceScreen::refreshAntibiotic() { return csd::reload(container_, antibioticRegisterProvider); }
QCoro::Task<void> ComplianceScreen::refreshRx() { return csd::reload(container_, rxRegisterProvider); }

// Index 0 and any index without a case reload the summary. Recalls are not part of it; they have
// their own refreshRecalls().
QCoro::Task<void> ComplianceScreen::refreshTab(int index) {
  switch (index) {
    case 1: return refreshNcd();
    case 2: return refreshAntibiotic();
    case 3: return refreshRx();
    default: break;
  }
  return refreshSummary();
}

void ComplianceScreen::snack(const QString &text) {
  if (!window()) return;
  showAppSnackBarVia(AppSnackBarMessenger::of(window()), ViraroziColors::of(this), text);
}

QCoro::Task<void> ComplianceScreen::toggleInspector() {
  // Entering the mode takes effect at once, with no dialog.
  if (!inspector_) {
    inspector_ = true;
    updateActions();
    co_return;
  }
  // The screen can be destroyed while the dialog is open, so nothing of it may be used after the
  // await until this pointer has been tested.
  const QPointer<ComplianceScreen> self(this);
  const bool bn = isBengaliContext(this);
  ManagerPinOptions options;
  options.actionLabel = trEnBn(bn, QStringLiteral("Exit"), QStringLiteral("বের হন"));
  options.autofocusPin = true;
  options.pinFieldKey = QStringLiteral("inspector-exit-pin");
  options.submitKey = QStringLiteral("inspector-exit-submit");
  const std::optional<ManagerPinResult> result = co_await showManagerPinDialog(
      this, &container_, trEnBn(bn, QStringLiteral("Exit inspector mode"), QStringLiteral("পরিদর্শক মোড থেকে বের হন")), options);
  // A dismissed dialog gives no result and leaves the mode on without a message.
  if (!self || !result) co_return;
  if (!isWellFormedExitPin(result->pin)) {
    snack(trEnBn(bn, QStringLiteral("Manager PIN must be 4–6 digits."), QStringLiteral("ম্যানেজার পিন ৪–৬ অঙ্ক হতে হবে।")));
    co_return;
  }
  // No call verifies a PIN on its own, so none can end the mode: the honest way out is to close the screen.
  snack(trEnBn(bn, QStringLiteral("Close this screen to leave inspector mode."),
               QStringLiteral("পরিদর্শক মোড থেকে বের হতে এই স্ক্রিনটি বন্ধ করুন।")));
}

// Gives an empty list until the register is loaded, so callers that must tell "not read yet" from
// "no entries" have to ask ncdLoaded() as well.
QList<NcdRegisterEntry> ComplianceScreen::ncdEntries() const {
  return ncdLoaded() ? ncd_.value().entries : QList<NcdRegisterEntry>();
}

// Stricter than having a value: entries carried along by a reload or a failure do not count.
// Printing is therefore disabled while F5 reloads the register.
bool ComplianceScreen::ncdLoaded() const { return ncd_.hasValue() && !ncd_.hasError() && !ncd_.isLoading(); }

QCoro::Task<void> ComplianceScreen::printNcdRegister() {
  // Tests the state again, because the method itself does not rely on the button being disabled. A
  // register that is loaded but has no entries does get printed.
  if (!ncdLoaded()) co_return;
  const QPointer<ComplianceScreen> self(this);
  const bool bn = isBengaliContext(this);
  // The filter, the time and the dialogs are read before the first await and kept as locals.
  // Labels and job name thus come from one filter even if it changes meanwhile, and the shared
  // pointer keeps the dialogs alive if the screen closes.
  const NcdRegisterFilter filter = container_.read(ncdRegisterFilterProvider);
  const qint64 now = container_.read(clockProvider)->nowMillis();
  const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
  QCoro::Task<QByteArray> built = buildNcdRegisterPdf(ncdPdfLabels(bn, filter, now), ncdPdfRows(ncdEntries(), bn));
  const QByteArray pdf = co_await std::move(built);
  const QString job = ncdPrintJobName(filter);
  const bool printed = co_await printPdfDocument(*dialogs, pdf, job);
  // When printing did not happen, the same PDF is offered as a file to share. The steps between
  // the first await and this test use locals only, so the screen has to be tested just here.
  if (printed || !self) co_return;
  co_await shareDataFile(*dialogs, pdf, job + QStringLiteral(".pdf"));
}

QCoro::Task<void> ComplianceScreen::exportNcdCsv() {
  const bool bn = isBengaliContext(this);
  const QList<NcdRegisterEntry> entries = ncdEntries();
  // A register still loading and one without entries both end here, as ncdEntries() gives an empty
  // list for either.
  if (entries.isEmpty()) {
    snack(trEnBn(bn, QStringLiteral("Nothing to export"), QStringLiteral("রপ্তানির জন্য কোনো সারি নেই")));
    co_return;
  }
  const CsvExportOutcome outcome =
      exportCsvFile(ncdRegisterCsv(entries), QStringLiteral("ncd-register"), container_.read(clockProvider)->nowMicros());
  snack(csvExportSavedText(outcome, bn));
}

void ComplianceScreen::push(const QString &location) { pushLater(router_, location); }

// F5 reloads the tab on show, in inspector mode too. Other keys go to the base class, which lets
// them travel on to the parent.
void ComplianceScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    fireAndForget(refreshTab(selectedTab_), QStringLiteral("compliance-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
