// The helper's request loop.
#include "netadmin/netadmin_server.h"

#include "netadmin/netadmin_request.h"
#include "netadmin/netadmin_result.h"
#include "netadmin/netadmin_wire.h"

namespace {

bool Answer(int fd, const NetadminReply& reply) {
    uint8_t frame[4 + kNetadminReplySize];
    NetadminWire_EncodeReply(reply, frame);
    return NetadminWire_Write(fd, frame, sizeof frame);
}

} // namespace

void Netadmin_Serve(int fd) {
    for (;;) {
        uint8_t body[kNetadminMaxFrame];
        uint32_t length = 0;
        NetadminRequest request;
        int32_t result = NetadminWire_ReadFrame(fd, body, &length);
        if (result == NETADMIN_E_HELPER_UNAVAILABLE)
            return; // the front end closed its end
        if (result == 0)
            result = NetadminWire_DecodeRequest(body, length, &request);
        if (result != 0) {
            // A frame that cannot be trusted leaves no way to find the next one.
            NetadminReply refusal;
            refusal.status = result;
            Answer(fd, refusal);
            return;
        }
        if (!Answer(fd, Netadmin_HandleRequest(request)))
            return;
    }
}
