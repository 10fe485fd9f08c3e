/*
 * Fills the shared selection sheet with the device categories on offer and returns that sheet's
 * task to the caller.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_edit/device_category_picker.h"

#include "tavrolinde_mobile/src/util/desktop_platform.h"
#include "tavrolinde_mobile/src/util/device_category_options.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/selection_picker.h"

namespace tavro {

// A plain function without co_await: the setup is built during the call itself, and the task
// returned is the sheet's own.
QCoro::Task<std::optional<QString>> showDeviceCategoryPicker(QWidget *context, QString current,
                                                             std::optional<QStringList> learned) {
  const QString trimmed = trimText(current);
  SelectionPickerSheet::Setup setup;
  setup.title = trEnBn(context, QStringLiteral("Device category"), QStringLiteral("ডিভাইস ক্যাটাগরি"));
  setup.searchHint = trEnBn(context, QStringLiteral("Search categories"), QStringLiteral("ক্যাটাগরি খুঁজুন"));
  setup.customHint = trEnBn(context, QStringLiteral("Custom category"), QStringLiteral("কাস্টম ক্যাটাগরি"));
  for (const QString &option : deviceCategoryOptions(trimmed, learned)) setup.options.append({option, option});
  // A category of spaces trims to empty and leaves currentValue unset, so it counts as no current
  // choice.
  if (!trimmed.isEmpty()) setup.currentValue = trimmed;
  setup.autofocusSearch = isDesktopPlatform();
  return showSelectionPicker(context, std::move(setup));
}

}  // namespace tavro
