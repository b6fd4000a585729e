#include "Reply.h"

#include "FormCodec.h"

namespace maker {

Reply Reply::error(int status, std::string_view message) {
    return Reply{status, formType, "status=error&message=" + FormCodec::encode(message)};
}

} // namespace maker
