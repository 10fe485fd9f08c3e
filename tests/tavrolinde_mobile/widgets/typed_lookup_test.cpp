// Every class the program and its tests look up with a typed findChild or findChildren has a meta-object
// of its own: without one the lookup goes by the base class's and takes any widget of the asked name, and
// the caller then reads a plain widget as the class it asked for.
#include "tavrolinde_mobile/src/widgets/auth_help_sheet_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/device_type_selector_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_screen_parts_p.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receive_line_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_product_card_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_search_views_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_batches_section_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_variants_card_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/quick_add_stock_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/product_website_page_section_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_checklist_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_model_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_views_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_alerts_strip_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_command_menu_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_filter_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_operation_panel_p.h"
#include "tavrolinde_mobile/src/screens/login/login_oauth_signup_form_p.h"
#include "tavrolinde_mobile/src/screens/marketing/marketing_pos_preview_p.h"
#include "tavrolinde_mobile/src/screens/marketing/marketing_sections_p.h"
#include "tavrolinde_mobile/src/screens/more/module_tile_p.h"
#include "tavrolinde_mobile/src/widgets/pos_common_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_product_list_p.h"
#include "tavrolinde_mobile/src/widgets/receipt_share_buttons_p.h"
#include "tavrolinde_mobile/src/screens/sales/sale_receipt_actions_p.h"
#include "tavrolinde_mobile/src/screens/settings/quick_keys_settings_screen_p.h"
#include "tavrolinde_mobile/src/screens/shell/business_sidebar_p.h"
#include "tavrolinde_mobile/src/screens/shell/sidebar_update_pill_p.h"
#include "tavrolinde_mobile/src/widgets/sidebar_workspace_header_p.h"
#include "tavrolinde_mobile/src/widgets/notification_bell.h"
#include "tavrolinde_mobile/src/widgets/one_line_label.h"
#include "tavrolinde_mobile/src/widgets/pair_qr_view.h"
#include "tavrolinde_mobile/src/widgets/product_thumb.h"
#include "tavrolinde_mobile/src/widgets/status_banners.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/verify_email_banner.h"
#include "tavrolinde_mobile/src/widgets/version_policy_gate.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/premium_auth_field.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace tavro {
namespace {

using MakePlain = std::function<QWidget *(QWidget *)>;

// A widget of the class's nearest Qt base (or the project base it derives from), named as a lookup asks:
// `T` must not take it.
template <class T>
void expectTypedLookupSkipsAPlainWidget(const char *className, const MakePlain &makePlain) {
  // A new root for each call, so the lookups below meet only this call's widget and what it holds.
  // Everything is parented to it and goes with it when the function returns.
  QWidget root;
  // The colours are attached before the plain widget is made, so a project base such as TonePanel
  // or TokenPill is built under a parent that already carries them.
  ViraroziColors::attach(&root, presetBySlug(QStringLiteral("emerald-trust")).light, Brightness::light);
  // An empty `{}` argument arrives as an empty std::function, which tests false here and gives a
  // bare QWidget. Calling it would throw std::bad_function_call.
  QWidget *plain = makePlain ? makePlain(&root) : new QWidget(&root);
  // The name has to match the lookup's. With another name findChild would return null for that
  // reason alone, and the check would say nothing about the type.
  plain->setObjectName(QStringLiteral("looked-up"));
  // findChild matches against T::staticMetaObject. A class without its own inherits its base's: a
  // FilterChip without one would share QPushButton's, so the plain QPushButton would match and
  // come back cast to FilterChip. The message names the class that was wrongly taken.
  EXPECT_EQ(root.findChild<T *>(QStringLiteral("looked-up")), nullptr)
      << className << " took a plain " << plain->metaObject()->className();
  // This lookup gives no name, so the type alone decides. It searches the children of the plain
  // widget too, such as the viewport inside a QPlainTextEdit.
  EXPECT_TRUE(root.findChildren<T *>().isEmpty()) << className;
  // The lookups above prove something only if the plain widget is of the base whose meta-object T
  // would inherit. Were T a QLabel tested with a bare QWidget, both would pass even without a
  // meta-object of its own; this line would still fail, reading "QLabel" for "tavro::" and the
  // class name. It also catches a template argument and a string that name different classes. The
  // joined byte array lives until the comparison is done.
  EXPECT_STREQ(T::staticMetaObject.className(), (QByteArrayLiteral("tavro::") + className).constData());
}

// The list is kept by hand: a class newly looked up by type is covered once it has a line here.
// The checks in the helper are EXPECTs, so one failing class doesn't keep those after it from
// being tried.
TEST(TypedLookups, EachLookedUpClassSkipsAPlainWidgetOfTheSameName) {
  // T appears in no parameter, so the class must be given explicitly, and again as text for the
  // messages and the meta-object's name. The `{}` asks for a bare QWidget.
  expectTypedLookupSkipsAPlainWidget<EmptyState>("EmptyState", {});
  // A button class needs a QPushButton here. A bare QWidget is no QPushButton, so a lookup by an
  // inherited button meta-object would skip it and look right.
  expectTypedLookupSkipsAPlainWidget<FilterChip>("FilterChip", [](QWidget *parent) -> QWidget * { return new QPushButton(parent); });
  expectTypedLookupSkipsAPlainWidget<LineCappedLabel>("LineCappedLabel", {});
  expectTypedLookupSkipsAPlainWidget<PickField>("PickField", {});
  expectTypedLookupSkipsAPlainWidget<PremiumAuthField>("PremiumAuthField", {});
  expectTypedLookupSkipsAPlainWidget<TokenPill>("TokenPill", {});
  expectTypedLookupSkipsAPlainWidget<BannerStrip>("BannerStrip", {});
  expectTypedLookupSkipsAPlainWidget<NotificationBell>("NotificationBell", [](QWidget *parent) -> QWidget * { return new QToolButton(parent); });
  expectTypedLookupSkipsAPlainWidget<ProductThumb>("ProductThumb", {});
  expectTypedLookupSkipsAPlainWidget<VersionPolicyGate>("VersionPolicyGate", {});
  expectTypedLookupSkipsAPlainWidget<AuthHelpSheet>("AuthHelpSheet", {});
  expectTypedLookupSkipsAPlainWidget<VerifyEmailBanner>("VerifyEmailBanner", {});
  expectTypedLookupSkipsAPlainWidget<PairQrView>("PairQrView", {});
  expectTypedLookupSkipsAPlainWidget<DeviceTypeSelector>("DeviceTypeSelector", {});
  expectTypedLookupSkipsAPlainWidget<PairCardFrame>("PairCardFrame", {});
  expectTypedLookupSkipsAPlainWidget<BatchReceiveLineSheet>("BatchReceiveLineSheet", {});
  expectTypedLookupSkipsAPlainWidget<InventoryProductCard>("InventoryProductCard", {});
  // The base here is a project class which is itself checked above. A QuantityBadge without its
  // own meta-object would answer to TokenPill's, and a lookup for it would then take any pill of
  // that name.
  expectTypedLookupSkipsAPlainWidget<QuantityBadge>("QuantityBadge", [](QWidget *parent) -> QWidget * { return new TokenPill(parent); });
  expectTypedLookupSkipsAPlainWidget<CatalogPickedCard>("CatalogPickedCard", {});
  expectTypedLookupSkipsAPlainWidget<ProductBatchesSection>("ProductBatchesSection", {});
  // TonePanel has to be given a fill, an outline and a radius. These values have no bearing on the
  // lookup, which goes by the class alone.
  expectTypedLookupSkipsAPlainWidget<ProductBatchTile>("ProductBatchTile", [](QWidget *parent) -> QWidget * { return new TonePanel(ColorToken::surface, std::nullopt, 10, parent); });
  expectTypedLookupSkipsAPlainWidget<ProductVariantsCard>("ProductVariantsCard", {});
  expectTypedLookupSkipsAPlainWidget<QuickAddStock>("QuickAddStock", {});
  expectTypedLookupSkipsAPlainWidget<ProductWebsitePageSection>("ProductWebsitePageSection", {});
  expectTypedLookupSkipsAPlainWidget<WebsitePageProgress>("WebsitePageProgress", {});
  // The text edit brings inner widgets of its own, and the unnamed search in the helper passes
  // over these as well.
  expectTypedLookupSkipsAPlainWidget<PageTextEdit>("PageTextEdit", [](QWidget *parent) -> QWidget * { return new QPlainTextEdit(parent); });
  expectTypedLookupSkipsAPlainWidget<WebsitePageNotice>("WebsitePageNotice", {});
  expectTypedLookupSkipsAPlainWidget<WebsitePageStatusStrip>("WebsitePageStatusStrip", {});
  expectTypedLookupSkipsAPlainWidget<InventoryCommandMenu>("InventoryCommandMenu", [](QWidget *parent) -> QWidget * { return new QToolButton(parent); });
  expectTypedLookupSkipsAPlainWidget<InventoryAlertsStrip>("InventoryAlertsStrip", {});
  expectTypedLookupSkipsAPlainWidget<InventoryAdvancedFilterSheet>("InventoryAdvancedFilterSheet", {});
  expectTypedLookupSkipsAPlainWidget<InventoryOperationPanel>("InventoryOperationPanel", {});
  expectTypedLookupSkipsAPlainWidget<LoginOAuthSignupForm>("LoginOAuthSignupForm", {});
  expectTypedLookupSkipsAPlainWidget<MarketingPosPreview>("MarketingPosPreview", {});
  expectTypedLookupSkipsAPlainWidget<MarketingWorkflowSection>("MarketingWorkflowSection", {});
  expectTypedLookupSkipsAPlainWidget<ModuleTile>("ModuleTile", {});
  expectTypedLookupSkipsAPlainWidget<QuickKeysSettingsScreen>("QuickKeysSettingsScreen", {});
  // A QLabel is itself a QWidget, but the reverse doesn't hold, so only a real QLabel can show
  // that this class is told apart from its base.
  expectTypedLookupSkipsAPlainWidget<PosElidedLabel>("PosElidedLabel", [](QWidget *parent) -> QWidget * { return new QLabel(parent); });
  expectTypedLookupSkipsAPlainWidget<HighlightedText>("HighlightedText", {});
  expectTypedLookupSkipsAPlainWidget<WhatsAppReceiptButton>("WhatsAppReceiptButton", {});
  expectTypedLookupSkipsAPlainWidget<SaleReprintButton>("SaleReprintButton", [](QWidget *parent) -> QWidget * { return new QPushButton(parent); });
  expectTypedLookupSkipsAPlainWidget<BusinessSidebar>("BusinessSidebar", {});
  expectTypedLookupSkipsAPlainWidget<OneLineLabel>("OneLineLabel", {});
  // What counts is the base and not the word in the name: this pill is tried against a
  // QPushButton, where QuantityBadge is tried against a TokenPill.
  expectTypedLookupSkipsAPlainWidget<SidebarUpdatePill>("SidebarUpdatePill", [](QWidget *parent) -> QWidget * { return new QPushButton(parent); });
  expectTypedLookupSkipsAPlainWidget<SidebarWorkspaceHeader>("SidebarWorkspaceHeader", {});
}

}  // namespace
}  // namespace tavro
