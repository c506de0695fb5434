// Calls of the layer, group, current attribute, attribute-set exports.
#include "api_calls_fuzz.h"

namespace velmar_fuzz::api {

void attribs_calls(Bytes& in, const std::string& dir, std::int32_t* status) {
    (void)in;
    (void)dir;
    (void)status;
}

} // namespace velmar_fuzz::api
