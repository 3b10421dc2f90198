/*
 * Turns bytes into Base64 text and back through OpenSSL's block functions, with strict checks of
 * its own ahead of the decoding, because EVP_DecodeBlock accepts surrounding blanks and counts
 * padding as data.
 */
#include "base64.h"

#include <openssl/evp.h>

namespace ostrel::model::detail {
namespace {

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

void appendBase64(const std::vector<unsigned char>& bytes, std::string& out) {
    const std::size_t start = out.size();
    // EVP_EncodeBlock ends its text with a NUL, hence the extra byte, which the resize below cuts
    // off; 4 bytes give 8 characters plus that one.
    out.resize(start + 4 * ((bytes.size() + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + start), bytes.data(),
                                        static_cast<int>(bytes.size()));
    out.resize(start + static_cast<std::size_t>(written));
}

bool decodeBase64(std::string_view text, std::vector<unsigned char>& bytes) {
    if (text.size() % 4 != 0) {
        return false;
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = (text[text.size() - 2] == '=') ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (sextet(text[i]) < 0) return false;
    }
    // The bits that padding leaves over must be zero, so that each byte string has one text.
    if (padding == 1 && (sextet(text[text.size() - 2]) & 0x03) != 0) return false;
    // One byte leaves 4 spare bits in the second sextet: QQ== passes with 16 & 15 = 0, QR== fails
    // with 17 & 15 = 1.
    if (padding == 2 && (sextet(text[text.size() - 3]) & 0x0F) != 0) return false;
    bytes.resize(text.size() / 4 * 3);
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (decoded < 0) {
        return false;
    }
    // The decoder reports 3 bytes for QQ==, so the 2 that stand for padding are dropped.
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    return true;
}

}  // namespace ostrel::model::detail
