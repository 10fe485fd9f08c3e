// The switches that turn a shop-wide setting on or off on the server: selling on the public marketplace,
// seller identity checks on trade-ins, and letting the connected ChatGPT assistant create products. Each
// change takes the signed-in owner's or admin's own manager PIN, and switching on first takes a
// confirmation. The switch shows what the server holds: it moves only once the reloaded settings say so.
#pragma once

namespace tavro {

enum class TenantToggle { marketplace, tradeInKyc, gptWrites };

}  // namespace tavro
