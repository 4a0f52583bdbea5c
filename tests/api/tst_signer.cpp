/*
 * Checks the P-256 software signer: its 32-byte private scalar, its public key in PEM form and its
 * ECDSA signatures. Signatures go through signatureVerifies and public keys through publicPointOf,
 * so the signer's output is judged from its published form. The helpers do plain arithmetic on
 * big-endian byte arrays, which gives the tests scalars right at the edge of the valid range and
 * lets them compare a y coordinate with its negative. Each test makes its own keys and shares only
 * the two curve constants.
 */
#include "api/SoftwareRequestSigner.h"

#include "SignatureCheck.h"

#include <QTest>

#include <stdexcept>

namespace {

// Order n of the P-256 group.
const QByteArray groupOrder =
    QByteArray::fromHex("FFFFFFFF00000000FFFFFFFFFFFFFFFFBCE6FAADA7179E84F3B9CAC2FC632551");
// Prime p of the P-256 field.
const QByteArray fieldPrime =
    QByteArray::fromHex("FFFFFFFF00000001000000000000000000000000FFFFFFFFFFFFFFFFFFFFFFFF");

QByteArray plus(QByteArray bigEndian, int delta)
{
    // Small adjustments of a 32-byte number, carrying or borrowing as needed.
    for (int i = bigEndian.size() - 1; i >= 0 && delta != 0; --i) {
        // delta doubles as the carry. Adding -1 to a last byte of 0x00 gives -1: the byte becomes
        // 0xFF and -1 moves on to the next byte. With groupOrder the last byte 0x51 just becomes
        // 0x50 and the loop stops.
        int v = quint8(bigEndian[i]) + delta;
        delta = v < 0 ? -1 : v > 255 ? 1 : 0;
        bigEndian[i] = char(quint8(v & 0xFF));
    }
    return bigEndian;
}

// a < b for equal-length big-endian numbers.
bool lessThan(const QByteArray &a, const QByteArray &b)
{
    // char may be signed, and then 0xFF would sort below 0x00; the casts compare the bytes as 0 to
    // 255.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return quint8(x) < quint8(y); });
}

// a - b for big-endian numbers of equal length. A borrow out of the first byte is dropped, so a
// must not be smaller than b.
QByteArray minus(const QByteArray &a, const QByteArray &b)
{
    QByteArray out(a.size(), '\0');
    int borrow = 0;
    for (int i = a.size() - 1; i >= 0; --i) {
        // 0x00 - 0x01 gives -1: the byte stored is 0xFF and the next byte to the left pays a
        // borrow of 1.
        int v = quint8(a[i]) - quint8(b[i]) - borrow;
        borrow = v < 0;
        out[i] = char(quint8((v + 256) & 0xFF));
    }
    return out;
}

} // namespace

class TestSigner : public QObject {
    Q_OBJECT

private slots:
    void rawScalarRoundTrip()
    {
        const auto original = SoftwareRequestSigner::generate();
        const QByteArray scalar = original->rawScalar();
        QCOMPARE(scalar.size(), 32);
        const auto restored = SoftwareRequestSigner::fromRawScalar(scalar);
        // Comparing bytes and PEM shows that nothing is lost on the way; the signatures below show
        // that both objects also work as the same key.
        QCOMPARE(restored->rawScalar(), scalar);
        QCOMPARE(restored->publicKeyPem(), original->publicKeyPem());
        // The restored key signs for the original's public half and vice versa.
        const QByteArray text = "KVEL-STAFF-1\ndev-1\n86\n";
        QVERIFY(signatureVerifies(original->publicKeyPem(), text, restored->sign(text)));
        QVERIFY(signatureVerifies(restored->publicKeyPem(), text, original->sign(text)));
    }

    void smallScalarsKeepLeadingZeros()
    {
        // Scalar 1: the public point is the generator itself, and the raw form
        // stays 32 bytes with its leading zeros.
        const QByteArray one = QByteArray(31, '\0') + '\x01';
        const auto signer = SoftwareRequestSigner::fromRawScalar(one);
        QCOMPARE(signer->rawScalar(), one);
        QCOMPARE(publicPointOf(signer->publicKeyPem()).toHex(),
                 QByteArray("04"
                            "6b17d1f2e12c4247f8bce6e563a440f277037d812deb33a0f4a13945d898c296"
                            "4fe342e2fe1a7f9b8ee7eb4a7c0f9e162bce33576b315ececbb6406837bf51f5"));
    }

    void publicKeyPemIsSubjectPublicKeyInfo()
    {
        const QString pem = SoftwareRequestSigner::generate()->publicKeyPem();
        QVERIFY2(pem.startsWith("-----BEGIN PUBLIC KEY-----\n"), qPrintable(pem));
        QVERIFY2(pem.endsWith("-----END PUBLIC KEY-----\n"), qPrintable(pem));
        // An uncompressed point is the byte 0x04 followed by 32 bytes of x and 32 of y, 65 in all.
        QCOMPARE(publicPointOf(pem).size(), 65);
    }

    void generatedKeysHaveCompactForm()
    {
        // y must be the smaller of y and p - y; a key drawn at random has
        // that only half of the time, so 24 keys in a row prove the choice.
        for (int i = 0; i < 24; ++i) {
            // y starts at offset 33, after the 0x04 byte and the 32 bytes of x.
            const QByteArray y = publicPointOf(SoftwareRequestSigner::generate()->publicKeyPem()).mid(33);
            QCOMPARE(y.size(), 32);
            // p is odd, so y and p - y are never equal and the strict comparison leaves no tie.
            QVERIFY2(lessThan(y, minus(fieldPrime, y)), y.toHex().constData());
        }
    }

    void signaturesVerify_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("probe") << QByteArray("probe");
        // The explicit length is needed: without it the array would end at the first zero byte.
        QTest::newRow("binary") << QByteArray("\x00\xff\x00\n", 4);
        QTest::newRow("1 MiB") << QByteArray(1 << 20, 'x');
    }

    void signaturesVerify()
    {
        QFETCH(QByteArray, data);
        const auto signer = SoftwareRequestSigner::generate();
        const QByteArray signature = signer->sign(data);
        QCOMPARE(quint8(signature.at(0)), quint8(0x30)); // DER SEQUENCE
        // The single length byte is enough: each of the two integers takes at most 2 + 33 bytes,
        // so the content is at most 70 bytes, below the 128 where DER needs a longer length form.
        QCOMPARE(int(quint8(signature.at(1))), signature.size() - 2);
        QVERIFY(signatureVerifies(signer->publicKeyPem(), data, signature));

        // Appending works for the empty row too, where there is no byte to change.
        QByteArray altered = data;
        altered.append('!');
        QVERIFY(!signatureVerifies(signer->publicKeyPem(), altered, signature));
        const auto other = SoftwareRequestSigner::generate();
        QVERIFY(!signatureVerifies(other->publicKeyPem(), data, signature));
    }

    void scalarRange_data()
    {
        QTest::addColumn<QByteArray>("scalar");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("31 bytes") << QByteArray(31, '\x11') << false;
        QTest::newRow("33 bytes") << QByteArray(33, '\x11') << false;
        // As a number this is n - 1, which is valid in 32 bytes; it is refused for its length
        // alone.
        QTest::newRow("33 bytes, leading zero") << QByteArray(1, '\0') + plus(groupOrder, -1) << false;
        QTest::newRow("all zeros") << QByteArray(32, '\0') << false;
        QTest::newRow("order n") << groupOrder << false;
        QTest::newRow("n + 1") << plus(groupOrder, 1) << false;
        QTest::newRow("all ones") << QByteArray(32, '\xff') << false;
        // The valid range is 1 to n - 1, and this row and the next are its two ends.
        QTest::newRow("n - 1") << plus(groupOrder, -1) << true;
        QTest::newRow("one") << QByteArray(31, '\0') + '\x01' << true;
    }

    void scalarRange()
    {
        QFETCH(QByteArray, scalar);
        QFETCH(bool, accepted);
        if (accepted) {
            const auto signer = SoftwareRequestSigner::fromRawScalar(scalar);
            QCOMPARE(signer->rawScalar(), scalar);
            QVERIFY(signatureVerifies(signer->publicKeyPem(), "x", signer->sign("x")));
        } else {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, SoftwareRequestSigner::fromRawScalar(scalar));
        }
    }

    void errorsNameNoKeyBytes()
    {
        // 62 hex digits make 31 bytes, one too few, so the call must throw and its message can be
        // inspected.
        const QByteArray scalar = QByteArray::fromHex("ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF01234567");
        try {
            SoftwareRequestSigner::fromRawScalar(scalar);
            QFAIL("a 31-byte scalar was accepted");
        } catch (const std::runtime_error &e) {
            const QByteArray message = e.what();
            QVERIFY(!message.isEmpty());
            // Lower-casing first catches the key's digits in either case.
            QVERIFY2(!message.toLower().contains("abcdef"), message.constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestSigner)
#include "tst_signer.moc"
