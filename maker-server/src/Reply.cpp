#include "Reply.h"

#include "FormCodec.h"

namespace maker {

Reply Reply::ok() {
    static const Body body = std::make_shared<const std::string>("status=ok");
    return variables(body);
}

Reply Reply::error(int status, std::string_view message) {
    Reply reply = variables("status=error&message=" + FormCodec::encode(message));
    reply.status = status;
    return reply;
}

} // namespace maker
