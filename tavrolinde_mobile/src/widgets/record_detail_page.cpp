/*
 * Builds the fixed parts of a record page (header, back arrow, one slot for content, an optional
 * bar below) and swaps what stands in the slot. buildFrame() has to run before a body, panel or
 * bar is shown, since it creates the layout and header they use. Bodies and state panels both end
 * in place(), which hides the old widget at once and deletes it later. A provider change comes in
 * through showLater() and a language switch through languageChanged(), and both lead to the
 * derived page's showRecord().
 */
#include "tavrolinde_mobile/src/widgets/record_detail_page.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/rebuild_later.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/shown_state.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

// Rethrows the stored error to get at its message. A null pointer, or an exception not derived
// from std::exception, leaves the message empty, and humanErrorText() is still asked for the
// words.
QString recordFailureWords(std::exception_ptr error, bool bn) {
  QString message;
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception &failure) {
    message = QString::fromUtf8(failure.what());
  } catch (...) {
  }
  return humanErrorText(ErrorValue(message), bn);
}

RecordDetailPage::RecordDetailPage(QWidget *parent) : QWidget(parent) {
  // The page itself takes the focus a window gives when it opens, not the back arrow (which would wear the
  // keyboard's ring before any key was pressed); never a click's, which stays with what was pressed.
  setFocusPolicy(Qt::TabFocus);
}

bool RecordDetailPage::bengali() const { return isBengaliContext(this); }

void RecordDetailPage::buildFrame(Frame frame) {
  frame_ = std::move(frame);
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  outer_->setSpacing(0);
  back_ = new QToolButton(this);
  back_->setObjectName(frame_.backKey);
  back_->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, this));
  back_->setAutoRaise(true);
  // Held weakly: a router destroyed before the click reads as null here instead of dangling.
  const QPointer<Router> target(frame_.router);
  connect(back_, &QToolButton::clicked, this, [target, backTo = frame_.backTo] { popOrGoLater(target, backTo); });
  header_ = new BusinessPageHeader(QString(), QString(), frame_.actions, back_, this);
  outer_->addWidget(header_);
  // Comes after back_ and header_ are made, since it writes to both.
  tellFrame();
  // A language switched while the record is open: it is told again in it where its body was scrolled, nothing
  // read again.
  watchLocale(this, [this] {
    tellFrame();
    languageChanged();
  });
}

void RecordDetailPage::languageChanged() {
  // Read before showRecord(), which may replace shown_ and its scroll area; the restore then looks
  // the area up afresh in the new body.
  const int scrolled = scrollPlaceOf(scrollAreaOf(shown_));
  showRecord();
  restoreScrollPlace(scrollAreaOf(shown_), scrolled);
}

void RecordDetailPage::tellFrame() {
  header_->titleLabel()->setText(trEnBn(bengali(), frame_.titleEn, frame_.titleBn));
  back_->setToolTip(trEnBn(bengali(), QStringLiteral("Back"), QStringLiteral("পেছনে")));
  back_->setAccessibleName(back_->toolTip());
}

// Takes a newly made widget. The old one is deleted through the event loop, so a click handler
// inside it that led here can still return.
void RecordDetailPage::place(QWidget *made) {
  if (shown_) {
    shown_->hide();
    shown_->deleteLater();
  }
  shown_ = made;
  made->setParent(this);
  // Under the header, above the action bar; the one it replaced is hidden until it goes.
  outer_->insertWidget(outer_->indexOf(header_) + 1, made, 1);
  made->show();
}

void RecordDetailPage::setActionBar(QWidget *bar) {
  // Without this, passing the bar already in use would hide it and schedule it for deletion.
  if (bar_ == bar) return;
  if (bar_) {
    bar_->hide();
    bar_->deleteLater();
  }
  bar_ = bar;
  if (!bar) return;
  bar->setParent(this);
  // Appended at the end; place() inserts right after the header, so the bar stays last.
  outer_->addWidget(bar);
  bar->show();
}

void RecordDetailPage::showBody(QWidget *body) {
  markShownState(this, RecordState::shown);
  place(body);
}

void RecordDetailPage::showState(RecordState state, std::exception_ptr error) {
  markShownState(this, state);
  const bool bn = bengali();
  switch (state) {
    // Only the mark above changes: a body is put in place by showBody().
    case RecordState::shown: return;
    case RecordState::loading: {
      auto *panel = new QWidget(this);
      panel->setObjectName(frame_.loadingKey);
      auto *box = new QVBoxLayout(panel);
      box->addWidget(new ButtonSpinner(28, ColorToken::accent, panel), 0, Qt::AlignCenter);
      place(panel);
      return;
    }
    case RecordState::failed: {
      // The page's own wording wins when it gave a function; otherwise the exception's message is
      // used.
      const QString words = frame_.failureText ? frame_.failureText(error, bn) : recordFailureWords(error, bn);
      LoadFailure failure{trEnBn(bn, frame_.failedTitleEn, frame_.failedTitleBn), words};
      failure.retry = frame_.reload;
      EmptyState *panel = loadFailedBlock(frame_.failedKey, bn, std::move(failure), this);
      if (panel->actionButton()) panel->actionButton()->setObjectName(frame_.retryKey);
      place(panel);
      return;
    }
    case RecordState::notFound: {
      EmptyState::Setup setup;
      setup.icon = QStringLiteral("search");
      setup.title = trEnBn(bn, frame_.notFoundTitleEn, frame_.notFoundTitleBn);
      setup.message = trEnBn(bn, frame_.notFoundMessageEn, frame_.notFoundMessageBn);
      place(nothingYetBlock(frame_.notFoundKey, std::move(setup), this));
      return;
    }
  }
}

void RecordDetailPage::showLater() {
  rebuildLater(this, showPending_, [this] { showRecord(); });
}

void RecordDetailPage::notify(const QString &message) { showAppSnackBarOn(this, message); }

}  // namespace tavro
