/*
 * Passes functions from the upper layers to setters owned by the lower ones, so that those can
 * reach API clients, sync, routes, scanning and dialogs without including the headers that define
 * them. Mostly the functions go in directly; two local adapters first fit existing screens to the
 * shape that embedded pages are made in.
 */
#include "tavrolinde_mobile/src/app/floor_wiring.h"

#include "tavrolinde_mobile/src/app/route_tables.h"
#include "tavrolinde_mobile/src/auth/google_desktop_sign_in.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/hardware/pos_hardware_desktop_base.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router_provider.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_screen.h"
#include "tavrolinde_mobile/src/screens/settings/quick_keys_settings_screen.h"
#include "tavrolinde_mobile/src/state/api_client_provider.h"
#include "tavrolinde_mobile/src/state/media_queues.h"
#include "tavrolinde_mobile/src/state/oauth_service.h"
#include "tavrolinde_mobile/src/state/signed_in_actor.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_mobile/src/state/vertical.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/sync/sync_starter.h"
#include "tavrolinde_mobile/src/sync/trade_in_media_upload.h"
#include "tavrolinde_mobile/src/sync/unit_photo_upload.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/desktop_scan_page.h"
#include "tavrolinde_mobile/src/widgets/embedded_pages.h"
#include "tavrolinde_mobile/src/widgets/keyboard_barcode_capture.h"
#include "tavrolinde_mobile/src/widgets/system_media_dialogs.h"

#include <functional>
#include <optional>
#include <utility>

namespace tavro {
namespace {

// Turns the loose arguments of an embedded page maker into the parameter struct of the product
// form. The name and the callback are taken by value and moved on, so the caller's temporaries may
// go away.
QWidget *makeAdoptingProductAddForm(ProviderContainer &container, Router *router, std::optional<QString> initialName,
                                    std::function<void(const QString &)> onAdopted, QWidget *parent) {
  ProductAddParams params;
  params.initialName = std::move(initialName);
  // Both flags are fixed here, so a form made through this adapter is always embedded and
  // adopting, whatever the caller passes.
  params.adopt = true;
  params.embedded = true;
  params.onAdopted = std::move(onAdopted);
  return makeProductAddScreen(container, router, std::move(params), parent);
}

// Hands the close callback on to the settings screen, which receives it by move.
QWidget *makeQuickKeysPage(ProviderContainer &container, QWidget *parent, std::function<void(QWidget *)> onClose) {
  return makeQuickKeysSettingsScreen(container, parent, std::move(onClose));
}

}  // namespace

// What is passed is the address of each function and not its result, so this code builds no
// client, route list or widget itself.
void wireFloors() {
  setActiveApiClientBuilder(&activeWorkspaceApiClient);
  setOutboxWakeSource(&outboxDrainWake);
  setOutboxMakerSource(&signedInOutboxMaker);
  setActiveBusinessTypeSource(&activeBusinessTypeOfWorkspaces);
  setSyncStarterFactory(&makeSyncStarter);
  setMediaQueueSources(&watchTradeInMediaQueue, &watchUnitPhotoQueue);
  setOAuthServiceBuilder(&desktopOAuthService);
  // Braced values such as these are matched by position: the route builder comes first, then the
  // redirect. The scan surface and the embedded page makers below follow the same rule.
  setAppRouteTable({&buildAppRoutes, &appGlobalRedirect});
  setDesktopScanSurface({&scanOnDesktopPage, &startKeyboardWedge});
  setSystemMediaDialogsMaker(&makeSystemMediaDialogs);
  setEmbeddedPageMakers({&makeAdoptingProductAddForm, &makeQuickKeysPage});
}

}  // namespace tavro
