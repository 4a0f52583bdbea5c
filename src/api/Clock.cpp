#include "api/Clock.h"

#include <QRandomGenerator>

#include <openssl/rand.h>

#include <chrono>

Clock systemClock()
{
    return [] {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        return std::chrono::duration<double>(sinceEpoch).count();
    };
}

NonceSource secureNonceSource()
{
    return [] {
        QByteArray bytes(16, Qt::Uninitialized);
        if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), int(bytes.size())) != 1) {
            // OpenSSL's generator failed to seed; the system generator reads
            // the kernel's random source directly and is just as unpredictable.
            QRandomGenerator *system = QRandomGenerator::system();
            for (char &byte : bytes)
                byte = char(system->bounded(256));
        }
        return bytes;
    };
}
