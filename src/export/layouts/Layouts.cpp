/*
 * Gathers every family's layouts into one list, moving each out of its family's temporary vector.
 */
#include "export/layouts/Layouts.h"

namespace sigfis {

std::vector<Layout> allLayouts()
{
    std::vector<Layout> all;
    // The combined list follows the order of this brace list, then each family's own order.
    for (auto family :
         {budgetStructureLayouts, classificationLayouts, revenueLayouts, appropriationLayouts,
          accountingLayouts, settlementPaymentLayouts, contractLayouts, commitmentLayouts,
          procurementLayouts, agreementLayouts, paymentDocumentLayouts, paymentProcessLayouts}) {
        for (Layout& layout : family())
            all.push_back(std::move(layout));
    }
    return all;
}

} // namespace sigfis
