// The pharmacy's drug-law cards of Settings → "Business & receipts" (licence grade, selling rules,
// pharmacist on duty, compliance mode, public directory listing) and the outside AI reading of invoices
// of "Integrations". Each is one tenant setting, changed online only with the signed-in owner's or
// admin's own manager PIN; nothing is queued. A card shows what the server (or, for the compliance mode,
// this device's flag store) holds, never a value of its own.
#pragma once

namespace tavro {

// One switch of the tenant settings: loose sale, pharmacist on duty, public listing, outside AI reading.
enum class TenantSwitch { allowLooseSale, pharmacistOnDuty, publicListing, externalAi };

}  // namespace tavro
