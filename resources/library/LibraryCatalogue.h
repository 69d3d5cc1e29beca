#pragma once
// What one resource library offers through its catalogue exports. Each library's generated
// source defines qvCatalogue and qvResourceTable; LibraryExports.cpp turns them into exports.
#include "platform/ResourceTable.h"

#include <cstdint>

struct LibraryCatalogue {
    const char* header; // Latin-1, as are the names
    std::int32_t resType;
    std::int32_t imageCount;
    const char* const* imageNames;
    std::int32_t symbolCount;
    const char* const* symbolNames;
};

extern const LibraryCatalogue qvCatalogue;
extern const QvResourceTable qvResourceTable;
