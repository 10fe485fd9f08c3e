// A stateful stand-in of the cloud API on loopback, for end-to-end tests and for trying the program without
// a cloud account. It answers the requests the program's clients send on a shop's everyday road: password
// and two-factor sign-in, token rotation, the session read, branches, site configuration, the full and
// changed-since catalog pulls, the outbox push (each record applied once per "local_id"; a repeat gets the
// first answer again), the sales list and a sale's detail built from the pushed sales, refunds and their
// PIN check, shifts with their cash reconciliation, the day's Z report, crash uploads, the shop's customers
// (what a sale puts on account comes off the customer's balance, which the push answers) and its loyalty
// rules and points, the landing page's figures of the day and the help articles, all in the response envelope the
// clients read. It is also the catalogue service (its
// health check, manufacturers and the medicine catalogue's dump) and the status page, so that every address
// the program calls can point here.
//
// Its state lives in a folder: "state.json" (users' tokens, applied records, shifts, crash reports) is
// rewritten once a burst of changes has settled (a twentieth of a second after the last) and when the stand-in
// closes, and each workspace's catalog is kept in "catalog-<slug>.json", written once
// when the folder is seeded. Opening an existing folder carries on where the last run stopped.
//
// The live channel is a websocket at "/api/live" on the same port, opened with a live bearer token: it greets
// with {"hello": true}, tells of every sale pushed ("sale.created") and of every batch whose stock the
// server changed ("stock.changed" with the batch's new figure).
//
// Faults for outage tests: fail or stall the next requests to a route, drop the connection after a push has
// been applied, or go away (every connection is reset until it comes back).
#pragma once

#include "tests/support/catalog_server.h"

#include <QHash>
#include <QString>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace tavro::test {

class ApiStandin {
 public:
  using Json = nlohmann::ordered_json;

  struct Options {
    QString stateDir;            // created when missing; seeded when it holds no state yet
    // > 0: a fourth workspace, "demo-bulk", with this many generated products, each with one batch in stock
    int generatedProducts = 0;
    // A request no route knows fails the running test (where a test runs): what the program asks the stand-in
    // cannot answer is a fault of the stand-in, never an answer to test against. Off only for a test that
    // asks on purpose what no route knows.
    bool unknownRouteFails = true;
  };

  // The seeded workspaces and their sign-ins (also printed by the executable).
  struct DemoLogin {
    const char *slug;
    const char *email;
    const char *password;
    const char *role;
    const char *totp;  // nullptr: no second factor
    const char *pin;   // the user's own manager PIN for refunds, voids and drift attestations
    const char *name;  // the person's name, as staff lists, receipts and greetings show it
  };
  static constexpr const char *kPharmacy = "demo-pharmacy";
  static constexpr const char *kGadgets = "demo-gadgets";
  static constexpr const char *kSupermarket = "demo-supermarket";
  static constexpr const char *kBulk = "demo-bulk";  // only with generated products
  static constexpr const char *kMotors = "demo-motors";
  static constexpr DemoLogin kDemoLogins[] = {
      {kPharmacy, "owner@demo-pharmacy.test", "owner-pass-1", "owner", "246810", "1357", "Farhana Haque"},
      {kPharmacy, "cashier@demo-pharmacy.test", "cashier-pass-1", "cashier", nullptr, "2468", "Sumon Mia"},
      {kGadgets, "cashier@demo-gadgets.test", "cashier-pass-1", "cashier", nullptr, "2468", "Rakib Hasan"},
      {kSupermarket, "cashier@demo-supermarket.test", "cashier-pass-1", "cashier", nullptr, "2468", "Mitu Akter"},
      // The supermarket's owner, who pins the counter's quick keys.
      {kSupermarket, "owner@demo-supermarket.test", "owner-pass-1", "owner", nullptr, "1357", "Kamal Hossain"},
      {kBulk, "cashier@demo-bulk.test", "cashier-pass-1", "cashier", nullptr, "2468", "Jamal Uddin"},
      // The gadget shop's owner, who may open the used-device sellers registry.
      {kGadgets, "owner@demo-gadgets.test", "owner-pass-1", "owner", nullptr, "1357", "Tanvir Ahmed"},
      // The motor dealer's owner: the vehicle stock, its verification and financing settings.
      {kMotors, "owner@demo-motors.test", "owner-pass-1", "owner", nullptr, "1357", "Shafiq Rahman"},
      // The pharmacy's manager: a second person who may approve a drop or a drift the owner asked for.
      {kPharmacy, "manager@demo-pharmacy.test", "manager-pass-1", "manager", nullptr, "1470", "Arifa Sultana"},
  };

  explicit ApiStandin(Options options);
  ~ApiStandin();
  ApiStandin(const ApiStandin &) = delete;
  ApiStandin &operator=(const ApiStandin &) = delete;

  bool isListening() const { return catalog_.http().isListening(); }
  QString origin() const { return catalog_.origin(); }
  LoopbackHttpServer &http() { return catalog_.http(); }

  // --- Faults -----------------------------------------------------------------------------------------
  // The next `times` requests to that route get `status` with the error envelope of `code`.
  void failNext(const QString &method, const QString &path, int status, const QString &code, int times = 1);
  // The next request to that route is taken and never answered.
  void stallNext(const QString &method, const QString &path);
  // The next request to that signed-in route (or that whole path, for a path with an id in it) is done
  // (booked), then its connection is reset: the answer is lost.
  void dropAnswerOfNext(const QString &method, const QString &path) { answersToDrop_[method + QLatin1Char(' ') + path] += 1; }
  // The next `times` pushes are applied, then answered by resetting the connection.
  void dropAfterNextPushApply(int times = 1) { dropsAfterApply_ += times; }
  // Pushes are applied (and their stock told to the live sockets) at once, but answered only once `gate` is
  // released: the live events of a push reach the device before its answer. Null answers at once again.
  void holdPushAnswersUntil(std::shared_ptr<LoopbackHttpGate> gate) { pushAnswersGate_ = std::move(gate); }
  // How many of those drops are still to come.
  int dropsLeft() const { return dropsAfterApply_; }
  // Away: every request is answered by resetting its connection, as if the server were unreachable.
  void setAway(bool away);
  bool isAway() const { return away_; }

  // --- What it holds ------------------------------------------------------------------------------------
  // How many times a record was applied (0 or 1 while the push is idempotent).
  int applyCount(const QString &slug, const QString &localId) const;
  // The records applied to a workspace, in the order they were applied ({"local_id", "kind", "payload",
  // "server_id", "sale_no"}).
  QList<Json> appliedRecords(const QString &slug) const;
  QList<Json> shifts(const QString &slug) const;
  QList<Json> crashReports(const QString &slug) const;
  // The sales pushed to a workspace as the server keeps them, oldest first: the "sales" record's payload
  // with "server_id", "sale_no", "shift_id", "lines" (the "sale_lines" records, each with its "server_id"),
  // "payments" (the "payments" records) and "refunded_amount_minor".
  QList<Json> sales(const QString &slug) const;
  // The refunds applied ({"sale_id", "amount_minor", "method", "lines", "applied_at"}).
  QList<Json> refunds(const QString &slug) const;
  // A customer as the server holds it now, with "on_account_balance_minor" and "points_balance".
  std::optional<Json> customer(const QString &slug, const QString &customerId) const;
  // Every customer the server holds with exactly that phone.
  QList<Json> customersWithPhone(const QString &slug, const QString &phone) const;
  // The cold-start samples the program sent for the workspace, oldest first, each as sent with "user_id" and
  // "received_at".
  QList<Json> clientPerfSamples(const QString &slug) const;
  // Every mail and phone code the server would have sent, oldest first ({"kind", "to", "sent_at", ...}: a
  // password reset, a verification link, a magic sign-in link with its "token", a sign-up's phone "code").
  QList<Json> mails() const;
  // Requests no route knew, as "METHOD /path": what the program asked of the stand-in that it lacks.
  const QStringList &unanswered() const { return unanswered_; }
  int productCount(const QString &slug) const;
  // The products of the shared medicine catalogue the bootstrap downloads.
  static int catalogueProductCount();
  int batchCount(const QString &slug) const;
  // --- The live channel ---------------------------------------------------------------------------------
  // Open live sockets of a workspace.
  int liveConnectionCount(const QString &slug) const;
  // Sends one event to every live socket of the workspace.
  void publish(const QString &slug, const QString &type, const Json &payload,
               const std::optional<QString> &branchId = std::nullopt);
  // The server's stock of a batch changes (as another till's sale or a delivery would change it): kept,
  // and told to the live sockets. False for an unknown batch.
  bool setBatchStock(const QString &slug, const QString &batchId, qint64 qty);
  std::optional<qint64> batchStock(const QString &slug, const QString &batchId) const;
  // A serialized unit as the server holds it now ("status", "branch_id", ...).
  std::optional<Json> unit(const QString &slug, const QString &unitId);
  // The product as the server holds it (its status, what edits and queued updates gave it), or none.
  std::optional<Json> product(const QString &slug, const QString &productId);
  // The workspace's books as the server keeps them, for a test or a person to set beside the device: stock
  // per batch ("batches": id, product, batch number, branch, "stock_qty") and per unit ("units": status,
  // branch), each shift's cash figures ("shifts", as the close reckons them), the customers' dues and points,
  // the courier parcels booked ("shipments": order, provider, fee, cash to collect) and the text messages sent
  // ("sms": how many, the credit left).
  Json books(const QString &slug);

  // The workspace a bearer token belongs to, if it is a live token.
  std::optional<QString> slugOfToken(const QString &token) const;
  // Pairs a till of the workspace as the shop's device, the way the pairing page leaves it: the device's own
  // bearer token (a JWT that runs 30 days), good for the sync push only. The push of a device names no person
  // of its own: each record goes as its maker's.
  QString pairDevice(const QString &slug, const QString &deviceId);

  // The permission keys a workspace's system role of that base role grants ("owner", "cashier", ...); none
  // for an unknown role.
  static Json rolePermissions(const std::string &role);
  // The keys a member holds now: an owner every key; a member on a custom role ("role_id") that role's keys,
  // less those her base role may never hold; anyone else her base role's (api_standin_rights.cpp).
  static Json permissionsOf(const Json &workspace, const Json &user);
  // Whether a signed-in caller holds the key: the keys her session was found with (every handler's caller
  // carries them), else her base role's; an owner holds every key.
  static bool holds(const Json &user, const std::string &permission);

  // The stock at or under which a product is low: its "reorder_level" when above 0, else 10, in the product's
  // unit, so in the thousandths its stock is kept in for a product weighed in kilograms or litres (5 kg is
  // 5,000).
  static qint64 lowStockLevel(const Json &product);

 private:
  struct Catalog {
    std::vector<Json> products;
    std::vector<Json> batches;
    std::vector<Json> units;
  };
  struct Caller {
    QString slug;
    Json user;
  };

  void seed(int generatedProducts);
  void load();
  void placeStockInBranches();
  // Asks for "state.json" to be rewritten shortly: a drain pushing batch after batch writes it once, not
  // once per push (with thousands of applied records each write took tens of milliseconds).
  void save() const;
  void writeState() const;
  void saveCatalog(const QString &slug) const;
  void routeAll();
  void routeCatalogue();  // api_standin_catalogue.cpp
  void routeAccounts();   // api_standin_accounts.cpp
  // POST "/api/sales/<id>/email-receipt"; none for other paths.
  std::optional<LoopbackHttpResponse> answerReceiptMailPath(const LoopbackHttpRequest &request);
  void routeDevices();    // api_standin_devices.cpp
  void routeProducts();   // api_standin_products.cpp
  void routeCatalogueItems();  // api_standin_catalogue_items.cpp
  // One item of the catalogues by its id ("/api/catalog/product/<id>", ...); none for other paths.
  std::optional<LoopbackHttpResponse> answerCatalogueItemPath(const LoopbackHttpRequest &request);
  // The packaged goods of the central grocery catalogue (api_standin_quick_add.cpp).
  static Json groceryCatalogueItems();
  // A product of the shared medicine catalogue with its maker's name (api_standin_catalogue.cpp).
  static std::optional<Json> catalogueProduct(const std::string &id);
  // PATCH and DELETE "/api/products/<id>", its units' reprice and its photos; none for other paths.
  std::optional<LoopbackHttpResponse> answerProductPath(const LoopbackHttpRequest &request);
  // A queued "product.update": its "fields" on the product named by "product_id"; false when no such product.
  bool applyProductUpdate(const QString &slug, const Json &payload);
  std::optional<LoopbackHttpResponse> answerProductImagePath(const LoopbackHttpRequest &request, const QStringList &segments);
  // Why a manager's approval in `body` ("manager_user_id", "manager_pin_hash") of what `requesterId` asked is
  // refused, or none.
  std::optional<LoopbackHttpResponse> managerApprovalRefusal(const QString &slug, const Json &body, const std::string &requesterId);
  // DELETE "/api/devices/<id>"; none for other paths.
  std::optional<LoopbackHttpResponse> answerDevicePath(const LoopbackHttpRequest &request);
  // A device token of a registered device; its requests go as `userId`, who made the pairing token.
  std::string issueDeviceToken(const std::string &slug, const std::string &userId, const Json &device);
  // The user as the session read and the sign-in answer show it: no password, no second-factor secret; the
  // rights her role gives her now, and a custom role's name (api_standin_rights.cpp).
  Json shownUser(const Json &stored, const std::string &businessType) const;
  void acceptLive(QTcpSocket *socket, const QByteArray &received, const LoopbackHttpRequest &request);
  void liveConnected();
  // The batches of a workspace, wherever they are held now.
  std::vector<Json> &batchesOf(const QString &slug);
  // Runs `handler` for a signed-in caller; 401 "unauthenticated" otherwise, a reset while away.
  void routeSignedIn(const QString &method, const QString &path,
                     std::function<LoopbackHttpResponse(const Caller &, const LoopbackHttpRequest &)> handler);
  std::optional<Caller> callerOf(const LoopbackHttpRequest &request) const;
  // Answers a write once per "Idempotency-Key": a repeat of a taken write gets its first answer back.
  LoopbackHttpResponse once(const QString &slug, const LoopbackHttpRequest &request,
                            const std::function<LoopbackHttpResponse()> &answer);
  // Puts the caller's catalog into the catalog server before it answers a page.
  std::optional<LoopbackHttpResponse> beforeCatalogPage(const CatalogServer::PageRequest &page);

  // --- What the screens read (api_standin_screens.cpp) --------------------------------------------------
  // Routes the lists and pages the built screens read, in the shapes their clients read.
  void routeScreens();
  // Answers the requests whose path carries an id ("/api/products/<id>", ...); none for other paths.
  std::optional<LoopbackHttpResponse> answerScreenPath(const LoopbackHttpRequest &request);
  // Notes a request no route knew, in unanswered() and in "<state>/unanswered.log".
  void noteUnanswered(const LoopbackHttpRequest &request);
  // One page of the product list ("/api/products"), in the server's product shape, with its filters.
  LoopbackHttpResponse productList(const Caller &caller, const LoopbackHttpRequest &request);
  // One page of the batches list ("/api/batches"), each batch with its product's names.
  LoopbackHttpResponse batchList(const Caller &caller, const LoopbackHttpRequest &request);
  // Where the last batches page ended, so that the next page of the same walk goes on from there: a pull
  // pages through 100,000 batches, and walking from the first on every page made the stand-in's paging
  // grow with the square of the list (most of the app's first pull of the bulk workspace was spent here).
  struct BatchPageCursor {
    QString slug;
    const Json *list = nullptr;  // the batch list walked, and its size then: any other means walk afresh
    std::size_t listSize = 0;
    std::string productId, branchId;
    int limit = 0;
    std::size_t nextStart = 0;  // the first matching batch of the next page
    std::size_t position = 0;   // and where in the list the walk stood when it was reached
  };
  BatchPageCursor batchCursor_;
  // The place of each product id in a product list (its first pointer and size, as the cursor keeps).
  struct ProductPlaces {
    const Json *list = nullptr;
    std::size_t listSize = 0;
    std::unordered_map<std::string, std::size_t> byId;
  };
  ProductPlaces productPlaces_;
  // A product as the server answers it: the stored item with its list names and its stock on hand (of
  // the branch, or of every branch when none is given).
  Json productItem(const QString &slug, const Json &stored, const QString &branchId);
  Json productItem(const Json &stored, qint64 onHand);
  // Each product's stock at `branchId` (every branch when empty), from its units or its batches.
  std::unordered_map<std::string, qint64> onHandOf(const QString &slug, const std::vector<const Json *> &products,
                                                  const QString &branchId);
  std::vector<Json> &productsOf(const QString &slug);
  // --- Goods receipts in detail, the phone hand-off and label printing (api_standin_receipts.cpp) --------
  void routeReceipts();
  // "/api/goods-receipts/<id>" with its cancel and attachments, and the hand-off's staging; none otherwise.
  std::optional<LoopbackHttpResponse> answerReceiptPath(const LoopbackHttpRequest &request);
  // The workspace's receipts with their lines, seeded on first use; the list shows them without lines.
  Json &goodsReceiptsOf(const QString &slug);
  Json goodsReceiptSummaries(const QString &slug);
  // --- Switching pooled phones and laptops to unit tracking (api_standin_serialized.cpp) -------------------
  void routeSerialized();
  // --- The central catalogue's look-up by barcode and the online product create (api_standin_quick_add.cpp)
  void routeQuickAdd();
  // --- The bulk product import, all rows or none (api_standin_product_import.cpp) --------------------------
  void routeProductImport();
  // --- Serialized units one by one: dossier, edit, removal, purge, bulk, photos (api_standin_units.cpp) ----
  // "/api/product-units/<id>" (GET, PATCH, DELETE), ".../purge", ".../photo", "/bulk" and "/photo-upload-url".
  std::optional<LoopbackHttpResponse> answerUnitPath(const LoopbackHttpRequest &request);
  // Grades, prices and colours the last two units of each demo phone as traded in.
  static void seedUsedDevices(std::vector<Json> &units);
  // --- Stock corrections, the movement ledger and distribution orders (api_standin_stock.cpp) ------------
  void routeStock();
  // "/api/batches/<id>/adjust" and "/api/distribution-orders/<id>/finalize" or "/cancel"; none otherwise.
  std::optional<LoopbackHttpResponse> answerStockPath(const LoopbackHttpRequest &request);
  Json &stockMovementsOf(const QString &slug);
  void bookMovement(const QString &slug, const Json &batch, const char *kind, qint64 delta, const std::string &reason);
  // --- The drug-law registers and audits (api_standin_compliance.cpp) -----------------------------------
  void routeCompliance();
  // A dispensing register ("ncd", "antibiotic" or "rx"), newest first: one entry per line of a sale on the
  // books (voided ones left out) of a controlled drug, an antibiotic or a prescription-only medicine.
  Json dispensingRegister(const QString &slug, const std::string &which);
  // --- The customer book (api_standin_customers.cpp) --------------------------------------------------------
  void seedDemoCustomers();
  void routeCustomers();
  // "/api/customers/<id>" read; none for other paths.
  std::optional<LoopbackHttpResponse> answerCustomerPath(const LoopbackHttpRequest &request);
  // "/api/customers/<id>/settle", "/statement", "/reminders", "/remind", "/send-statement", "/statement-link".
  std::optional<LoopbackHttpResponse> answerCustomerMoney(const LoopbackHttpRequest &request, const QString &customerId,
                                                          const QString &action);
  // A pushed "customer.*" row applied to the workspace's customers.
  void applyCustomerChange(Json &workspace, const std::string &kind, const Json &payload, const Json &serverId);
  // --- The analytics reports, the reports home's reads and the exports (api_standin_reports.cpp) ------------
  void routeReports();
  // --- The website analytics (api_standin_storefront_analytics.cpp) ----------------------------------------
  void routeStorefrontAnalytics();
  // --- The register of prescribing doctors (api_standin_doctors.cpp) ---------------------------------------
  void routeDoctors();
  // "/api/doctors/<id>", read or patched; none for other paths.
  std::optional<LoopbackHttpResponse> answerDoctorPath(const LoopbackHttpRequest &request);
  // The workspace's doctors, seeded on first use (the pharmacy's demo register and its sales).
  Json &doctorsOf(const QString &slug);
  std::vector<Json> &unitsOf(const QString &slug);
  // --- Staff, roles and the activity log (api_standin_staff.cpp) ----------------------------------------------
  void routeStaff();
  // The pharmacists a counter may seat, and the check of their PIN (api_standin_pharmacists.cpp).
  void routePharmacistsOnDuty();
  // "/api/users/<id>" (read, "invite/resend", "pin/reset") and "/api/roles/<id>" (patch, delete); none otherwise.
  std::optional<LoopbackHttpResponse> answerStaffPath(const LoopbackHttpRequest &request);
  // The workspace, its staff, custom roles and temporary ids seeded on first use.
  Json &staffOf(const QString &slug);
  // A pushed "user.*" row applied to the workspace's staff; its refusal (reason, message) otherwise.
  std::optional<std::pair<std::string, std::string>> applyStaffChange(const QString &slug, const std::string &kind,
                                                                      const Json &payload, const std::string &serverId);
  // --- The branches' licences, one branch's read and the branch writes of the outbox (api_standin_branches.cpp)
  // The pharmacy's branches given their licence numbers and expiry days.
  void seedBranchLicences();
  // "/api/branches/<id>"; none for other paths.
  std::optional<LoopbackHttpResponse> answerBranchPath(const LoopbackHttpRequest &request);
  // A pushed "branch.*" row applied to the workspace's branches; its refusal (reason, message) otherwise.
  std::optional<std::pair<std::string, std::string>> applyBranchChange(Json &workspace, const std::string &kind,
                                                                       const Json &payload, const std::string &serverId);
  // --- The landing page's figures and the help content (api_standin_today.cpp) -----------------------------
  void routeToday();
  // "/api/help/articles/<slug>"; none for other paths.
  std::optional<LoopbackHttpResponse> answerHelpPath(const LoopbackHttpRequest &request);
  // The help articles whose title or body holds a word of `question` (of four letters or more), as (slug,
  // English title), at most three.
  static std::vector<std::pair<std::string, std::string>> helpArticlesMatching(const QString &question);
  // --- The support desk: contact, tickets and the help assistant (api_standin_support.cpp) ----------------
  void routeSupport();
  // "/api/support/tickets/<id>" read and changed, and its "/messages"; none for other paths.
  std::optional<LoopbackHttpResponse> answerSupportPath(const LoopbackHttpRequest &request);
  // The workspace with its support tickets, seeded on first use (the pharmacy's three).
  Json &supportStateOf(const QString &slug);
  // --- The server's prescriptions and orders made from them (api_standin_prescriptions.cpp) ---------------
  void routePrescriptions();
  // "/api/prescriptions/<id>" read, and its "/validate", "/reject" and "/ocr"; PUT ".../<local id>/image", the
  // picture of a prescription the counter pushed, booked on its record as "image_r2_keys" (and "images": key,
  // bytes, type, size); none for other paths.
  std::optional<LoopbackHttpResponse> answerPrescriptionPath(const LoopbackHttpRequest &request);
  // The workspace's server prescriptions, seeded on first use (the pharmacy's in every state).
  Json &serverPrescriptionsOf(const QString &slug);
  // --- The shop's expenses and its own expense categories (api_standin_expenses.cpp) -----------------------
  void routeExpenses();
  // "/api/expense-categories/<id>", renamed or deleted; none for other paths.
  std::optional<LoopbackHttpResponse> answerExpenseCategoryPath(const LoopbackHttpRequest &request);
  // The workspace with its expenses and categories, seeded on first use (the pharmacy's demo month).
  Json &expenseStateOf(const QString &slug);
  // --- Paid IMEI checks: services, checkouts, orders, the wallet and its top-ups (api_standin_imei_checker.cpp)
  void routeImeiChecker();
  // "/api/gadget/imei-checker/orders/<id>" and ".../wallet/topups/<id>"; none for other paths.
  std::optional<LoopbackHttpResponse> answerImeiCheckerPath(const LoopbackHttpRequest &request);
  // The workspace's IMEI services, orders, wallet, ledger and top-ups, seeded on first use (the gadget shop's).
  Json &imeiStateOf(const QString &slug);
  // --- Warranty and repair claims (api_standin_warranty.cpp) -----------------------------------------------
  void routeWarranty();
  // "/api/warranty/<id>" read and corrected, and its "/transition"; none for other paths.
  std::optional<LoopbackHttpResponse> answerWarrantyPath(const LoopbackHttpRequest &request);
  // The workspace's claims, seeded on first use (the gadget shop's, on devices its books sold).
  Json &warrantyStateOf(const QString &slug);
  // The units the shop sold, as a lookup answers each: its sale (one on the books, voided ones left out, or for
  // a unit sold before the books began the sale it keeps as "sold_before"), customer, product, unit and the end
  // of its warranty ("warranty_until", none without one).
  Json soldDevices(const QString &slug);
  // The gadget shop's four phones sold before its books began, each unit with its sale, and their customers.
  void seedSoldDevices();
  // A pushed "expense.*" row applied to the workspace's expenses.
  void applyExpenseChange(const QString &slug, const std::string &kind, const Json &payload);
  // --- Money in without a sale and the promotions (api_standin_money_in.cpp) ------------------------------
  void routeMoneyIn();
  // "/api/cash-receipts/<id>" and "/api/promotions/<id>" changed or deleted; none for other paths.
  std::optional<LoopbackHttpResponse> answerMoneyInPath(const LoopbackHttpRequest &request);
  // The workspace with its receipts, purposes and promotions, seeded on first use (the pharmacy's demo month).
  Json &moneyInStateOf(const QString &slug);
  // --- The shop's licence vault (api_standin_license_docs.cpp) ----------------------------------------------
  void routeLicenseDocs();
  // "/api/license-docs/<id>" read, patched or deleted, and "/api/license-docs/<id>/file"; none otherwise.
  std::optional<LoopbackHttpResponse> answerLicenseDocPath(const LoopbackHttpRequest &request);
  // The workspace's licence documents, seeded on first use (the pharmacy's demo documents, each branch's
  // drug and trade licence and the Mirpur NCD permit).
  Json &licenseDocsOf(const QString &slug);
  // The documents expired or expiring within `withinDays`, each with its days to expiry counted today: the
  // vault's expiring feed and the compliance summary's licence alerts are this one list.
  Json expiringLicenseDocs(const QString &slug, qint64 withinDays);
  // The branch with the licence numbers and dates of its documents in the vault.
  Json branchWithLicences(const QString &slug, const Json &branch);
  // The lots under a recall, as the compliance page lists them (those still held) and the catalogue's
  // notices name them (every one, held or not).
  Json recalledLots(const QString &slug, bool heldOnly = true);
  // The sold lines of the books that took a lot expired on the day of the sale, a recalled lot or a sample.
  Json expiredLotSales(const QString &slug);
  // The sold lines of the books priced above their printed price (a loose unit above its share of the pack's).
  Json overMrpSales(const QString &slug);
  // The books the reports add up: sales with their lines, refunds, products, lots, units, stock movements,
  // branches, users, expenses, cash taken without a sale and the counts. `soldCatalogueOnly`: of the
  // products, lots and units only those a sale line names, which is all the sales' own figures read.
  Json reportSource(const QString &slug, bool soldCatalogueOnly = false);
  // A span's money as the reports add it up, for the dashboard: the sales less the refunds given in it
  // ("revenue_minor"), the profit of the lines kept ("profit_minor") and the money in by method less what
  // went back through each ("by_method"); at one branch, or every branch when none is named.
  Json dayFigures(const QString &slug, qint64 from, qint64 to, const std::string &branchId);

  // --- Invoice scanning: sheets uploaded, read, listed and confirmed (api_standin_invoice_scans.cpp) ---------
  void routeInvoiceScans();
  void seedDemoInvoiceScans();
  // --- Returns to suppliers and the suppliers' total due (api_standin_supplier_returns.cpp) ------------
  void routeSupplierReturns();
  // "/api/supplier-returns/<id>" with its actions and files; none for other paths.
  std::optional<LoopbackHttpResponse> answerSupplierReturnPath(const LoopbackHttpRequest &request);
  // The workspace's returns, seeded on first use (the pharmacy's three demo returns), newest first.
  Json &supplierReturnsOf(const QString &slug);
  // What can go back to each supplier, as the books hold it: the lots its finalized receipts brought in that
  // are still in stock, and the units received from it.
  Json returnableStock(const QString &slug);
  // "/api/invoice-scans/<id>", its "/extract" and "/confirm"; none for other paths.
  std::optional<LoopbackHttpResponse> answerInvoiceScanPath(const LoopbackHttpRequest &request);
  // --- The label templates of the labels screen (api_standin_labels.cpp) ------------------------------------
  void routeLabels();
  // "/api/labels/templates/<id>" patched or deleted; none for other paths.
  std::optional<LoopbackHttpResponse> answerLabelPath(const LoopbackHttpRequest &request);
  // The workspace's label templates, seeded on first use (the shelf label and one for its catalogue).
  Json &labelTemplatesOf(const QString &slug);
  // --- The branch's print queue and the push unregistration (api_standin_print_station.cpp) ----------------
  // "/api/print-jobs/next" (each workspace's demo receipts, one at a time) and the push unregistration.
  void routePrintStation();
  // "/api/print-jobs/<id>/ack"; none for other paths.
  std::optional<LoopbackHttpResponse> answerPrintJobPath(const LoopbackHttpRequest &request);
  // The workspace's print queue ("queue") and acknowledgements ("acks"), seeded on first use.
  Json &printQueueOf(const QString &slug);

  // --- Purchase orders, reorder suggestions and supplier invoices (api_standin_purchase_paper.cpp) ---------
  void routePurchasePaper();
  // "/api/purchase-orders/<id>" and "/api/supplier-invoices/<id>" read or patched; none for other paths.
  std::optional<LoopbackHttpResponse> answerPurchasePaperPath(const LoopbackHttpRequest &request);

  // --- The purchasing books: suppliers, orders, invoices and payments (api_standin_purchase_books.cpp) -----
  // The workspace's suppliers, orders (with their lines), invoices and payments as stored, seeded on first use
  // (the pharmacy's).
  Json &purchasingBooksOf(const QString &slug);
  // What the finalized goods receipts took in, by purchase order line id.
  std::unordered_map<std::string, qint64> receivedAgainstOrders(const QString &slug);
  // The orders with each line's received quantity (its receipts') and the status that follows from them.
  Json purchaseOrders(const QString &slug);
  // The invoices with what was paid on each (its payments not reversed) and the status that follows.
  Json supplierInvoices(const QString &slug);
  // The payments made to suppliers, as recorded (a reversal is kept apart, as "supplier_payment_reversals").
  Json supplierPayments(const QString &slug);
  // The opening balance and invoices of a supplier, less its payments not reversed and its returns' credit notes.
  qint64 supplierBalance(const QString &slug, const std::string &supplierId);
  // The suppliers, each with its "balance_minor".
  Json suppliers(const QString &slug);
  // The lots of the pharmacy's finalized demo receipt on its books, less what its demo returns sent back.
  void seedPurchasedLots();

  // --- One supplier's account and one supplier payment (api_standin_supplier_account.cpp) ------------------
  // "/api/suppliers/<id>" with its statement, link and send; "/api/supplier-payments/<id>" with its voucher
  // link, send and reversal; none for other paths.
  std::optional<LoopbackHttpResponse> answerSupplierAccountPath(const LoopbackHttpRequest &request);

  // --- Online orders, their shipments and the notification centre (api_standin_orders.cpp) ---------------
  void routeOrders();
  // The buyback form's catalogue searches and variants, the sellers registry and a seller's buybacks
  // (api_standin_trade_in.cpp).
  void routeTradeIn();
  std::optional<LoopbackHttpResponse> answerTradeInPath(const LoopbackHttpRequest &request);
  // The buybacks of a workspace, pushed purchases first (api_standin_trade_in_intakes.cpp): list rows, or
  // the intakes' details; "/api/trade-ins" paged and filtered; "/api/trade-ins/<intake>", none for other paths.
  QList<Json> tradeInBuybacks(const QString &slug, bool details) const;
  LoopbackHttpResponse answerTradeInList(const Caller &caller, const LoopbackHttpRequest &request) const;
  std::optional<LoopbackHttpResponse> answerTradeInIntake(const LoopbackHttpRequest &request);
  // "/api/orders/<id>" and its "/status", "/api/courier/shipments/<id>/refresh" and
  // "/api/notifications/<id>/read"; none for other paths.
  std::optional<LoopbackHttpResponse> answerOrdersPath(const LoopbackHttpRequest &request);
  // The workspace with its orders, shipments and notifications, seeded on first use.
  Json &ordersStateOf(const QString &slug);

  // --- The Settings area: tenant settings, the user's own PIN, linked sign-ins (api_standin_settings.cpp) ---
  void routeSettings();

  // --- The store settings pages: site configuration writes, the store logo (api_standin_settings_store.cpp) ---
  void routeStoreSettings();
  // The counter and payment settings: the site configuration's payment switches, quick discounts and keys,
  // the wallet QR pictures and the shop's own gateways (api_standin_payment_settings.cpp).
  void routePaymentSettings();
  void seedPaymentSettings();

  // --- The shop's access tokens: the list, minting and cancelling (api_standin_access_tokens.cpp) ---
  void routeAccessTokens();
  // "/api/gpt/access-tokens/<id>/revoke"; none for other paths.
  std::optional<LoopbackHttpResponse> answerAccessTokenPath(const LoopbackHttpRequest &request);
  // The workspace's tokens, seeded on first use.
  Json &accessTokensOf(const QString &slug);
  // --- The shop's website: custom hostnames and the theme a queued apply sets (api_standin_website.cpp) ---
  void routeWebsite();
  // "/api/tenants/me/hostnames/<host>" (DELETE) and ".../<host>/verify" (POST); none for other paths.
  std::optional<LoopbackHttpResponse> answerHostnamePath(const LoopbackHttpRequest &request);
  // The workspace's hostnames, seeded on first use.
  Json &hostnamesOf(const QString &slug);
  void applyThemeApply(const QString &slug, const Json &payload);
  // --- Facebook & Instagram and the connected ChatGPT apps (api_standin_integrations.cpp) ---
  void routeIntegrations();
  // The workspace's Facebook & Instagram settings with its feed preview, seeded on first use.
  Json &metaCommerceOf(const QString &slug);
  // The Pixel keys of the site configuration, as texts.
  static bool metaSiteConfigKeyAccepted(const std::string &key, const Json &value);
  // --- Data & privacy: the export manifest, each table's CSV, the owner's deletion (api_standin_exports.cpp) ---
  void routeExports();
  // --- The customer SMS templates and the SMS credit with its top-up (api_standin_sms.cpp) ---
  void routeSms();
  // "/api/notification-templates/<key>" patched; none for other paths.
  std::optional<LoopbackHttpResponse> answerSmsTemplatePath(const LoopbackHttpRequest &request);
  // The workspace's templates ("templates"), credit ("credit") and sends ("sends"), seeded on first use.
  Json &smsStateOf(const QString &slug);
  // --- Instalments, loyalty, couriers, delivery and the shop's location (api_standin_settings_commerce.cpp) ---
  void routeCommerceSettings();
  void seedCommerceSettings();
  // A site configuration key of those pages, with a value of the right kind.
  static bool commerceSiteConfigKeyAccepted(const std::string &key, const Json &value);
  // --- Telegram alerts and the customer's receipt SMS (api_standin_alerts.cpp) ---
  void routeAlerts();
  // --- The motor dealer's units, badge counts and verification (api_standin_vehicles.cpp) ---
  void routeVehicles();
  // The showroom's catalogue, units, verification and tenant settings.
  void seedMotors();
  // A pushed "vehicle_unit.*" row applied to the workspace's units.
  void applyVehicleUnitChange(const QString &slug, const std::string &kind, const Json &payload);
  // One unit's detail ("/api/vehicles/units/<id>") and its photos and paper scans ("/api/vehicles/media/
  // upload/<unit id>", PATCH and DELETE "/api/vehicles/media/<id>", ".../content"); none for other paths.
  std::optional<LoopbackHttpResponse> answerVehicleUnitPath(const LoopbackHttpRequest &request);
  // A pushed "vehicle_document.upsert" row applied to the workspace's papers.
  void applyVehicleDocumentChange(const QString &slug, const Json &payload);
  // --- The motor dealer's reports (api_standin_vehicle_reports.cpp) ---
  void routeVehicleReports();

  // --- The books of stock: what each pushed kind books and refuses (api_standin_books.cpp) ----------------
 public:
  struct Refusal {
    std::string reason;
    std::string message;
    bool retriable = false;
    Json details;  // null: none
  };

 private:
  static bool knownKind(const std::string &kind);
  // A queued step of a purchase order or a supplier, or an "invoice.create" or "payment.create", booked into
  // the purchasing books; its refusal otherwise.
  std::optional<Refusal> applyPurchasingBooking(const Caller &caller, const Json &workspace, const std::string &kind,
                                                const Json &payload, Json &answer);
  // What a goods receipt takes beyond its purchase order, as the accepted variance lists it: each order line
  // it takes over what was ordered ("over_receipt"), and each line the order does not list ("off_po"); none
  // for a receipt without an order.
  Json poReceiptVariance(const QString &slug, const Json &receipt);
  // Checks a pushed record whole and books its stock; nothing is booked when it is refused. A sale's
  // units and a refund's restock are left in `applied` ("sold_units", "restock") for bookDeferred, as
  // the push has more to check of those two.
  std::optional<Refusal> applyBooking(const Caller &caller, Json &workspace, const std::string &kind, const Json &payload,
                                      Json &answer, Json &applied);
  void bookDeferred(const QString &slug, Json &workspace, const Json &applied);
  static const Json *appliedRecord(const Json &workspace, const std::string &localId);
  // A pushed sale's applied record, by its server id or its local id.
  static const Json *appliedSale(const Json &workspace, const std::string &saleId);
  Json *batchOf(const QString &slug, const std::string &batchId);
  Json *unitOf(const QString &slug, const std::string &unitId);
  std::string defaultBranchOf(const Caller &caller) const;
  // Moves a batch's stock by `delta` (never below 0), books it in the ledger and tells the live sockets.
  void moveBatch(const QString &slug, const std::string &batchId, qint64 delta, const char *ledgerKind,
                 const std::string &reason);
  // Marks a stock row and its product changed now, for the pulls, and its catalog for saving.
  void touchStock(const QString &slug, Json &row);
  // A receipt line's goods into the branch's batch of that lot, made when the branch has none; its id.
  std::string receiveIntoBatch(const QString &slug, const Json &line, const std::string &branchId, const char *ledgerKind,
                               const std::string &reason);
  // A lot received again with another expiry than the branch's batch of it holds.
  std::optional<Refusal> lotClash(const QString &slug, const Json &lines, const std::string &branchId);
  std::optional<Refusal> unitIdentityClash(const QString &slug, const Json &fields);
  void receiveUnit(const QString &slug, const std::string &unitId, const Json &fields, const std::string &branchId);
  void setUnitStatus(const QString &slug, const std::string &unitId, const char *status,
                     const std::optional<std::string> &branchId);
  void restockLine(const QString &slug, Json &lineRecord, qint64 qty, const char *reason);
  // The cash a shift's drawer should hold and what makes it up: the float and cash sales, less cash
  // refunds, plus dues and receipts taken in cash, less approved drops and cash paid out of the drawer.
  Json shiftCash(const QString &slug, const Json &shift);
  // Cash taken in (positive) or paid out of a drawer without a sale: a due settled, a cash receipt, an
  // expense paid from the drawer ("due_settlement", "cash_receipt", "expense"); empty branch: unknown.
  void bookCash(const QString &slug, const std::string &branchId, qint64 amountMinor, const char *source,
                const std::string &ref);

  // --- Rights, sessions and PINs (api_standin_rights.cpp) ------------------------------------------------
  // The user with the keys she holds now ("permissions"), as every signed-in handler's caller carries her.
  static Json withRights(const Json &workspace, const Json &user);
  // The refusal of a request whose token no longer signs anyone in (401 "unauthenticated"), saying so when the
  // token is of a member suspended or archived since.
  LoopbackHttpResponse signedOutRefusal(const LoopbackHttpRequest &request) const;
  // Makes the workspace's record of wrong PIN tries before a handler runs, so that the first wrong try does
  // not add a list to the workspace while a booking holds its records.
  void keepPinAttemptsOf(const QString &slug);
  // Ends every session `ends` names: its bearer token goes, its refresh token is kept as revoked.
  void endSessions(const std::function<bool(const std::string &token, const Json &owner)> &ends);
  // Ends every session of a member (suspended, archived, removed), refresh tokens and all.
  void endMemberSessions(const QString &slug, const std::string &userId);
  // Tells the workspace's live sockets that a member's rights or account changed ("user.changed").
  void memberChanged(const QString &slug, const std::string &userId);
  // An activity entry of a change made by a direct call (a role, a PIN reset, a stock correction).
  void noteActivity(const QString &slug, const Json &actor, const std::string &action, const char *table,
                    const std::string &target, const Json &diff = Json());
  // Why a pushed record is refused for the rights of the one whose session sends it (a paired till: the
  // rights of its maker), or none.
  std::optional<Refusal> pushRightsRefusal(const Caller &sender, const Caller &maker, Json &workspace,
                                           const std::string &kind, const Json &payload);
  // Why a stock correction (an adjustment, a write-off) is refused: the caller needs the right to manage the
  // stock, and the PIN it names ("manager_user_id", "manager_pin_hash") must be that manager's own, of a
  // manager who holds that right too; none when it stands.
  std::optional<LoopbackHttpResponse> stockCorrectionRefusal(const Caller &caller, const Json &body);
  // Why a pushed sale's discount is refused: above the cashier's limit without a manager's valid approval.
  std::optional<Refusal> saleOverrideRefusal(const Caller &sender, const Caller &maker, Json &workspace, const Json &payload);

  LoopbackHttpResponse login(const LoopbackHttpRequest &request);
  LoopbackHttpResponse rotate(const LoopbackHttpRequest &request);
  LoopbackHttpResponse push(const Caller &caller, const LoopbackHttpRequest &request);
  LoopbackHttpResponse openShift(const Caller &caller, const LoopbackHttpRequest &request);
  LoopbackHttpResponse closeShift(const Caller &caller, const LoopbackHttpRequest &request);
  LoopbackHttpResponse currentShift(const Caller &caller, const LoopbackHttpRequest &request);
  LoopbackHttpResponse crashUpload(const Caller &caller, const LoopbackHttpRequest &request);
  LoopbackHttpResponse salesList(const Caller &caller, const LoopbackHttpRequest &request);
  LoopbackHttpResponse saleDetail(const Caller &caller, const QString &saleId);
  LoopbackHttpResponse shareLinkOf(const Caller &caller, const QString &saleId);
  LoopbackHttpResponse loyaltyAccountOf(const Caller &caller, const QString &customerId);
  static Json *customerOf(Json &workspace, const std::string &customerId);
  LoopbackHttpResponse zReport(const Caller &caller, const LoopbackHttpRequest &request);
  // Applies one pushed record; a refusal comes back as its rejection entry.
  std::optional<Json> applyRecord(const Caller &sender, Json &workspace, const Json &record, Json &answer);
  // Whom a pushed record is booked to: the person it names as its maker ("made_by_user_id") when they are of the
  // sender's shop (the sender being a device of the shop or a signed-in member of it), else the sender.
  Caller makerOf(const Caller &sender, const Json &workspace, const Json &record) const;
  Json issueTokens(const QString &slug, const Json &user);

  QString stateDir_;
  bool unknownRouteFails_ = true;
  Json state_;                        // the mutable state, as "state.json" holds it
  std::unique_ptr<QTimer> saveTimer_;  // armed while a change is not yet in "state.json"
  std::map<QString, Catalog> catalogs_;  // by workspace slug
  QString loadedCatalog_;             // whose catalog the catalog server holds now
  mutable CatalogServer catalog_;
  mutable std::set<QString> dirtyCatalogs_;  // catalogs whose stock changed since they were written
  bool away_ = false;
  // The help assistant's questions per shop in the current five-minute window (not kept in "state.json").
  struct AssistantWindow {
    qint64 startedMs = 0;
    int asked = 0;
  };
  std::map<QString, AssistantWindow> assistantWindows_;
  int dropsAfterApply_ = 0;
  std::shared_ptr<LoopbackHttpGate> pushAnswersGate_;
  std::map<QString, int> answersToDrop_;  // by "METHOD path": answers still to lose after the work is done
  QStringList unanswered_;
  std::unique_ptr<QWebSocketServer> live_;
  std::map<quint16, QString> liveHandshakes_;  // the workspace of each upgrade, by the client's port
  struct LiveSocket {
    QWebSocket *socket;
    QString slug;
  };
  std::vector<LiveSocket> liveSockets_;
};

// The site configuration keys the payment settings pages write, with the kind of value each must have; and
// what a write of the quick discounts changes besides the keys sent (api_standin_payment_settings.cpp).
bool paymentSettingAccepted(const std::string &key, const ApiStandin::Json &value);
void applyPaymentSettings(ApiStandin::Json &config, const ApiStandin::Json &body, const std::string &businessType);

}  // namespace tavro::test
