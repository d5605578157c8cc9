#pragma once

#include "export/ExportRun.h"
#include "export/Layout.h"

namespace sigfis {

// Values of the run that many layouts write.
inline ValueFunction runYear()
{
    return [](const RowContext& r) -> FieldValue { return r.run().year(); };
}

inline ValueFunction runManagingUnit()
{
    return [](const RowContext& r) -> FieldValue { return r.run().CodUnidade; };
}

} // namespace sigfis
