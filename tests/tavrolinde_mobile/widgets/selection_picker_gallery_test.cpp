// The searchable picker sheet (a device category, a branch) in both languages and brightnesses: its options
// with the current one marked, and a search that matches none, which offers the typed value as the user's own.
#include "tavrolinde_shared/src/widgets/selection_picker.h"
#include "tests/support/await_task.h"
#include "tests/support/screen_rig.h"

#include <QLineEdit>

#include <QLabel>

#include <gtest/gtest.h>

namespace tavro {
namespace {

SelectionPickerSheet::Setup pickerSetup(bool bn) {
  SelectionPickerSheet::Setup setup;
  setup.title = bn ? QString::fromUtf8("শাখা বাছুন") : QStringLiteral("Choose a branch");
  setup.options = {
      {QStringLiteral("b1"), bn ? QString::fromUtf8("ধানমন্ডি প্রধান শাখা (সাতমসজিদ রোড)") : QStringLiteral("Dhanmondi main branch (Satmasjid Road)")},
      {QStringLiteral("b2"), bn ? QString::fromUtf8("উত্তরা সেক্টর ৭") : QStringLiteral("Uttara Sector 7")},
      {QStringLiteral("b3"), bn ? QString::fromUtf8("চট্টগ্রাম আগ্রাবাদ") : QStringLiteral("Chattogram Agrabad")},
  };
  setup.currentValue = QStringLiteral("b2");
  setup.searchHint = bn ? QString::fromUtf8("শাখা খুঁজুন") : QStringLiteral("Search branches");
  setup.customHint = bn ? QString::fromUtf8("অন্য নাম লিখুন") : QStringLiteral("Type another name");
  return setup;
}

TEST(SelectionPickerGallery, RendersTheOptionsAndASearchThatMatchesNone) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      for (const int width : {390, 560}) {
        SCOPED_TRACE(std::to_string(width) + (bn ? " bn" : " en"));
        test::ScreenRig rig(40);
        SelectionPickerSheet *sheet = nullptr;
        rig.show(
            [&](QWidget *parent) {
              sheet = new SelectionPickerSheet(pickerSetup(bn), [](const QString &) {}, nullptr, parent);
              return sheet;
            },
            {width, 640}, bn, brightness);
        ASSERT_EQ(sheet->shownOptions().size(), 3);
        EXPECT_FALSE(sheet->showsNoResults());
        const QString name = QStringLiteral("selection-picker-%1").arg(width);
        EXPECT_TRUE(rig.shoot(name, bn, brightness));
        sheet->searchField()->setText(QStringLiteral("Mirpur"));
        rig.settle();
        EXPECT_TRUE(sheet->showsNoResults());
        // "No results" stands 32 below where the list begins (12 under the search field).
        auto *none = rig.find<QLabel>(QStringLiteral("selection-picker-no-results"));
        ASSERT_NE(none, nullptr);
        const int fieldBottom = sheet->searchField()->mapTo(sheet, QPoint(0, sheet->searchField()->height())).y();
        EXPECT_GE(none->mapTo(sheet, QPoint(0, 0)).y() - fieldBottom, 12 + 32);
        EXPECT_TRUE(rig.shoot(name + QStringLiteral("-no-match"), bn, brightness));
      }
    }
  }
}

// The picker as staff open it: a sheet over the page on a phone, a dialog over the window on a desk.
TEST(SelectionPickerGallery, RendersThePickerOpenedOverAPage) {
  const std::pair<const char *, QSize> sizes[] = {{"wide", {1280, 720}}, {"narrow", {400, 820}}};
  for (const auto &[width, size] : sizes) {
    for (const bool bn : {false, true}) {
      for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(std::string(width) + (bn ? " bn" : " en"));
        test::ScreenRig rig(20);
        QWidget *page = rig.show([](QWidget *parent) { return new QWidget(parent); }, size, bn, brightness);
        auto picked = showSelectionPicker(page, pickerSetup(bn));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("selection-picker-option-b2")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("selection-picker-open-%1").arg(QString::fromLatin1(width)), bn, brightness, 60));
        rig.closeWindow();
        EXPECT_EQ(test::awaitTask(std::move(picked)), std::nullopt);
      }
    }
  }
}

}  // namespace
}  // namespace tavro
