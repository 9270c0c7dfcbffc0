// Self-test of the cipher class: enciphers a sample text, deciphers it with a second instance, and
// prints the recovered text, once with single DES and once with triple DES.
#include <cstdio>
#include <string>

#include "Utils/KvxDES2.h"

namespace {

// Each key has eight characters, the 64 bits of a DES key. The terminating zero makes the array
// nine bytes long.
unsigned char kTestKey1[] = "20130517";
unsigned char kTestKey2[] = "84209761";

void KvxTestSingleDES() {
  const char* sample = "A secret phrase";
  KvxDESImpl<0> encoder;
  encoder.KvxSetDES();
  encoder.KvxSetKey1(kTestKey1);
  // The encoder is asked how much room the 15 characters need, and the string is made that long
  // beforehand. KvxEncrypt fills this storage, so the string must not be resized until it has run.
  std::string cryptogram(encoder.KvxCalcCryptogramSize(std::string(sample).size()), '\0');
  encoder.KvxSetOutputBuffer(reinterpret_cast<unsigned char*>(cryptogram.data()), cryptogram.size());
  encoder.KvxEncrypt(sample);
  // Cut to the size reported after encrypting, so that the decoder is given exactly those bytes.
  cryptogram.resize(encoder.KvxGetCryptogramSize());

  KvxDESImpl<0> decoder;
  decoder.KvxSetDES();
  decoder.KvxSetKey1(kTestKey1);
  decoder.KvxDecrypt(reinterpret_cast<const unsigned char*>(cryptogram.data()), cryptogram.size());
  std::printf("Decryption (%d) bytes: %s, \n", static_cast<int>(decoder.KvxGetPlainTextSize()),
              reinterpret_cast<const char*>(decoder.KvxGetPlainText()));
}

void KvxTestTripleDES() {
  KvxDESImpl<0> encoder;
  encoder.KvxSetKey1(kTestKey1);
  encoder.KvxSetKey2(kTestKey2);
  encoder.KvxEncrypt("Encrypted with triple DES");

  // The cryptogram is read straight from the encoder, which must therefore stay alive until
  // KvxDecrypt returns. Both keys go in under the same numbers as before.
  KvxDESImpl<0> decoder;
  decoder.KvxSetKey1(kTestKey1);
  decoder.KvxSetKey2(kTestKey2);
  decoder.KvxDecrypt(encoder.KvxGetCryptogram(), encoder.KvxGetCryptogramSize());
  std::printf("Decryption (%d) bytes: %s, \n", static_cast<int>(decoder.KvxGetPlainTextSize()),
              reinterpret_cast<const char*>(decoder.KvxGetPlainText()));
}

}  // namespace

int main() {
  KvxTestSingleDES();
  KvxTestTripleDES();
  return 0;
}
