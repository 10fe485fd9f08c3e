#include "tavrolinde_mobile/src/widgets/supplier_pick_sheet.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/selection_picker.h"

#include <QPointer>
#include <QWidget>

namespace tavro {

QCoro::Task<std::optional<SupplierPick>> showSupplierPickSheet(ProviderContainer &container, QWidget *context) {
  QPointer<QWidget> view = context;
  const std::shared_ptr<ApiClient> client = container.read(apiClientProvider);
  const bool bengali = isBengaliContext(context);
  if (!client) co_return std::nullopt;
  const ApiResult result = co_await client->getJson(QStringLiteral("/api/suppliers?limit=200&status=active"));
  if (!view) co_return std::nullopt;
  if (!result.isOk()) {
    AppSnackBarMessenger::of(view).show(ViraroziColors::of(view), humanErrorText(ErrorValue(result.error()), bengali));
    co_return std::nullopt;
  }
  const Json &answer = result.value();
  const Json *list = nullptr;
  if (const Json *data = findField(answer, "data"); data && asObject(*data)) list = findField(*data, "items");
  if (!list || !asArray(*list)) list = findField(answer, "items");
  QList<SelectionOption> options;
  QHash<QString, QString> names;
  if (list && asArray(*list)) {
    for (const Json &item : *list) {
      if (!item.is_object()) continue;
      const QString id = readString(item, "id").value_or(QString());
      const QString name = readString(item, "name").value_or(QString());
      if (id.isEmpty()) continue;
      options.append({id, name.isEmpty() ? id : name});
      names.insert(id, name.isEmpty() ? id : name);
    }
  }
  SelectionPickerSheet::Setup setup;
  setup.title = trEnBn(bengali, QStringLiteral("Supplier"), QStringLiteral("সরবরাহকারী"));
  setup.options = options;
  setup.searchHint = trEnBn(bengali, QStringLiteral("Search suppliers"), QStringLiteral("সরবরাহকারী খুঁজুন"));
  const std::optional<QString> picked = co_await showSelectionPicker(view, setup);
  if (!picked) co_return std::nullopt;
  co_return SupplierPick{*picked, names.value(*picked, *picked)};
}

}  // namespace tavro
