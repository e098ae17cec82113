#include "common/values/scrambler.h"

#include <gtest/gtest.h>

using namespace velto::common;

TEST(SixBitForm, Examples)
{
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {{"abc", "hJ2Y"}, {"ab", "hJG"}, {"a", "hB"}, {"abcd", "hJ2YkB"}, {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(To6Bit(QByteArray(c.bytes)), QString::fromLatin1(c.text)) << c.bytes;
        EXPECT_EQ(From6Bit(QString::fromLatin1(c.text)), QByteArray(c.bytes)) << c.text;
    }
    // A last group of one character gives nothing; unknown characters count 0.
    EXPECT_EQ(From6Bit("hJ2Yk"), QByteArray("abc"));
    EXPECT_EQ(From6Bit("h"), QByteArray());
    EXPECT_EQ(From6Bit("**"), QByteArray(1, '\0'));
}

TEST(Scrambler, RoundTripAndLengths)
{
    for (int n = 0; n <= 100; ++n) {
        QByteArray plain;
        for (int i = 0; i < n; ++i) plain += char(i % 3 == 0 ? 0 : (i % 3 == 1 ? 255 : 'a' + i % 26));
        const QByteArray scrambled = Scramble(plain, CryptDefaultKey);
        ASSERT_EQ(scrambled.size(), plain.size());
        EXPECT_EQ(Unscramble(scrambled, CryptDefaultKey), plain) << n;
        const QString stored = To6Bit(scrambled);
        EXPECT_EQ(stored.size(), 4 * (n / 3) + (n % 3 ? n % 3 + 1 : 0)) << n;
        EXPECT_EQ(From6Bit(stored), scrambled) << n;
    }
}

TEST(Scrambler, KeyDrivesTheBytes)
{
    const QByteArray plain("aaaaaa");
    const QByteArray a = Scramble(plain, 1);
    const QByteArray b = Scramble(plain, 0x8000);
    EXPECT_NE(a, b);
    EXPECT_NE(a, plain);
    // The running key changes from byte to byte, so equal bytes differ.
    EXPECT_NE(a[0], a[1]);
    EXPECT_NE(Unscramble(a, 0x8000), plain);
}

// The stored form must stay readable by every build: the constants are fixed.
TEST(Scrambler, StoredFormIsStable)
{
    EXPECT_EQ(Scramble("MASTER", CryptDefaultKey).toHex(), QByteArray("13cc83e43d1b"));
    EXPECT_EQ(CryptEncode("Cryptograph", "MASTER"), "Tw8gk3zG");
    EXPECT_EQ(CryptDecode("Cryptograph", "Tw8gk3zG"), "MASTER");
}

TEST(Scrambler, MethodWord)
{
    const QString plain = QString::fromUtf8("Pa55 w\xC3\xB6rd");
    const QString stored = CryptEncode("Cryptograph", plain);
    EXPECT_NE(stored, plain);
    EXPECT_EQ(CryptDecode("Cryptograph", stored), plain);
    for (const char* other : {"", "cryptograph", "CRYPTOGRAPH", "Plain"}) {
        EXPECT_EQ(CryptEncode(QString::fromLatin1(other), plain), plain) << other;
        EXPECT_EQ(CryptDecode(QString::fromLatin1(other), stored), stored) << other;
    }
    EXPECT_EQ(CryptEncode("Cryptograph", ""), "");
}
