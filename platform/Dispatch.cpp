/*
 * Builds the common failed statuses of late binding, each carrying its fixed error text.
 */
#include "platform/Dispatch.h"

namespace qv {

Status unknownNameStatus() {
    return Status::failed(QStringLiteral("Unknown name."));
}

Status memberNotFoundStatus() {
    return Status::failed(QStringLiteral("Member not found."));
}

Status badParamCountStatus() {
    return Status::failed(QStringLiteral("Invalid number of parameters."));
}

} // namespace qv
