#pragma once
// The classes of reference containers by class id, as records of a references file name them:
// ids 0 and 4 are SD containers, 1 calculated, 2 LMS; programs may register more.
#include "growthchart/engine/refs/GExRefs.h"

#include <functional>
#include <memory>

using TReferenceContainerFactory = std::function<std::unique_ptr<TCustomReferenceContainer>()>;
// A second registration of an id is ignored.
void RegisterReferenceContainerClass(quint8 classId, TReferenceContainerFactory factory);
bool IsReferenceContainerClassRegistered(quint8 classId);
// A new empty container of the class registered for classId; raises for an unknown id.
std::unique_ptr<TCustomReferenceContainer> CreateReferenceContainer(quint8 classId);
