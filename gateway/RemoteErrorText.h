#pragma once

#include <QString>

// The text of an error as a caller through the network sees it: the server's paths (its libraries,
// option files, folders) are left out, each put as "…"; the log keeps the whole text. A path is a
// word that starts with "/" or "~/" after a blank, a quote, a bracket or "=", with the words after
// it that hold a "/" too (a folder with a blank in its name); a trailing ":", ",", ";" or "." stays.
QString RemoteErrorText(const QString& message);
