/*
 * Carries the intake pages' steps to the catalogue, products and intake clients, and to the local
 * units repository. Each call reads its client afresh and ends early without one, so no state is
 * kept here between steps. Making a product has a second half, which writes the new product into
 * the local catalogue under the id the server gave. Taking existing stock in is the one step that
 * goes through the outbox instead of a client.
 */
#include "tavrolinde_mobile/src/state/vehicle_intake.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/vehicle_units_repository.h"
#include "tavrolinde_mobile/src/net/product_create_input.h"
#include "tavrolinde_mobile/src/net/products_client.h"
#include "tavrolinde_mobile/src/net/vehicle_catalog_client.h"
#include "tavrolinde_mobile/src/net/vehicle_intake_client.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <exception>
#include <memory>
#include <utility>

namespace tavro {

namespace {

// Runs after the server has made the product, so every fault here is swallowed: a failed local
// write must not make the creation look failed.
void keepIntakeProductOnDevice(ProviderContainer &container, const QString &id, const QString &name) {
  std::shared_ptr<AppDatabase> database;
  try {
    database = readyAppDatabase(container.read(appDatabaseProvider));
  } catch (const std::exception &) {
  }
  if (!database) return;
  // These values mirror the request built in makeVehicleIntakeProduct: both prices 0 and the
  // product local. Change them together, or the device and the server will describe the product
  // differently until a pull.
  const Json item{{"id", id.toStdString()},     {"name", name.toStdString()}, {"mrp_minor", 0},
                  {"selling_price_minor", 0}, {"is_local", true}};
  // The writer takes an array of pointers and a count, so the single item is passed as an array of
  // one. The pointer refers to the local above, which lives through the call.
  const Json *items[] = {&item};
  try {
    writeProductsChunk(database->connection(), items, 1, {});
  } catch (const std::exception &) {
  }
}

}  // namespace

bool vehicleCatalogAvailable(ProviderContainer &container) { return container.read(vehicleCatalogClientProvider) != nullptr; }

QCoro::Task<std::optional<VehicleCatalogSearch>> searchVehicleCatalog(ProviderContainer &container, QString text,
                                                                      QString vehicleClass) {
  const std::shared_ptr<VehicleCatalogClient> client = container.read(vehicleCatalogClientProvider);
  if (!client) co_return std::nullopt;
  // There are three outcomes to tell apart: none when nothing was asked, failed with no hits when
  // the call went wrong, and not failed with a list that may be empty when the catalogue simply
  // has no match.
  const auto result = co_await client->search(std::move(text), std::move(vehicleClass));
  if (result.isOk()) co_return VehicleCatalogSearch{false, result.value()};
  co_return VehicleCatalogSearch{true, {}};
}

// The answer is awaited and then dropped, so the task's end tells the caller that the attempt is
// over, not that the entry was accepted.
QCoro::Task<void> proposeVehicleCatalogEntry(ProviderContainer &container, QString kind, QString make, QString model,
                                             QString trim, QString vehicleClass) {
  const std::shared_ptr<VehicleCatalogClient> catalog = container.read(vehicleCatalogClientProvider);
  if (!catalog) co_return;
  (void)co_await catalog->submitCandidate(std::move(kind), std::move(make), std::move(model), std::move(trim),
                                          std::move(vehicleClass));
}

QCoro::Task<std::optional<VehicleIntakeProduct>> makeVehicleIntakeProduct(ProviderContainer &container, QString name,
                                                                          std::optional<QString> catalogImageKey) {
  const std::shared_ptr<ProductsClient> products = container.read(productsClientProvider);
  if (!products) co_return std::nullopt;
  CreateProductInput input;
  // The name is copied, not moved, because it is needed again after the await for the row kept on
  // the device. The picture key has no later use and can be moved.
  input.name = name;
  input.mrpMinor = 0;
  input.sellingPriceMinor = 0;
  input.isLocal = true;
  input.catalogImageR2Key = std::move(catalogImageKey);
  const ProductsResult<CreatedProduct> created = co_await products->createProduct(std::move(input));
  if (created.isOk()) {
    keepIntakeProductOnDevice(container, created.value().id, name);
    co_return VehicleIntakeProduct{created.value().id, false, {}};
  }
  // Only an error of the network kind sets offline. A refusal by the server gives no id, offline
  // false and its message, so a page can tell a lost connection from a rejected product.
  co_return VehicleIntakeProduct{std::nullopt, created.error().kind() == ProductsErrorKind::network, created.error().message()};
}

bool vehicleIntakeAvailable(ProviderContainer &container) { return container.read(vehicleIntakeClientProvider) != nullptr; }

QCoro::Task<std::optional<Result<VehicleOtpRequestResult, VehicleIntakeError>>> requestVehicleSellerCode(ProviderContainer &container,
                                                                                                       QString phone) {
  const std::shared_ptr<VehicleIntakeClient> client = container.read(vehicleIntakeClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->requestPhoneOtp(std::move(phone));
}

// The number returned goes to the caller alone. Nothing here stores it or ties it to a later
// submitVehicleSellerIntake, so keeping the steps in order is up to the page.
QCoro::Task<std::optional<Result<qint64, VehicleIntakeError>>> verifyVehicleSellerCode(ProviderContainer &container, QString code,
                                                                                      QString phone) {
  const std::shared_ptr<VehicleIntakeClient> client = container.read(vehicleIntakeClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->verifyPhoneOtp(std::move(code), std::move(phone));
}

// The identity check and the unit travel as ready-made Json and are not examined here, so the
// caller must have built them in the shape the client expects.
QCoro::Task<std::optional<Result<VehicleIntakeResult, VehicleIntakeError>>> submitVehicleSellerIntake(ProviderContainer &container,
                                                                                                    QString acquiredVia, Json kyc,
                                                                                                    Json unit) {
  const std::shared_ptr<VehicleIntakeClient> client = container.read(vehicleIntakeClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->submitIntake(std::move(acquiredVia), std::move(kyc), std::move(unit));
}

std::optional<QString> takeVehicleIntoStock(ProviderContainer &container, const VehicleUnitCreateFields &fields) {
  std::shared_ptr<VehicleUnitsRepository> units;
  std::shared_ptr<OutboxWriter> outbox;
  // Reading the providers may throw, which leaves at least one pointer null and ends as none
  // below. The enqueue stays outside this try on purpose of the contract: its database faults must
  // reach the caller and not pass for a store that is not open.
  try {
    units = container.read(vehicleUnitsRepositoryProvider);
    outbox = container.read(outboxWriterProvider);
  } catch (const std::exception &) {
    // Read before the database is open.
  }
  if (!units || !outbox) return std::nullopt;
  return units->enqueueCreate(*outbox, fields);
}

}  // namespace tavro
