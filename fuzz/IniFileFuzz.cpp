// The INI reader: every section and key of any bytes, read as every kind of value.
#include "fuzz/FuzzSupport.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qv::IniFile ini = qv::IniFile::fromBytes(bytes);
    for (const QString& section : ini.sections()) {
        FUZZ_CHECK(ini.sectionExists(section));
        for (const QString& key : ini.keys(section)) {
            FUZZ_CHECK(ini.valueExists(section, key));
            const QString text = ini.readString(section, key);
            ini.readBool(section, key, false);
            ini.readFloat(section, key, 0);
            ini.readDate(section, key, QDate(2000, 1, 1));
            // The integer reader agrees with itself on what it reads.
            if (const std::optional<int> value = qv::IniFile::toInteger(text))
                FUZZ_CHECK(ini.readInteger(section, key, *value ^ 1) == *value);
        }
    }
    return 0;
}
