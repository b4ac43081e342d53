#pragma once

#include <complex>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace passband {
class RealFft;
}

namespace recording {

// Finds the strongest tone between 300 and 1500 Hz in a stream of samples: the power spectrum
// of short frames (a Hann-windowed FFT of about 0.1 s) is summed second by second, and a tone is
// found once the strongest band of the last few seconds stands clearly above the typical band
// (a keyed tone does, noise does not). Memory does not grow with the stream.
class ToneSearch {
public:
    static constexpr double LowestHz = 300;
    static constexpr double HighestHz = 1500;

    explicit ToneSearch(double sampleRate);
    ~ToneSearch();
    ToneSearch(ToneSearch&&) noexcept;
    ToneSearch& operator=(ToneSearch&&) noexcept;

    void feed(std::span<const float> samples);
    // The tone, once found; found tones stay found.
    std::optional<double> tone() const { return tone_; }
    // At the end of the stream: the part of a second still summing counts too (for recordings
    // of a few seconds). Returns the tone, if there is one.
    std::optional<double> finish();
    // For a live input: the search looks after every frame, from the first second of them on,
    // not after every second from the second one on (a tone found in about a second).
    void lookEveryFrame() { everyFrame_ = true; }
    // The tone is looked for between `lowHz` and `highHz` only (within the band above); the
    // search starts again.
    void setBand(double lowHz, double highHz);
    // False when the sample rate leaves no part of the band below its Nyquist frequency.
    bool canSearch() const { return firstBin_ < lastBin_; }

private:
    void analyseFrame();
    void endSecond();
    void lookSoon();
    std::optional<double> clearPeak(const std::vector<double>& power) const;

    double rate_;
    std::size_t frameLength_;
    std::size_t firstBin_ = 0;  // the FFT bins of the band: firstBin_ .. lastBin_ - 1
    std::size_t lastBin_ = 0;
    std::size_t framesPerSecond_;
    std::vector<float> window_;
    std::vector<float> frame_;
    std::unique_ptr<passband::RealFft> fft_;
    std::vector<double> second_;   // band power summed over this second's frames
    std::size_t framesThisSecond_ = 0;
    std::deque<std::vector<double>> seconds_;  // the last few seconds
    std::optional<double> tone_;
    bool everyFrame_ = false;
};

}  // namespace recording
