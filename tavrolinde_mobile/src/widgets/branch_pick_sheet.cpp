/*
 * Presents the workspace's active branches in a draggable sheet and closes with the id and name of
 * the one clicked. The body watches the branch provider, and each state it receives passes through
 * showState(), which replaces the whole area under the title with a spinner, a failure with a
 * retry button, an empty notice or a scrolling list. Retry only invalidates the provider; the new
 * state comes back through the same watch. The last state is kept so that a language change can
 * redraw it without another read.
 */
#include "tavrolinde_mobile/src/widgets/branch_pick_sheet.h"

#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

namespace tavro {

namespace branch_pick_detail {

// The watch and the retry button share this query, so that Retry invalidates the very list the
// sheet is watching. showState() still filters out inactive branches itself.
const BranchesQuery kActiveBranches{false, 50};

void setLabelColor(QLabel *label, ColorToken token) {
  // The colour is written again whenever the watcher reports new colours. HexArgb keeps the alpha
  // channel, which the default colour name would drop.
  ViraroziColors::watch(label, [label, token](const ViraroziColors &colors) {
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(colors.get(token).name(QColor::HexArgb)));
  });
}

// The label is created without a parent; the layout it is added to gives it one.
QLabel *makeLabel(const QString &text, qreal size, int weight, ColorToken token, const QString &key = {}) {
  auto *label = new QLabel(text);
  if (!key.isEmpty()) label->setObjectName(key);
  // Branch names are data, so markup in one is shown as typed instead of being rendered.
  label->setTextFormat(Qt::PlainText);
  label->setFont(TextStyle{size, weight, QColor(), 1.5, appFontFamilies()}.font());
  label->setWordWrap(true);
  setLabelColor(label, token);
  return label;
}

// One branch: its icon, its name and, for the default branch, a second line.
class BranchRow final : public QAbstractButton {
 public:
  BranchRow(const Branch &branch, bool bengali, QWidget *parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("branch-pick-") + branch.id);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(branch.name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(16);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("branch-pick-row-icon"));
    ViraroziColors::watch(icon, [icon](const ViraroziColors &) {
      icon->setPixmap(themedPixmap(QStringLiteral("building"), ColorToken::fgMuted, 20, icon));
    });
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(makeLabel(branch.name, 16, 400, ColorToken::fg, QStringLiteral("branch-pick-row-name")));
    if (branch.isDefault) {
      lines->addWidget(makeLabel(trEnBn(bengali, QStringLiteral("Default"), QStringLiteral("ডিফল্ট")), 14, 400,
                                 ColorToken::fgMuted, QStringLiteral("branch-pick-row-default")));
    }
    layout->addLayout(lines, 1);
    // A label under the pointer would otherwise come between the mouse and the button. This has to
    // follow addLayout() above: until then the name labels have no parent, and findChildren()
    // would miss them.
    for (QLabel *label : findChildren<QLabel *>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A floor for short rows; a wrapped name or the default line can still make the row taller
    // through sizeHint().
    setMinimumHeight(56);
  }
  QSize sizeHint() const override { return layout()->sizeHint(); }

 protected:
  void paintEvent(QPaintEvent *) override {
    // At rest the row paints nothing and the sheet's ground shows through. Hover, press and
    // keyboard focus share one highlight, and the child labels draw over it.
    if (!underMouse() && !isDown() && !hasFocus()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ViraroziColors::of(this).get(ColorToken::surfaceSunken));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
  }
  void enterEvent(QEnterEvent *event) override {
    QAbstractButton::enterEvent(event);
    // The highlight depends on underMouse(), so entering and leaving must each ask for a repaint.
    update();
  }
  void leaveEvent(QEvent *event) override {
    QAbstractButton::leaveEvent(event);
    update();
  }
};

class BranchPickBody final : public QWidget {
 public:
  BranchPickBody(ModalRoute<BranchPick> &route, DraggableSheetController *scroll, ProviderContainer &container,
                 bool bengali)
      : route_(route), scroll_(scroll), container_(container), bengali_(bengali) {
    setObjectName(QStringLiteral("branch-pick-sheet"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(0);
    title_ = makeLabel(QString(), 16, 600, ColorToken::fg, QStringLiteral("branch-pick-title"));
    layout->addWidget(title_);
    retitle();
    layout->addSpacing(12);
    bodyHost_ = new QVBoxLayout;
    bodyHost_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bodyHost_, 1);
    layout->addSpacing(16);
    // bodyHost_ is created before the watch starts, because showState() puts its widgets there.
    watch(this, container_, branchesListProvider(kActiveBranches), [this](const AsyncValue<BranchesSnapshot> &state) {
      shown_ = state;
      showState(state);
    });
    // A language switched while the sheet is open: the same list (or failure) is drawn again in it, at the
    // place it was scrolled to, without reading the branches again.
    watchLocale(this, [this] {
      // A notice that leaves the language unchanged would only rebuild the list for nothing.
      if (isBengaliContext(this) == bengali_) return;
      bengali_ = isBengaliContext(this);
      retitle();
      if (!shown_) return;
      // The position has to be read before showState() replaces the old scroll area. Afterwards it
      // is restored only if the new body has one, which the spinner and the notices do not.
      const int place = scrollPlaceOf(scrollAreaOf(body_));
      showState(*shown_);
      if (QScrollArea *area = scrollAreaOf(body_)) restoreScrollPlace(area, place);
    });
  }

 private:
  void retitle() { title_->setText(trEnBn(bengali_, QStringLiteral("Pick a branch"), QStringLiteral("শাখা বাছাই করুন"))); }

  void replaceBody(QWidget *body) {
    // Deletion waits for the event loop because the call may come from inside a signal of the old
    // body, such as a click on its Retry button.
    if (body_) body_->deleteLater();
    body_ = body;
    bodyHost_->addWidget(body_, 1);
  }

  QWidget *centred(QWidget *inner, QWidget *extra = nullptr) {
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    // Equal stretches above and below keep the content in the middle of whatever height the sheet
    // is dragged to.
    layout->addStretch(1);
    // A text spans the width and centres itself: held to its own hint's width it wraps into lines the box gives
    // no height to, and is cut at the top and the foot.
    if (qobject_cast<QLabel *>(inner)) {
      layout->addWidget(inner);
    } else {
      layout->addWidget(inner, 0, Qt::AlignHCenter);
    }
    if (extra) {
      layout->addSpacing(8);
      layout->addWidget(extra, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
    return box;
  }

  // The order of the tests matters. Loading comes first, so a reload shows the spinner, and
  // value() is read only once loading and error are both ruled out.
  void showState(const AsyncValue<BranchesSnapshot> &state) {
    if (state.isLoading()) {
      auto *ring = new ButtonSpinner(32, ColorToken::accent);
      ring->setObjectName(QStringLiteral("branch-pick-loading"));
      replaceBody(centred(ring));
      return;
    }
    // Sample branches are not the workspace's: picking one would file the form under a branch that
    // does not exist, so they count as a failed load.
    if (state.hasError() || state.value().isMock) {
      auto *message = makeLabel(trEnBn(bengali_, QStringLiteral("Could not load branches."),
                                       QStringLiteral("শাখা লোড করা যায়নি।")),
                                14, 400, ColorToken::fgMuted, QStringLiteral("branch-pick-error"));
      message->setAlignment(Qt::AlignCenter);
      auto *retry = new QPushButton(trEnBn(bengali_, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")));
      retry->setObjectName(QStringLiteral("branch-pick-retry"));
      retry->setProperty(kVariantProperty, QStringLiteral("text"));
      // The click draws nothing itself; the spinner or the result appears when the watch reports
      // it.
      QObject::connect(retry, &QPushButton::clicked, this,
                       [this] { container_.invalidate(branchesListProvider(kActiveBranches)); });
      replaceBody(centred(message, retry));
      return;
    }
    QList<Branch> active;
    for (const Branch &branch : state.value().branches) {
      if (branch.isActive) active.append(branch);
    }
    // Tested after the filter, so three branches that are all inactive give this notice, not an
    // empty list or the load failure.
    if (active.isEmpty()) {
      auto *empty = makeLabel(trEnBn(bengali_, QStringLiteral("No branches."), QStringLiteral("কোনো শাখা নেই।")), 14,
                              400, ColorToken::fgMuted, QStringLiteral("branch-pick-empty"));
      empty->setAlignment(Qt::AlignCenter);
      replaceBody(centred(empty));
      return;
    }
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("branch-pick-list"));
    area->setFrameShape(QFrame::NoFrame);
    // The rows follow the width of the view, so long names wrap; with the horizontal bar switched
    // off, a wider row could not be scrolled into sight.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the panel's own ground show behind the rows.
    area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *rows = new QWidget;
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    for (const Branch &branch : active) {
      auto *row = new BranchRow(branch, bengali_, rows);
      // The handler keeps its own id and name, since the filtered list is gone once this method
      // returns.
      const BranchPick pick{branch.id, branch.name};
      QObject::connect(row, &QAbstractButton::clicked, this, [this, pick] { route_.close(pick); });
      rowsLayout->addWidget(row);
    }
    // Takes up the spare height, so a few rows stay at the top instead of spreading out.
    rowsLayout->addStretch(1);
    area->setWidget(rows);
    // Each rebuild makes a new scroll area, so the controller, when there is one, has to be
    // attached again.
    if (scroll_) scroll_->attach(area);
    replaceBody(area);
  }

  ModalRoute<BranchPick> &route_;
  DraggableSheetController *scroll_;
  ProviderContainer &container_;
  bool bengali_;
  QLabel *title_ = nullptr;
  // Empty until the first state arrives, in which case a language change updates only the title.
  std::optional<AsyncValue<BranchesSnapshot>> shown_;
  QVBoxLayout *bodyHost_;
  // Reads as null once the old body has been deleted, so replaceBody() cannot delete it twice.
  QPointer<QWidget> body_;
};

}  // namespace branch_pick_detail

// The language is read once here for the first drawing; later switches are picked up by the body's
// own locale watch. The container is captured by reference and must live as long as the sheet.
QCoro::Task<std::optional<BranchPick>> showBranchPickSheet(QWidget *context, ProviderContainer &container) {
  const bool bengali = isBengaliContext(context);
  AdaptiveDraggableSheetOptions options;
  // The panel itself wears the page's ground (its handle too), in its own rounded shape: a ground painted by the
  // body instead differed from the handle's and squared the dialog's bottom corners.
  options.backgroundColor = ColorToken::bg;
  // The starting size has to lie between the two limits below: 0.6 sits between 0.3 and 0.9.
  options.initialChildSize = 0.6;
  options.minChildSize = 0.3;
  options.maxChildSize = 0.9;
  return showAdaptiveDraggableSheet<BranchPick>(
      context,
      [&container, bengali](ModalRoute<BranchPick> &route, DraggableSheetController *scroll) -> QWidget * {
        return new branch_pick_detail::BranchPickBody(route, scroll, container, bengali);
      },
      options);
}

}  // namespace tavro
