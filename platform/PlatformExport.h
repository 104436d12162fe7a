/*
 * Exports marked symbols from a shared library even under -fvisibility=hidden.
 */
#pragma once

#if defined(TALBRIX_PLATFORM_BUILD)
#define TALBRIX_PLATFORM_EXPORT __attribute__((visibility("default")))
#else
#define TALBRIX_PLATFORM_EXPORT __attribute__((visibility("default")))
#endif
