/*
 * Asks before unsaved edits are dropped and reports the choice through a callback. requestBack
 * pops a clean editor directly; a dirty one goes through confirmDiscard, which starts a coroutine
 * that shows the sheet, waits for it and then calls the answer. Because the wait can outlast the
 * widgets involved, the pointers used across it are guarded. pageHasUnsavedChanges finds guards
 * through the widget tree, so it needs no separate registry.
 */
#include "tavrolinde_mobile/src/widgets/unsaved_changes_guard.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace unsaved_guard_detail {

// Both parameters are taken by value so that they live in the coroutine's frame across the
// co_await. The answer is called with false when the context is already gone, so the caller still
// hears back.
QCoro::Task<void> askDiscard(QPointer<QWidget> context, std::function<void(bool)> answer) {
  if (!context) {
    answer(false);
    co_return;
  }
  const bool bengali = isBengaliContext(context);
  const auto tr = [bengali](const char *en, const char *bn) { return trEnBn(bengali, QString::fromUtf8(en), QString::fromUtf8(bn)); };
  // tr is captured by copy and carries the language with it, so the sheet keeps the language found
  // when the question was asked.
  ModalContentBuilder<bool> build = [tr](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(QStringLiteral("discard-changes-dialog"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    auto *title = new QLabel(tr("Discard changes?", "পরিবর্তন বাতিল?"), content);
    title->setFont(kitFont(kitTextTheme().titleMedium));
    bindTextColor(title, ColorToken::fg);
    auto *body = new QLabel(tr("Your unsaved changes will be lost.", "সংরক্ষণ না করা পরিবর্তন হারিয়ে যাবে।"), content);
    body->setWordWrap(true);
    body->setFont(kitFont(kitTextTheme().bodyMedium));
    bindTextColor(body, ColorToken::fgMuted);
    auto *actions = new QHBoxLayout();
    actions->addStretch();
    auto *keep = new QPushButton(tr("Keep editing", "থাকুন"), content);
    keep->setObjectName(QStringLiteral("discard-keep-editing"));
    keep->setProperty("variant", QStringLiteral("text"));
    auto *discard = new QPushButton(tr("Discard", "বাতিল করুন"), content);
    discard->setObjectName(QStringLiteral("discard-confirm"));
    discard->setProperty("variant", QStringLiteral("text"));
    bindButtonTextColor(discard, ColorToken::danger);
    actions->addWidget(keep);
    actions->addWidget(discard);
    layout->addWidget(title);
    layout->addWidget(body);
    layout->addLayout(actions);
    // The handlers hold the route by reference, so it has to outlive the content widget's buttons.
    QObject::connect(keep, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(discard, &QPushButton::clicked, content, [&route] { route.close(true); });
    return content;
  };
  const std::optional<bool> result = co_await showAppModalSheet<bool>(context, std::move(build));
  // A sheet closed without either button leaves no result, which counts as keeping the edits.
  answer(result.value_or(false));
}

}  // namespace unsaved_guard_detail

// Being the editor's child ties the guard's life to the editor_ pointer and lets
// pageHasUnsavedChanges find it under the page.
UnsavedChangesGuard::UnsavedChangesGuard(QWidget *editor) : QObject(editor), editor_(editor) {
  setObjectName(QStringLiteral("unsaved-changes-guard"));
}

void UnsavedChangesGuard::requestBack(Router &router) {
  if (!dirty_) {
    router.pop();
    return;
  }
  // The callback holds only a guarded router pointer and not this, so the guard may be gone by the
  // time the answer comes. canPop is checked then, since the stack may have changed while the
  // question was open.
  QPointer<Router> target(&router);
  confirmDiscard(editor_, [target](bool discard) {
    if (discard && target && target->canPop()) target->pop();
  });
}

bool UnsavedChangesGuard::pageHasUnsavedChanges(const QWidget *page) {
  if (!page) return false;
  // The search is recursive, so editors nested at any depth count, and one dirty guard among
  // several is enough.
  const auto guards = page->findChildren<UnsavedChangesGuard *>();
  return std::any_of(guards.cbegin(), guards.cend(), [](const UnsavedChangesGuard *guard) { return guard->dirty(); });
}

void confirmDiscard(QWidget *context, std::function<void(bool discard)> answer) {
  fireAndForget(unsaved_guard_detail::askDiscard(QPointer<QWidget>(context), std::move(answer)),
                QStringLiteral("unsaved_changes.confirm"));
}

}  // namespace tavro
