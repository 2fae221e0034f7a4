#pragma once

#include "client/rsakeytable.h"

#include <QByteArray>

// An RSA key pair made for the tests and the fuzz targets' seeds (1024-bit
// modulus). The reader decrypts with (modulus, exponent); the writer
// encrypts with (modulus, privateExponent).
namespace TestRsaKey {

inline const QByteArray modulusHex =
    "d6ae9da4943b8f572bbbf4f73943da9c9fd66256beaa468446cbc9a06c7110fd44f4fb09c4a9f64e128ef9f040044ea3"
    "9d386543491ae09e57e4eb9ebbad2f09bdde2c04ab483d16bb1f7183f4076a7eaf5365a35a81f065cff4974553c65523"
    "7ae924bc8af03e032baf7704122c05ceb267cd315982c21f173d2fb3c069b74b";
inline const QByteArray exponentHex = "1d";
inline const QByteArray privateExponentHex =
    "42a01f44bb3e9f3e5d055dadd3fa934b171f39007023305e0450e64c44f6f39e0c92a62f2b60e2822911e3a2d612fdec"
    "27f704f1924622661b470b54928531e7f8994a37fb161c33dc670d2eb9d7acebe8f3e88b30ec2199e6733de2291833a9"
    "f449a939ec16af080f6d4790ff3c2586993321e996bc946ce54aa77d28c8e31d";

// Adds the key to the reader's table for 411 and 413, once per process.
inline void addToReader()
{
    static const bool added = [] {
        RsaKeyTable::add({QStringLiteral("test"), {411, 413}, modulusHex, exponentHex});
        return true;
    }();
    Q_UNUSED(added);
}

} // namespace TestRsaKey
