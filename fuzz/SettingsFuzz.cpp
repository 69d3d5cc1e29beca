// The settings-file store: any file reads leniently, what it writes reads back the same, and a
// change through the locked rewrite keeps every key that was readable.
#include "fuzz/FuzzSupport.h"
#include "platform/RegistryStore.h"

#include <algorithm>

#include <algorithm>

namespace {

// Two value lists match only in the same order, with the same names and kinds; for each value only
// the field its kind selects is compared, so the unused field of a value never makes two lists
// differ.
bool sameValues(const QList<qv::registry::Value>& a, const QList<qv::registry::Value>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].isInteger != b[i].isInteger ||
            (a[i].isInteger ? a[i].integer != b[i].integer : a[i].string != b[i].string))
            return false;
    }
    return true;
}

// Keys are compared by position, so a store whose keys come back in another order counts as
// different; the round trip must therefore keep the order parse produced.
bool sameStore(const qv::registry::Store& a, const qv::registry::Store& b) {
    if (a.keys.size() != b.keys.size())
        return false;
    for (qsizetype i = 0; i < a.keys.size(); ++i) {
        if (a.keys[i].path != b.keys[i].path || !sameValues(a.keys[i].values, b.keys[i].values))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace reg = qv::registry;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const reg::Store store = reg::parse(bytes);
    // Whatever parse makes of the input, serializing it and parsing the result must give an equal
    // store.
    FUZZ_CHECK(sameStore(reg::parse(reg::serialize(store)), store));

    const QString file = qvfuzz::writeInput(QStringLiteral("settings.reg"), bytes);
    // A new key after the ones read, unless the input holds it already.
    const QStringList added{QStringLiteral("Software"), QStringLiteral("QvFuzzAdded")};
    // Paths are joined with '/' and compared without case, so a key such as software/qvfuzzadded
    // in the input counts as present and nothing is appended.
    const bool present = std::any_of(store.keys.begin(), store.keys.end(), [&](const auto& k) {
        return k.path.join('/').compare(added.join('/'), Qt::CaseInsensitive) == 0;
    });
    const bool updated = reg::update(file, [&](reg::Store& s) {
        if (!present)
            s.keys.append(reg::KeyData{added, {reg::Value{"Width", true, 1024, {}}}});
        return true;
    });
    FUZZ_CHECK(updated);
    const reg::Store after = reg::load(file);
    // The only growth allowed is the one appended key; the loop then requires every key read from
    // the input to keep its position, path and values, which puts the new key last.
    FUZZ_CHECK(after.keys.size() == store.keys.size() + (present ? 0 : 1));
    for (qsizetype i = 0; i < store.keys.size(); ++i)
        FUZZ_CHECK(after.keys[i].path == store.keys[i].path &&
                   sameValues(after.keys[i].values, store.keys[i].values));
    return 0;
}
