#include "drawtool/sheet/uHostProtocol.h"

namespace hostprotocol {

// Only PatientIDLength characters after the prefix count: "QVDRAW_QUIT#1234567" matches patient
// "123456".
bool IsQuitRequest(const QString& clipboardText, const QString& patientID) {
    if (!clipboardText.startsWith(QuitPrefix))
        return false;
    return clipboardText.mid(QuitPrefix.size(), PatientIDLength) == patientID;
}

} // namespace hostprotocol
