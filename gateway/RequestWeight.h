#pragma once

// What a call's request takes once it is decoded and unpacked, read from its bytes without decoding
// them: an argument that is a packed object-list image (it starts with the packer's identifier and
// the length it unpacks to) counts by that length, other bytes by their own size; every decoded
// value counts what it takes beside its bytes (a variant, and its room in a list growing as its
// items come), every text twice its bytes (it is decoded to UTF-16). A package of a few bytes may
// state gigabytes, a message of a mebibyte hold a million values of a byte each that take 32 bytes
// and more decoded; the gateway bounds and reserves by this, before any server unpacks anything.

#include <cstdint>
#include <string_view>

namespace RequestWeight {
// The bytes the request takes decoded and unpacked, at least its own size. Bytes that are no
// well-formed request weigh what a decoder builds before it finds the fault (the decoder then says
// what it is).
std::uint64_t Of(std::string_view request);
} // namespace RequestWeight
