/*
 * Checks two base helpers. OSMemory_Alloc must return zero-filled memory, and OSMemory_Free must
 * null the caller's pointer and accept an already-null one. OSResult_Text must give every listed
 * result code a text that differs from each other code's text and from the text returned for an
 * unlisted code.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "base/os_result.h"
#include "devctl/porting/async_service.h"
#include "devctl/porting/os_memory.h"

TEST(OSMemory, AllocZeroFillsAndFreeClearsThePointer) {
    void* block = nullptr;
    ASSERT_EQ(OS_OK, OSMemory_Alloc(64, &block));
    ASSERT_NE(nullptr, block);
    unsigned char zeros[64] = {};
    EXPECT_EQ(0, std::memcmp(block, zeros, sizeof zeros));
    EXPECT_EQ(OS_OK, OSMemory_Free(&block));
    EXPECT_EQ(nullptr, block);
    // A second Free through the nulled pointer still returns OS_OK, so cleanup paths may free the
    // same variable twice.
    EXPECT_EQ(OS_OK, OSMemory_Free(&block)); // a cleared pointer may be freed again
    EXPECT_EQ(OS_E_BAD_ARGUMENT, OSMemory_Alloc(8, nullptr));
}

TEST(OSResult, EveryCodeHasItsOwnText) {
    const int32_t codes[] = {OS_OK,
                             OS_FAIL,
                             OS_E_WRONG_HANDLE,
                             OS_E_OUT_OF_MEMORY,
                             OS_E_BAD_ARGUMENT,
                             OS_E_UNSUPPORTED_VERSION,
                             OS_SOCKET_WOULD_BLOCK,
                             OS_E_TIMEOUT,
                             OS_E_STATUS_206,
                             OS_E_SOCKET_INVALID,
                             OS_E_PEER_CLOSED,
                             OS_E_SEND_RECV,
                             OS_E_SEND_RECV_TIMEOUT,
                             OS_E_SOCKET_CREATE,
                             OS_E_CONNECT,
                             OS_E_ACCEPT_RECVFROM,
                             OS_E_SENDTO,
                             OS_E_BIND_LISTEN,
                             OS_E_SERVICE_CREATE,
                             OS_E_TLS_LOAD,
                             OS_E_TLS_CONTEXT,
                             OS_E_SHUTTING_DOWN,
                             OS_E_CONNECT_LATER,
                             OS_E_UNRESOLVED,
                             OS_E_DNS_FORMAT};
    // 0x12345 is not among the listed codes; its text is the fallback that each listed code must
    // differ from.
    const std::string unknown = OSResult_Text(0x12345);
    std::set<std::string> texts;
    for (int32_t code : codes) {
        std::string text = OSResult_Text(code);
        EXPECT_NE(unknown, text) << std::hex << code;
        // Inserting into the set fails for a repeated text, which catches two codes that share one
        // message.
        EXPECT_TRUE(texts.insert(text).second) << "shared text: " << text;
    }
}
