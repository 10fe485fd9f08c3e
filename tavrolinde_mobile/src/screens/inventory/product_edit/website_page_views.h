// The views of a product's website page editor that show and edit its content without holding any of it: the
// description, key points and question-and-answer editors that open inside the checklist rows, the two cards
// of the specification rescue, and the status strip under the Save button. The editor owns the fields, the
// pairs, the phase and the storefront block and hands them in; the views show the page's limits as they are
// reached.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_model.h"

#include <memory>
#include <vector>

namespace tavro {

class FaqCtl;

using FaqCtlList = std::vector<std::unique_ptr<FaqCtl>>;

}  // namespace tavro
