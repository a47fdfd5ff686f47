// The encrypted store: known ciphertexts, storage forms, round trips, fallbacks and damaged values.
#include "PlayerDataFixture.h"

#include "engine/platform/Log.h"
#include "services/playerdata/CryptoHelper.h"
#include "services/playerdata/Utf16.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <regex>

using engine::PlayerPrefs;
using VRN::CryptoPlayerPrefs::Helper;

namespace {

// Pins down the encrypted preferences by looking at values from two sides: CPlayerPrefs enciphers
// and deciphers, while PlayerPrefs shows or plants the raw value under the same key. A key and the
// password salt give a password, the password and the derivation salt give the cipher key and IV,
// and the UTF-16 text is enciphered and kept as Base64. Tests damage the raw side, swap the salts
// in GameSettings or turn the cipher off with useRijndael; the last two are shared state that
// later calls obey. Separate tests cover the UTF-16 and Base64 helpers on their own.
class EncryptedPrefsTest : public PlayerDataTest {};

// Made outside the game with the openssl and iconv command lines:
//   pw=$(printf '%s%s' KEY 1513774505 | openssl md5 -r | cut -d' ' -f1)
//   openssl kdf -keylen 48 -kdfopt digest:SHA1 -kdfopt pass:$pw
//       -kdfopt hexsalt:63c3318292647dc9308fe5d1c5 -kdfopt iter:1000 PBKDF2   -> key (32 bytes) + iv (16)
//   printf '%s' VALUE | iconv -f UTF-8 -t UTF-16LE | openssl enc -aes-256-cbc -K key -iv iv -nosalt | base64
struct Vector {
    // Part of the password, so the same clear text is stored differently under "coins" and
    // "coins2".
    const char* key;
    const char* clear;
    // The MD5 of the key followed by the password salt, as lowercase hex.
    const char* password;
    const char* stored;
};
// The lengths matter as well as the characters. An empty text still fills one 16-byte block with
// padding, giving 24 Base64 characters. The "note" text has 13 UTF-16 units, which is 26 bytes,
// and pads to two blocks or 44 characters. The emoji needs a surrogate pair.
const Vector kVectors[] = {
    {"coins", "10", "66eee05104a475d8e39a7e84bff35c18", "G02rtCtC9ZuhpzpgFsFeSw=="},
    {"coins", "25", "66eee05104a475d8e39a7e84bff35c18", "ZpcMlb/55fwQMd1FXFh45A=="},
    {"coins", "", "66eee05104a475d8e39a7e84bff35c18", "v+UyDPRy2CZ6ayMPD/taBg=="},
    {"coins2", "10", "7cf1c842f44ced817c68a69ff2f42ca8", "yzOpqc3eRZYt1v/wd7HwWw=="},
    {"rate_game", "1", "89f8ffc789a36ed9f313dd55b071387d", "BV5pCfOLVHm0BqKg1UYmcA=="},
    {"greeting", "宝石 ok", "ad40a090e02ccf594fa51a5e2228156b", "DzHjMQU4zVTJ6Ozq3idTlQ=="},
    {"emoji", "😀", "829545d9a1ce49af6559c8d67bfd3b9a", "u96gKoEbZqkr6bQdh1YipA=="},
    {"note", "一二三四五六七八九十abc", "038eccf37515e4f8e894280d71c7932b",
     "tkwegCnsZEOTNBtUl4cL8XaHMZ6yDOZqJRR9sgi3Bq8="},
};

// Each vector is checked at every stage: the password, the stored text, the read through the store
// and the bare decryption. A failure therefore shows which stage changed, and any change would
// make existing saves unreadable.
TEST_F(EncryptedPrefsTest, KnownVectors) {
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.key + std::string(" = ") + v.clear);
        EXPECT_EQ(CPlayerPrefs::getEncryptionPassword(v.key), v.password);
        ASSERT_TRUE(CPlayerPrefs::SetString(v.key, v.clear));
        EXPECT_EQ(PlayerPrefs::GetString(v.key), v.stored);
        EXPECT_EQ(CPlayerPrefs::GetString(v.key, "default"), v.clear);
        EXPECT_EQ(Helper::DecryptString(v.stored, v.password), v.clear);
    }
    // An int is enciphered as its decimal text, so it matches the text vector of the same key.
    CPlayerPrefs::SetInt("coins", 25);
    EXPECT_EQ(PlayerPrefs::GetString("coins"), "ZpcMlb/55fwQMd1FXFh45A==");
    // A true bool is enciphered as the text "1", so it matches the rate_game vector.
    CPlayerPrefs::SetBool("rate_game", true);
    EXPECT_EQ(PlayerPrefs::GetString("rate_game"), "BV5pCfOLVHm0BqKg1UYmcA==");
}

// The Chinese text shows that the UTF-8 bytes are hashed, not the UTF-16 form used for
// enciphering.
TEST_F(EncryptedPrefsTest, HashSumIsLowercaseHexMd5OfUtf8) {
    EXPECT_EQ(CPlayerPrefs::hashSum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(CPlayerPrefs::hashSum("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(CPlayerPrefs::hashSum("宝石"), "10d15d4d4bccbfd019e7dbba6187540a");
}

// The hex salt mixes "0A" and "0b", so both letter cases must decode. A password or cipher key
// kept from earlier salts would fail here.
TEST_F(EncryptedPrefsTest, TheSaltsComeFromTheSettings) {
    // Same key and value as the first vector, other salts: printf 'coins-7' | md5, hexsalt 000102...0c.
    GameSettings::Set({{"cryptoPasswordSalt", -7}, {"cryptoKeyDerivationSalt", "000102030405060708090A0b0c"}});
    EXPECT_EQ(CPlayerPrefs::getEncryptionPassword("coins"), "dbac16c5ed12c038b13221d7b4f8bd88");
    CPlayerPrefs::SetInt("coins", 10);
    EXPECT_EQ(PlayerPrefs::GetString("coins"), "+eCYbRSZxHZd0bPfxKjE6g==");
}

// Stored data stays readable only while these two values never change.
TEST_F(EncryptedPrefsTest, ShippedSettingsHoldTheSaltsStoredDataNeeds) {
    // Reads the settings file itself instead of the fixture's settings, so an edit to the real
    // file is noticed.
    std::ifstream in(GameSettings::DefaultPath());
    const auto shipped = nlohmann::json::parse(in);
    EXPECT_EQ(shipped.at("cryptoPasswordSalt"), kShippedPasswordSalt);
    EXPECT_EQ(shipped.at("cryptoKeyDerivationSalt"), kShippedDerivationSalt);
}

TEST_F(EncryptedPrefsTest, StorageForms) {
    CPlayerPrefs::SetInt("coins", 123456);
    // FindString gives null for a value that is not text, so this also proves that the int was
    // stored as a string.
    const std::string* intText = PlayerPrefs::Store().FindString("coins");
    ASSERT_NE(intText, nullptr);
    EXPECT_TRUE(std::regex_match(*intText, std::regex("[A-Za-z0-9+/]+={0,2}")));
    EXPECT_EQ(intText->size() % 4, 0u);
    EXPECT_EQ(intText->find("123456"), std::string::npos);

    // Doubles are the exception: they are kept as readable decimal text and not enciphered.
    CPlayerPrefs::SetDouble("out_game_time", 1703312345.125);
    EXPECT_EQ(PlayerPrefs::GetString("out_game_time"), "1703312345.125");
    CPlayerPrefs::SetDouble("third", 1.0 / 3.0);
    // One third has no exact decimal form, so equality holds only if enough digits are written to
    // restore the same double.
    EXPECT_EQ(std::stod(PlayerPrefs::GetString("third")), 1.0 / 3.0);

    // The key name is never changed, so the store's own check agrees.
    EXPECT_TRUE(CPlayerPrefs::HasKey("coins"));
    EXPECT_TRUE(PlayerPrefs::HasKey("coins"));
    EXPECT_FALSE(CPlayerPrefs::HasKey("coins2"));

    // Deterministic per key, different across keys.
    CPlayerPrefs::SetInt("a", 5);
    // The cipher key and IV depend only on the pref key and the salts, so writing the same value
    // again gives the same text.
    const std::string first = PlayerPrefs::GetString("a");
    CPlayerPrefs::SetInt("a", 5);
    EXPECT_EQ(PlayerPrefs::GetString("a"), first);
    CPlayerPrefs::SetInt("b", 5);
    EXPECT_NE(PlayerPrefs::GetString("b"), first);
}

// The defaults passed to the numeric reads differ from every value written, so a read that fell
// back would show up as a mismatch.
TEST_F(EncryptedPrefsTest, RoundTripsOfEveryKind) {
    for (int v : {0, 1, -1, 10, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        CPlayerPrefs::SetInt("i", v);
        EXPECT_EQ(CPlayerPrefs::GetInt("i", 77), v);
    }
    for (std::int64_t v : {std::int64_t{0}, std::numeric_limits<std::int64_t>::max(), std::int64_t{-5}}) {
        CPlayerPrefs::SetLong("l", v);
        EXPECT_EQ(CPlayerPrefs::GetLong("l", 3), v);
    }
    // Compared for exact equality, so the decimal text must restore the same float, from tiny
    // exponents up to nearly the largest.
    for (float v : {0.0f, 0.1f, -2.5e-7f, 3.4e38f}) {
        CPlayerPrefs::SetFloat("f", v);
        EXPECT_EQ(CPlayerPrefs::GetFloat("f", 9), v);
    }
    for (double v : {0.0, 0.1, -1e300, 1703312345.6789}) {
        CPlayerPrefs::SetDouble("d", v);
        EXPECT_EQ(CPlayerPrefs::GetDouble("d", 9), v);
    }
    CPlayerPrefs::SetBool("flag", true);
    // The default is the opposite of what was stored, so falling back cannot pass for a successful
    // read.
    EXPECT_TRUE(CPlayerPrefs::GetBool("flag", false));
    CPlayerPrefs::SetBool("flag", false);
    EXPECT_FALSE(CPlayerPrefs::GetBool("flag", true));
    for (const char* s : {"", "plain", "没有足够的宝石", "tab\tnew\nline", "😀 and \xF0\x9F\x8E\xB2"}) {
        CPlayerPrefs::SetString("s", s);
        EXPECT_EQ(CPlayerPrefs::GetString("s", "x"), s);
    }
    // A text that is not UTF-8 is stored with replacement characters rather than refused.
    CPlayerPrefs::SetString("s", "a\xFF" "b");
    // The invalid byte comes back as U+FFFD, which is EF BF BD in UTF-8. The literal is split
    // because "b" is a hex digit and would otherwise join the escape before it.
    EXPECT_EQ(CPlayerPrefs::GetString("s"), "a\xEF\xBF\xBD" "b");
    // Values survive a restart through the settings file.
    CPlayerPrefs::SetInt("i", 42);
    // The value has to be in the file before the restart reads it back.
    CPlayerPrefs::Save();
    Restart();
    EXPECT_EQ(CPlayerPrefs::GetInt("i"), 42);
}

// Without a default argument, a missing key gives zero or an empty text, depending on the type.
TEST_F(EncryptedPrefsTest, MissingKeysGiveTheDefaults) {
    EXPECT_EQ(CPlayerPrefs::GetInt("nope", 10), 10);
    EXPECT_EQ(CPlayerPrefs::GetInt("nope"), 0);
    EXPECT_TRUE(CPlayerPrefs::GetBool("nope", true));
    EXPECT_EQ(CPlayerPrefs::GetString("nope", "d"), "d");
    EXPECT_EQ(CPlayerPrefs::GetString("nope"), "");
    EXPECT_EQ(CPlayerPrefs::GetLong("nope", 5), 5);
    EXPECT_EQ(CPlayerPrefs::GetFloat("nope", 1.5f), 1.5f);
    EXPECT_EQ(CPlayerPrefs::GetDouble("nope", 2.25), 2.25);
    EXPECT_EQ(CPlayerPrefs::GetDouble("nope"), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("nope")) << "reads never write";
}

// A readable number other than 1 is false even when the default is true; the default is for
// missing or unreadable values.
TEST_F(EncryptedPrefsTest, BoolReadsTrueOnlyForOne) {
    CPlayerPrefs::SetInt("flag", 2);
    EXPECT_FALSE(CPlayerPrefs::GetBool("flag", true));
    CPlayerPrefs::SetInt("flag", 1);
    EXPECT_TRUE(CPlayerPrefs::GetBool("flag", false));
}

// An empty double text counts as 0 and not as damage, so the default of 4 is not used.
TEST_F(EncryptedPrefsTest, EmptyDoubleTextReadsZero) {
    PlayerPrefs::SetString("d", "");
    EXPECT_EQ(CPlayerPrefs::GetDouble("d", 4), 0);
}

// What the file may hold after an edit, a copy from another install or a bit flip.
TEST_F(EncryptedPrefsTest, DamagedValuesReadAsTheDefaultAndStayStored) {
    // Enciphered under a different password, this value has valid Base64 and a whole block, so
    // only deciphering it as "coins" can expose it.
    CPlayerPrefs::SetString("other", "10");
    const std::string foreign = PlayerPrefs::GetString("other");  // right form, another key's cipher
    std::string flipped = PlayerPrefs::GetString("other");
    // Picks B when the character is already A, so the text is certain to change.
    flipped[3] = flipped[3] == 'A' ? 'B' : 'A';
    // The cases fail at successive stages. Some are not valid Base64; "G02rtCtC9Zuh" is valid but
    // decodes to 9 bytes, not a multiple of 16. Others have the right size but the wrong cipher
    // content, and the last two decipher to bytes that are not valid UTF-16.
    const struct {
        const char* name;
        std::string stored;
    } cases[] = {
        {"plain number", "10"},
        {"not Base64", "G02rtCtC9Zuh!zpgFsFeSw=="},
        {"bad padding form", "G02rtCtC9ZuhpzpgFsFeS=w="},
        {"not whole blocks", "G02rtCtC9Zuh"},
        {"empty", ""},
        {"another key's value", foreign},
        {"a flipped character", flipped},
        {"odd-length UTF-16 (the single byte 0x31)", "XG3LKQtktCRJfgVJJFoFWA=="},
        {"an unpaired surrogate", "E5zYOaMug/UKT3poz5IavQ=="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetString("coins", c.stored);
        // Created anew for each case, so the count covers just the three reads below, with one
        // line each.
        engine::LogCapture log;
        EXPECT_EQ(CPlayerPrefs::GetInt("coins", 10), 10);
        EXPECT_EQ(CPlayerPrefs::GetBool("coins", true), true);
        EXPECT_EQ(CPlayerPrefs::GetLong("coins", 4), 4);
        EXPECT_EQ(log.Lines().size(), 3u);
        EXPECT_TRUE(LogHas(log, engine::LogLevel::Error, "\"coins\""));
        EXPECT_EQ(PlayerPrefs::GetString("coins"), c.stored) << "a read never overwrites";
    }
    // Doubles are not enciphered, so damage is planted as plain text. The number at the front is
    // not enough: the whole text must parse.
    PlayerPrefs::SetString("d", "1.5x");
    engine::LogCapture log;
    EXPECT_EQ(CPlayerPrefs::GetDouble("d", 7), 7);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Texts that decrypt fine under "coins" but are no number of the kind asked for.
TEST_F(EncryptedPrefsTest, DecryptedTextThatIsNotTheNumberAskedFor) {
    PlayerPrefs::SetString("coins", "5eW/0/Ch4xPWa0FhvP/kWmkc85AJdXPwU8hnCpUeu4k=");  // "99999999999"
    engine::LogCapture log;
    EXPECT_EQ(CPlayerPrefs::GetInt("coins", 10), 10) << "past the int range";
    // The same text is too large for an int, whose limit is 2147483647, but fits in 64 bits, so
    // the kind of read decides.
    EXPECT_EQ(CPlayerPrefs::GetLong("coins", 4), 99999999999);
    PlayerPrefs::SetString("coins", "jUAC5Hhjp7vKwI5gnBfHIw==");  // "1.5x"
    EXPECT_EQ(CPlayerPrefs::GetFloat("coins", 2), 2);
    EXPECT_EQ(CPlayerPrefs::GetString("coins"), "1.5x");
    // Only the int and float reads failed; the long and string reads of the same values log
    // nothing.
    EXPECT_EQ(log.Lines().size(), 2u);
}

// The two directions treat bad input differently: UTF-8 is repaired with replacement characters,
// while UTF-16 is refused as a whole with nullopt. That is why odd text can be stored, but a badly
// deciphered value is not taken for text.
TEST(Utf16, ConversionBothWays) {
    using VRN::CryptoPlayerPrefs::Utf16LeToUtf8;
    using VRN::CryptoPlayerPrefs::Utf8ToUtf16Le;
    // U+5B9D is written low byte first as 9D 5B. U+1F600 lies above FFFF and becomes the pair D83D
    // DE00. The explicit length of 8 is needed because the bytes include zeros, which would end a
    // C string early.
    EXPECT_EQ(Utf8ToUtf16Le("A宝😀"), std::string("A\x00\x9D\x5B\x3D\xD8\x00\xDE", 8));
    EXPECT_EQ(Utf16LeToUtf8(std::string("A\x00\x9D\x5B\x3D\xD8\x00\xDE", 8)), "A宝😀");
    // Overlong, surrogate and truncated UTF-8 each become one U+FFFD per bad byte.
    EXPECT_EQ(Utf8ToUtf16Le("\xC0\xAF"), std::string("\xFD\xFF\xFD\xFF", 4));
    // These three bytes would encode the surrogate D800, which UTF-8 does not allow, so three
    // replacements come out.
    EXPECT_EQ(Utf8ToUtf16Le("\xED\xA0\x80"), std::string("\xFD\xFF\xFD\xFF\xFD\xFF", 6));
    // A three-byte character with its last byte absent: two bytes remain, so two replacements.
    EXPECT_EQ(Utf8ToUtf16Le("\xE5\xAE"), std::string("\xFD\xFF\xFD\xFF", 4));
    // Refused in turn: half a unit, a high surrogate followed by "A", a high surrogate at the end,
    // and a low surrogate with nothing before it.
    EXPECT_EQ(Utf16LeToUtf8(std::string("\x31", 1)), std::nullopt);
    EXPECT_EQ(Utf16LeToUtf8(std::string("\x00\xD8\x41\x00", 4)), std::nullopt);
    EXPECT_EQ(Utf16LeToUtf8(std::string("\x00\xD8", 2)), std::nullopt);
    EXPECT_EQ(Utf16LeToUtf8(std::string("\x00\xDC", 2)), std::nullopt);
}

// The switch sets how values are written and what a read accepts. Switched off, reads take both
// clear and enciphered values; switched on, they take only enciphered ones.
TEST_F(EncryptedPrefsTest, SwitchedOffStoresPlainValuesThatAreRefusedWhenSwitchedOn) {
    CPlayerPrefs::useRijndael(false);
    CPlayerPrefs::SetInt("coins", 33);
    // Null because the value is now stored as a real integer and not as text.
    EXPECT_EQ(PlayerPrefs::Store().FindString("coins"), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 33);
    CPlayerPrefs::SetString("name", "plain");
    EXPECT_EQ(PlayerPrefs::GetString("name"), "plain");
    EXPECT_EQ(CPlayerPrefs::GetString("name"), "plain");
    CPlayerPrefs::SetDouble("d", 0.5);
    EXPECT_EQ(CPlayerPrefs::GetDouble("d"), 0.5);

    EXPECT_EQ(CPlayerPrefs::GetInt("coins", 10), 33) << "switched off, an integer in the clear reads as itself";
    // A text read of a clear integer gives its decimal digits.
    EXPECT_EQ(CPlayerPrefs::GetString("coins"), "33");

    // Switched on, only what the store enciphered is taken: a clear integer is no balance.
    CPlayerPrefs::useRijndael(true);
    engine::LogCapture log;
    EXPECT_EQ(CPlayerPrefs::GetInt("coins", 10), 10);
    EXPECT_EQ(CPlayerPrefs::GetString("coins", "none"), "none");
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 33) << "a read changes nothing";

    // And an enciphered integer from a normal run still reads with the switch off.
    CPlayerPrefs::SetInt("gems", 8);
    CPlayerPrefs::useRijndael(false);
    // Written while the cipher was on, so the stored value is Base64 text that has to be
    // deciphered even now.
    EXPECT_EQ(CPlayerPrefs::GetInt("gems", 10), 8);
}

// With no usable salts, a write would either fail or replace good data with something unreadable
// later. It is refused with false, and the stored text stays as it was.
TEST_F(EncryptedPrefsTest, UnusableSaltsRefuseWritesAndKeepWhatIsStored) {
    CPlayerPrefs::SetInt("coins", 50);
    const std::string stored = PlayerPrefs::GetString("coins");
    // In order: no salts at all, a derivation salt of 2 bytes where the shipped one has 13, a
    // password salt given as text instead of a number, and a salt of the right length that starts
    // with non-hex characters.
    for (const nlohmann::json& bad : {nlohmann::json::object(),
                                      nlohmann::json{{"cryptoPasswordSalt", 1}, {"cryptoKeyDerivationSalt", "00ff"}},
                                      nlohmann::json{{"cryptoPasswordSalt", "1"},
                                                     {"cryptoKeyDerivationSalt", kShippedDerivationSalt}},
                                      nlohmann::json{{"cryptoPasswordSalt", 1},
                                                     {"cryptoKeyDerivationSalt", "zz02030405060708090a0b0c0d"}}}) {
        SCOPED_TRACE(bad.dump());
        GameSettings::Set(bad);
        engine::LogCapture log;
        EXPECT_FALSE(CPlayerPrefs::SetInt("coins", 1));
        EXPECT_EQ(CPlayerPrefs::GetInt("coins", 10), 10);
        EXPECT_EQ(PlayerPrefs::GetString("coins"), stored);
        // The message names this setting even in the case where the password salt is the wrong
        // one.
        EXPECT_TRUE(LogHas(log, engine::LogLevel::Error, "cryptoKeyDerivationSalt"));
    }
    GameSettings::Set(TestSettings());
    // With the right salts back, the value reads again, which proves that the refused writes did
    // no damage.
    EXPECT_EQ(CPlayerPrefs::GetInt("coins"), 50);
}

// Deleting one key leaves the other readable, and saving a store that has just been emptied still
// succeeds.
TEST_F(EncryptedPrefsTest, DeleteKeyAndDeleteAll) {
    CPlayerPrefs::SetInt("a", 1);
    CPlayerPrefs::SetInt("b", 2);
    CPlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(CPlayerPrefs::HasKey("a"));
    EXPECT_TRUE(CPlayerPrefs::HasKey("b"));
    CPlayerPrefs::DeleteAll();
    EXPECT_FALSE(CPlayerPrefs::HasKey("b"));
    EXPECT_TRUE(CPlayerPrefs::Save());
}

// Four, five and six bytes cover the three endings: two padding signs, one and none.
TEST(Base64, StrictDecoding) {
    EXPECT_EQ(Helper::EncodeBase64("foob"), "Zm9vYg==");
    EXPECT_EQ(Helper::DecodeBase64("Zm9vYg=="), "foob");
    EXPECT_EQ(Helper::DecodeBase64("Zm9vYmE="), "fooba");
    EXPECT_EQ(Helper::DecodeBase64("Zm9vYmFy"), "foobar");
    // Empty input is valid here and gives an empty result, not nullopt. An empty stored value is
    // turned down later, since even an empty text enciphers to a full block.
    EXPECT_EQ(Helper::DecodeBase64(""), "");
    // Nothing is skipped or repaired: a length that is not a multiple of four, blanks, a line
    // break, three padding signs and padding before the end are all refused.
    for (const char* bad : {"Zm9vYg=", "Zm9v Yg==", " Zm9vYg==", "Zm9vY===", "Zm=vYg==", "Zm9vYg=A", "Zm9v\nYg=="})
        EXPECT_EQ(Helper::DecodeBase64(bad), std::nullopt) << bad;
}

}  // namespace
