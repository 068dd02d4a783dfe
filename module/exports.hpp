#pragma once
// The module's only two exported symbols; everything else is hidden.
#include <cstdint>

#include "module/records.hpp"

#if defined(_WIN32)
#define QORVELIN_EXPORT __declspec(dllexport)
#else
#define QORVELIN_EXPORT __attribute__((visibility("default")))
#endif

// The host's first call: keeps `host` (a host_context) and returns the
// module's image information. The second argument is not used.
extern "C" QORVELIN_EXPORT const qorvelin::module::image_information* mcn_main(
    const void* host, std::uint64_t unused);

// Copies the 208-byte version record into `buffer`; returns 0.
extern "C" QORVELIN_EXPORT std::uint64_t tkvercn1(void* buffer);
