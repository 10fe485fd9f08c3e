// Names, messages and notes come from the server or from users; a control of the kit shows them as they
// stand. Qt reads a label's or tooltip's text as HTML whenever it looks like HTML, so markup in such a text
// would turn into links, bold type or image boxes.
#include "tavrolinde_mobile/src/widgets/branch_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/role_badge.h"
#include "tavrolinde_mobile/src/widgets/segmented_pill.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/description_block.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/kpi_card.h"
#include "tavrolinde_shared/src/widgets/login_back_button.h"
#include "tavrolinde_shared/src/widgets/password_text_field.h"
#include "tavrolinde_shared/src/widgets/section_card.h"
#include "tavrolinde_shared/src/widgets/section_header.h"
#include "tavrolinde_shared/src/widgets/selection_picker.h"

#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/state/branches_test_support.h"
#include "tests/tavrolinde_shared/widgets/sheet_test_support.h"

#include <QLabel>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <functional>

namespace tavro {
namespace {

// Parsed as HTML this reads "Rahim & Sons Tap here", which no longer contains the raw string, so a
// control that lets Qt interpret it fails the contains() check in literalSurfaces.
const QString kMarkup = QStringLiteral(R"(<b>Rahim</b> &amp; Sons <a href="https://x.example/">Tap here</a>)");

// What a label or tooltip puts on screen, by the rule Qt applies to both.
QString shownText(const QString &text, Qt::TextFormat format) {
  // A plain-text label is never parsed. An AutoText one is parsed only when Qt's own guess says
  // so, which is why the same string can pass in one label and change in another.
  const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
  if (!rich) return text;
  QTextDocument document;
  // Parsing drops the tags and decodes the entities. Text that a control escaped for a rich label
  // therefore comes back as the literal characters and counts as shown correctly.
  document.setHtml(text);
  return document.toPlainText();
}

// Every label and tooltip in the control that shows the markup literally.
QStringList literalSurfaces(QWidget *control, const QString &markup, QStringList *everything) {
  QStringList found;
  QList<QWidget *> widgets = control->findChildren<QWidget *>();
  // findChildren walks all descendants but leaves out the control itself, which may be a label or
  // carry a tooltip of its own.
  widgets.prepend(control);
  for (QWidget *widget : widgets) {
    QStringList shown;
    // Visibility is not looked at, so a hidden label's text counts as well.
    if (auto *label = qobject_cast<QLabel *>(widget)) shown.append(shownText(label->text(), label->textFormat()));
    // A tooltip has no format property, so Qt always guesses. One widget can add two entries here,
    // its label text and its tooltip.
    if (!widget->toolTip().isEmpty()) shown.append(shownText(widget->toolTip(), Qt::AutoText));
    for (const QString &text : shown) {
      if (text.isEmpty()) continue;
      everything->append(widget->objectName() + QStringLiteral(": ") + text);
      // contains() rather than equality lets a control put its own words around the caller's text.
      if (text.contains(markup)) found.append(widget->objectName());
    }
  }
  return found;
}

TEST(KitMarkupTest, CallersTextIsShownAsItStandsInEveryControl) {
  sheet_test::SheetWindow window(900, 900);
  QWidget *page = window.window();
  branches_test::BranchesServer branches;
  Json items = Json::array();
  // The branch's name carries the markup, so the sheet's row gets it from the server's answer and
  // the case below ignores its argument.
  items.push_back(branches_test::branchJson("brn_1", kMarkup.toUtf8().constData(), false, true));
  branches.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), branches_test::branchesAnswer(items));
  branches.signIn();
  // Kept outside the case because the sheet's task is still waiting for a choice when the case
  // returns; the end of the test finishes it.
  std::optional<QCoro::Task<std::optional<BranchPick>>> branchPick;

  struct Case {
    const char *control;
    int surfaces;  // how many places of the control carry the text
    std::function<QWidget *(const QString &)> build;
  };
  const Case cases[] = {
      {"snack bar", 1,
       [&](const QString &text) {
         AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(page);
         messenger.show(window.tokens().colors(), text);
         return messenger.currentNotice();
       }},
      {"branch pick sheet", 1,
       [&](const QString &) -> QWidget * {
         branchPick.emplace(showBranchPickSheet(page, branches.container));
         // Looked up anew at each call, since the row exists only once the branches have been
         // fetched and events have run.
         const auto row = [&] { return page->findChild<QWidget *>(QStringLiteral("branch-pick-brn_1")); };
         if (!test::processEventsUntil([&] { return row() != nullptr; })) return page;
         return row();
       }},
      {"section card", 1,
       [&](const QString &text) {
         SectionCardOptions options;
         options.title = text;
         return new SectionCard(new QWidget, options, page);
       }},
      {"section header", 2,
       [&](const QString &text) { return new SectionHeader({text, text, {}, {}}, page); }},
      {"empty state", 2,
       [&](const QString &text) {
         EmptyState::Setup setup;
         setup.icon = QStringLiteral("inbox");
         setup.title = text;
         setup.message = text;
         return new EmptyState(setup, page);
       }},
      {"KPI card", 3,
       [&](const QString &text) {
         KpiCard::Setup setup;
         setup.label = text;
         setup.value = text;
         setup.caption = text;
         setup.icon = QStringLiteral("cash");
         return new KpiCard(setup, page);
       }},
      {"save bar", 2,
       [&](const QString &text) {
         AppSaveBarProps props;
         // An ordinary label, so only the hint and the block reason can count towards the two.
         props.label = QStringLiteral("Save");
         props.dirty = true;
         props.dirtyHint = text;
         props.blockReason = text;
         return new AppSaveBar(props, page);
       }},
      {"password field", 2,
       [&](const QString &text) {
         PasswordTextFieldOptions options;
         options.labelText = text;
         auto *field = new PasswordTextField(options, page);
         field->setErrorText(text);
         return field;
       }},
      {"selection picker", 2,
       [&](const QString &text) {
         SelectionPickerSheet::Setup setup;
         setup.title = text;
         setup.options = {{QStringLiteral("a"), text}};
         // Three fields get the text but two places are expected: only labels and tooltips are
         // counted, not text held elsewhere, such as an input's placeholder.
         setup.customHint = text;
         return new SelectionPickerSheet(setup, [](const QString &) {}, nullptr, page);
       }},
      {"role badge with a custom role", 1,
       [&](const QString &text) { return new RoleBadge({OperatorRole::cashier, text, false, true}, page); }},
      {"back button", 1, [&](const QString &text) { return new LoginBackButton({}, text, page); }},
      {"segmented pill", 1,
       [&](const QString &text) {
         return new SegmentedPill({{QStringLiteral("en"), text, QStringLiteral("EN"), std::nullopt}}, false,
                                  std::nullopt, page);
       }},
      {"description block", 1,
       [&](const QString &text) {
         auto *block = new DescriptionBlock(8, page);
         block->setText(text);
         return block;
       }},
  };
  for (const Case &c : cases) {
    // Controls built on the page stay there as its children, so each check searches just the
    // widget returned here.
    QWidget *control = c.build(kMarkup);
    ASSERT_NE(control, nullptr) << c.control;
    QStringList everything;
    const QStringList found = literalSurfaces(control, kMarkup, &everything);
    // The count must match exactly: a parsed or dropped text lowers it, an extra place raises it.
    // On a mismatch the message lists every text as shown, and the later cases still run.
    EXPECT_EQ(found.size(), c.surfaces) << c.control << " shows:\n"
                                        << everything.join(QLatin1Char('\n')).toStdString();
  }

  // A text that only looks a little like markup stays as it is, in the tooltip too.
  auto *badge = new RoleBadge({OperatorRole::cashier, QStringLiteral("Tea & snacks < 5pm"), false, true}, page);
  // The "<" here opens no tag, so Qt's guess is plain text. Equality also pins the base role added
  // after the custom name.
  EXPECT_EQ(shownText(badge->toolTip(), Qt::AutoText), QStringLiteral("Tea & snacks < 5pm · Cashier base"));

  // The branch sheet opened by its case is still up.
  ASSERT_NE(window.overlay(), nullptr);
  // Closing must come before the wait, as the task ends only when the sheet does; closed without a
  // choice, it yields nullopt.
  window.overlay()->closePanel();
  EXPECT_EQ(test::awaitTask(std::move(*branchPick)), std::nullopt);
}

}  // namespace
}  // namespace tavro
