// Why a file could not be saved, in words the user can act on.
#pragma once

#include <QString>

namespace velmar {

// The reason for the errno value of a failed save (disk full, no permission, folder missing, ...);
// an unknown value is named by its number.
QString SaveFailureReason(int error);

} // namespace velmar
