#include "sound/listen/QtAudioInput.h"

#include <QAudioSource>
#include <QMediaDevices>
#include <QScopedValueRollback>

#include <algorithm>
#include <cstring>

namespace listen {
namespace {

// Enough for a sound server's periods, short enough that a letter is not held back by it.
constexpr int BufferMilliseconds = 40;
constexpr int PreferredRate = 48000;

InputDevice deviceOf(const QAudioDevice& device) {
    return {device.id(), device.description(), device.isDefault()};
}

// Mono floats at 48 kHz where the device takes them, else mono 16-bit, else what it prefers
// (its channels are then mixed).
QAudioFormat formatFor(const QAudioDevice& device) {
    QAudioFormat format;
    format.setSampleRate(std::clamp(PreferredRate, device.minimumSampleRate(), device.maximumSampleRate()));
    format.setChannelCount(1);
    for (const QAudioFormat::SampleFormat sampleFormat : {QAudioFormat::Float, QAudioFormat::Int16}) {
        format.setSampleFormat(sampleFormat);
        if (device.isFormatSupported(format)) return format;
    }
    return device.preferredFormat();
}

float sampleAt(const char* at, QAudioFormat::SampleFormat format) {
    switch (format) {
    case QAudioFormat::UInt8: return (float(*reinterpret_cast<const unsigned char*>(at)) - 128.0f) / 128.0f;
    case QAudioFormat::Int16: {
        qint16 v;
        std::memcpy(&v, at, sizeof v);
        return float(v) / 32768.0f;
    }
    case QAudioFormat::Int32: {
        qint32 v;
        std::memcpy(&v, at, sizeof v);
        return float(double(v) / 2147483648.0);
    }
    case QAudioFormat::Float: {
        float v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    default: return 0;
    }
}

QString sourceErrorText(QAudio::Error error) {
    switch (error) {
    case QAudio::NoError: return {};
    case QAudio::OpenError: return QStringLiteral("the device could not be opened");
    case QAudio::IOError: return QStringLiteral("the device could not be read");
    case QAudio::UnderrunError: return QStringLiteral("the device fell behind");
    case QAudio::FatalError: return QStringLiteral("the device is no longer usable");
    }
    return {};
}

}  // namespace

AudioInputFactory qtAudioInputFactory() {
    return [](const std::optional<InputDevice>& wanted) {
        if (!wanted) return std::unique_ptr<AudioInput>(std::make_unique<QtAudioInput>(QMediaDevices::defaultAudioInput()));
        for (const QAudioDevice& device : QMediaDevices::audioInputs()) {
            if (device.id() == wanted->id) return std::unique_ptr<AudioInput>(std::make_unique<QtAudioInput>(device));
        }
        const QString name = wanted->description.isEmpty() ? QString::fromUtf8(wanted->id) : wanted->description;
        return std::unique_ptr<AudioInput>(std::make_unique<QtAudioInput>(QAudioDevice(), name));
    };
}

std::vector<InputDevice> inputDevices() {
    std::vector<InputDevice> devices;
    for (const QAudioDevice& device : QMediaDevices::audioInputs()) devices.push_back(deviceOf(device));
    return devices;
}

QtAudioInput::QtAudioInput(QAudioDevice device, QString missing, QObject* parent)
    : AudioInput(parent), device_(std::move(device)), missing_(std::move(missing)) {}

QtAudioInput::~QtAudioInput() { stop(); }

bool QtAudioInput::start() {
    stop();
    errorString_.clear();
    if (device_.isNull()) {
        errorString_ = missing_.isEmpty() ? QStringLiteral("No audio input device is available.")
                                          : QStringLiteral("The audio input %1 is not there.").arg(missing_);
        return false;
    }
    format_ = formatFor(device_);
    if (!format_.isValid() || format_.sampleFormat() == QAudioFormat::Unknown) {
        errorString_ = QStringLiteral("%1 offers no sample format the program reads.").arg(device_.description());
        return false;
    }
    source_ = std::make_unique<QAudioSource>(device_, format_);
    source_->setBufferSize(format_.bytesForDuration(qint64(BufferMilliseconds) * 1000));
    io_ = source_->start();
    if (!io_ || source_->error() != QAudio::NoError) {
        errorString_ = QStringLiteral("%1 could not be started (%2).")
                           .arg(device_.description(), sourceErrorText(source_->error()));
        source_.reset();
        io_ = nullptr;
        return false;
    }
    connect(io_, &QIODevice::readyRead, this, &QtAudioInput::readAvailable);
    connect(source_.get(), &QAudioSource::stateChanged, this, &QtAudioInput::onStateChanged);
    devices_ = std::make_unique<QMediaDevices>();
    connect(devices_.get(), &QMediaDevices::audioInputsChanged, this, &QtAudioInput::checkStillListed);
    return true;
}

void QtAudioInput::stop() {
    if (devices_) devices_->disconnect(this);
    if (source_) {
        source_->disconnect(this);
        if (io_) io_->disconnect(this);
    }
    if (inNotice_) {
        // Told to stop inside a notice of the source or of the device list (by what the samples
        // led to, or by a failure): they are stopped and let go once the notice is over.
        if (QAudioSource* source = source_.release()) {
            QMetaObject::invokeMethod(source, [source] { source->stop(); delete source; }, Qt::QueuedConnection);
        }
        if (QMediaDevices* devices = devices_.release()) devices->deleteLater();
    } else {
        if (source_) source_->stop();
        source_.reset();
        devices_.reset();
    }
    io_ = nullptr;
    bytes_.clear();
}

void QtAudioInput::readAvailable() {
    if (!io_) return;
    const QScopedValueRollback inNotice(inNotice_, true);
    bytes_ += io_->readAll();
    const int frameBytes = format_.bytesPerFrame();
    const int sampleBytes = format_.bytesPerSample();
    const int channels = format_.channelCount();
    if (frameBytes <= 0) return;
    const qsizetype frames = bytes_.size() / frameBytes;
    if (frames == 0) return;
    mono_.resize(std::size_t(frames));
    const char* at = bytes_.constData();
    for (qsizetype f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c, at += sampleBytes) sum += sampleAt(at, format_.sampleFormat());
        mono_[std::size_t(f)] = sum / float(channels);
    }
    bytes_.remove(0, frames * frameBytes);
    emit samplesRead(mono_);
}

void QtAudioInput::onStateChanged() {
    const QScopedValueRollback inNotice(inNotice_, true);
    if (source_ && source_->state() == QAudio::StoppedState && source_->error() != QAudio::NoError) {
        fail(QStringLiteral("%1 stopped: %2.").arg(device_.description(), sourceErrorText(source_->error())));
    }
}

void QtAudioInput::checkStillListed() {
    const QScopedValueRollback inNotice(inNotice_, true);
    const QList<QAudioDevice> listed = QMediaDevices::audioInputs();
    if (std::none_of(listed.begin(), listed.end(), [&](const QAudioDevice& d) { return d.id() == device_.id(); })) {
        fail(QStringLiteral("%1 is no longer there.").arg(device_.description()));
    }
}

void QtAudioInput::fail(const QString& reason) {
    if (!source_) return;
    readAvailable();
    stop();
    errorString_ = reason;
    emit failed();
}

std::optional<InputDevice> findInputDevice(const QString& name, const std::vector<InputDevice>& devices) {
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (const InputDevice& device : devices) {
            if (QString::compare(QString::fromUtf8(device.id), name, sensitivity) == 0 ||
                QString::compare(device.description, name, sensitivity) == 0) {
                return device;
            }
        }
    }
    return std::nullopt;
}

QString deviceList(const std::vector<InputDevice>& devices) {
    QString list;
    for (const InputDevice& device : devices) {
        list += QStringLiteral("  %1 (%2)%3\n")
                    .arg(device.description, QString::fromUtf8(device.id),
                         device.isDefault ? QStringLiteral(", the default") : QString());
    }
    return list;
}

}  // namespace listen
