#pragma once
// The contents of every resource library, by file name.
#include "LibraryWriter.h"

#include <utility>

namespace art {

// qdrawstd.dll, qdrawaku.dll and qdraw_detaljer.dll, each with its catalogue and resources.
std::vector<std::pair<QString, LibrarySource>> libraries();

} // namespace art
