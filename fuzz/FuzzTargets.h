/*
 * Gives each target one signature, raw bytes and their count, with no result. A target returns
 * normally for input it refuses or handles; a broken rule shows as an abort, a trap or an
 * exception that escapes.
 */
#pragma once

// Bodies of the fuzz targets, shared by the libFuzzer programs and the replay test.

#include <cstddef>
#include <cstdint>

void FuzzNumberLists(const std::uint8_t* data, std::size_t size);
void FuzzLzrw1kh(const std::uint8_t* data, std::size_t size);
void FuzzLzhuf(const std::uint8_t* data, std::size_t size);
void FuzzListImage(const std::uint8_t* data, std::size_t size);
void FuzzGeometryRecords(const std::uint8_t* data, std::size_t size);
void FuzzGatewayRequest(const std::uint8_t* data, std::size_t size);
void FuzzPropertyLists(const std::uint8_t* data, std::size_t size);
void FuzzDimStyleStream(const std::uint8_t* data, std::size_t size);
void FuzzModelSpaceStream(const std::uint8_t* data, std::size_t size);
void FuzzEntityXML(const std::uint8_t* data, std::size_t size);
void FuzzWorkbook(const std::uint8_t* data, std::size_t size);
