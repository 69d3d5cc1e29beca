#pragma once
// What the host and the drawing tool say to each other through the clipboard.
#include <QString>

namespace hostprotocol {

inline const QString QuitPrefix = QStringLiteral("QVDRAW_QUIT#");
inline const QString TokenChanged = QStringLiteral("QVDRAW_CHANGED#");
inline const QString TokenNoChange = QStringLiteral("QVDRAW_NOCHANGE#");
// The host sends at most this many characters of the patient identifier.
constexpr int PatientIDLength = 6;
constexpr int PollIntervalMs = 2000;

// True when the clipboard text asks the tool that holds this patient to close. An identifier
// longer than the host sends never matches; a document without one is closed by the bare prefix.
bool IsQuitRequest(const QString& clipboardText, const QString& patientID);

} // namespace hostprotocol
