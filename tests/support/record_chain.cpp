#include "tests/support/record_chain.h"

namespace test {
void Tap::transform(AudioChunk& out, const AudioChunk& in) {
    bytes_ += in.data.size();
    out = in;
}

u64 Tap::bytes() {
    Lock guard(lock());
    return bytes_;
}

RecordChain::RecordChain(const std::wstring& path, s32 bit_rate, s32 boost_level)
    : encoder(bit_rate), writer(path, false) {
    boost.set_level(boost_level);
    connect<AudioChunk>(&tap, &boost);
    connect<AudioChunk>(&boost, &meter);
    connect<AudioChunk>(&meter, &duration);
    connect<AudioChunk>(&duration, &buffer);
    connect<AudioChunk>(&buffer, &encoder);
    connect<Mp3Chunk>(&encoder, &writer);
}

RecordChain::~RecordChain() {
    for (Producer<AudioChunk>* node :
         std::vector<Producer<AudioChunk>*>{&tap, &boost, &meter, &duration, &buffer})
        connect<AudioChunk>(node, nullptr);
    connect<Mp3Chunk>(&encoder, nullptr);
}

RecordChain::Stopped RecordChain::stop(double wait_seconds) {
    Stopped result{};
    boost.flush();
    result.idle = buffer.wait_until_idle(wait_seconds);
    connect<AudioChunk>(&buffer, nullptr);
    encoder.finish();
    result.written = writer.finish();
    return result;
}

}  // namespace test
