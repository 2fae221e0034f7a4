#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The public keys that open the client files wrapped as Lineage2Ver411 to
// Lineage2Ver414: a modulus and an exponent for each. Two sets are in use:
// the keys the game shipped with, one for each version, and a modified key
// that many servers' clients use for all four. A file is tried with every key
// of its version, in table order, until one opens it.
class RsaKeyTable
{
public:
    struct Key {
        QString name;
        QList<int> versions; // the Lineage2Ver numbers the key is tried for
        QByteArray modulusHex;
        QByteArray exponentHex;
    };

    // The keys tried for a version, the added ones last.
    static QList<Key> keysFor(int version);
    // Adds a key to the table for the rest of the process (a test's own
    // pair, a server's own protection).
    static void add(const Key &key);
};
