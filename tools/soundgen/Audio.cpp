// Mono sample buffers and the two file writers: 16-bit PCM WAV and Ogg Vorbis.
#include "Audio.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace snd {

// Shapes a finished mono buffer and writes it to disk. RemoveDc, Normalize and FadeEdges change
// the samples in place, so their order matters: a peak set by Normalize holds only if no later
// step alters the samples. The two writers leave the buffer alone and store all of it, at kRate,
// in one file. WriteWav builds its header by hand through Put16 and Put32, while WriteOgg feeds
// the samples to libvorbis and stores the pages libogg hands back.
void RemoveDc(Buffer& b) {
    // Plucked strings start from a noise burst with a little offset; a one-pole DC blocker removes it.
    float x1 = 0, y1 = 0;
    for (float& s : b) {
        // A constant input cancels in s - x1, and what is left in y1 dies away by 0.9985 a sample,
        // a corner near 10 Hz.
        const float y = s - x1 + 0.9985f * y1;
        // Must come before s = y: s refers to the buffer, and the next step needs the unfiltered
        // input.
        x1 = s;
        y1 = y;
        s = y;
    }
}

void Normalize(Buffer& b, float peak) {
    float m = 0;
    for (float s : b) m = std::max(m, std::fabs(s));
    // Silence and an empty buffer both leave m at 0, which would divide by zero below.
    if (m <= 0) return;
    const float k = peak / m;
    for (float& s : b) s *= k;
}

void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    const size_t in = std::min(b.size(), static_cast<size_t>(inSeconds * kRate));
    const size_t out = std::min(b.size(), static_cast<size_t>(outSeconds * kRate));
    for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

namespace {

// Low byte first, as RIFF wants, whatever the host's byte order: 0x1234 goes out as 34 12.
void Put16(std::ofstream& f, std::uint16_t v) {
    const char c[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    f.write(c, 2);
}

void Put32(std::ofstream& f, std::uint32_t v) {
    const char c[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
    f.write(c, 4);
}

std::int16_t ToPcm(float s) {
    // Clamping first keeps overshoots from wrapping round: 1.2 gives 32767, -1.2 gives -32767, and
    // 0.5 rounds up to 16384.
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

void WriteWav(const std::string& path, const Buffer& b) {
    std::ofstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot write " + path);
    const auto dataBytes = static_cast<std::uint32_t>(b.size() * 2);
    f.write("RIFF", 4);
    // RIFF counts what follows this field: 4 bytes of WAVE, 24 of fmt chunk and 8 of data header
    // make the 36.
    Put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, kRate);
    Put32(f, kRate * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, dataBytes);
    for (float s : b) Put16(f, static_cast<std::uint16_t>(ToPcm(s)));
    if (!f) throw std::runtime_error("cannot write " + path);
}

void WriteOgg(const std::string& path, const Buffer& b, float quality) {
    std::ofstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot write " + path);

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("vorbis encoder refused its settings");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "glide-marble soundgen");
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x474d);  // a fixed serial keeps the file identical from run to run

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page og;
    // Flushing forces out partly filled pages, since Vorbis audio has to begin on a fresh page
    // after the headers.
    while (ogg_stream_flush(&os, &og) != 0) {
        f.write(reinterpret_cast<const char*>(og.header), og.header_len);
        f.write(reinterpret_cast<const char*>(og.body), og.body_len);
    }

    constexpr size_t kChunk = 4096;
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        const size_t n = std::min(kChunk, b.size() - pos);
        // A count of zero tells the encoder the input is over: 5000 samples go in as 4096, 904 and
        // then 0.
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** in = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            std::copy(b.begin() + static_cast<std::ptrdiff_t>(pos), b.begin() + static_cast<std::ptrdiff_t>(pos + n), in[0]);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    f.write(reinterpret_cast<const char*>(og.header), og.header_len);
                    f.write(reinterpret_cast<const char*>(og.body), og.body_len);
                    // The last page carries this flag, which is what ends the outer loop.
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace snd
