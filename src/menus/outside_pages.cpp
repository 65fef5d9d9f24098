/*
 * Appends an identifier, encoded byte by byte, to the configured store address as a query
 * parameter.
 */
#include "menus/outside_pages.h"

#include <cstdio>

namespace hunt {

std::string OutsidePages::storePage(const std::string& identifier) const {
    std::string encoded;
    // Unsigned, so byte 0xE9 becomes %E9; sign-extended it would print as FFFFFFE9 and be cut to
    // fit buf.
    for (unsigned char c : identifier) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            encoded += buf;
        }
    }
    // An address that already has a query is extended with '&'.
    const char joiner = storeAppDetails.find('?') == std::string::npos ? '?' : '&';
    return storeAppDetails + joiner + "id=" + encoded;
}

}  // namespace hunt
