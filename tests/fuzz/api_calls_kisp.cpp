// Calls of the script-interpreter and callback exports.
#include "api_calls_fuzz.h"

namespace velmar_fuzz::api {

void kisp_calls(Bytes& in, const std::string& dir, std::int32_t* status) {
    (void)in;
    (void)dir;
    (void)status;
}

} // namespace velmar_fuzz::api
