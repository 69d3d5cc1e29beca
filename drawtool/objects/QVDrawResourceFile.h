#pragma once
// What the drawing tool and its resource libraries agree on: the verification text, the exports
// and their name buffers. Plain C++ so that the libraries need nothing else to include it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(_WIN32) && !defined(_WIN64)
#define QVDRAW_CALL __stdcall
#else
#define QVDRAW_CALL
#endif

// A library is used only when VerifyQVDraw returns exactly this text.
inline constexpr char QVDrawVerificationText[] = "QUORVIKRITAR";

// Name buffers hold a length byte followed by up to 255 Latin-1 characters.
inline constexpr int QVDrawNameBufferSize = 256;

// The image kind of the acupuncture charts; they enable the needle tools.
inline constexpr int QVDrawAkuImageKind = 2;

using TVerifyQVDraw = void(QVDRAW_CALL*)(unsigned char* name);
using TGetHeader = void(QVDRAW_CALL*)(unsigned char* name);
using TGetResType = std::int32_t(QVDRAW_CALL*)();
using TGetImgCount = std::int32_t(QVDRAW_CALL*)();
using TGetImgAlias = void(QVDRAW_CALL*)(unsigned char* name, std::int32_t index);
using TGetSymCount = std::int32_t(QVDRAW_CALL*)();
using TGetSymAlias = void(QVDRAW_CALL*)(unsigned char* name, std::int32_t index);

inline void WriteNameBuffer(unsigned char* buffer, const char* latin1) {
    const std::size_t length = std::min<std::size_t>(std::strlen(latin1), QVDrawNameBufferSize - 1);
    buffer[0] = static_cast<unsigned char>(length);
    std::memcpy(buffer + 1, latin1, length);
}

// The Latin-1 bytes of a filled buffer.
inline std::string ReadNameBuffer(const unsigned char* buffer) {
    return std::string(reinterpret_cast<const char*>(buffer) + 1, buffer[0]);
}
