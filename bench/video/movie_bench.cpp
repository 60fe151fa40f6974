// Showing 100 random frames of a test movie (300 frames, a key frame every 30) through the movie
// engine, against FFmpeg's own way to the same pictures: for each frame a seek to the key frame
// before it, decoding forward to it and converting it to 32-bit pixels. Both sides open the
// movie once per iteration; the ratio of their times is printed after the run.
#include "platform/video/Movie.h"
#include "platform/video/ffmpeg/FfmpegOwners.h"
#include "platform/video/testing/FrameNumber.h"
#include "platform/video/testing/TestMovieWriter.h"

#include "bench/support/BenchRatio.h"

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace ffmpeg = platform::video::ffmpeg;

// At kRate pictures a second this is a 10-second movie, and its key frames lie one second apart.
constexpr int kFrames = 300;
constexpr int kRate = 30;

const std::string& MoviePath()
{
    // The movie is written on the first call. Both benchmarks make that call before their timed
    // loop, so writing the file never counts in a time.
    static const std::string path = [] {
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "mt_movie_bench.mov";
        platform::video::testing::TestMovieDescription description;
        description.frames = kFrames;
        description.rate = kRate;
        description.keyInterval = 30;
        platform::video::testing::WriteTestMovie(file.string(), description);
        return file.string();
    }();
    return path;
}

const std::vector<int>& RandomFrames()
{
    // The fixed seed and the single static list give both benchmarks the same 100 frames in the
    // same order, so the seek distances are equal. The range includes both ends (0 to 299), and a
    // frame may be drawn more than once.
    static const std::vector<int> frames = [] {
        std::mt19937 gen(29);
        std::uniform_int_distribution<int> pick(0, kFrames - 1);
        std::vector<int> out(100);
        for (int& f : out)
            f = pick(gen);
        return out;
    }();
    return frames;
}

void BM_EngineRandomFrames(benchmark::State& state)
{
    const std::string& path = MoviePath();
    for (auto _ : state) {
        auto movie = platform::video::Movie::Open(path);
        if (!movie)
            throw std::runtime_error("cannot open the bench movie");
        for (int frame : RandomFrames()) {
            // The product is taken in 64 bits and before the division, which keeps fractions of a
            // second: frame 45 is 45 * scale / 30, or 1.5 seconds, where 45 / 30 first would give
            // 1.
            movie->SetTime(static_cast<int64_t>(frame) * platform::video::kMovieTimeScale / kRate);
            // Asks for the picture itself, since setting the time alone need not decode it, and
            // keeps the compiler from dropping the result.
            benchmark::DoNotOptimize(movie->Picture().pixels.data());
        }
    }
    // The last picture must be the last frame asked for.
    auto movie = platform::video::Movie::Open(path);
    movie->SetTime(static_cast<int64_t>(RandomFrames().back()) * platform::video::kMovieTimeScale / kRate);
    // This check opens the movie afresh after the timed loop has ended, so it adds nothing to the
    // measured time.
    if (platform::video::testing::ReadFrameNumber(movie->Picture()) != RandomFrames().back())
        state.SkipWithError("the engine showed the wrong frame");
}

// FFmpeg alone: seek back to a key frame, decode to the frame, convert it.
void BM_FfmpegSeekAndDecode(benchmark::State& state)
{
    const std::string& path = MoviePath();
    int wrong = 0;
    for (auto _ : state) {
        AVFormatContext* raw = nullptr;
        if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0)
            throw std::runtime_error("cannot open the bench movie");
        // The owner takes the context after a successful open; when the open fails, libavformat
        // has already freed it and there is nothing to own.
        const ffmpeg::InputPtr format(raw);
        if (avformat_find_stream_info(format.get(), nullptr) < 0)
            throw std::runtime_error("cannot read the bench movie");
        const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        AVStream* stream = format->streams[index];
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        const ffmpeg::CodecPtr decoder(avcodec_alloc_context3(codec));
        // The stream's size, format and codec setup data must be in the context before
        // avcodec_open2, which reads them.
        avcodec_parameters_to_context(decoder.get(), stream->codecpar);
        avcodec_open2(decoder.get(), codec, nullptr);
        const ffmpeg::PacketPtr packet(av_packet_alloc());
        const ffmpeg::FramePtr frame(av_frame_alloc());
        ffmpeg::ScalerPtr scaler;
        platform::video::MovieFrame picture;
        picture.width = decoder->width;
        picture.height = decoder->height;
        // One element per pixel, each of 4 bytes, which the stride given to the scaler relies on.
        picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
        for (int wanted : RandomFrames()) {
            // Converts a frame number, counted in 1/30 seconds, to the stream's own ticks: with a
            // time base of 1/600, frame 45 would become 900.
            const int64_t target = av_rescale_q(wanted, AVRational{1, kRate}, stream->time_base);
            // The backward flag picks a key frame at or before the target. With one every 30
            // frames, frame 45 is reached from frame 30 by decoding 16 pictures, and frame 59 by
            // decoding 30.
            av_seek_frame(format.get(), index, target, AVSEEK_FLAG_BACKWARD);
            // Drops the pictures and references held from before the seek. Without it a leftover
            // picture with a later timestamp could pass the test below at once and end the search
            // on the wrong frame.
            avcodec_flush_buffers(decoder.get());
            bool found = false;
            while (!found && av_read_frame(format.get(), packet.get()) >= 0) {
                // A packet may yield no picture or several, so the decoder is drained after each
                // one. The search ends at the first picture whose timestamp has reached the
                // target; the pictures before it are decoded but not converted.
                if (packet->stream_index == index && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
                    while (!found && avcodec_receive_frame(decoder.get(), frame.get()) == 0)
                        found = frame->best_effort_timestamp >= target;
                // Every packet read is released here, those of other streams too, before the next
                // read fills it again.
                av_packet_unref(packet.get());
            }
            if (!found)
                continue;
            // The cached call returns the same context while sizes and formats stay the same, and
            // otherwise frees it and makes a new one. Hence release() first: the owner must not
            // free a context that the call has taken over.
            scaler.reset(sws_getCachedContext(scaler.release(), frame->width, frame->height,
                                              static_cast<AVPixelFormat>(frame->format), picture.width, picture.height,
                                              AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr));
            // BGR0 is a packed format, so the picture is one plane of width * 4 bytes a row and
            // the other planes stay null.
            uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(picture.pixels.data()), nullptr, nullptr, nullptr};
            int strides[4] = {picture.width * 4, 0, 0, 0};
            sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
            wrong += platform::video::testing::ReadFrameNumber(picture) != wanted;
            benchmark::DoNotOptimize(picture.pixels.data());
        }
    }
    if (wrong)
        state.SkipWithError("FFmpeg's seek-and-decode showed a wrong frame");
}

// Both benchmarks need the same unit: the reporter stores each time in its run's own unit, and the
// ratio divides the two as they stand.
BENCHMARK(BM_EngineRandomFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FfmpegSeekAndDecode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The names must match the registered ones exactly, as a pair with an unknown name prints no
    // ratio. The engine comes first, so a ratio below 1 means that it is faster.
    return benchratio::RunAndCompare(argc, argv, {{"BM_EngineRandomFrames", "BM_FfmpegSeekAndDecode"}});
}
