/*
 * Maps class ids to factories of empty reference containers in one process-wide registry guarded
 * by a mutex; CreateReferenceContainer looks up the factory, builds the container and stamps it
 * with the requested id.
 */
#include "growthchart/engine/refs/GExRefClasses.h"

#include "growthchart/engine/refs/GExCalcRef.h"
#include "growthchart/engine/refs/GExLmsRef.h"

#include <map>
#include <mutex>

namespace {

template <typename C> TReferenceContainerFactory factoryOf() {
    return [] { return std::unique_ptr<TCustomReferenceContainer>(std::make_unique<C>()); };
}

struct ClassRegistry {
    std::mutex lock;
    // Ids 0 and 4 share one class; the stamped ClassId keeps them apart.
    std::map<quint8, TReferenceContainerFactory> classes{
        {0, factoryOf<TSdReferenceContainer>()},
        {1, factoryOf<TGExCalculatedReferenceContainer>()},
        {2, factoryOf<TLmsReferenceContainer>()},
        {4, factoryOf<TSdReferenceContainer>()},
    };
};

ClassRegistry& classRegistry() {
    static ClassRegistry registry;
    return registry;
}

} // namespace

void RegisterReferenceContainerClass(quint8 classId, TReferenceContainerFactory factory) {
    ClassRegistry& r = classRegistry();
    std::lock_guard guard(r.lock);
    // emplace leaves an existing entry untouched.
    r.classes.emplace(classId, std::move(factory));
}

bool IsReferenceContainerClassRegistered(quint8 classId) {
    ClassRegistry& r = classRegistry();
    std::lock_guard guard(r.lock);
    return r.classes.count(classId) != 0;
}

std::unique_ptr<TCustomReferenceContainer> CreateReferenceContainer(quint8 classId) {
    TReferenceContainerFactory factory;
    {
        ClassRegistry& r = classRegistry();
        std::lock_guard guard(r.lock);
        const auto it = r.classes.find(classId);
        if (it == r.classes.end())
            throw EReferencesContainer("Reference container class not found.");
        // The factory is copied so it runs after the lock is released, letting a factory use the
        // registry itself.
        factory = it->second;
    }
    std::unique_ptr<TCustomReferenceContainer> c = factory();
    // Set after construction, so it overrides any id the constructor chose.
    c->ClassId = classId;
    return c;
}
