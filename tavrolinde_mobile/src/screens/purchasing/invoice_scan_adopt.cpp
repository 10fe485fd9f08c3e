/*
 * Asks the user two questions in modal sheets: whether to use a product that already exists, and
 * which product a scanned line should become. Both functions hand showAppModalSheet a builder that
 * makes the content under the route's context; a button or the embedded form then closes the route
 * with a value or dismisses it, and the waiting coroutine returns that outcome. Texts are taken by
 * value because the coroutine outlives the call that started it, while the container and the
 * router are only referred to and must live until the sheet is gone.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_adopt.h"

#include "tavrolinde_mobile/src/widgets/embedded_pages.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace tavro {

namespace {

constexpr int kAdoptSheetWidth = 720;
constexpr double kAdoptSheetHeightShare = 0.92;

// Keeps the form at most 92 % of the window's height, whatever the window does meanwhile.
class AdoptSheetFrame final : public QWidget {
 public:
  explicit AdoptSheetFrame(QWidget *parent) : QWidget(parent) {}
  // The window is measured on every call, so the cap follows a resized window. It only ever lowers
  // the hint: in a window 1000 pixels high a hint of 1200 becomes 920, and a hint of 500 stays
  // 500.
  QSize sizeHint() const override {
    QSize hint = QWidget::sizeHint();
    if (const QWidget *top = window()) hint.setHeight(std::min(hint.height(), int(top->height() * kAdoptSheetHeightShare)));
    return hint;
  }
};

}  // namespace

// "Create new" answers false, which is not the same as leaving without an answer. The caller must
// check that there is a value before reading it, because an optional that holds false still tests
// as true.
QCoro::Task<std::optional<bool>> showInvoiceScanAdoptDuplicateDialog(QWidget *context, bool bengali, QString existingName) {
  const bool bn = bengali;
  ModalContentBuilder<bool> build = [bn, existingName](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(QStringLiteral("invoice-scan-adopt-duplicate"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    QLabel *title = entryText(trEnBn(bn, QStringLiteral("Already in your products?"), QStringLiteral("ইতিমধ্যে আপনার পণ্যে আছে?")),
                              kitTextTheme().titleMedium, ColorToken::fg, QStringLiteral("invoice-scan-adopt-duplicate-title"), content);
    // The name is joined on rather than filled in with arg(), so a percent sign in a product name
    // is shown as it is.
    const QString quoted = QLatin1Char('"') + existingName + QLatin1Char('"');
    QLabel *body = entryText(quoted + trEnBn(bn, QStringLiteral(" already exists. Creating it again makes a second, separate product for one shelf."),
                                             QStringLiteral(" আগে থেকেই আছে। আবার তৈরি করলে একই তাকের জন্য দ্বিতীয়, আলাদা একটি পণ্য হবে।")),
                             kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("invoice-scan-adopt-duplicate-body"), content);
    body->setWordWrap(true);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *create = new QPushButton(trEnBn(bn, QStringLiteral("Create new"), QStringLiteral("নতুন তৈরি করুন")), content);
    create->setObjectName(QStringLiteral("invoice-scan-adopt-create-new"));
    create->setProperty("variant", QStringLiteral("text"));
    auto *use = new QPushButton(trEnBn(bn, QStringLiteral("Use existing"), QStringLiteral("বিদ্যমানটি ব্যবহার করুন")), content);
    use->setObjectName(QStringLiteral("invoice-scan-adopt-use-existing"));
    use->setProperty("variant", QStringLiteral("filled"));
    actions->addWidget(create);
    actions->addWidget(use);
    column->addWidget(title);
    column->addWidget(body);
    column->addLayout(actions);
    // The route is caught by reference. Using the content as the connection's context ends the
    // handlers together with it.
    QObject::connect(create, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(use, &QPushButton::clicked, content, [&route] { route.close(true); });
    return content;
  };
  co_return co_await showAppModalSheet<bool>(context, std::move(build));
}

// Skip and close both return none. A caller that needs to tell them apart has to learn of the skip
// through `onSkip`.
QCoro::Task<std::optional<QString>> showInvoiceScanAdoptSheet(QWidget *context, ProviderContainer &container, Router *router, bool bengali,
                                                             QString lineName, std::function<void()> onSkip,
                                                             std::optional<QString> progressLabel) {
  const bool bn = bengali;
  // After trimming, a name of nothing but spaces counts as no name: it gives no line under the
  // title and no starting text for the form.
  const QString name = trimText(lineName);
  ModalContentBuilder<QString> build = [&container, router, bn, name, onSkip, progressLabel](ModalRoute<QString> &route) -> QWidget * {
    auto *sheet = new AdoptSheetFrame(route.context());
    sheet->setObjectName(QStringLiteral("invoice-scan-adopt-sheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 14, 12, 10);
    header->setSpacing(8);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *title = entryText(trEnBn(bn, QStringLiteral("Add to inventory"), QStringLiteral("ইনভেন্টরিতে যোগ করুন")), kitTextTheme().titleMedium,
                              ColorToken::fg, QStringLiteral("invoice-scan-adopt-title"), sheet);
    title->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
    titles->addWidget(title);
    // The progress label takes the place of the name under the title, but the name still goes into
    // the form. A label that is given but empty shows neither.
    const QString under = progressLabel ? *progressLabel : name;
    if (!under.isEmpty()) {
      QLabel *note = entryText(under, kitTextTheme().bodySmall, ColorToken::fgMuted,
                               progressLabel ? QStringLiteral("invoice-scan-adopt-progress") : QStringLiteral("invoice-scan-adopt-line-name"), sheet);
      titles->addWidget(note);
    }
    header->addLayout(titles, 1);
    // Without a callback there is no skip button at all.
    if (onSkip) {
      auto *skip = new QPushButton(trEnBn(bn, QStringLiteral("Skip"), QStringLiteral("বাদ দিন")), sheet);
      skip->setObjectName(QStringLiteral("invoice-scan-adopt-skip"));
      skip->setProperty("variant", QStringLiteral("text"));
      setEntryButtonHeight(skip, 48);
      // The callback runs before the dismissal, so whatever it records is already there when the
      // waiting coroutine resumes with none.
      QObject::connect(skip, &QPushButton::clicked, sheet, [onSkip, &route] {
        onSkip();
        route.dismiss();
      });
      header->addWidget(skip, 0, Qt::AlignTop);
    }
    auto *close = new QToolButton(sheet);
    close->setObjectName(QStringLiteral("invoice-scan-adopt-close"));
    close->setToolTip(trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ করুন")));
    close->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fg, close));
    close->setAutoRaise(true);
    close->setMinimumSize(40, 40);
    QObject::connect(close, &QToolButton::clicked, sheet, [&route] { route.dismiss(); });
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);
    auto *divider = new QFrame(sheet);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    bindTextColor(divider, ColorToken::border);
    column->addWidget(divider);
    std::optional<QString> initialName;
    // A missing name is passed on as none and not as an empty text.
    if (!name.isEmpty()) initialName = name;
    // The form reports a product id through this callback, and closing the route with that id
    // makes it the sheet's result. The sheet is the form's parent, and the stretch below gives the
    // form all the height the header leaves.
    auto *form = embeddedPageMakers().productAdd(container, router, std::move(initialName),
                                                 [&route](const QString &productId) { route.close(productId); }, sheet);
    form->setObjectName(QStringLiteral("invoice-scan-adopt-form"));
    column->addWidget(form, 1);
    return sheet;
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = kAdoptSheetWidth;
  // The sheet itself does not scroll, so the header with its skip and close buttons stays in place
  // above the form.
  options.scrollableContent = false;
  co_return co_await showAppModalSheet<QString>(context, std::move(build), options);
}

}  // namespace tavro
