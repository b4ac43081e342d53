#include "sound/AirConditions.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace sound {

namespace {

double clampedOr(double value, double low, double high, double otherwise) {
    return std::isfinite(value) ? std::clamp(value, low, high) : otherwise;
}

// The rise of a keyed tone, in samples, as KeyedTone makes it.
std::int64_t riseSamplesOf(const ToneSettings& settings) {
    const ToneSettings s = settings.clamped();
    return std::max<std::int64_t>(1, std::llround(s.riseMs * s.sampleRate / 1000));
}

// A two-pole band-pass filter with a gain of 1 at its centre.
struct BandPass {
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;

    BandPass(double centre, double width, double rate) {
        const double w0 = 2 * std::numbers::pi * centre / rate;
        const double alpha = std::sin(w0) * width / (2 * centre);
        const double a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w0) / a0;
        a2 = (1 - alpha) / a0;
    }
    double step(double x) {
        const double y = b0 * x + z1;
        z1 = -a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
    double powerAt(double frequency, double rate) const {
        const std::complex<double> z = std::polar(1.0, -2 * std::numbers::pi * frequency / rate);
        const std::complex<double> h = (b0 + b2 * z * z) / (1.0 + a1 * z + a2 * z * z);
        return std::norm(h);
    }
};

// Two of them in a row: narrow sides, like a receiver's filter. One alone this wide has its
// edges at about 0.64 of the pair's.
constexpr double kSectionWidening = 1 / 0.6436;

}  // namespace

AirConditions AirConditions::clamped() const {
    AirConditions c = *this;
    if (c.snrDb) c.snrDb = clampedOr(*c.snrDb, MinSnrDb, MaxSnrDb, MaxSnrDb);
    c.bandwidthHz = std::clamp(c.bandwidthHz, MinBandwidthHz, MaxBandwidthHz);
    if (c.fadeDepthDb) c.fadeDepthDb = clampedOr(*c.fadeDepthDb, MinFadeDepthDb, MaxFadeDepthDb, MinFadeDepthDb);
    c.fadeRateHz = clampedOr(c.fadeRateHz, MinFadeRateHz, MaxFadeRateHz, DefaultFadeRateHz);
    c.qrmPitch = std::clamp(c.qrmPitch, ToneSettings::MinPitch, ToneSettings::MaxPitch);
    c.qrmWpm = std::clamp(c.qrmWpm, ToneSettings::MinWpm, ToneSettings::MaxWpm);
    c.qrmLevelDb = clampedOr(c.qrmLevelDb, MinQrmLevelDb, MaxQrmLevelDb, DefaultQrmLevelDb);
    c.fistSpread = clampedOr(c.fistSpread, 0, MaxFistSpread, 0);
    return c;
}

KeyingLine::KeyingLine(QString morse, MorseForm form, const ToneSettings& settings, double spread, quint32 seed,
                       qsizetype from, qsizetype to)
    : morse_(std::move(morse)),
      next_(std::clamp<qsizetype>(from, 0, morse_.size())),
      to_(to < 0 ? morse_.size() : std::clamp<qsizetype>(to, next_, morse_.size())),
      reader_(form, next_),
      timing_(settings),
      spread_(spread),
      random_(seed) {}

bool KeyingLine::feed() {
    constexpr qsizetype kPiece = 1024;
    if (finished_) return false;
    const MorseReader::Emit append = [this](const MorseSymbol& symbol) { queue_.push_back(symbol); };
    if (next_ < to_) {
        const qsizetype length = std::min(kPiece, to_ - next_);
        reader_.read(QStringView(morse_).sliced(next_, length), append);
        next_ += length;
    } else {
        reader_.finish(append);
        finished_ = true;
    }
    return true;
}

std::optional<KeyingLine::Step> KeyingLine::next() {
    while (queue_.empty()) {
        if (!feed()) return std::nullopt;
    }
    const MorseSymbol symbol = queue_.front();
    queue_.pop_front();
    double ticks = double(timing_.ticksOf(symbol));
    if (spread_ > 0) {
        // Box and Muller's normal draw; no length goes below a quarter of itself.
        const double u = 1 - random_.generateDouble(), v = random_.generateDouble();
        const double g = std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * v);
        ticks *= std::max(0.25, 1 + spread_ * g);
    }
    ticks_ += ticks;
    const std::int64_t first = endSample_;
    endSample_ = std::max(first, timing_.sampleAt(std::llround(ticks_)));
    return Step{symbol, first, endSample_};
}

// One station's key and its tone (at full scale; the mix sets its loudness). A station that
// repeats sends its text again after a pause of one to three seconds, for ever.
struct AirSound::Keyed {
    struct Station {
        QString morse;
        MorseForm form;
        ToneSettings settings;
        double spread;
        quint32 seed;
        qsizetype from, to;
        bool repeats;
    };

    explicit Keyed(Station s)
        : station(std::move(s)),
          line(std::make_unique<KeyingLine>(station.morse, station.form, station.settings, station.spread, station.seed,
                                            station.from, station.to)),
          tone(fullScale(station.settings)),
          random(station.seed ^ 0x5eedu) {}

    static ToneSettings fullScale(ToneSettings settings) {
        settings.volume = 1;
        return settings;
    }

    // Makes up to `frames` samples; fewer only at the end of a text that is not repeated.
    qsizetype render(float* out, qsizetype frames, const ToneGenerator::SymbolStarted& started) {
        qsizetype made = 0;
        while (made < frames) {
            if (at == stepEnd && !advance(started)) break;
            const qsizetype n = qsizetype(std::min<std::int64_t>(frames - made, stepEnd - at));
            tone.read(out + made, n);
            made += n;
            at += n;
        }
        return made;
    }

    bool advance(const ToneGenerator::SymbolStarted& started) {
        for (;;) {
            if (const std::optional<KeyingLine::Step> step = line->next()) {
                if (step->endSample == step->firstSample) continue;
                tone.setKeyDown(step->symbol.isMark());
                lastWasMark = step->symbol.isMark();
                stepEnd = offset + step->endSample;
                if (started) started(step->symbol, offset + step->firstSample);
                return true;
            }
            if (!station.repeats) return false;
            // The pause before the station calls again, then its text from the start.
            tone.setKeyDown(false);
            offset = at + std::int64_t((1 + 2 * random.generateDouble()) * station.settings.sampleRate);
            line = std::make_unique<KeyingLine>(station.morse, station.form, station.settings, station.spread,
                                                ++station.seed, station.from, station.to);
            stepEnd = offset;
            if (stepEnd > at) return true;
        }
    }

    Station station;
    std::unique_ptr<KeyingLine> line;
    KeyedTone tone;
    QRandomGenerator random;
    std::int64_t at = 0, stepEnd = 0, offset = 0;
    bool lastWasMark = false;
};

// White noise through the band-pass filter, as loud as the signal-to-noise ratio asks.
class AirSound::Noise {
public:
    Noise(double centre, double width, double rate, double signalPower, double snrDb, quint32 seed)
        : first_(centre, width * kSectionWidening, rate), second_(first_), random_(seed) {
        // The pair's power response over the band and over all frequencies, for the level.
        const auto integral = [&](double low, double high) {
            constexpr int kSteps = 20000;
            low = std::max(low, 0.0);
            high = std::min(high, rate / 2);
            const double step = (high - low) / kSteps;
            double sum = 0;
            for (int k = 0; k < kSteps; ++k) sum += std::pow(first_.powerAt(low + (k + 0.5) * step, rate), 2) * step;
            return sum;
        };
        const double inBand = integral(centre - width / 2, centre + width / 2);
        const double wanted = signalPower / std::pow(10, snrDb / 10);
        // White noise of variance s² has 2 s² / rate of power per hertz.
        sigma_ = std::sqrt(wanted * rate / (2 * inBand));
        rms_ = sigma_ * std::sqrt(2 * integral(0, rate / 2) / rate);
    }

    double rms() const { return rms_; }
    void add(float* out, qsizetype frames, double gain) {
        for (qsizetype i = 0; i < frames; ++i) out[i] += float(gain * second_.step(first_.step(sigma_ * normal())));
    }

private:
    double normal() {
        if (spare_) return *std::exchange(spare_, std::nullopt);
        const double u = 1 - random_.generateDouble(), v = random_.generateDouble();
        const double r = std::sqrt(-2 * std::log(u));
        spare_ = r * std::sin(2 * std::numbers::pi * v);
        return r * std::cos(2 * std::numbers::pi * v);
    }

    BandPass first_, second_;
    QRandomGenerator random_;
    std::optional<double> spare_;
    double sigma_ = 0, rms_ = 0;
};

// The fading of the signal: down by the whole depth and back once a cycle, on a raised cosine
// in decibels; each cycle's length is drawn anew, 0.6 to 1.4 times the mean.
class AirSound::Fading {
public:
    Fading(double depthDb, double rateHz, double rate, quint32 seed)
        : depthDb_(depthDb), step_(2 * std::numbers::pi * rateHz / rate), random_(seed) {
        pace_ = nextPace();
    }
    void apply(float* out, qsizetype frames) {
        for (qsizetype i = 0; i < frames; ++i) {
            out[i] *= float(std::pow(10, -depthDb_ * (1 - std::cos(phase_)) / 40));
            phase_ += step_ * pace_;
            if (phase_ >= 2 * std::numbers::pi) {
                phase_ -= 2 * std::numbers::pi;
                pace_ = nextPace();
            }
        }
    }

private:
    double nextPace() { return 1 / (0.6 + 0.8 * random_.generateDouble()); }

    double depthDb_, step_;
    QRandomGenerator random_;
    double phase_ = 0, pace_ = 1;
};

AirSound::AirSound(QString morse, const ToneSettings& settings, const AirConditions& conditions, qsizetype from,
                   qsizetype to, std::optional<MorseForm> form)
    : morse_(std::move(morse)),
      from_(std::clamp<qsizetype>(from, 0, morse_.size())),
      to_(to < 0 ? morse_.size() : std::clamp<qsizetype>(to, from_, morse_.size())),
      form_(form.value_or(MorseFormDetector::detect(QStringView(morse_).sliced(from_, to_ - from_)))),
      settings_(settings.clamped()),
      conditions_(conditions.clamped()) {
    const AirConditions& c = conditions_;
    // Each part draws from its own generator, so that turning one on leaves the others alike.
    signal_ = std::make_unique<Keyed>(Keyed::Station{morse_, form_, settings_, c.fistSpread, c.seed, from_, to_, false});
    const double amplitude = settings_.volume;
    double peak = amplitude;
    if (!c.qrmMorse.isEmpty()) {
        ToneSettings other = settings_;
        other.pitch = c.qrmPitch;
        other.wpm = c.qrmWpm;
        other.farnsworthWpm = 0;
        other.extraWordSpace = 0;
        // The sloppy fist is the signal's sender's; the other station keys cleanly.
        qrm_ = std::make_unique<Keyed>(Keyed::Station{c.qrmMorse, MorseForm::Spaced, other, 0, c.seed + 1, 0, -1, true});
        qrmAmplitude_ = amplitude * std::pow(10, c.qrmLevelDb / 20);
        peak += qrmAmplitude_;
    }
    if (c.snrDb) {
        noise_ = std::make_unique<Noise>(settings_.pitch, c.bandwidthHz, settings_.sampleRate, amplitude * amplitude / 2,
                                         *c.snrDb, c.seed + 2);
        peak += 4 * noise_->rms();
    }
    if (c.fadeDepthDb) fading_ = std::make_unique<Fading>(*c.fadeDepthDb, c.fadeRateHz, settings_.sampleRate, c.seed + 3);
    constexpr double kCeiling = 0.98;
    gain_ = peak > kCeiling ? kCeiling / peak : 1;
}

AirSound::~AirSound() = default;

qsizetype AirSound::renderSignal(float* out, qsizetype frames) {
    qsizetype made = 0;
    if (!ended_) {
        made = signal_->render(out, frames, symbolStarted_);
        if (made < frames) {
            ended_ = true;
            tail_ = signal_->lastWasMark ? riseSamplesOf(settings_) : 0;
        }
    }
    // The fall of a last mark, when the text ends without a gap.
    const qsizetype tail = qsizetype(std::min<std::int64_t>(frames - made, tail_));
    signal_->tone.read(out + made, tail);
    tail_ -= tail;
    return made + tail;
}

qsizetype AirSound::read(float* out, qsizetype frames) {
    const qsizetype made = renderSignal(out, frames);
    if (made == 0) return 0;
    const float scale = float(gain_ * settings_.volume);
    if (fading_) fading_->apply(out, made);
    for (qsizetype i = 0; i < made; ++i) out[i] *= scale;
    if (qrm_) {
        scratch_.resize(std::size_t(made));
        qrm_->render(scratch_.data(), made, {});
        const float qrmScale = float(gain_ * qrmAmplitude_);
        for (qsizetype i = 0; i < made; ++i) out[i] += qrmScale * scratch_[std::size_t(i)];
    }
    if (noise_) noise_->add(out, made, gain_);
    for (qsizetype i = 0; i < made; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    cursor_ += made;
    return made;
}

std::int64_t AirSound::totalSamples() {
    if (!total_) {
        KeyingLine line(morse_, form_, settings_, conditions_.fistSpread, conditions_.seed, from_, to_);
        std::int64_t end = 0;
        bool lastWasMark = false;
        while (const std::optional<KeyingLine::Step> step = line.next()) {
            if (step->endSample == step->firstSample) continue;
            end = step->endSample;
            lastWasMark = step->symbol.isMark();
        }
        total_ = end + (lastWasMark ? riseSamplesOf(settings_) : 0);
    }
    return *total_;
}

}  // namespace sound
