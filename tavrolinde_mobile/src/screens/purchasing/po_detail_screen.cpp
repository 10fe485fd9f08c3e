/*
 * Shows one purchase order from the value purchaseOrderDetailProvider holds for the page's id, and
 * builds the whole body again when something it depends on changes. The constructor fills in the
 * frame, sets up the watches and makes the first showRecord call; changes of the order, the
 * signed-in user, the staff right or the users list lead back to showRecord. That method reads the
 * provider afresh and gives the value to buildBody and to a new action bar, so the page keeps no
 * order of its own. The approval history takes its names from the users list the constructor
 * watches.
 */
#include "tavrolinde_mobile/src/screens/purchasing/po_detail_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/po_detail_actions_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/state/users.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"

#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace tavro {

namespace {

// Used both by the watch in the constructor and by the read in poApproverNames. The two must ask
// with equal filters: otherwise the names would be read from one list while the page waited for
// the arrival of another.
UsersFilter poApproverFilter() {
  UsersFilter filter;
  filter.limit = 200;
  return filter;
}

}  // namespace

// Matching is exact, case included: "Draft" is not "draft" and falls through to the last line,
// which puts the raw text in both language slots. Some statuses share a tone (rejected and
// cancelled, for example), so the words must tell them apart.
PaperBadgeLook poStatusBadgeLook(const QString &status) {
  if (status == QLatin1String("draft")) return {QStringLiteral("Draft"), QStringLiteral("খসড়া"), ColorToken::fgMuted, ColorToken::surfaceSunken};
  if (status == QLatin1String("pending_approval")) {
    return {QStringLiteral("Awaiting approval"), QStringLiteral("অনুমোদনের অপেক্ষায়"), ColorToken::warning, ColorToken::warningSubtle};
  }
  if (status == QLatin1String("rejected")) return {QStringLiteral("Rejected"), QStringLiteral("প্রত্যাখ্যাত"), ColorToken::danger, ColorToken::dangerSubtle};
  if (status == QLatin1String("sent")) return {QStringLiteral("Sent"), QStringLiteral("পাঠানো"), ColorToken::info, ColorToken::infoSubtle};
  if (status == QLatin1String("partially_received")) {
    return {QStringLiteral("Partial"), QStringLiteral("আংশিক"), ColorToken::warning, ColorToken::warningSubtle};
  }
  if (status == QLatin1String("received")) return {QStringLiteral("Received"), QStringLiteral("গৃহীত"), ColorToken::success, ColorToken::successSubtle};
  if (status == QLatin1String("cancelled")) return {QStringLiteral("Cancelled"), QStringLiteral("বাতিল"), ColorToken::danger, ColorToken::dangerSubtle};
  return {status, status, ColorToken::fgMuted, ColorToken::surfaceSunken};
}

// An empty hash stands for every obstacle, so callers need no error path; approvalAudit then shows
// the bare ids.
QHash<QString, QString> poApproverNames(ProviderContainer &container) {
  QHash<QString, QString> names;
  // The right is tested before the users provider is touched, so a user without it does not ask
  // for the list.
  if (!container.read(canProvider(QStringLiteral("staff.view")))) return names;
  const AsyncValue<UsersSnapshot> users = container.read(usersListProvider(poApproverFilter()));
  // The order matters: isMock is looked up only after the earlier tests have shown that there is a
  // value to look into.
  if (users.isLoading() || users.hasError() || !users.hasValue() || users.value().isMock) return names;
  // With neither name nor e-mail an empty text is stored, which approvalAudit treats like an
  // unknown user.
  for (const User &user : users.value().users) names.insert(user.id, user.name.isEmpty() ? user.email : user.name);
  return names;
}

PoDetailScreen::PoDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent)
    : RecordDetailPage(parent), container_(container), router_(router), id_(std::move(id)) {
  setObjectName(QStringLiteral("po-detail-screen"));
  // Set before the showRecord call at the end, since buildBody and approvalAudit take their
  // language from this field and not from the widget tree.
  bengali_ = isBengaliContext(parent ? parent : this);
  Frame frame;
  frame.loadingKey = QStringLiteral("po-detail-loading");
  frame.failedKey = QStringLiteral("po-detail-error");
  frame.retryKey = QStringLiteral("po-detail-retry");
  frame.backKey = QStringLiteral("po-detail-back");
  frame.router = router_;
  frame.backTo = QStringLiteral("/home/purchasing");
  frame.titleEn = QStringLiteral("Purchase order");
  frame.titleBn = QStringLiteral("ক্রয় আদেশ");
  frame.failedTitleEn = QStringLiteral("Could not load PO");
  frame.failedTitleBn = QStringLiteral("ক্রয় আদেশ লোড করা যায়নি");
  // Retry only invalidates the provider; the page is drawn again through the showOnChange
  // registration below, not from here.
  frame.reload = [this] { container_.invalidate(purchaseOrderDetailProvider(id_)); };
  frame.failureText = [](std::exception_ptr failed, bool bn) { return humanErrorText(purchasingReadError(failed), bn); };
  buildFrame(std::move(frame));
  showOnChange(container_, purchaseOrderDetailProvider(id_));
  showOnChange(container_, currentUserProvider);
  // The watch callbacks hold this guarded pointer and test it, because a change may be reported
  // when the page is already gone.
  const QPointer<PoDetailScreen> self(this);
  // The staff right can turn true while the page is open, so the users watch is added on the first
  // true. Its object name is the mark that it exists: with the right going true, false, true, the
  // second true finds the named child and adds nothing. Renaming it in one place only would add a
  // watch on each turn.
  watch(this, container_, canProvider(QStringLiteral("staff.view")), [self](bool staffView) {
    // The users list is watched only by those who may see staff: the read is theirs to make.
    if (self && staffView && !self->findChild<ProviderWatch *>(QStringLiteral("po-detail-users-watch"))) {
      watch(self.data(), self->container_, usersListProvider(poApproverFilter()), [self](const auto &) {
        if (self) self->showLater();
      })->setObjectName(QStringLiteral("po-detail-users-watch"));
    }
    if (self) self->showLater();
  });
  showRecord();
}

// A language switched while the page is open: the order it holds is told again in it, where it was scrolled,
// nothing asked of the server again.
void PoDetailScreen::languageChanged() {
  const bool now = isBengaliContext(this);
  // Stops a locale notice that leaves the language as it was from rebuilding the body.
  if (now == bengali_) return;
  bengali_ = now;
  showRecord();
}

void PoDetailScreen::showRecord() {
  // Whatever made the page again (the order read anew, the approvers' names arriving, a language switch), the
  // user stays where they had scrolled.
  const int scrolled = scrollPlaceOf(scrollAreaOf(shown()));
  const AsyncValue<PurchaseOrderDetailDto> value = container_.read(purchaseOrderDetailProvider(id_));
  const RecordState state = recordStateOf(value);
  // The value is opened only in the shown state; in the others the error goes to the frame
  // instead.
  if (state == RecordState::shown) {
    showBody(buildBody(value.value(), this));
    // Made anew with each body, so the buttons suit the status just read and not the one the page
    // opened with.
    setActionBar(new PoDetailActionBar(container_, router_, value.value(), this));
  } else {
    showState(state, value.error());
    // With no order on show there is nothing to act on, so the bar goes too.
    setActionBar(nullptr);
  }
  // The scroll area is looked up a second time because the content has been replaced since the
  // position was taken; the position had to be taken before that replacement.
  restoreScrollPlace(scrollAreaOf(shown()), scrolled);
}

// Returns null when nobody is recorded for any step, so the caller must test the result before
// adding it.
QWidget *PoDetailScreen::approvalAudit(const PurchaseOrderSummaryDto &order, QWidget *parent) {
  const bool bn = bengali_;
  struct Step {
    QString label;
    std::optional<QString> user;
    std::optional<qint64> at;
  };
  // Rows keep this order whatever their times say, and one order can show both an approval and a
  // rejection if it carries both ids.
  const Step steps[] = {
      {trEnBn(bn, QStringLiteral("Submitted by"), QStringLiteral("জমা দিয়েছেন")), order.submittedByUserId, order.submittedAt},
      {trEnBn(bn, QStringLiteral("Approved by"), QStringLiteral("অনুমোদন করেছেন")), order.approvedByUserId, order.approvedAt},
      {trEnBn(bn, QStringLiteral("Rejected by"), QStringLiteral("প্রত্যাখ্যান করেছেন")), order.rejectedByUserId, order.rejectedAt},
  };
  if (!order.submittedByUserId && !order.approvedByUserId && !order.rejectedByUserId) return nullptr;
  const QHash<QString, QString> names = poApproverNames(container_);
  const TextTheme &theme = kitTextTheme();
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  card->setObjectName(QStringLiteral("po-detail-approval-audit"));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(6);
  column->addWidget(paperLabel(trEnBn(bn, QStringLiteral("Approval history"), QStringLiteral("অনুমোদন ইতিহাস")), theme.titleSmall,
                               ColorToken::fg, {}, card, QFont::Bold));
  // Counts the rows shown, not the steps: an order submitted and rejected but never approved gets
  // the keys ending in 0 and 1, with no gap.
  int row = 0;
  for (const Step &step : steps) {
    if (!step.user || step.user->isEmpty()) continue;
    column->addWidget(paperLabel(step.label, theme.bodySmall, ColorToken::fgMuted, {}, card));
    // A missing id gives an empty text here, as a blank name does, and both fall back to the id
    // itself, so a recorded step never loses its row for want of a name.
    QString who = names.value(*step.user);
    if (who.isEmpty()) who = *step.user;
    // The time is in whole seconds since the epoch, read as UTC; taking it for milliseconds would
    // put every step in early 1970. A step without a time still shows who did it.
    if (step.at) who += QStringLiteral(" · ") + formatDhakaDateTime(QDateTime::fromSecsSinceEpoch(*step.at, Qt::UTC), locale());
    column->addWidget(paperLabel(who, theme.bodyMedium, ColorToken::fg, QStringLiteral("po-detail-approval-audit-%1").arg(row++), card));
  }
  return card;
}

// Lays out the cards from top to bottom in a fixed order. Subtotal, VAT, total and line totals are
// shown as the order carries them; nothing is added up here, so the page cannot disagree with its
// source through rounding of its own.
QWidget *PoDetailScreen::buildBody(const PurchaseOrderDetailDto &order, QWidget *parent) {
  const bool bn = bengali_;
  const PurchaseOrderSummaryDto &summary = order.summary;
  const TextTheme &theme = kitTextTheme();
  const PaperBody body = paperBody(QStringLiteral("po-detail-body"), parent);
  TonePanel *content = body.content;
  QVBoxLayout *column = body.column;

  const PaperCard headerCard = paperCard(QStringLiteral("po-detail-header"), 6, content);
  TonePanel *header = headerCard.card;
  QVBoxLayout *headerColumn = headerCard.column;
  headerColumn->addLayout(paperTitleRow(summary.poNo, QStringLiteral("po-detail-number"), poStatusBadgeLook(summary.status),
                                        QStringLiteral("po-detail-status"), bn, header));
  headerColumn->addWidget(paperLabel(summary.supplierName, theme.bodyMedium, ColorToken::fgMuted, QStringLiteral("po-detail-supplier"), header));
  headerColumn->addWidget(paperMoneyRow(trEnBn(bn, QStringLiteral("Subtotal"), QStringLiteral("উপমোট")), grnDetailMoney(summary.subtotalMinor),
                                        QStringLiteral("po-detail-subtotal"), false, header));
  headerColumn->addWidget(paperMoneyRow(trEnBn(bn, QStringLiteral("VAT"), QStringLiteral("ভ্যাট")), grnDetailMoney(summary.vatMinor),
                                        QStringLiteral("po-detail-vat"), false, header));
  // A panel one pixel high whose fill is the border colour, which serves as a rule above the
  // total.
  auto *divider = new TonePanel(ColorToken::border, std::nullopt, 0, header);
  divider->setFixedHeight(1);
  headerColumn->addWidget(divider);
  headerColumn->addWidget(paperMoneyRow(trEnBn(bn, QStringLiteral("Total"), QStringLiteral("মোট")), grnDetailMoney(summary.totalMinor),
                                        QStringLiteral("po-detail-total"), true, header));
  if (summary.expectedDate) {
    headerColumn->addWidget(paperLabel(trEnBn(bn, QStringLiteral("Expected "), QStringLiteral("প্রত্যাশিত ")) + paperDate(*summary.expectedDate, this),
                                       theme.bodySmall, ColorToken::fgMuted, QStringLiteral("po-detail-expected"), header));
  }
  column->addWidget(header);

  // Depends on the reason alone, not on the status: an order that has moved on but still carries
  // its reason keeps the banner.
  if (summary.rejectionReason && !summary.rejectionReason->isEmpty()) {
    auto *banner = new TonePanel(ColorToken::dangerSubtle, ColorToken::danger, 10, content);
    banner->setObjectName(QStringLiteral("po-detail-rejection-banner"));
    auto *bannerRow = new QVBoxLayout(banner);
    bannerRow->setContentsMargins(14, 10, 14, 10);
    bannerRow->addWidget(paperLabel(trEnBn(bn, QStringLiteral("Rejected: "), QStringLiteral("প্রত্যাখ্যাত: ")) + *summary.rejectionReason,
                                    theme.bodyMedium, ColorToken::dangerStrong, QStringLiteral("po-detail-rejection-text"), banner));
    column->addWidget(banner);
  }
  // Null means no approval step is recorded, and then no empty card or extra gap is left in the
  // column.
  if (QWidget *audit = approvalAudit(summary, content)) column->addWidget(audit);

  column->addWidget(paperLabel(trEnBn(bn, QStringLiteral("Lines"), QStringLiteral("লাইন")) + QStringLiteral(" (") +
                                   QString::number(order.lines.size()) + QLatin1Char(')'),
                               theme.titleMedium, ColorToken::fg, QStringLiteral("po-detail-lines-header"), content, QFont::DemiBold));
  // The index goes into the object names, so two lines for the same product still have keys of
  // their own.
  for (int i = 0; i < order.lines.size(); ++i) {
    const PurchaseOrderLineDto &line = order.lines[i];
    auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 10, content);
    card->setObjectName(QStringLiteral("po-detail-line-%1").arg(i));
    auto *lineColumn = new QVBoxLayout(card);
    lineColumn->setContentsMargins(14, 10, 14, 10);
    lineColumn->setSpacing(2);
    QString title = line.productName;
    // The optional may be set and yet blank; testing both keeps a dangling " · " off the title.
    if (line.variantLabel && !line.variantLabel->isEmpty()) title += QStringLiteral(" · ") + *line.variantLabel;
    lineColumn->addWidget(paperLabel(title, theme.bodyMedium, ColorToken::fg, {}, card, QFont::Bold));
    if (line.productSku && !line.productSku->isEmpty()) lineColumn->addWidget(paperLabel(*line.productSku, theme.bodySmall, ColorToken::fgMuted, {}, card));
    // Ordered and received counts use the same unit of the line, so they can be compared: 10
    // ordered with 4 in reads as 10 × the unit cost, then (received 4).
    lineColumn->addWidget(paperLabel(paperCount(line.qtyOrdered, line.uom, bn) + QStringLiteral(" × ") + grnDetailMoney(line.unitCostMinor) +
                                         trEnBn(bn, QStringLiteral(" (received "), QStringLiteral(" (গৃহীত ")) +
                                         paperCount(line.qtyReceived, line.uom, bn) + QLatin1Char(')'),
                                     theme.bodyMedium, ColorToken::fgMuted, QStringLiteral("po-detail-line-figures-%1").arg(i), card));
    lineColumn->addWidget(paperLabel(trEnBn(bn, QStringLiteral("Total: "), QStringLiteral("মোট: ")) + grnDetailMoney(line.lineTotalMinor),
                                     theme.bodyMedium, ColorToken::fg, {}, card, QFont::Bold));
    column->addWidget(card);
  }
  if (order.notes && !order.notes->isEmpty()) {
    auto *notes = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 10, content);
    notes->setObjectName(QStringLiteral("po-detail-notes"));
    auto *notesColumn = new QVBoxLayout(notes);
    notesColumn->setContentsMargins(14, 10, 14, 10);
    notesColumn->addWidget(paperLabel(*order.notes, theme.bodyMedium, ColorToken::fg, {}, notes));
    column->addWidget(notes);
  }
  return closePaperBody(body);
}

}  // namespace tavro
