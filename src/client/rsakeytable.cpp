#include "rsakeytable.h"

#include <QMutex>

namespace {

struct BuiltInKey {
    const char *name;
    int versions[4];
    const char *modulus;
    const char *exponent;
};

// clang-format off
constexpr BuiltInKey kBuiltIn[] = {
    {"original 411", {411, 0, 0, 0},
     "8c9d5da87b30f5d7cd9dc88c746eaac5bb180267fa11737358c4c95d9adf59dd37689f9befb251508759555d6fe0eca8"
     "7bebe0a10712cf0ec245af84cd22eb4cb675e98eaf5799fca62a20a2baa4801d5d70718dcd43283b8428f1387aec6600"
     "f937bfc7bb72404d187d3a9c438f1ffce9ce365dccf754232ff6def038a41385", "1d"},
    {"original 412", {412, 0, 0, 0},
     "a465134799cf2c45087093e7d0f0f144e6d528110c08f674730d436e40827330eccea46e70acf10cdda7d8f710e3b44d"
     "cca931812d76cd7494289bca8b73823f57efc0515b97e4a2a02612ccfa719cf7885104b06f2e7e2cc967b62e3d3b1aad"
     "b925db94cbc8cd3070a4bb13f7e202c7733a67b1b94c1ebc0afcbe1a63b448cf", "25"},
    {"original 413", {413, 0, 0, 0},
     "97df398472ddf737ef0a0cd17e8d172f0fef1661a38a8ae1d6e829bc1c6e4c3cfc19292dda9ef90175e46e7394a18850"
     "b6417d03be6eea274d3ed1dde5b5d7bde72cc0a0b71d03608655633881793a02c9a67d9ef2b45eb7c08d4be329083ce4"
     "50e68f7867b6749314d40511d09bc5744551baa86a89dc38123dc1668fd72d83", "35"},
    {"original 414", {414, 0, 0, 0},
     "ad70257b2316ce09dfaf2ebc3f63b3d673b0c98a403950e26bb87379b11e17aed0e45af23e7171e5ec1fbc8d1ae32ffb"
     "7801b31266eef9c334b53469d4b7cbe83284273d35a9aab49b453e7012f374496c65f8089f5d134b0eb3d1e3b22051ed"
     "5977a6dd68c4f85785dfcc9f4412c81681944fc4b8ce27caf0242deaa5762e8d", "25"},
    {"modified", {411, 412, 413, 414},
     "75b4d6de5c016544068a1acf125869f43d2e09fc55b8b1e289556daf9b8757635593446288b3653da1ce91c87bb1a5c1"
     "8f16323495c55d7d72c0890a83f69bfd1fd9434eb1c02f3e4679edfa43309319070129c267c85604d87bb65bae205de3"
     "707af1d2108881abb567c3b3d069ae67c3a4c6a3aa93d26413d4c66094ae2039", "1d"},
};
// clang-format on

QMutex &addedMutex()
{
    static QMutex mutex;
    return mutex;
}

QList<RsaKeyTable::Key> &added()
{
    static QList<RsaKeyTable::Key> keys;
    return keys;
}

} // namespace

QList<RsaKeyTable::Key> RsaKeyTable::keysFor(int version)
{
    QList<Key> keys;
    for (const BuiltInKey &k : kBuiltIn) {
        for (int v : k.versions) {
            if (v == version) {
                keys.append(
                    {QString::fromLatin1(k.name), {version}, QByteArray(k.modulus), QByteArray(k.exponent)});
                break;
            }
        }
    }
    QMutexLocker lock(&addedMutex());
    for (const Key &k : added()) {
        if (k.versions.contains(version))
            keys.append(k);
    }
    return keys;
}

void RsaKeyTable::add(const Key &key)
{
    QMutexLocker lock(&addedMutex());
    added().append(key);
}
