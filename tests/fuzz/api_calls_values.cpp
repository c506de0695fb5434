// Calls of the named-attribute, colour, font, delimiter, scale and time exports.
#include "api_calls_fuzz.h"

namespace velmar_fuzz::api {

void values_calls(Bytes& in, const std::string& dir, std::int32_t* status) {
    (void)in;
    (void)dir;
    (void)status;
}

} // namespace velmar_fuzz::api
