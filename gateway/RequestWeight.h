#pragma once

// What a call's request will unpack to, read from its bytes without decoding them: an argument that
// is a packed object-list image (it starts with the packer's identifier and the length it unpacks
// to) counts by that length, every other argument by its own size. A package of a few bytes may
// state gigabytes; the gateway bounds and reserves by this, before any server unpacks it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace RequestWeight {
// The bytes the request's arguments take once unpacked, at least the request's own size; none when
// the bytes are no well-formed request (its decoder then says why).
std::optional<std::uint64_t> UnpackedBytes(std::string_view request);
} // namespace RequestWeight
