/*
 * Checks a DES class from the inside out: first the bare block function, then whole messages in
 * CBC mode, then buffer handling, and last a pair of Base64 functions. Messages start with a
 * random block that acts as the chaining value and end with padding. Fixed cryptograms put zeros
 * in that first block, which makes the results repeatable. Keys have to be set before encrypting
 * or decrypting, and results are read through the object's getters.
 */
#include "Utils/KvxDES2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Reads two digits per byte and ignores a last unpaired digit, so "ABC" gives the single byte AB.
// `std::stoi` throws when a pair does not begin with a number.
Bytes hex(const std::string& text) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2)
    out.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
  return out;
}

// Takes the length from the object and not from a terminator, so a wrong plain text size shows up
// as a wrong string.
std::string plainText(const KvxDESImpl<0>& des) {
  return std::string(reinterpret_cast<const char*>(des.KvxGetPlainText()), des.KvxGetPlainTextSize());
}

struct BlockCase {
  const char* key;
  const char* plain;
  const char* cipher;
};

// FIPS 46-3 block function: published single-DES known answers, both directions.
TEST(KvxDES2Test, BlockFunctionGivesKnownAnswers) {
  const BlockCase cases[] = {
      {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
      {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
      {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
      {"0101010101010101", "0000000000000000", "8CA64DE9C1B123A7"},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.key);
    // Sixteen rounds with 48 bits each. The same schedule serves both directions; only the last
    // argument of the block function differs.
    unsigned char subKeys[16][6];
    KvxDESImpl<0>::KvxCreateSubKeys(hex(c.key).data(), subKeys);
    unsigned char out[8];
    KvxDESImpl<0>::KvxEncode64Bits(hex(c.plain).data(), out, subKeys, true);
    EXPECT_EQ(Bytes(out, out + 8), hex(c.cipher));
    KvxDESImpl<0>::KvxEncode64Bits(hex(c.cipher).data(), out, subKeys, false);
    EXPECT_EQ(Bytes(out, out + 8), hex(c.plain));
  }
}

// A cryptogram whose first block is all zero is ordinary CBC with a zero chaining value, so these
// known answers come from an independent CBC implementation.
TEST(KvxDES2Test, DecryptsKnownCbcCryptograms) {
  {
    KvxDESImpl<0> des;
    // Selects single DES with one key. The second block below leaves this call out and gets
    // two-key triple DES.
    des.KvxSetDES();
    des.KvxSetKey1(hex("0123456789ABCDEF").data());
    Bytes data =
        hex("0000000000000000"
            "3FA40E8A984D4815"
            "1EFA4A588149DE70");
    ASSERT_TRUE(des.KvxDecrypt(data.data(), data.size()));
    EXPECT_EQ(plainText(des), "Now is t");
  }
  {
    KvxDESImpl<0> des;
    des.KvxSetKey1(hex("0123456789ABCDEF").data());
    des.KvxSetKey2(hex("FEDCBA9876543210").data());
    Bytes data =
        hex("0000000000000000"
            "D80A0D8B2BAE5E4E"
            "8E907FD4DC08A541");
    ASSERT_TRUE(des.KvxDecrypt(data.data(), data.size()));
    EXPECT_EQ(plainText(des), "Now is the time");
    // Fifteen characters leave one byte of the second block, and that padding byte comes out as
    // zero, just after the counted text.
    EXPECT_EQ(des.KvxGetPlainText()[15], 0);
  }
}

TEST(KvxDES2Test, TripleDesPassesAreEncryptDecryptEncrypt) {
  KvxDESImpl<0> des;
  des.KvxSetKey1(hex("0123456789ABCDEF").data());
  des.KvxSetKey2(hex("FEDCBA9876543210").data());
  // E(K1), D(K2), E(K1) of one block: the two-key triple-DES known answer.
  Bytes data =
      hex("0000000000000000"
          "1A4D672DCA6CB335"
          "0000000000000000");
  // Only 16 bytes are passed: the zero chaining block and one cipher block. XOR with zero changes
  // nothing, so the plain text is the bare result of the three passes.
  ASSERT_TRUE(des.KvxDecrypt(data.data(), 16));
  EXPECT_EQ(Bytes(des.KvxGetPlainText(), des.KvxGetPlainText() + 8), hex("0123456789ABCDEF"));
}

TEST(KvxDES2Test, RoundTripsWithRandomFirstBlock) {
  // Runs with one and with several iterations; encoder and decoder are given the same count and
  // the same keys.
  for (unsigned long iterations : {1ul, 3ul}) {
    SCOPED_TRACE(iterations);
    const char* text = "A secret phrase";
    KvxDESImpl<0> encoder;
    encoder.KvxSetIterations(iterations);
    encoder.KvxSetKey1(reinterpret_cast<const unsigned char*>("20130517"));
    encoder.KvxSetKey2(reinterpret_cast<const unsigned char*>("84209761"));
    ASSERT_TRUE(encoder.KvxEncrypt(text));
    // 15 characters and one padding byte fill two blocks, and the random block brings the total to
    // 24.
    ASSERT_EQ(encoder.KvxGetCryptogramSize(), 24u);
    // Copied out because the next encryption replaces what the getter shows. The same text must
    // then give different bytes, since its random block is new.
    Bytes first(encoder.KvxGetCryptogram(), encoder.KvxGetCryptogram() + 24);
    ASSERT_TRUE(encoder.KvxEncrypt(text));
    EXPECT_NE(Bytes(encoder.KvxGetCryptogram(), encoder.KvxGetCryptogram() + 24), first);

    KvxDESImpl<0> decoder;
    decoder.KvxSetIterations(iterations);
    decoder.KvxSetKey1(reinterpret_cast<const unsigned char*>("20130517"));
    decoder.KvxSetKey2(reinterpret_cast<const unsigned char*>("84209761"));
    ASSERT_TRUE(decoder.KvxDecrypt(first.data(), first.size()));
    EXPECT_EQ(decoder.KvxGetPlainTextSize(), 15u);
    EXPECT_EQ(plainText(decoder), text);
    EXPECT_EQ(decoder.KvxGetPlainText()[15], 0);
  }
}

// With K1 equal to K2 the middle decryption undoes the first encryption, which leaves one plain
// encryption. A single-DES object can therefore read the result.
TEST(KvxDES2Test, TripleDesWithEqualKeysIsSingleDes) {
  const unsigned char* key = reinterpret_cast<const unsigned char*>("31415926");
  KvxDESImpl<0> triple;
  triple.KvxSetKey1(key);
  triple.KvxSetKey2(key);
  ASSERT_TRUE(triple.KvxEncrypt("Encrypted with triple DES"));
  KvxDESImpl<0> single;
  single.KvxSetDES();
  single.KvxSetKey1(key);
  ASSERT_TRUE(single.KvxDecrypt(triple.KvxGetCryptogram(), triple.KvxGetCryptogramSize()));
  EXPECT_EQ(plainText(single), "Encrypted with triple DES");
}

TEST(KvxDES2Test, CryptogramSizeCountsRandomAndPaddingBlocks) {
  KvxDESImpl<0> des;
  EXPECT_TRUE(des.KvxGetCBC());
  EXPECT_TRUE(des.KvxGetPadding());
  // Padding adds at least one byte: 15 becomes 16, but 16 becomes 24. The random block adds 8
  // more, giving 24 and 32.
  EXPECT_EQ(des.KvxCalcCryptogramSize(15), 24u);
  EXPECT_EQ(des.KvxCalcCryptogramSize(16), 32u);
  EXPECT_EQ(des.KvxCalcCryptogramSize(1), 16u);
}

TEST(KvxDES2Test, RefusesBadInputAndLeavesTheOutputAlone) {
  KvxDESImpl<0> des;
  des.KvxSetKey1(reinterpret_cast<const unsigned char*>("20130517"));
  des.KvxSetKey2(reinterpret_cast<const unsigned char*>("84209761"));
  ASSERT_TRUE(des.KvxEncrypt("kept"));
  // Saved so that the five refused calls below can be shown to change neither the bytes nor the
  // size of the last good result.
  const Bytes kept(des.KvxGetCryptogram(), des.KvxGetCryptogram() + des.KvxGetCryptogramSize());

  const unsigned char oneBlock[8] = {};
  EXPECT_FALSE(des.KvxEncrypt(nullptr));
  EXPECT_FALSE(des.KvxEncrypt(""));
  EXPECT_FALSE(des.KvxDecrypt(nullptr, 16));
  EXPECT_FALSE(des.KvxDecrypt(oneBlock, 0));
  EXPECT_FALSE(des.KvxDecrypt(oneBlock, 8));  // the random block alone
  EXPECT_EQ(Bytes(des.KvxGetCryptogram(), des.KvxGetCryptogram() + des.KvxGetCryptogramSize()), kept);

  unsigned char lent[16];
  // A fill pattern makes any write before the refusal visible. The 16 bytes are too few for a
  // 15-character text but exactly enough for 7 characters, padding and the random block.
  std::fill(std::begin(lent), std::end(lent), 0xAA);
  des.KvxSetOutputBuffer(lent, sizeof lent);
  EXPECT_FALSE(des.KvxGetOutputIsOwned());
  EXPECT_FALSE(des.KvxEncrypt("fifteen bytes!!"));  // needs 24
  for (unsigned char b : lent) EXPECT_EQ(b, 0xAA);
  EXPECT_TRUE(des.KvxEncrypt("seven!!"));  // needs 16
  EXPECT_EQ(des.KvxGetCryptogram(), lent);
}

TEST(KvxDES2Test, Base64FollowsTheStandardAlphabet) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, coded] : cases) {
    std::string text(plain);
    EXPECT_EQ(vurnSaveData(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size())),
              coded);
    EXPECT_EQ(vurnParseData(coded), text);
  }
  // Decoding stops at the first character outside the alphabet; the group before it yields one
  // byte fewer than its characters.
  EXPECT_EQ(vurnParseData("Zm9v*mFy"), "foo");
  // Two characters, "Ym", precede the stop, so that group yields one byte, "b". What follows the
  // star is ignored.
  EXPECT_EQ(vurnParseData("Zm9vYm*Fy"), "foob");
}

}  // namespace
