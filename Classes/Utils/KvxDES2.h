// Single DES and two-key triple DES (FIPS 46-3 block function) in ECB or CBC mode with block padding,
// and two Base64 helpers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace KvxDESTables {
// Permutation tables hold 1-based source bit numbers; bit 1 is the most significant bit of byte 0.
extern const unsigned char IP[64];
extern const unsigned char IPInverse[64];
extern const unsigned char E[48];
extern const unsigned char P[32];
extern const unsigned char PC1[56];
extern const unsigned char PC2[48];
extern const unsigned char Shifts[16];
extern const unsigned char SBox[8][64];
}  // namespace KvxDESTables

// The parameter selects nothing; the class is used as KvxDESImpl<0>. An instance lives on its
// user's stack; its output buffer is either owned (allocated one byte longer, that byte 0) or lent by
// the caller. CBC and padding are always on.
template <int Unused>
class KvxDESImpl {
 public:
  KvxDESImpl()
      : key1_{},
        key2_{},
        output_(nullptr),
        outputSize_(0),
        resultSize_(0),
        outputOwned_(true),
        padding_(true),
        cbc_(true),
        iterations_(3) {}
  KvxDESImpl(const KvxDESImpl&) = delete;
  KvxDESImpl& operator=(const KvxDESImpl&) = delete;
  virtual ~KvxDESImpl() { KvxClearOutput(); }

  // Copies 8 key bytes (the parity bits are ignored by the key schedule).
  void KvxSetKey1(const unsigned char* key) { std::memcpy(key1_, key, 8); }
  void KvxSetKey2(const unsigned char* key) { std::memcpy(key2_, key, 8); }
  const unsigned char* KvxGetKey1() const { return key1_; }
  const unsigned char* KvxGetKey2() const { return key2_; }
  // 1: single DES with key 1; 3: two-key triple DES (E K1, D K2, E K1).
  void KvxSetIterations(unsigned long n) { iterations_ = n; }
  unsigned long KvxGetIterations() const { return iterations_; }
  void KvxSetDES() { iterations_ = 1; }
  bool KvxGetCBC() const { return cbc_; }
  bool KvxGetPadding() const { return padding_; }

  // Lends buffer (size bytes) as the output; a null buffer or size 0 leaves no output, and the next
  // operation allocates one.
  void KvxSetOutputBuffer(unsigned char* buffer, unsigned long size) {
    KvxClearOutput();
    if (buffer && size) {
      output_ = buffer;
      outputSize_ = size;
      outputOwned_ = false;
    } else {
      outputOwned_ = true;
    }
  }
  // Capacity of the output buffer in bytes.
  unsigned long KvxGetOutputSize() const { return outputSize_; }
  bool KvxGetOutputIsOwned() const { return outputOwned_; }
  // Cryptogram bytes for n plain bytes: a random first block with CBC, the data blocks, and a
  // padding block when n fills whole blocks.
  unsigned long KvxCalcCryptogramSize(unsigned long n) const {
    return ((cbc_ ? 1 : 0) + n / 8 + ((n % 8 != 0 || padding_) ? 1 : 0)) * 8;
  }

  // Enciphers the bytes of the C text (without its 0); false for a null or empty text or a lent
  // buffer that is too small.
  bool KvxEncrypt(const char* text) {
    if (!text) return false;
    return KvxDoDES(reinterpret_cast<const unsigned char*>(text), std::strlen(text), true);
  }
  // Deciphers size bytes; false for null data or fewer than one block (two with CBC).
  bool KvxDecrypt(const unsigned char* data, unsigned long size) { return KvxDoDES(data, size, false); }

  unsigned char* KvxGetCryptogram() const { return output_; }
  unsigned char* KvxGetPlainText() const { return output_; }
  unsigned long KvxGetCryptogramSize() const { return resultSize_; }
  unsigned long KvxGetPlainTextSize() const { return resultSize_; }

  // ---- DES primitives -----------------------------------------------------------------------
  // Bit permutation: bit i of out (0 = most significant of byte 0) is bit table[i] - 1 of in.
  static void KvxMapTrueBits(const unsigned char* in, unsigned char* out, const unsigned char* table, int bits) {
    std::memset(out, 0, static_cast<std::size_t>((bits + 7) / 8));
    for (int i = 0; i < bits; ++i) {
      const int from = table[i] - 1;
      if (in[from / 8] & (0x80 >> (from % 8))) out[i / 8] |= static_cast<unsigned char>(0x80 >> (i % 8));
    }
  }
  // PC-1: the 56 key bits (7 bytes) of an 8-byte key.
  static void KvxCreateKeyPlus(const unsigned char* key, unsigned char* keyPlus) {
    KvxMapTrueBits(key, keyPlus, KvxDESTables::PC1, 56);
  }
  // The sixteen 48-bit subkeys (6 bytes each) of an 8-byte key.
  static void KvxCreateSubKeys(const unsigned char* key, unsigned char subKeys[16][6]) {
    unsigned char keyPlus[7];
    KvxCreateKeyPlus(key, keyPlus);
    std::uint32_t c = 0, d = 0;
    for (int i = 0; i < 28; ++i) {
      if (keyPlus[i / 8] & (0x80 >> (i % 8))) c |= 1u << (27 - i);
      const int j = i + 28;
      if (keyPlus[j / 8] & (0x80 >> (j % 8))) d |= 1u << (27 - i);
    }
    for (int round = 0; round < 16; ++round) {
      for (int s = 0; s < KvxDESTables::Shifts[round]; ++s) {
        c = ((c << 1) | (c >> 27)) & 0x0FFFFFFFu;
        d = ((d << 1) | (d >> 27)) & 0x0FFFFFFFu;
      }
      unsigned char cd[7] = {};
      for (int i = 0; i < 28; ++i) {
        if (c & (1u << (27 - i))) cd[i / 8] |= static_cast<unsigned char>(0x80 >> (i % 8));
        const int j = i + 28;
        if (d & (1u << (27 - i))) cd[j / 8] |= static_cast<unsigned char>(0x80 >> (j % 8));
      }
      KvxMapTrueBits(cd, subKeys[round], KvxDESTables::PC2, 48);
    }
  }
  // S-box i (0-7) applied to the i-th 6-bit group of a 48-bit value.
  static unsigned char KvxGetSBoxNibble(const unsigned char* bits48, int box) {
    int six = 0;
    for (int k = 0; k < 6; ++k) {
      const int bit = box * 6 + k;
      six = (six << 1) | ((bits48[bit / 8] >> (7 - bit % 8)) & 1);
    }
    const int row = ((six & 0x20) >> 4) | (six & 1);
    const int column = (six >> 1) & 0x0F;
    return KvxDESTables::SBox[box][row * 16 + column];
  }
  // One round's function: expansion, key mixing, the S-boxes and P, from 32 bits (4 bytes) to 32.
  static void KvxMapThroughSBox(const unsigned char* right, const unsigned char* subKey, unsigned char* out) {
    unsigned char expanded[6];
    KvxMapTrueBits(right, expanded, KvxDESTables::E, 48);
    for (int i = 0; i < 6; ++i) expanded[i] ^= subKey[i];
    unsigned char substituted[4] = {};
    for (int box = 0; box < 8; ++box) {
      const unsigned char nibble = KvxGetSBoxNibble(expanded, box);
      substituted[box / 2] |= static_cast<unsigned char>(box % 2 == 0 ? nibble << 4 : nibble);
    }
    KvxMapTrueBits(substituted, out, KvxDESTables::P, 32);
  }
  // One 8-byte block through the DES block function, forwards (subkeys 1-16) or backwards (16-1).
  static void KvxEncode64Bits(const unsigned char* in, unsigned char* out, const unsigned char subKeys[16][6],
                              bool encrypt) {
    unsigned char block[8];
    KvxMapTrueBits(in, block, KvxDESTables::IP, 64);
    unsigned char left[4], right[4];
    std::memcpy(left, block, 4);
    std::memcpy(right, block + 4, 4);
    for (int round = 0; round < 16; ++round) {
      unsigned char f[4];
      KvxMapThroughSBox(right, subKeys[encrypt ? round : 15 - round], f);
      for (int i = 0; i < 4; ++i) {
        const unsigned char next = static_cast<unsigned char>(left[i] ^ f[i]);
        left[i] = right[i];
        right[i] = next;
      }
    }
    std::memcpy(block, right, 4);
    std::memcpy(block + 4, left, 4);
    KvxMapTrueBits(block, out, KvxDESTables::IPInverse, 64);
  }

 private:
  // Runs the operation; see KvxEncrypt and KvxDecrypt for the refusals.
  bool KvxDoDES(const unsigned char* data, unsigned long size, bool encrypt) {
    const unsigned long lead = cbc_ ? 8 : 0;
    if (!data || size == 0) return false;
    if (!encrypt && size < lead + 8) return false;
    const unsigned long result = encrypt ? KvxCalcCryptogramSize(size) : (size / 8) * 8 - lead;
    if (outputSize_ < result) {
      if (output_ && !outputOwned_) return false;
      KvxResizeOutput(result);
    }
    resultSize_ = result;

    unsigned char subKeys1[16][6];
    unsigned char subKeys2[16][6];
    KvxCreateSubKeys(key1_, subKeys1);
    if (iterations_ > 1) KvxCreateSubKeys(key2_, subKeys2);
    auto passes = [&](const unsigned char* in, unsigned char* out) {
      unsigned char block[8];
      std::memcpy(block, in, 8);
      bool forward = encrypt;
      for (unsigned long i = 0; i < iterations_; ++i) {
        KvxEncode64Bits(block, block, i % 2 == 0 ? subKeys1 : subKeys2, forward);
        forward = !forward;
      }
      std::memcpy(out, block, 8);
    };

    const unsigned char* chain = nullptr;
    unsigned long inAt = 0;
    unsigned long outAt = 0;
    if (cbc_ && encrypt) {
      unsigned char random[8];
      for (unsigned char& byte : random) byte = static_cast<unsigned char>((lrand48() >> 4) % 256);
      // Each pass starts from the random block itself; the last pass's result is kept.
      bool forward = true;
      for (unsigned long i = 0; i < iterations_; ++i) {
        KvxEncode64Bits(random, output_, i % 2 == 0 ? subKeys1 : subKeys2, forward);
        forward = !forward;
      }
      chain = output_;
      outAt = 8;
    } else if (cbc_) {
      chain = data;
      inAt = 8;
    }

    const unsigned long steps = (result - outAt) / 8;
    for (unsigned long step = 0; step < steps; ++step, inAt += 8, outAt += 8) {
      unsigned char block[8];
      const unsigned long left = inAt < size ? size - inAt : 0;
      if (left >= 8) {
        std::memcpy(block, data + inAt, 8);
      } else {
        std::memcpy(block, data + inAt, left);
        std::memset(block + left, static_cast<int>(8 - left), 8 - left);
      }
      if (cbc_ && encrypt)
        for (int i = 0; i < 8; ++i) block[i] ^= chain[i];
      passes(block, output_ + outAt);
      if (cbc_ && !encrypt)
        for (int i = 0; i < 8; ++i) output_[outAt + i] ^= chain[i];
      chain = encrypt ? output_ + outAt : data + inAt;
    }

    if (!encrypt && padding_ && resultSize_ > 0) {
      const unsigned char pad = output_[resultSize_ - 1];
      if (pad > 0 && pad <= 8 && pad <= resultSize_) {
        bool all = true;
        for (unsigned long i = resultSize_ - pad; i < resultSize_; ++i) all = all && output_[i] == pad;
        if (all) {
          std::memset(output_ + resultSize_ - pad, 0, pad);
          resultSize_ -= pad;
        }
      }
    }
    return true;
  }
  // Releases the output and allocates size + 1 bytes, owned, the last one 0.
  void KvxResizeOutput(unsigned long size) {
    KvxClearOutput();
    output_ = new unsigned char[size + 1]();
    outputSize_ = size;
    outputOwned_ = true;
  }
  // Frees an owned output or forgets a lent one.
  void KvxClearOutput() {
    if (outputOwned_) delete[] output_;
    output_ = nullptr;
    outputSize_ = 0;
    resultSize_ = 0;
  }

  unsigned char key1_[8];
  unsigned char key2_[8];
  unsigned char* output_;
  unsigned long outputSize_;
  unsigned long resultSize_;
  bool outputOwned_;
  bool padding_;
  bool cbc_;
  unsigned long iterations_;
};

// Standard Base64 (RFC 4648 alphabet, "=" padding) of length bytes.
std::string vurnSaveData(const unsigned char* bytes, unsigned int length);
// Bytes of a Base64 text, read in groups of four up to the first "=" or character outside the
// alphabet; a last incomplete group gives one byte fewer than its characters.
std::string vurnParseData(const std::string& text);
