#pragma once

#include <QString>

#include <cstdio>

// dravik-devtools --multisell [FILE|-]: reads production item ids, one a
// line, from FILE (read like any document: byte-order mark or the 8-bit code
// page) or from standard input ("-" or empty, UTF-8), and prints the
// multisell list in UTF-8 with CR LF line ends. Returns the process exit
// code: 0, or 1 with a message on standard error when the file cannot be read.
int runMultisellCommand(const QString &fileOrDash);

// The same with explicit streams, for tests.
int runMultisellCommand(const QString &fileOrDash, std::FILE *in, std::FILE *out, std::FILE *err);
