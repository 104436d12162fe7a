#pragma once

// Secure-execution mode: a process started with privileges its caller does not have (a file
// capability, set-user-id) runs for a caller who is not to be trusted. Such a process takes no
// path from its environment that its caller could have made, and loads nothing its caller could
// have changed.

#include "PlatformExport.h"

#include <QString>

namespace SecureExecution {
// Whether the process runs in secure-execution mode (AT_SECURE of its auxiliary vector).
TALBRIX_PLATFORM_EXPORT bool Active();
// Whether only root can change what path names: the file or folder and every folder above it
// belong to root and no other user may write to them (a folder with the sticky bit, such as /tmp,
// lets others write, but not rename or remove what root holds in it).
TALBRIX_PLATFORM_EXPORT bool OnlyRootCanChange(const QString& path);
// Takes every variable out of the environment but the language and locale ones (LANG, LANGUAGE,
// LC_*) and those named in keep: what the libraries below read from the environment (Qt's plugin
// and configuration paths, HOME and the XDG folders, TMPDIR) then cannot come from the caller.
TALBRIX_PLATFORM_EXPORT void ClearEnvironment(const QStringList& keep);
} // namespace SecureExecution
