#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace passband {

class RealFft;

// One line of the spectrum: the power of each band in decibels (a full-scale sine in its band
// reads 0 dB), the first band centred on `firstHz`, the next ones `binHz` apart.
struct SpectrumRow {
    double firstHz = 0;
    double binHz = 1;
    std::vector<float> decibels;

    double hzOf(double band) const { return firstHz + band * binHz; }
    double bandOf(double hz) const { return (hz - firstHz) / binHz; }
};

// The passband's spectrum as a stream of rows, and the keyed tones in it. Samples come in blocks
// of any size; a row is made every 40 ms from a Hann-windowed frame of about 40 ms (FFTW), for
// the bands from 200 to 2,000 Hz. Over the last three seconds each band's loud level (four
// fifths of its rows are below it) and quiet level (a fifth are below it) are measured: a keyed
// tone is loud when on and falls to the noise when off, so its band's two levels lie far apart
// and its loud level stands far above the noise of the passband (the median quiet level); a
// steady tone's levels lie close together, and noise alone stands above nothing.
class PassbandAnalyser {
public:
    static constexpr double LowestHz = 200;
    static constexpr double HighestHz = 2000;
    static constexpr double RowsPerSecond = 25;

    explicit PassbandAnalyser(double sampleRate);
    ~PassbandAnalyser();
    PassbandAnalyser(const PassbandAnalyser&) = delete;
    PassbandAnalyser& operator=(const PassbandAnalyser&) = delete;

    void feed(std::span<const float> samples);
    // The rows made since the last call, oldest first.
    std::vector<SpectrumRow> takeRows();

    double binHz() const { return binHz_; }
    double firstHz() const { return double(firstBin_) * binHz_; }
    std::size_t bands() const { return lastBin_ - firstBin_; }

    // The strongest keyed tone of the last seconds, placed between bands, if one stands out.
    std::optional<double> strongestKeyedTone() const;
    // Every keyed tone of the last seconds, the strongest first, up to `most`: each band that is
    // keyed (as above), lies within 50 dB of the strongest, and rises at least 15 dB above the dip towards any louder band within
    // 300 Hz, so that the skirt of a strong tone is not a tone of its own; nor is a weaker band
    // keyed on and off with a stronger tone nine rows in ten (the sidebands of its keying).
    // Tones lie at least two bands apart.
    std::vector<double> keyedTones(std::size_t most) const;
    // How far the tone at `hz` stands above the noise when it sounds (its loud level over the
    // passband's noise, in decibels, in the band of one row); nothing before a second of rows.
    std::optional<double> signalToNoise(double hz) const;

private:
    void analyseFrame();
    void measureLevels();
    bool keyed(std::size_t band) const;
    double placed(std::size_t band) const;
    float prominence(std::size_t band) const;
    bool keyedTogether(std::size_t a, std::size_t b) const;

    double rate_;
    std::size_t frameLength_;
    std::size_t hop_;
    double binHz_;
    std::size_t firstBin_ = 0;
    std::size_t lastBin_ = 0;
    double fullScale_ = 1;  // the power of a full-scale sine in its band
    std::vector<float> window_;
    std::vector<float> frame_;      // the last frame's samples, oldest first
    std::size_t sinceRow_ = 0;
    std::size_t seen_ = 0;  // samples, up to a frame
    std::unique_ptr<RealFft> fft_;
    std::vector<SpectrumRow> rows_;
    std::deque<std::vector<float>> history_;  // the last seconds of rows
    std::size_t sinceMeasured_ = 0;
    std::vector<float> loud_;
    std::vector<float> quiet_;
    float noise_ = 0;
    bool measured_ = false;
};

}  // namespace passband
