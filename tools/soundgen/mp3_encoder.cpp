/*
 * Encodes the samples with LAME in one pass: set up, encode, flush, then write the tag over the
 * start of the stream. The bytes gather in one string, and the tag can be put in place only after
 * the flush, when the length and padding are known. A failure at any stage returns nothing rather
 * than a partial file.
 */
#include "mp3_encoder.h"

#include <lame/lame.h>

#include <memory>

namespace soundgen {

std::optional<std::string> encodeMp3(const std::vector<float>& samples, int rate, int kbps) {
  std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
  if (!lame) return std::nullopt;
  lame_set_num_channels(lame.get(), 1);
  lame_set_mode(lame.get(), MONO);
  lame_set_in_samplerate(lame.get(), rate);
  lame_set_out_samplerate(lame.get(), rate);
  lame_set_brate(lame.get(), kbps);
  lame_set_VBR(lame.get(), vbr_off);
  lame_set_quality(lame.get(), 2);
  // The tag frame holds the delay and padding; no ID3 tags.
  lame_set_bWriteVbrTag(lame.get(), 1);
  lame_set_write_id3tag_automatic(lame.get(), 0);
  if (lame_init_params(lame.get()) < 0) return std::nullopt;

  std::string out;
  // LAME's worst case for one call: 44100 samples need 55125 + 7200 = 62325 bytes.
  std::vector<unsigned char> buffer(samples.size() * 5 / 4 + 7200);
  int n = lame_encode_buffer_ieee_float(lame.get(), samples.data(), samples.data(), static_cast<int>(samples.size()),
                                        buffer.data(), static_cast<int>(buffer.size()));
  if (n < 0) return std::nullopt;
  out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(n));
  // The first bytes are already copied out, so the buffer can be used again.
  n = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
  if (n < 0) return std::nullopt;
  out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(n));
  // LAME left an empty frame at the start for the tag; the tag replaces it.
  unsigned char tag[2880];
  // A result larger than the array means that nothing was copied into it.
  const std::size_t size = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
  if (size == 0 || size > sizeof tag || size > out.size()) return std::nullopt;
  out.replace(0, size, reinterpret_cast<const char*>(tag), size);
  return out;
}

}  // namespace soundgen
